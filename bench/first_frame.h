// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QWidget>

#include <unistd.h>

// Ends the process once `window` has put its first frame on the screen, so
// that what a start costs up to that frame can be counted (under callgrind,
// say) without the rest of the run. A window paints all its widgets and
// flushes them to the screen in one go: a call queued from its first paint
// runs once that frame is out. The process ends there, without tearing
// anything down, as the count must stop at the frame.
inline void endAtFirstFrame(QWidget& window)
{
    class FirstPaint : public QObject {
    public:
        FirstPaint(QWidget& window, QObject* parent) : QObject(parent), m_window(window) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == &m_window) {
                m_seen = true;
                QMetaObject::invokeMethod(
                    qApp, [] { _exit(0); }, Qt::QueuedConnection);
            }
            return false;
        }

    private:
        QWidget& m_window;
        bool m_seen = false;
    };
    qApp->installEventFilter(new FirstPaint(window, qApp));
}
