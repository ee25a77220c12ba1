// SPDX-License-Identifier: MIT
#pragma once

// What the benchmark programs share: where they run, how they wait and
// watch the event loop, their medians, and the long directory they fill.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Bench {

// Offscreen unless QT_QPA_PLATFORM says otherwise (xcb under Xvfb, say).
inline void offscreenUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Offscreen unless a display is set.
inline void offscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A private temporary home, HOME and the XDG folders below it, so that
// nothing of the user's is read or touched. Made before the application.
class PrivateHome {
public:
    PrivateHome()
    {
        qputenv("HOME", QFile::encodeName(path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path(QStringLiteral("cache"))));
    }
    [[nodiscard]] QString path() const { return m_dir.path(); }
    [[nodiscard]] QString path(const QString& below) const { return m_dir.filePath(below); }

private:
    QTemporaryDir m_dir;
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the event loop for `ms` milliseconds.
inline void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Times the delivery of each event the event loop hands out while `timing`
// is on (not the events sent from inside a handler, which are part of that
// handler), and keeps the longest.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    struct Longest {
        qint64 ns = 0;
        QEvent::Type type = QEvent::None;
        QByteArray receiver;
    };
    bool timing = false;
    Longest longest;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!timing || m_depth > 0)
            return QApplication::notify(receiver, event);
        // The receiver may be gone once the event is handled.
        const QEvent::Type type = event->type();
        const QByteArray className = receiver->metaObject()->className();
        ++m_depth;
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        const qint64 ns = clock.nsecsElapsed();
        --m_depth;
        if (ns > longest.ns)
            longest = {ns, type, className};
        return handled;
    }

private:
    int m_depth = 0;
};

// The event loop's longest wait while watched, seen by a timer that should
// fire every millisecond.
class TickWatch {
public:
    TickWatch()
    {
        m_clock.start();
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_watching)
                m_longestNs = std::max(m_longestNs, now - m_lastTick);
            m_lastTick = now;
        });
        m_ticker.start();
    }
    // Watching afresh from now, or no more.
    void watch(bool on)
    {
        if (on) {
            m_lastTick = m_clock.nsecsElapsed();
            m_longestNs = 0;
        }
        m_watching = on;
    }
    [[nodiscard]] double longestMs() const { return double(m_longestNs) / 1e6; }

private:
    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_lastTick = 0;
    qint64 m_longestNs = 0;
    bool m_watching = false;
};

// The long directory's data files: "data000000.deg", ".prn", ".eps" in turn.
inline QString dataName(int i)
{
    static const char* const suffixes[] = {"deg", "prn", "eps"};
    return QStringLiteral("data%1.%2")
        .arg(i, 6, 10, QLatin1Char('0'))
        .arg(QLatin1String(suffixes[i % 3]));
}

// A directory of `matching` empty data files and `others` other files
// beside an empty one, in a temporary directory: the long directory's
// benchmarks' arguments [matching] [others] [runs].
struct LongDirectory {
    LongDirectory(int argc, char* argv[], int defaultOthers)
        : matching(argc > 1 ? std::atoi(argv[1]) : 100000),
          others(argc > 2 ? std::atoi(argv[2]) : defaultOthers),
          runs(argc > 3 ? std::max(1, std::atoi(argv[3])) : 5)
    {
        QDir().mkpath(path);
        QDir().mkpath(empty);
        std::printf("creating %d data files + %d others...\n", matching, others);
        for (int i = 0; i < matching; ++i)
            QFile(path + QLatin1Char('/') + dataName(i)).open(QIODevice::WriteOnly);
        for (int i = 0; i < others; ++i)
            QFile(QStringLiteral("%1/other%2.txt").arg(path).arg(i, 6, 10, QLatin1Char('0')))
                .open(QIODevice::WriteOnly);
    }

    const int matching;
    const int others;
    const int runs;
    const QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("long"));
    const QString empty = temp.filePath(QStringLiteral("empty"));
};

} // namespace Bench
