// SPDX-License-Identifier: MIT
// bench_file_list [matching] [others] [runs]
// The file list of a directory holding `matching` data files and `others`
// other files (100,000 each by default), against QDir::entryList of the same
// directory with the same patterns, and against the floor: the directory's
// names read into one buffer and byte-sorted. Alternately in one run. Prints
// the median times, their ratios, and the longest time the event loop was
// kept waiting while the list read the directory.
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
#include <cstring>
#include <dirent.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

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

// The least any listing does: every name read into one buffer, then a
// plain byte sort. Returns the number of names.
std::size_t floorListing(const QByteArray& dir)
{
    std::string buffer;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    DIR* handle = ::opendir(dir.constData());
    while (const dirent* entry = ::readdir(handle)) {
        const std::size_t length = std::strlen(entry->d_name);
        spans.emplace_back(buffer.size(), length);
        buffer.append(entry->d_name, length);
    }
    ::closedir(handle);
    std::vector<std::string_view> names;
    names.reserve(spans.size());
    for (const auto& [offset, length] : spans)
        names.emplace_back(buffer.data() + offset, length);
    std::sort(names.begin(), names.end());
    return names.size();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int matching = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int others = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const QString pattern = QStringLiteral("*.deg;*.prn;*.eps");
    const QStringList filters{QStringLiteral("*.deg"), QStringLiteral("*.prn"),
                              QStringLiteral("*.eps")};

    QTemporaryDir temp;
    const QString dir = temp.path() + QStringLiteral("/long");
    const QString empty = temp.path() + QStringLiteral("/empty");
    QDir().mkpath(dir);
    QDir().mkpath(empty);
    std::printf("creating %d + %d files...\n", matching, others);
    makeFiles(dir, matching, others);

    FileList list;
    list.resize(300, 400);
    list.show();
    list.setPattern(pattern);

    // The event loop's longest wait, seen by a timer that should fire every millisecond.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longestWait = 0;
    bool watching = false;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (watching)
            longestWait = std::max(longestWait, now - lastTick);
        lastTick = now;
    });
    ticker.start();

    std::vector<double> floor;
    std::vector<double> bare;
    std::vector<double> listed;
    qint64 worstWait = 0;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches
        QElapsedTimer timer;
        timer.start();
        floorListing(QFile::encodeName(dir));
        const double floorMs = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        const QStringList names =
            QDir(dir).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
        const double bareMs = double(timer.nsecsElapsed()) / 1e6;
        if (names.size() != matching)
            std::printf("entryList found %d\n", int(names.size()));

        list.setPath(empty);
        QEventLoop settle;
        QTimer::singleShot(50, &settle, &QEventLoop::quit);
        settle.exec();

        QEventLoop done;
        QObject::connect(&list, &FileList::listed, &done, &QEventLoop::quit);
        lastTick = clock.nsecsElapsed();
        longestWait = 0;
        watching = true;
        timer.restart();
        list.setPath(dir);
        if (list.isReading())
            done.exec();
        const double listMs = double(timer.nsecsElapsed()) / 1e6;
        // The view lays the rows out after they arrive; keep watching it.
        QEventLoop layout;
        QTimer::singleShot(300, &layout, &QEventLoop::quit);
        layout.exec();
        watching = false;
        QObject::disconnect(&list, &FileList::listed, &done, &QEventLoop::quit);
        if (list.count() != matching)
            std::printf("file list found %d\n", list.count());
        if (run < 0)
            continue;
        floor.push_back(floorMs);
        bare.push_back(bareMs);
        listed.push_back(listMs);
        worstWait = std::max(worstWait, longestWait);
        std::printf("run %d: floor %.1f ms, entryList %.1f ms, file list %.1f ms, longest wait "
                    "%.1f ms\n",
                    run, floorMs, bareMs, listMs, double(longestWait) / 1e6);
    }
    const double floorMedian = median(floor);
    const double bareMedian = median(bare);
    const double listMedian = median(listed);
    std::printf("median: floor %.1f ms, entryList %.1f ms, file list %.1f ms\n", floorMedian,
                bareMedian, listMedian);
    std::printf("file list / floor %.2f (target <= 1.5), file list / entryList %.2f\n",
                listMedian / floorMedian, listMedian / bareMedian);
    std::printf("longest event-loop wait: %.1f ms (target <= 16)\n", double(worstWait) / 1e6);
    return 0;
}
