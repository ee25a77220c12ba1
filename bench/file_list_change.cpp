// SPDX-License-Identifier: MIT
// bench_file_list_change [matching] [others] [runs]
// A directory of `matching` data files (100,000 by default) and `others`
// other files (none by default) is shown in the file list. Each run reads
// it from scratch (from another directory to this one, until the names are
// shown), then adds one data file from outside the list, as a tool would,
// and times how long the list takes to show it. Prints the median times,
// their ratio (target: the new file within 1.5 x the read from scratch),
// and how long the event loop was kept waiting while the file came: the
// longest gap between the ticks of a 1 ms timer and the longest single
// event delivered (target: none over 16 ms).
//
// Offscreen unless a display is set.
#include "launch/file_list.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Times the delivery of each event that the event loop hands out (not the
// events sent from inside a handler, which are part of that handler).
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool timing = false;
    qint64 longestNs = 0;
    QEvent::Type longestType = QEvent::None;
    QByteArray longestReceiver;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!timing || m_depth > 0)
            return QApplication::notify(receiver, event);
        const QEvent::Type type = event->type();
        ++m_depth;
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        const qint64 ns = clock.nsecsElapsed();
        if (ns > longestNs) {
            longestNs = ns;
            longestType = type;
            longestReceiver = receiver->metaObject()->className();
        }
        --m_depth;
        return handled;
    }

private:
    int m_depth = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void makeFiles(const QString& dir, int matching, int others)
{
    static const char* const dataSuffixes[] = {"deg", "prn", "eps"};
    for (int i = 0; i < matching; ++i) {
        QFile(QStringLiteral("%1/data%2.%3")
                  .arg(dir)
                  .arg(i, 6, 10, QLatin1Char('0'))
                  .arg(QLatin1String(dataSuffixes[i % 3])))
            .open(QIODevice::WriteOnly);
    }
    for (int i = 0; i < others; ++i)
        QFile(QStringLiteral("%1/other%2.txt").arg(dir).arg(i, 6, 10, QLatin1Char('0')))
            .open(QIODevice::WriteOnly);
}

// Runs the event loop until `done` holds (checked whenever the list has
// listed, the only time its names change), or `ms` have passed; false on
// timeout.
bool runUntil(FileList& list, const std::function<bool()>& done, int ms)
{
    if (done())
        return true;
    QEventLoop loop;
    QObject::connect(&list, &FileList::listed, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, [&] { loop.exit(1); });
    return loop.exec() == 0;
}

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The added files' names sort before all others: a look at the first row
// tells, and the check costs the event loop nothing.
bool lists(const FileList& list, const QString& name)
{
    return list.name(0) == name;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    const int matching = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int others = argc > 2 ? std::atoi(argv[2]) : 0;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    QTemporaryDir temp;
    const QString dir = temp.path() + QStringLiteral("/long");
    const QString empty = temp.path() + QStringLiteral("/empty");
    QDir().mkpath(dir);
    QDir().mkpath(empty);
    std::printf("creating %d data files + %d others...\n", matching, others);
    makeFiles(dir, matching, others);

    FileList list;
    list.resize(300, 400);
    list.show();
    list.setPattern(QStringLiteral("*.deg;*.prn;*.eps"));

    // The event loop's longest wait, seen by a timer that should fire every millisecond.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    bool watching = false;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (watching)
            longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    ticker.start();
    const auto watch = [&](bool on) {
        if (on) {
            lastTick = clock.nsecsElapsed();
            longestGap = 0;
            app.longestNs = 0;
        }
        watching = on;
        app.timing = on;
    };

    std::printf("%4s %12s %10s %8s %12s %14s\n", "run", "scratch ms", "added ms", "ratio",
                "longest gap", "longest event");
    std::vector<double> scratch;
    std::vector<double> added;
    std::vector<double> gaps;
    std::vector<double> events;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches
        // From scratch: from another directory to this one.
        list.setPath(empty);
        idle(100);
        QElapsedTimer timer;
        timer.start();
        list.setPath(dir);
        runUntil(
            list, [&] { return !list.isReading(); }, 60000);
        const double scratchMs = double(timer.nsecsElapsed()) / 1e6;
        if (list.count() != matching)
            std::printf("the list shows %d names\n", list.count());
        idle(500); // the view lays the rows out

        // One data file added by someone else; the list already shows the directory.
        const QString name = QStringLiteral("added%1.deg").arg(run + 1);
        watch(true);
        timer.restart();
        QFile(dir + QLatin1Char('/') + name).open(QIODevice::WriteOnly);
        const bool shown = runUntil(
            list, [&] { return lists(list, name); }, 60000);
        const double addedMs = double(timer.nsecsElapsed()) / 1e6;
        idle(500); // and lays them out again
        watch(false);
        if (!shown)
            std::printf("the new file was not shown\n");
        QFile::remove(dir + QLatin1Char('/') + name);
        runUntil(
            list, [&] { return !lists(list, name); }, 60000);
        if (run < 0)
            continue;
        scratch.push_back(scratchMs);
        added.push_back(addedMs);
        gaps.push_back(double(longestGap) / 1e6);
        events.push_back(double(app.longestNs) / 1e6);
        std::printf("%4d %12.1f %10.1f %8.2f %9.1f ms %11.1f ms  (event %d to %s)\n", run + 1,
                    scratchMs, addedMs, addedMs / scratchMs, gaps.back(), events.back(),
                    int(app.longestType), app.longestReceiver.constData());
    }
    const double scratchMedian = median(scratch);
    const double addedMedian = median(added);
    std::printf("median: from scratch %.1f ms, one file added %.1f ms, ratio %.2f "
                "(target <= 1.5)\n",
                scratchMedian, addedMedian, addedMedian / scratchMedian);
    std::printf("while the file came: longest gap %.1f ms, longest event %.1f ms "
                "(target: none over 16 ms)\n",
                *std::max_element(gaps.begin(), gaps.end()),
                *std::max_element(events.begin(), events.end()));
    return 0;
}
