// SPDX-License-Identifier: MIT
#pragma once

#include "window/window_geometry.h"

#include <QEvent>

class QMainWindow;

// The main window's outer frame. The outer geometry asked for is stored
// frame included, and the frame's size is known only once the desktop has
// framed the window (on X11 with a move or a resize, on Wayland, where the
// program draws its own decoration, with the first frame drawn): until then
// the outer size goes to the client area, and then the client area is
// fitted into it.
class WindowFrame {
public:
    WindowFrame(QMainWindow& window, WindowGeometry& geometry);

    // Start-up: the requested geometry, made usable on the screens at hand,
    // is given to the window; where the desktop places windows itself, only
    // its size.
    void apply();
    // An event the window has handled. Shown, moved or resized: once the
    // desktop has put a frame round the window, its outer size becomes the
    // one asked for. A frame drawn: the frame may be known now, and the
    // program's icon is given once the first is out. Whether the window's
    // size or state changed, so that its panes are laid out again.
    [[nodiscard]] bool follow(QEvent::Type type);
    // The window's outer and client sizes into the layout model, in twips.
    void measure();
    // What the exit saves.
    [[nodiscard]] ShownGeometry shown() const;

private:
    void fit();
    void painted();

    QMainWindow& m_window;
    WindowGeometry& m_geometry;
    bool m_canPlace = true;
    bool m_pending = false;
    bool m_iconGiven = false;
};
