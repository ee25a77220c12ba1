// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

class SplitterBar;
class WindowGeometry;

// The two splitter bars: their look, and their press, move and release handlers. The bars
// keep the pointer from press to release, so moves and the release arrive
// here wherever the pointer goes. The arithmetic is SplitterDrag's, on the
// window's layout model; `placeWidgets` puts the widgets where the model says.
// The list heights a drag leaves are saved by their owner, `geometry`.
class SplitterHandlers : public QObject {
    Q_OBJECT
public:
    SplitterHandlers(SplitterBar& separator1, SplitterBar& separatorV, WindowGeometry& geometry,
                     std::function<void()> placeWidgets, QObject* parent = nullptr);

    // x and y relative to the bar, in twips.
    void Separator1_MouseDown();
    void Separator1_MouseMove(int buttons, float x, float y);
    void Separator1_MouseUp();
    void SeparatorV_MouseDown();
    void SeparatorV_MouseMove(int buttons, float x, float y);
    void SeparatorV_MouseUp();

private:
    [[nodiscard]] float toTwips(int pixels) const;

    SplitterBar& m_separator1;
    SplitterBar& m_separatorV;
    WindowGeometry& m_geometry;
    std::function<void()> m_placeWidgets;
};
