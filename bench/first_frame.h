// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

// Ends the process once `window` has put its first frame on the screen, so
// that what a start costs up to that frame can be measured (counted under
// callgrind, say) without the rest of the run. A window paints all its
// widgets and flushes them to the screen in one go: a call queued from its
// first paint runs once that frame is out. There it prints the wall clock
// (CLOCK_REALTIME, ns), the CPU time of all its threads (us) and its
// resident memory (KiB), and ends without tearing anything down, as the
// measure must stop at the frame.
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
                QMetaObject::invokeMethod(qApp, &report, Qt::QueuedConnection);
            }
            return false;
        }

    private:
        static void report()
        {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const auto us = [](const timeval& t) {
                return qint64(t.tv_sec) * 1000000 + t.tv_usec;
            };
            qint64 rss = 0;
            QFile status(QStringLiteral("/proc/self/status"));
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : status.readAll().split('\n')) {
                    if (line.startsWith("VmRSS:"))
                        rss = line.mid(6).trimmed().split(' ').value(0).toLongLong();
                }
            }
            std::printf("%lld %lld %lld\n", qint64(now.tv_sec) * 1000000000 + now.tv_nsec,
                        us(usage.ru_utime) + us(usage.ru_stime), rss);
            std::fflush(stdout);
            _exit(0);
        }

        QWidget& m_window;
        bool m_seen = false;
    };
    qApp->installEventFilter(new FirstPaint(window, qApp));
}
