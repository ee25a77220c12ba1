// SPDX-License-Identifier: MIT
// Rebuilding the application list with 1000 custom applications whose
// targets are real files (500 .png, 500 .ico), against loading the same
// files with QIcon alone. Also reports the longest time the event loop
// waited during a rebuild and how often the list painted meanwhile.
//
//   bench_catalogue_rebuild [runs]
//
// Runs in a private temporary home; nothing of the user's is touched.
#include "catalogue/catalogue.h"
#include "platform/gio_file_icons.h"
#include "platform/program_info.h"
#include "shell/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Files = 1000;

QStringList makeFiles(const QString& dir)
{
    QStringList paths;
    for (int i = 0; i < Files; ++i) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setBrush(QColor::fromHsv(i * 7 % 360, 200, 100 + i % 150));
        painter.drawEllipse(2, 2, 28, 28);
        painter.end();
        const bool png = i % 2 == 0;
        const QString path =
            QStringLiteral("%1/file%2.%3").arg(dir).arg(i).arg(png ? "png" : "ico");
        image.save(path, png ? "PNG" : "ICO");
        paths << path;
    }
    return paths;
}

double bareLoading(const QStringList& paths)
{
    QElapsedTimer timer;
    timer.start();
    qint64 keep = 0;
    for (const QString& path : paths)
        keep += QIcon(path).pixmap(QSize(32, 32)).cacheKey() != 0 ? 1 : 0;
    const double ms = timer.nsecsElapsed() / 1e6;
    if (keep != paths.size())
        std::fprintf(stderr, "some files did not load\n");
    return ms;
}

double extraction(const FileIcons& icons, const QStringList& paths, const QColor& background)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : paths)
        (void)icons.ExtractIcon(path, background);
    return timer.nsecsElapsed() / 1e6;
}

// Counts the list's paints.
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

struct RebuildRun {
    double totalMs = 0;
    double longestWaitMs = 0;
    int paints = 0;
    int items = 0;
};

RebuildRun rebuild(Catalogue& catalogue, QListWidget& list, PaintCounter& counter)
{
    // A zero timer fires each time the event loop gets to run; the largest
    // gap between firings is the longest the window was kept waiting.
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    counter.paints = 0;
    tick.start();
    clock.start();
    catalogue.RedrawAll();
    const qint64 end = clock.nsecsElapsed();
    longest = std::max(longest, end - last);
    tick.stop();
    return {end / 1e6, longest / 1e6, counter.paints, int(list.count())};
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const QStringList paths = makeFiles(home.path());
    SettingsStore store(home.path() + QStringLiteral("/settings.sqlite"));
    for (int i = 0; i < Files; ++i) {
        const QString path = paths.at(i);
        store.saveSetting(QStringLiteral("DUROVOZ"), QStringLiteral("Applications"),
                          QStringLiteral("APP%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                          QStringLiteral("%1;%2;Application %1;%2").arg(i + 1).arg(path));
    }

    QListWidget list;
    list.setViewMode(QListView::IconMode);
    list.setIconSize(QSize(32, 32));
    list.setResizeMode(QListView::Adjust);
    list.setMovement(QListView::Static);
    list.setWordWrap(true);
    list.resize(460, 200);
    list.show();
    PaintCounter counter;
    list.viewport()->installEventFilter(&counter);
    if (!QTest::qWaitForWindowExposed(&list))
        std::fprintf(stderr, "the list did not show\n");

    const QString programDir = home.path() + QStringLiteral("/program");
    QDir().mkpath(programDir);
    ProgramInfo program{programDir, 0, 0, 0};
    GioFileIcons icons;
    Catalogue catalogue(list, store, icons, program, list.palette().color(QPalette::Window));

    bareLoading(paths); // warm the file cache and the image plugins
    rebuild(catalogue, list, counter);

    QList<double> bare, extract, total, waits, ratios;
    QList<int> paints;
    RebuildRun last;
    for (int i = 0; i < runs; ++i) {
        bare << bareLoading(paths);
        extract << extraction(icons, paths, list.palette().color(QPalette::Window));
        last = rebuild(catalogue, list, counter);
        total << last.totalMs;
        ratios << last.totalMs / bare.last();
        paints << last.paints;
        waits << last.longestWaitMs;
    }
    const double bareMs = median(bare);
    const double totalMs = median(total);
    std::printf("files: %d (500 .png, 500 .ico), runs: %d, platform: %s\n", Files, runs,
                qPrintable(QGuiApplication::platformName()));
    std::printf("bare QIcon loading:   %8.1f ms (median)\n", bareMs);
    std::printf("icon extraction alone:%8.1f ms (median)\n", median(extract));
    std::printf("rebuild (RedrawAll):  %8.1f ms (median), %d items\n", totalMs, last.items);
    std::printf("ratio rebuild / bare: %8.2f of the medians, %.2f median of the runs' ratios "
                "(target <= 1.5)\n",
                totalMs / bareMs, median(ratios));
    std::printf("longest event-loop wait during a rebuild: %.1f ms (median), %.1f ms (worst); "
                "target <= 50\n",
                median(waits), *std::max_element(waits.begin(), waits.end()));
    std::printf("list paints during each rebuild:");
    for (int count : paints)
        std::printf(" %d", count);
    std::printf("\n");
    return 0;
}
