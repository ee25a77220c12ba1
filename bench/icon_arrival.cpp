// SPDX-License-Identifier: MIT
// How long the window's event loop is kept waiting while the pictures of
// 1000 custom applications (500 .png, 500 .ico) arrive after start-up. The
// real window is built as the program builds it and shown; the application
// list is scrolled down a page at a time to its end, at most one page a
// frame and each only once the last has painted, so every row asks for its
// picture. From the first tick after the first picture arrived until every
// row's picture has arrived, a 1 ms timer notes the gap between its ticks
// and each event's delivery is timed. Prints the longest gap and the 99th
// percentile per run and over all runs; the target is no gap over 16 ms.
//
//   bench_icon_arrival [runs]
//
// Offscreen unless QT_QPA_PLATFORM says otherwise (QT_QPA_PLATFORM=xcb
// under Xvfb for a real X server); in a private temporary home.
#include "bench_applications.h"
#include "catalogue/application_list.h"
#include "catalogue/catalogue.h"
#include "common.h"
#include "window/desktop_services.h"
#include "window/form1.h"
#include "window/session.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

constexpr qint64 FrameNs = 16666667;

struct Run {
    std::vector<double> gaps; // ms between ticks while the pictures arrive
    double startupGapMs = 0;  // the longest gap before the first picture
    double firstMs = 0;       // from show() to the first picture
    double lastMs = 0;        // from show() to the last picture
    double longestAtMs = 0;   // when the longest gap while they arrive ended
    int pages = 0;
    int arrived = 0;
    int rows = 0;
    int bare = 0; // rows still showing the bare surface at the end
    Bench::TimedApplication::Longest longest;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::min(values.size() - 1, size_t(p * double(values.size())));
    return values[at];
}

double longestOf(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

const char* typeName(QEvent::Type type)
{
    switch (type) {
    case QEvent::MetaCall:
        return "MetaCall";
    case QEvent::Timer:
        return "Timer";
    case QEvent::UpdateRequest:
        return "UpdateRequest";
    case QEvent::Paint:
        return "Paint";
    case QEvent::LayoutRequest:
        return "LayoutRequest";
    case QEvent::Expose:
        return "Expose";
    default:
        return "other";
    }
}

Run measure(Bench::TimedApplication& app, DesktopServices& services)
{
    Run run;
    Session session(services.store, services.volumes, services.fileSystem, services.messages);
    auto window = std::make_unique<Form1>(services.forWindow(), session);
    services.attachTo(window.get());
    const Catalogue& catalogue = window->catalogue();
    QListView& view = *window->ui().LVApplications;
    run.rows = catalogue.rowCount();

    QEventLoop loop;
    QElapsedTimer clock;
    qint64 firstNs = -1;
    QSet<QString> arrived;
    QObject::connect(&catalogue.ImageList1(), &ApplicationPictures::ready, [&](const QString& key) {
        if (arrived.isEmpty()) {
            firstNs = clock.nsecsElapsed();
            run.firstMs = double(firstNs) / 1e6;
        }
        arrived.insert(key);
    });
    PaintCounter painted;
    view.viewport()->installEventFilter(&painted);

    qint64 last = -1;
    qint64 scrolled = 0;
    int paintsSeen = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 began = std::max<qint64>(last, 0);
        const double gap = double(now - began) / 1e6;
        last = now;
        if (firstNs < 0 || began < firstNs) {
            // The window's first layout and paint: start-up, not arrival.
            run.startupGapMs = std::max(run.startupGapMs, gap);
            // From the next tick on, every event's delivery is timed too.
            app.timing = firstNs >= 0;
        } else {
            if (gap > longestOf(run.gaps))
                run.longestAtMs = double(now) / 1e6;
            run.gaps.push_back(gap);
        }
        // Every row a picture: the 1000 custom files and the six built-in tools.
        if (arrived.size() >= run.rows) {
            run.lastMs = double(now) / 1e6;
            loop.quit();
            return;
        }
        if (now > 120 * qint64(1000000000)) {
            std::fprintf(stderr, "only %d of %d pictures arrived\n", int(arrived.size()), run.rows);
            loop.quit();
            return;
        }
        // The next page once this one has painted, at most one a frame (60
        // a second), as a hand dragging the scroll bar down would.
        QScrollBar* bar = view.verticalScrollBar();
        if (painted.paints > paintsSeen && now - scrolled >= FrameNs &&
            bar->value() < bar->maximum()) {
            paintsSeen = painted.paints;
            scrolled = now;
            bar->setValue(bar->value() + bar->pageStep());
            ++run.pages;
        }
    });

    app.longest = {};
    tick.start();
    clock.start();
    window->show();
    loop.exec();
    tick.stop();
    app.timing = false;
    run.longest = app.longest;
    run.arrived = int(arrived.size());
    const qint64 blank = catalogue.ImageList1().blank().cacheKey();
    for (int row = 0; row < run.rows; ++row) {
        if (catalogue.index(row).data(Qt::DecorationRole).value<QPixmap>().cacheKey() == blank)
            ++run.bare;
    }
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::offscreenUnlessAsked();
    const Bench::PrivateHome home;
    Bench::TimedApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const QString pictureDir = home.path() + QStringLiteral("/pictures");
    QDir().mkpath(pictureDir);
    DesktopServices services;
    BenchApplications::seed(services.store, BenchApplications::makePictures(pictureDir));

    std::printf("pictures of 1000 custom applications arriving after start-up, "
                "platform %s, 1 ms timer; gaps in ms from the first picture to the last\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("%4s %8s %8s %8s %8s %8s %10s %6s %9s  %s\n", "run", "first", "last", "longest",
                "at", "p99", "median", "pages", "start-up", "longest single event");
    std::vector<double> all, longest;
    for (int i = 0; i < runs; ++i) {
        const Run run = measure(app, services);
        std::printf("%4d %8.1f %8.1f %8.2f %8.1f %8.2f %10.2f %6d %9.2f  %.2f ms %s to %s%s\n",
                    i + 1, run.firstMs, run.lastMs, longestOf(run.gaps), run.longestAtMs,
                    percentile(run.gaps, 0.99), percentile(run.gaps, 0.5), run.pages,
                    run.startupGapMs, double(run.longest.ns) / 1e6, typeName(run.longest.type),
                    run.longest.receiver.constData(),
                    run.arrived < run.rows || run.bare > 0 ? "  (INCOMPLETE)" : "");
        all.insert(all.end(), run.gaps.begin(), run.gaps.end());
        longest.push_back(longestOf(run.gaps));
    }
    std::printf("over %d runs (%d gaps): longest gap %.2f ms (median of the runs' longest %.2f), "
                "99th percentile %.2f ms; target: none over 16 ms\n",
                runs, int(all.size()), longestOf(longest), percentile(longest, 0.5),
                percentile(all, 0.99));
    std::printf("start-up: the longest gap before the first picture (the window's first "
                "layout and paint), which startup.sh measures as a whole\n");
    return 0;
}
