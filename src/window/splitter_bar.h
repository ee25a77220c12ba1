// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QWidget>

// A plain bar the user drags to trade space between panes. It reports the
// press, every move while a button is held (the window system keeps
// delivering them to the bar until the release) and the release; what the
// drag does is up to the window.
class SplitterBar : public QWidget {
    Q_OBJECT
public:
    SplitterBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    [[nodiscard]] QColor colour() const { return m_colour; }

signals:
    void pressed();
    // `buttons`: 1 left, 2 right, 4 middle, added up; x, y relative to the bar, in pixels.
    void moved(int buttons, int x, int y);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_colour;
};
