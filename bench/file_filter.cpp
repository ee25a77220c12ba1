// SPDX-License-Identifier: MIT
// bench_file_filter [matching] [others] [runs]
// A directory of `matching` data files (a million by default) and `others`
// other files (none by default) is shown in the file list, and a filter is
// typed into the real filter field, key by key, then emptied with Escape.
// For each key: the time from the key to the list painted with its rows
// (the filter's rows found, the view reset and painted), and the rows
// shown, and the time to the rows found (the filtered model reset). Baseline, in the same run: the
// same directory listed from scratch without a filter (from another directory to this one, until
// complete). While the keys are typed: the event loop's longest wait, from the ticks of a 1 ms
// timer, and the longest single event delivered (target: none over 16 ms; each key shown within 100
// ms).
//
// Offscreen unless a display is set.
#include "common.h"
#include "launch/file_filter_field.h"
#include "launch/file_list.h"
#include "platform/file_system_worker.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Runs the event loop until `done` holds, checked after each paint of
// `viewport`, or `ms` have passed; false on timeout.
bool paintedWhen(QWidget& viewport, const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    struct Watch : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const bool handled = QObject::eventFilter(watched, event);
            if (event->type() == QEvent::Paint)
                QTimer::singleShot(0, this, painted); // after the paint is done
            return handled;
        }
    } watch;
    watch.painted = [&] {
        if (done())
            loop.quit();
    };
    viewport.installEventFilter(&watch);
    QTimer::singleShot(ms, &loop, [&] { loop.exit(1); });
    const bool ok = loop.exec() == 0;
    viewport.removeEventFilter(&watch);
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::offscreenWithoutDisplay();
    Bench::TimedApplication app(argc, argv);
    // A million data files unless told otherwise.
    char program[] = "bench_file_filter";
    char million[] = "1000000";
    char* defaults[] = {program, million};
    const bool told = argc > 1;
    const Bench::LongDirectory directory(told ? argc : 2, told ? argv : defaults, 0);
    const int matching = directory.matching;
    const int runs = directory.runs;

    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    QWidget window;
    window.resize(320, 460);
    FileList list(fileSystem, &window);
    FileFilterField field(list, &window);
    const auto place = [&] {
        // As the window places them: the field over the list's top while it shows.
        const int top = field.isHidden() ? 0 : field.sizeHint().height();
        field.setGeometry(0, 0, 320, top);
        list.setGeometry(0, top, 320, 460 - top);
    };
    QObject::connect(&field, &FileFilterField::shownChanged, &window, place);
    place();
    window.show();
    list.setPattern(QStringLiteral("*.deg;*.prn;*.eps"));

    Bench::TickWatch ticks;
    // The keys typed: "data" (every name matches), then each "9" keeps a
    // tenth of the rows, a key that matches nothing, its undoing, and
    // Escape (every row again).
    struct Key {
        const char* label;
        char text; // none: the key named by the label
    };
    const Key keys[] = {
        {"d", 'd'}, {"a", 'a'}, {"t", 't'}, {"a", 'a'},  {"9", '9'}, {"9", '9'},
        {"9", '9'}, {"9", '9'}, {"x", 'x'}, {"Bksp", 0}, {"Esc", 0},
    };
    constexpr int KeyCount = int(std::size(keys));

    std::printf("%4s %12s", "run", "scratch ms");
    for (const Key& key : keys)
        std::printf(" %9s", key.label);
    std::printf(" %12s %13s\n", "longest gap", "longest event");
    std::vector<double> scratch;
    std::vector<std::vector<double>> shown(KeyCount);
    std::vector<std::vector<double>> found(KeyCount); // the key to the rows in the model
    std::vector<int> rows(KeyCount);
    std::vector<double> gaps;
    std::vector<double> events;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches
        list.setPath(directory.empty);
        Bench::idle(100);
        QElapsedTimer timer;
        timer.start();
        list.setPath(directory.path);
        paintedWhen(
            *list.viewport(), [&] { return !list.isReading(); }, 60000);
        const double scratchMs = double(timer.nsecsElapsed()) / 1e6;
        if (list.count() != matching)
            std::printf("the list shows %d names\n", list.count());
        Bench::idle(1000); // the view lays the rows out
        field.open();      // as Ctrl+F does
        Bench::idle(100);

        ticks.watch(true);
        app.longest = {};
        app.timing = true;
        std::vector<double> keyMs(KeyCount);
        std::vector<double> resetMs(KeyCount);
        double resetAt = 0;
        const QMetaObject::Connection resets =
            QObject::connect(list.model(), &QAbstractItemModel::modelReset, &list,
                             [&] { resetAt = double(timer.nsecsElapsed()) / 1e6; });
        for (int k = 0; k < KeyCount; ++k) {
            timer.restart();
            const QString before = list.filter();
            if (keys[k].text)
                QTest::keyClick(&field, keys[k].text);
            else
                QTest::keyClick(&field, k == KeyCount - 1 ? Qt::Key_Escape : Qt::Key_Backspace);
            const bool ok = paintedWhen(
                *list.viewport(), [&] { return !list.isFiltering() && list.filter() != before; },
                60000);
            keyMs[k] = double(timer.nsecsElapsed()) / 1e6;
            resetMs[k] = resetAt;
            if (!ok)
                std::printf("key %d was not shown\n", k);
            rows[k] = list.count();
            Bench::idle(200); // the user reads; the view lays the rows out
        }
        QObject::disconnect(resets);
        app.timing = false;
        ticks.watch(false);
        if (run < 0)
            continue;
        for (int k = 0; k < KeyCount; ++k)
            found[k].push_back(resetMs[k]);
        scratch.push_back(scratchMs);
        for (int k = 0; k < KeyCount; ++k)
            shown[k].push_back(keyMs[k]);
        gaps.push_back(ticks.longestMs());
        events.push_back(double(app.longest.ns) / 1e6);
        std::printf("%4d %12.1f", run + 1, scratchMs);
        for (const double ms : keyMs)
            std::printf(" %9.1f", ms);
        std::printf(" %9.1f ms %10.1f ms  (event %d to %s)\n", gaps.back(), events.back(),
                    int(app.longest.type), app.longest.receiver.constData());
    }
    std::printf("rows shown after each key:");
    for (const int count : rows)
        std::printf(" %d", count);
    std::printf("\nmedian: listed from scratch %.1f ms; key to shown:", Bench::median(scratch));
    double slowest = 0;
    for (int k = 0; k < KeyCount; ++k) {
        const double median = Bench::median(shown[k]);
        slowest = std::max(slowest, median);
        std::printf(" %s %.1f", keys[k].label, median);
    }
    std::printf(" ms\nkey to the rows found (the model reset):");
    for (int k = 0; k < KeyCount; ++k)
        std::printf(" %s %.1f", keys[k].label, Bench::median(found[k]));
    std::printf(
        " ms\nslowest key %.1f ms, %.2f x the listing from scratch (target: each <= 100 ms)\n",
        slowest, slowest / Bench::median(scratch));
    std::printf("while typing: longest gap %.1f ms, longest event %.1f ms "
                "(target: none over 16 ms)\n",
                *std::max_element(gaps.begin(), gaps.end()),
                *std::max_element(events.begin(), events.end()));
    return 0;
}
