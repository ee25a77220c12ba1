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
#include "common.h"
#include "launch/file_list.h"
#include "platform/file_system_worker.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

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

// The added files' names sort before all others: a look at the first row
// tells, and the check costs the event loop nothing.
bool lists(const FileList& list, const QString& name)
{
    return list.name(0) == name;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::offscreenWithoutDisplay();
    Bench::TimedApplication app(argc, argv);
    const Bench::LongDirectory directory(argc, argv, 0);
    const int matching = directory.matching;
    const int runs = directory.runs;
    const QString& dir = directory.path;
    const QString& empty = directory.empty;

    FileSystemWorker fileSystem(FileSystemWorker::Forever);

    FileList list(fileSystem);
    list.resize(300, 400);
    list.show();
    list.setPattern(QStringLiteral("*.deg;*.prn;*.eps"));

    Bench::TickWatch ticks;
    const auto watch = [&](bool on) {
        ticks.watch(on);
        if (on)
            app.longest = {};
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
        Bench::idle(100);
        QElapsedTimer timer;
        timer.start();
        list.setPath(dir);
        runUntil(
            list, [&] { return !list.isReading(); }, 60000);
        const double scratchMs = double(timer.nsecsElapsed()) / 1e6;
        if (list.count() != matching)
            std::printf("the list shows %d names\n", list.count());
        Bench::idle(500); // the view lays the rows out

        // One data file added by someone else; the list already shows the directory.
        const QString name = QStringLiteral("added%1.deg").arg(run + 1);
        watch(true);
        timer.restart();
        QFile(dir + QLatin1Char('/') + name).open(QIODevice::WriteOnly);
        const bool shown = runUntil(
            list, [&] { return lists(list, name); }, 60000);
        const double addedMs = double(timer.nsecsElapsed()) / 1e6;
        Bench::idle(500); // and lays them out again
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
        gaps.push_back(ticks.longestMs());
        events.push_back(double(app.longest.ns) / 1e6);
        std::printf("%4d %12.1f %10.1f %8.2f %9.1f ms %11.1f ms  (event %d to %s)\n", run + 1,
                    scratchMs, addedMs, addedMs / scratchMs, gaps.back(), events.back(),
                    int(app.longest.type), app.longest.receiver.constData());
    }
    const double scratchMedian = Bench::median(scratch);
    const double addedMedian = Bench::median(added);
    std::printf("median: from scratch %.1f ms, one file added %.1f ms, ratio %.2f "
                "(target <= 1.5)\n",
                scratchMedian, addedMedian, addedMedian / scratchMedian);
    std::printf("while the file came: longest gap %.1f ms, longest event %.1f ms "
                "(target: none over 16 ms)\n",
                *std::max_element(gaps.begin(), gaps.end()),
                *std::max_element(events.begin(), events.end()));
    return 0;
}
