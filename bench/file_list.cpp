// SPDX-License-Identifier: MIT
// bench_file_list [matching] [others] [runs]
// The file list of a directory holding `matching` data files and `others`
// other files (100,000 each by default), against the floor (every name of
// the same directory read into one buffer and byte-sorted) and against the
// directory read alone (the names into one buffer, no sort), alternately in
// one run. Prints, per run and as medians: those two, the time until the
// list has painted its first screenful (checked to be in order), the time
// until the window is idle with the list complete, the longest time the
// event loop was kept waiting, and the memory each took: what it holds when
// done and its peak (VmRSS and VmHWM, the peak reset before each).
//
// Offscreen unless a display is set.
#include "launch/file_list.h"
#include "common.h"
#include "platform/file_system_worker.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Also notes when the list last handled an event (sent from a handler or
// not), and tells after each paint of the list's viewport.
class TimedApplication : public Bench::TimedApplication {
public:
    using Bench::TimedApplication::TimedApplication;
    QWidget* list = nullptr;
    QObject* model = nullptr;
    QElapsedTimer clock;
    qint64 listBusyUntil = 0; // on `clock`
    // Called after each paint of the list's viewport.
    std::function<void()> painted;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!timing)
            return Bench::TimedApplication::notify(receiver, event);
        // The receiver may be gone once the event is handled.
        const bool ofTheList = isTheList(receiver);
        const bool paint = event->type() == QEvent::Paint && list &&
                           receiver == static_cast<QListView*>(list)->viewport();
        const bool handled = Bench::TimedApplication::notify(receiver, event);
        if (ofTheList)
            listBusyUntil = clock.nsecsElapsed();
        if (paint && painted)
            painted();
        return handled;
    }

private:
    bool isTheList(QObject* receiver) const
    {
        if (!list)
            return false;
        if (receiver == model || receiver == list)
            return true;
        const auto* widget = qobject_cast<QWidget*>(receiver);
        return widget && list->isAncestorOf(widget);
    }
};

// Kilobytes of one field ("VmRSS:", "VmHWM:") of /proc/self/status.
long statusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + field.size());
    }
    return 0;
}

// What a piece of work costs in memory: resident when it is done, and at its peak.
struct Memory {
    long baseKb = 0;
    void start()
    {
        malloc_trim(0);
        // Resets VmHWM to the resident size now.
        std::ofstream("/proc/self/clear_refs") << "5";
        baseKb = statusKb("VmRSS:");
    }
    // What is still in use: memory freed but kept by malloc does not count.
    [[nodiscard]] double heldMb() const
    {
        malloc_trim(0);
        return double(statusKb("VmRSS:") - baseKb) / 1024;
    }
    [[nodiscard]] double peakMb() const { return double(statusKb("VmHWM:") - baseKb) / 1024; }
};

// Every name of `dir` read into one buffer, as spans of it.
struct NameBuffer {
    std::string bytes;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
};

NameBuffer readNames(const QByteArray& dir)
{
    NameBuffer names;
    DIR* handle = ::opendir(dir.constData());
    while (const dirent* entry = ::readdir(handle)) {
        const std::size_t length = std::strlen(entry->d_name);
        names.spans.emplace_back(names.bytes.size(), length);
        names.bytes.append(entry->d_name, length);
    }
    ::closedir(handle);
    return names;
}

// The least any listing does: the names read, then a plain byte sort.
std::vector<std::string_view> sortNames(const NameBuffer& buffer)
{
    std::vector<std::string_view> names;
    names.reserve(buffer.spans.size());
    for (const auto& [offset, length] : buffer.spans)
        names.emplace_back(buffer.bytes.data() + offset, length);
    std::sort(names.begin(), names.end());
    return names;
}

struct Figures {
    std::vector<double> floor, read, first, complete, wait;
    std::vector<double> floorHeld, floorPeak, readHeld, readPeak, listHeld, listPeak;
};

} // namespace

int main(int argc, char* argv[])
{
    Bench::offscreenWithoutDisplay();
    TimedApplication app(argc, argv);
    const Bench::LongDirectory directory(argc, argv, 100000);
    const int matching = directory.matching;
    const int runs = directory.runs;
    const QString& dir = directory.path;
    const QString& empty = directory.empty;
    const QByteArray dirBytes = QFile::encodeName(dir);

    FileSystemWorker fileSystem(FileSystemWorker::Forever);

    FileList list(fileSystem);
    list.resize(300, 400);
    list.show();
    list.setPattern(QStringLiteral("*.deg;*.prn;*.eps"));
    app.list = &list;
    app.model = list.model();
    app.clock.start();
    QElapsedTimer& clock = app.clock;
    Bench::TickWatch ticks;

    // The first paint that shows names; whether they were the first names in order.
    qint64 firstShown = -1;
    bool firstInOrder = false;
    app.painted = [&] {
        if (firstShown >= 0 || list.count() == 0)
            return;
        firstShown = clock.nsecsElapsed();
        firstInOrder = true;
        for (int row = 0; row < std::min(list.count(), 50); ++row)
            firstInOrder = firstInOrder && list.name(row) == Bench::dataName(row);
    };

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("%4s %9s %9s %9s %9s %9s %13s %13s %13s\n", "run", "floor ms", "read ms",
                "first ms", "idle ms", "wait ms", "floor MB", "read MB", "list MB");
    std::printf("%60s(held/peak)\n", "");
    Figures figures;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches
        Memory memory;
        QElapsedTimer timer;

        memory.start();
        timer.start();
        double floorMs = 0;
        {
            const NameBuffer buffer = readNames(dirBytes);
            const std::vector<std::string_view> sorted = sortNames(buffer);
            floorMs = double(timer.nsecsElapsed()) / 1e6;
            if (sorted.size() != std::size_t(matching + directory.others + 2))
                std::printf("the floor read %zu names\n", sorted.size());
            figures.floorPeak.push_back(memory.peakMb());
            figures.floorHeld.push_back(memory.heldMb());
        }

        memory.start();
        timer.restart();
        {
            const NameBuffer buffer = readNames(dirBytes);
            figures.read.push_back(double(timer.nsecsElapsed()) / 1e6);
            figures.readPeak.push_back(memory.peakMb());
            figures.readHeld.push_back(memory.heldMb());
        }
        figures.floor.push_back(floorMs);

        list.setPath(empty);
        Bench::idle(300); // the last run's names are let go
        memory.start();
        QEventLoop done;
        const auto connection =
            QObject::connect(&list, &FileList::listed, &done, &QEventLoop::quit);
        ticks.watch(true);
        app.longest = {};
        firstShown = -1;
        app.timing = true;
        const qint64 start = clock.nsecsElapsed();
        list.setPath(dir);
        if (list.isReading())
            done.exec();
        const qint64 listed = clock.nsecsElapsed();
        // The view lays the rows out and paints them after they arrive; keep watching it.
        Bench::idle(400);
        ticks.watch(false);
        app.timing = false;
        QObject::disconnect(connection);
        if (list.count() != matching)
            std::printf("file list found %d\n", list.count());
        if (!firstInOrder)
            std::printf("the first names shown were not the first in order\n");
        figures.first.push_back(double(firstShown - start) / 1e6);
        figures.complete.push_back(double(std::max(listed, app.listBusyUntil) - start) / 1e6);
        figures.wait.push_back(ticks.longestMs());
        figures.listPeak.push_back(memory.peakMb());
        figures.listHeld.push_back(memory.heldMb());
        if (run < 0) {
            for (std::vector<double>* figure :
                 {&figures.floor, &figures.read, &figures.first, &figures.complete, &figures.wait,
                  &figures.floorHeld, &figures.floorPeak, &figures.readHeld, &figures.readPeak,
                  &figures.listHeld, &figures.listPeak})
                figure->clear();
            continue;
        }
        std::printf("%4d %9.1f %9.1f %9.1f %9.1f %9.1f %6.1f/%-6.1f %6.1f/%-6.1f %6.1f/%-6.1f"
                    "  (longest event %.1f ms: %d to %s)\n",
                    run + 1, figures.floor.back(), figures.read.back(), figures.first.back(),
                    figures.complete.back(), figures.wait.back(), figures.floorHeld.back(),
                    figures.floorPeak.back(), figures.readHeld.back(), figures.readPeak.back(),
                    figures.listHeld.back(), figures.listPeak.back(), double(app.longest.ns) / 1e6,
                    int(app.longest.type), app.longest.receiver.constData());
    }
    const double floor = Bench::median(figures.floor);
    const double read = Bench::median(figures.read);
    const double first = Bench::median(figures.first);
    const double complete = Bench::median(figures.complete);
    std::printf("median: floor %.1f ms, directory read alone %.1f ms, first screenful shown "
                "%.1f ms, list complete and idle %.1f ms\n",
                floor, read, first, complete);
    std::printf("list complete / floor %.2f (target <= 1.5)\n", complete / floor);
    std::printf("first screenful / directory read alone %.2f (target <= 1.2)\n", first / read);
    std::printf("longest event-loop wait: %.1f ms (target <= 16)\n",
                *std::max_element(figures.wait.begin(), figures.wait.end()));
    std::printf("memory held / peak, MB (medians): floor %.1f / %.1f, directory read alone "
                "%.1f / %.1f, file list %.1f / %.1f\n",
                Bench::median(figures.floorHeld), Bench::median(figures.floorPeak),
                Bench::median(figures.readHeld), Bench::median(figures.readPeak),
                Bench::median(figures.listHeld), Bench::median(figures.listPeak));
    std::printf("process: VmRSS %ld kB, VmHWM since the last reset %ld kB\n", statusKb("VmRSS:"),
                statusKb("VmHWM:"));
    return 0;
}
