// SPDX-License-Identifier: MIT
// How long a drop of many files onto the application list keeps the
// window's event loop waiting. The real window is built as the program
// builds it, over a store holding 20 custom applications, and shown; files
// are dragged in from another program (enter, a move a frame), then dropped
// on empty space, where each is added as an entry (until every number is
// taken, then a message, here counted instead of shown). A 1 ms timer notes
// the gap between its ticks from the enter to the last entry listed, and
// each event's delivery is timed. A drop of 10 files is measured in the same
// run as the baseline. Prints per drop the longest gap, the longest event,
// and the time from the drop until the list holds every entry.
//
//   bench_drop [files] [runs]
//
// Offscreen unless QT_QPA_PLATFORM says otherwise; in a private temporary home.
#include "catalogue/application_records.h"
#include "catalogue/catalogue.h"
#include "common.h"
#include "counted_messages.h"
#include "shell/persisted_values.h"
#include "window/desktop_services.h"
#include "window/form1.h"
#include "window/session.h"

#include <QDragEnterEvent>
#include <QListView>
#include <QMimeData>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

constexpr int Stored = 20; // custom applications in the store before the drop
constexpr int MovesBeforeTheDrop = 10;

struct Result {
    double longestGapMs = 0;
    double addedMs = 0; // from the drop to the last entry listed
    Bench::TimedApplication::Longest longest;
    int rows = 0;
};

void seed(SettingsStore& store)
{
    ApplicationRecords records(store);
    for (int i = 1; i <= Stored; ++i) {
        ApplicationEntry entry;
        entry.Name = QStringLiteral("Application %1").arg(i);
        entry.Target = QStringLiteral("/opt/application%1").arg(i);
        entry.Icon = entry.Target;
        (void)records.add(entry);
    }
}

// Files in `dir` named for the drop, made if missing.
QList<QUrl> files(const QString& dir, const QString& prefix, int count)
{
    QDir().mkpath(dir);
    QList<QUrl> urls;
    for (int i = 0; i < count; ++i) {
        const QString path =
            QStringLiteral("%1/%2%3.deg").arg(dir, prefix).arg(i, 5, 10, QLatin1Char('0'));
        QFile(path).open(QIODevice::WriteOnly);
        urls << QUrl::fromLocalFile(path);
    }
    return urls;
}

Result drop(Bench::TimedApplication& app, Form1& window, const QList<QUrl>& urls)
{
    QListView& view = *window.ui().LVApplications;
    QWidget* viewport = view.viewport();
    const Catalogue& catalogue = window.catalogue();
    const int expected = std::min<int>(catalogue.rowCount() + int(urls.size()),
                                       Catalogue::BuiltinCount + ApplicationRecords::HighestNumber);
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    // Below the last entry: empty space.
    const QPoint point(viewport->width() - 4, viewport->height() - 4);
    const Qt::DropActions offered = Qt::CopyAction | Qt::LinkAction;

    Bench::TickWatch watch;
    Result result;
    QElapsedTimer clock;
    QEventLoop loop;
    int moves = 0;
    QTimer frames;
    frames.setInterval(16);
    QObject::connect(&frames, &QTimer::timeout, [&] {
        if (moves == 0) {
            QDragEnterEvent enter(point, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &enter);
        }
        if (moves++ < MovesBeforeTheDrop) {
            QDragMoveEvent move(point, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            return;
        }
        frames.stop();
        clock.start();
        QDropEvent dropped(point, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
    });
    QTimer done;
    done.setInterval(1);
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (clock.isValid() && catalogue.rowCount() >= expected) {
            result.addedMs = double(clock.nsecsElapsed()) / 1e6;
            loop.quit();
        }
        if (clock.isValid() && clock.elapsed() > 120000) {
            std::fprintf(stderr, "only %d of %d entries listed\n", catalogue.rowCount(), expected);
            loop.quit();
        }
    });
    app.longest = {};
    app.timing = true;
    watch.watch(true);
    frames.start();
    done.start();
    loop.exec();
    watch.watch(false);
    app.timing = false;
    result.longestGapMs = watch.longestMs();
    result.longest = app.longest;
    result.rows = catalogue.rowCount();
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::offscreenUnlessAsked();
    const Bench::PrivateHome home;
    Bench::TimedApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    DesktopServices services;
    Bench::CountedMessages messages;
    const Form1::Services quiet = Bench::quietServices(services, messages);
    const QList<QUrl> few = files(home.path(QStringLiteral("few")), QStringLiteral("few"), 10);
    const QList<QUrl> many =
        files(home.path(QStringLiteral("many")), QStringLiteral("many"), count);

    std::printf("a drop of files on the application list's empty space, %d custom entries "
                "stored, platform %s; ms\n",
                Stored, qPrintable(QGuiApplication::platformName()));
    std::printf("%4s %7s %10s %10s %8s  %s\n", "run", "files", "longest", "all added", "rows",
                "longest single event");
    for (int run = 1; run <= runs; ++run) {
        // Each run from the same store: the entries the drops added are removed.
        services.store.transact([&](SettingsStore::Transaction& transaction) {
            for (const auto& [key, value] :
                 Persisted::readAll(services.store, Persisted::Applications))
                (void)Persisted::remove(transaction, Persisted::Applications, key);
        });
        seed(services.store);
        Session session(services.store, services.volumes, services.fileSystem, messages);
        Form1 window(quiet, session);
        window.show();
        Bench::idle(300);
        for (const QList<QUrl>* urls : {&few, &many}) {
            const Result result = drop(app, window, *urls);
            std::printf("%4d %7d %10.2f %10.1f %8d  %.2f ms event %d to %s\n", run,
                        int(urls->size()), result.longestGapMs, result.addedMs, result.rows,
                        double(result.longest.ns) / 1e6, int(result.longest.type),
                        result.longest.receiver.constData());
        }
    }
    std::printf("longest: the 1 ms timer's longest gap from the drag's enter to the last entry "
                "listed; target none over 16 ms. The list takes at most %d custom entries.\n",
                ApplicationRecords::HighestNumber);
    return 0;
}
