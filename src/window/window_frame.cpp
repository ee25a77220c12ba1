// SPDX-License-Identifier: MIT
#include "window/window_frame.h"

#include "platform/artwork.h"
#include "window/twips_placement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {
// The screens as they are now, the primary one first.
QList<ScreenArea> screenAreas()
{
    QList<ScreenArea> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append({primary->geometry(), primary->availableGeometry()});
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append({screen->geometry(), screen->availableGeometry()});
    }
    return areas;
}
} // namespace

WindowFrame::WindowFrame(QMainWindow& window, WindowGeometry& geometry)
    : m_window(window), m_geometry(geometry)
{
}

void WindowFrame::apply()
{
    const double d = logicalDpi(m_window);
    // Stored values may have been written for other screens, or by hand:
    // the window is given a geometry that can be seen and used.
    m_canPlace = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    m_geometry.setRequested(
        usableOuterGeometry(m_geometry.requested(), d, screenAreas(), m_canPlace));
    const OuterGeometry& requested = m_geometry.requested();
    if (m_canPlace)
        m_window.move(twipsToPixels(requested.left, d), twipsToPixels(requested.top, d));
    m_window.resize(std::max(1, twipsToPixels(requested.width, d)),
                    std::max(1, twipsToPixels(requested.height, d)));
    m_pending = true;
}

bool WindowFrame::follow(QEvent::Type type)
{
    switch (type) {
    case QEvent::Resize:
        fit();
        return true;
    case QEvent::Show:
    case QEvent::Move:
        fit();
        return false;
    case QEvent::Paint:
        painted();
        return false;
    case QEvent::WindowStateChange:
        return true;
    default:
        return false;
    }
}

void WindowFrame::fit()
{
    // Without a frame the outer size is already right.
    if (!m_pending || !m_window.isVisible() || m_window.frameGeometry() == m_window.geometry())
        return;
    m_pending = false;
    const double d = logicalDpi(m_window);
    const QRect frame = m_window.frameGeometry();
    const OuterGeometry& requested = m_geometry.requested();
    m_window.resize(
        std::max(1, twipsToPixels(requested.width, d) - (frame.width() - m_window.width())),
        std::max(1, twipsToPixels(requested.height, d) - (frame.height() - m_window.height())));
    if (m_canPlace)
        m_window.move(twipsToPixels(requested.left, d), twipsToPixels(requested.top, d));
}

void WindowFrame::painted()
{
    // A compositor that leaves the decoration to the program gives the
    // window its frame without a move or resize.
    if (m_pending)
        QTimer::singleShot(0, &m_window, [this] { fit(); });
    if (!m_iconGiven) {
        // The desktop draws the icon, not the window: it is given once the
        // first frame, whose paint is followed by its flush, is out.
        m_iconGiven = true;
        QTimer::singleShot(0, &m_window, [this] {
            m_window.setWindowIcon(Artwork::icon(QStringLiteral("durovoz")));
        });
    }
}

void WindowFrame::measure()
{
    const double d = logicalDpi(m_window);
    const QRect frame = m_window.frameGeometry();
    const OuterGeometry& requested = m_geometry.requested();
    FormLayout& layout = m_geometry.layout();
    layout.outerWidth = keptTwips(frame.width(), requested.width, d);
    layout.outerHeight = keptTwips(frame.height(), requested.height, d);
    const QMenuBar* menuBar = m_window.menuBar();
    const int menuHeight = menuBar->isVisible() ? menuBar->height() : 0;
    layout.clientWidth = pixelsToTwips(m_window.width(), d);
    layout.clientHeight = pixelsToTwips(m_window.height() - menuHeight, d);
    layout.minimized = m_window.isMinimized();
}

ShownGeometry WindowFrame::shown() const
{
    return {m_window.frameGeometry(), logicalDpi(m_window), m_window.windowState(), m_canPlace};
}
