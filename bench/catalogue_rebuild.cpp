// SPDX-License-Identifier: MIT
// A rebuild of the application list with 1000 custom applications (500 .png
// and 500 .ico pictures) whose shown pictures are already decoded: the GUI
// thread's time in Catalogue::RedrawAll() and then in the list view's
// relayout and repaint until nothing is left to do (the pictures of the
// shown rows are checked against their files again off the GUI thread, and
// the answers come back to it). Prints medians; the target is 5 ms.
//
//   bench_catalogue_rebuild [runs]
//
// Offscreen unless QT_QPA_PLATFORM says otherwise; in a private temporary
// home, so nothing of the user's is touched.
#include "bench_applications.h"
#include "catalogue/application_list.h"
#include "catalogue/catalogue.h"
#include "common.h"
#include "platform/file_system_worker.h"
#include "platform/gio_services.h"
#include "platform/program_info.h"
#include "shell/settings_store.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// CPU time of the calling thread: what the GUI thread spends, without the
// time it sleeps waiting for the decoding threads.
qint64 threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Counts every event the application delivers, to tell when it is idle.
class EventCounter : public QObject {
public:
    int events = 0;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        ++events;
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Whether the view still has work queued on a timer: its delayed or
// batched layout, a repaint of its window.
bool viewTimersPending(QListView& view)
{
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QObject* owners[] = {&view, view.viewport(), view.windowHandle()};
    for (QObject* owner : owners) {
        if (!owner)
            continue;
        const auto timers = dispatcher->registeredTimers(owner);
        for (const auto& timer : timers) {
            if (timer.interval <= 20)
                return true;
        }
    }
    return false;
}

// Runs events until the list has laid itself out, painted, and every
// picture it asked for has come back: no decoding under way, no event
// left to deliver and no short timer of the view pending.
void settle(QListView& view, ApplicationPictures& pictures, EventCounter& counter)
{
    for (int round = 0; round < 100000; ++round) {
        pictures.waitForDone();
        counter.events = 0;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (counter.events > 0)
            continue;
        if (!viewTimersPending(view))
            return;
        // A timer is due later: sleep until something happens.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::fprintf(stderr, "the list never became idle\n");
}

// The rows the view shows, and how many of them still show the bare surface.
std::pair<int, int> shownRows(const QListView& view, const Catalogue& catalogue)
{
    const qint64 blank = catalogue.ImageList1().blank().cacheKey();
    const QRect area = view.viewport()->rect();
    int shown = 0;
    int bare = 0;
    for (int row = 0; row < catalogue.rowCount(); ++row) {
        const QModelIndex index = catalogue.index(row);
        if (!view.visualRect(index).intersects(area))
            continue;
        ++shown;
        if (index.data(Qt::DecorationRole).value<QPixmap>().cacheKey() == blank)
            ++bare;
    }
    return {shown, bare};
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::offscreenUnlessAsked();
    const Bench::PrivateHome home;
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    const QString pictureDir = home.path() + QStringLiteral("/pictures");
    QDir().mkpath(pictureDir);
    SettingsStore store(home.path() + QStringLiteral("/settings.sqlite"));
    BenchApplications::seed(store, BenchApplications::makePictures(pictureDir));

    // Without icon files beside the program, the built-in tools show their own pictures.
    const QString programDir = home.path() + QStringLiteral("/program");
    QDir().mkpath(programDir);
    const ProgramInfo program{programDir, 0, 0, 0};
    FileIconsOnUse icons;
    Catalogue catalogue(store, icons, program);

    // The list as the main window builds it, at the window's first size.
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setIconSize(QSize(32, 32));
    view.setResizeMode(QListView::Adjust);
    view.setMovement(QListView::Static);
    view.setWordWrap(true);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    view.setFont(font);
    view.resize(453, 190);
    FileSystemWorker fileSystem;
    ApplicationList list(view, catalogue, fileSystem);
    EventCounter counter;
    app.installEventFilter(&counter);

    QElapsedTimer cold;
    cold.start();
    catalogue.RedrawAll();
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        std::fprintf(stderr, "the list did not show\n");
    settle(view, catalogue.ImageList1(), counter);
    const double coldMs = double(cold.nsecsElapsed()) / 1e6;
    const auto [shown, bareAfterCold] = shownRows(view, catalogue);

    std::vector<double> redraw, gui, wall;
    std::vector<int> paints;
    int bareAfterRebuilds = 0;
    for (int run = 0; run < runs; ++run) {
        counter.paints = 0;
        QElapsedTimer clock;
        clock.start();
        const qint64 start = threadNanoseconds();
        catalogue.RedrawAll();
        const qint64 rebuilt = threadNanoseconds();
        settle(view, catalogue.ImageList1(), counter);
        const qint64 idle = threadNanoseconds();
        wall.push_back(double(clock.nsecsElapsed()) / 1e6);
        redraw.push_back(double(rebuilt - start) / 1e6);
        gui.push_back(double(idle - start) / 1e6);
        paints.push_back(counter.paints);
        bareAfterRebuilds = std::max(bareAfterRebuilds, shownRows(view, catalogue).second);
    }

    std::printf("application list: %d rows (6 built-in, %d custom: 500 .png, 500 .ico), "
                "%d shown, platform %s, %d runs\n",
                catalogue.rowCount(), int(catalogue.CustomApplications().size()), shown,
                qPrintable(QGuiApplication::platformName()), runs);
    std::printf("first fill, shown pictures decoded: %8.1f ms wall (%d of the shown rows still "
                "bare)\n",
                coldMs, bareAfterCold);
    std::printf("rebuild with warm pictures, medians:\n");
    std::printf("  RedrawAll() alone, GUI thread:     %8.2f ms\n", Bench::median(redraw));
    std::printf("  RedrawAll() + relayout until idle: %8.2f ms GUI thread (target < 5), "
                "%.2f ms wall\n",
                Bench::median(gui), Bench::median(wall));
    std::printf("  worst run: %.2f ms GUI thread; paints per rebuild: %d to %d; shown rows ever "
                "bare after a rebuild: %d\n",
                *std::max_element(gui.begin(), gui.end()),
                *std::min_element(paints.begin(), paints.end()),
                *std::max_element(paints.begin(), paints.end()), bareAfterRebuilds);
    return 0;
}
