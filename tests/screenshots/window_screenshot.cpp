// SPDX-License-Identifier: MIT
// Saves a picture of the main window as a user with three custom
// applications sees it: their icons are a .png, an .svg and an .ico file.
// Usage: window_screenshot OUTPUT.png [--dark] [--not-answering] [--french] [--long-names]
//                          [--filter TEXT] [--recent-files]
// --dark draws the window with the Fusion style and a dark palette;
// --filter types TEXT in the data-file filter (Ctrl+F) over a few more files. The
// window runs in a private home, on the platform and scale the environment
// gives (docs/screenshots.sh runs it offscreen).
#include "catalogue/application_list.h"
#include "catalogue/application_record.h"
#include "catalogue/catalogue.h"
#include "gate.h"
#include "language/language.h"
#include "launch/file_filter_field.h"
#include "launch/file_list.h"
#include "platform/icon_theme_name.h"
#include "shell/launch_memory.h"
#include "shell/persisted_values.h"
#include "test_environment.h"
#include "window/desktop_services.h"
#include "window/form1.h"
#include "window/session.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QIcon>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QToolTip>

#include <cstdio>
#include <functional>

namespace {

// A `side` square picture on a transparent ground, drawn by `draw` on a
// 32-unit square.
QImage picture(int side, const std::function<void(QPainter&)>& draw)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 32.0, side / 32.0);
    draw(painter);
    return image;
}

// A chart on a rounded card, with transparent corners.
void drawPlotter(QPainter& painter)
{
    painter.setPen(QPen(QColor(40, 60, 90), 1));
    painter.setBrush(QColor(250, 250, 245));
    painter.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 4, 4);
    painter.setPen(QPen(QColor(90, 90, 90), 0.5));
    painter.drawLine(QPointF(7, 6), QPointF(7, 25));
    painter.drawLine(QPointF(7, 25), QPointF(26, 25));
    painter.setPen(QPen(QColor(20, 110, 220), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QList<QPointF>{{8, 22}, {12, 15}, {16, 18}, {20, 9}, {25, 12}});
}

// Two arrows going round, in vector form.
const char ConverterSvg[] = R"(<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>
  <circle cx='16' cy='16' r='14' fill='#2e8b57' stroke='#1b4d31' stroke-width='1'/>
  <path d='M9 13 A8 8 0 0 1 22 10' fill='none' stroke='white' stroke-width='2'/>
  <path d='M23 19 A8 8 0 0 1 10 22' fill='none' stroke='white' stroke-width='2'/>
  <path d='M20 6 L24 11 L18 12 Z' fill='white'/>
  <path d='M12 26 L8 21 L14 20 Z' fill='white'/>
  <text x='16' y='19' font-family='sans-serif' font-size='6' text-anchor='middle'
        fill='white'>a&#8594;b</text>
</svg>
)";

// A table of thin cells on a sheet with a folded corner.
void drawTables(QPainter& painter)
{
    QPainterPath sheet;
    sheet.moveTo(5, 2);
    sheet.lineTo(21, 2);
    sheet.lineTo(27, 8);
    sheet.lineTo(27, 30);
    sheet.lineTo(5, 30);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(120, 70, 20), 1));
    painter.setBrush(QColor(255, 236, 190));
    painter.drawPath(sheet);
    painter.setPen(QPen(QColor(170, 100, 30), 0.5));
    for (qreal y = 11; y <= 27; y += 4)
        painter.drawLine(QPointF(8, y), QPointF(24, y));
    for (qreal x = 8; x <= 24; x += 8)
        painter.drawLine(QPointF(x, 11), QPointF(x, 27));
}

QPalette darkPalette()
{
    QPalette palette;
    // The list's own background (Base) set well apart from the window's,
    // so that a picture drawn over the wrong one shows as a square.
    const QColor window(62, 62, 66);
    const QColor base(22, 22, 24);
    const QColor text(225, 225, 225);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, QColor(42, 110, 190));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Light, QColor(70, 70, 74));
    palette.setColor(QPalette::Midlight, QColor(58, 58, 62));
    palette.setColor(QPalette::Mid, QColor(35, 35, 38));
    palette.setColor(QPalette::Dark, QColor(20, 20, 22));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    return palette;
}

// The home the window finds: three custom applications, a working
// directory with a few data files, a window tall enough to show them all.
void prepare(const TestEnvironment& env, bool longNames, bool moreFiles, bool recentFiles)
{
    const QString icons = env.makeDirectory(QStringLiteral("icons"));
    picture(64, drawPlotter).save(icons + QStringLiteral("/plotter.png"));
    env.writeFile(QStringLiteral("icons/converter.svg"), ConverterSvg);
    // An .ico of one 64 pixel frame: drawn as it is at pixel ratio 2.
    QImageWriter ico(icons + QStringLiteral("/tables.ico"), "ico");
    ico.write(picture(64, drawTables));

    const QString work = env.makeDirectory(QStringLiteral("home/survey"));
    env.makeDirectory(QStringLiteral("home/survey/2024"));
    env.writeFile(QStringLiteral("home/survey/north.deg"), "1 2 3\n");
    env.writeFile(QStringLiteral("home/survey/south.deg"), "4 5 6\n");
    env.writeFile(QStringLiteral("home/survey/profile.eps"), "%!PS-Adobe-3.0\n");
    if (moreFiles) {
        for (const char* name : {"North-2023.deg", "northeast.prn", "west.deg", "east.prn"})
            env.writeFile(QStringLiteral("home/survey/") + QLatin1String(name), "7 8 9\n");
    }

    SettingsStore store(SettingsStore::defaultPath());
    Persisted::write(store, Persisted::WorkingDir, work);
    Persisted::write(store, Persisted::Width, QStringLiteral("7800"));
    Persisted::write(store, Persisted::Height, QStringLiteral("6600"));
    const struct {
        const char* name;
        const char* icon;
    } applications[] = {
        {"Plotter", "plotter.png"},
        {"Converter", "converter.svg"},
        {"Tables", "tables.ico"},
        // Entries added from the desktop's own: their names are paths that
        // differ at the end only.
        {"/usr/share/applications/org.example.Plotter.Advanced.desktop", "plotter.png"},
        {"/usr/share/applications/org.example.Plotter.Preferences.desktop", "plotter.png"}};
    int number = 0;
    for (const auto& application : applications) {
        if (number == 3 && !longNames)
            break;
        ++number;
        ApplicationEntry entry;
        entry.Name = QLatin1String(application.name);
        entry.Target = QStringLiteral("/usr/bin/true");
        entry.Icon = icons + QLatin1Char('/') + QLatin1String(application.icon);
        entry.Number = qint16(number);
        store.saveSetting(QLatin1String(Persisted::Application),
                          QLatin1String(Persisted::Applications.section),
                          ApplicationRecord::key(number), ApplicationRecord::format(entry));
    }
    if (recentFiles) {
        // Plotter started on five files in three directories, one pinned.
        const LaunchMemory::Entry plotter{ApplicationRecord::key(1),
                                          QStringLiteral("/usr/bin/true")};
        const QString projects = env.makeDirectory(QStringLiteral("home/projects & tests"));
        store.transact([&](SettingsStore::Transaction& transaction) {
            for (const auto& [directory, file] : {std::pair{projects, "calibration.prn"},
                                                  {work + QStringLiteral("/2024"), "march.deg"},
                                                  {work, "profile.eps"},
                                                  {projects, "run 7.deg"},
                                                  {work, "north.deg"}})
                LaunchMemory::recordLaunch(transaction, directory, plotter, QLatin1String(file));
        });
        LaunchMemory(store).setPinned(plotter, projects + QStringLiteral("/calibration.prn"), true);
    }
}

// Whether every row of the list shows its own picture rather than the
// blank surface that stands in until it arrives.
bool allPicturesShown(Catalogue& catalogue)
{
    const qint64 blank = catalogue.ImageList1().blank().cacheKey();
    for (int row = 0; row < catalogue.rowCount(); ++row) {
        const QPixmap shown = catalogue.index(row).data(Qt::DecorationRole).value<QPixmap>();
        if (shown.cacheKey() == blank)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (arguments.isEmpty() || arguments.first().startsWith(QLatin1Char('-'))) {
        std::fputs("usage: window_screenshot OUTPUT.png [--dark] [--not-answering] [--french] "
                   "[--long-names] [--filter TEXT] [--recent-files]\n",
                   stderr);
        return 2;
    }
    const bool dark = arguments.contains(QStringLiteral("--dark"));
    // The panel as it is while a directory chosen does not answer.
    const bool notAnswering = arguments.contains(QStringLiteral("--not-answering"));
    // The data files as they are filtered by a text typed in the filter field.
    const qsizetype filterAt = arguments.indexOf(QStringLiteral("--filter"));
    const QString filter = filterAt > 0 ? arguments.value(filterAt + 1) : QString();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("durovoz"));
    // After the application's name, which names the private home's folder.
    TestEnvironment env;
    // Offscreen, Qt looks for icon themes in its resources alone; a desktop
    // session also looks in the data folders, where the folder icons are.
    QStringList themePaths = QIcon::themeSearchPaths();
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        themePaths << dir + QStringLiteral("/icons");
    QIcon::setThemeSearchPaths(themePaths);
    ensureIconTheme();
    if (dark) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }
    const bool longNames = arguments.contains(QStringLiteral("--long-names"));
    // The entry's pop-up and its recent files, open.
    const bool recentFiles = arguments.contains(QStringLiteral("--recent-files"));
    prepare(env, longNames, !filter.isEmpty(), recentFiles);
    if (arguments.contains(QStringLiteral("--french"))) {
        SettingsStore store(SettingsStore::defaultPath());
        Persisted::write(store, Persisted::LanguageCode, QString::number(Language::French));
    }

    DesktopServices services;
    Session session(services.store, services.volumes, services.fileSystem, services.messages);
    Form1 window(services.forWindow(), session);
    services.attachTo(&window);
    window.show();

    // Painting the list sets its surface and asks for the rows' pictures;
    // each arrives as an event.
    Catalogue& catalogue = window.applicationList().catalogue();
    const QDeadlineTimer deadline(30000);
    while (!allPicturesShown(catalogue)) {
        if (deadline.hasExpired()) {
            std::fputs("window_screenshot: the pictures did not arrive\n", stderr);
            return 1;
        }
        (void)window.grab();
        for (int position = 1; position <= catalogue.rowCount(); ++position)
            catalogue.want(position);
        catalogue.ImageList1().waitForDone();
        QCoreApplication::processEvents();
    }
    Gate gate;
    if (notAnswering) {
        const QString share = env.makeDirectory(QStringLiteral("share/projects"));
        services.fileSystem.ask(
            share, 0,
            [&gate](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
                gate.pass();
                return {};
            },
            FileSystemWorker::Wait::No);
        window.chooseDirectory(share, {});
        auto* label = window.findChild<QLabel*>(QStringLiteral("notAnswering"));
        const QDeadlineTimer said(30000);
        while (!label->isVisible() && !said.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    if (!filter.isEmpty()) {
        window.ui().mnuFilter->trigger();
        window.ui().filterField->setText(filter);
        window.ui().File1->setCurrentRow(0);
        QCoreApplication::processEvents();
    }
    const auto openGate = qScopeGuard([&gate] { gate.open(); });
    if (recentFiles) {
        ApplicationList& list = window.applicationList();
        list.select(Catalogue::BuiltinCount + 1);
        QListView& view = *window.ui().LVApplications;
        const QRect item = view.visualRect(view.model()->index(Catalogue::BuiltinCount, 0));
        QMenu& entryMenu = *window.ui().mnuEntry;
        entryMenu.popup(view.viewport()->mapToGlobal(item.center()));
        auto* recent = window.findChild<QMenu*>(QStringLiteral("mnuRecentFiles"));
        QCoreApplication::processEvents();
        // Opened as the keyboard opens it, where the menu puts it.
        entryMenu.setActiveAction(recent->menuAction());
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(&entryMenu, &right);
        const QDeadlineTimer opened(10000);
        while (!recent->isVisible() && !opened.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
    }
    QImage shot = window.grab().toImage();
    if (recentFiles) {
        // The pop-ups are windows of their own: drawn where they show, on a
        // picture wide enough for the window and them.
        const QList<QMenu*> menus{window.ui().mnuEntry,
                                  window.findChild<QMenu*>(QStringLiteral("mnuRecentFiles"))};
        const QPoint origin = window.mapToGlobal(QPoint(0, 0));
        QRect all(origin, window.size());
        for (const QMenu* menu : menus)
            all |= menu->geometry();
        const qreal ratio = shot.devicePixelRatio();
        QImage canvas((all.size() * ratio), QImage::Format_RGB32);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(QColor(96, 96, 96)); // the desktop around the window
        QPainter painter(&canvas);
        painter.drawImage(origin - all.topLeft(), shot);
        for (QMenu* menu : menus)
            painter.drawPixmap(menu->pos() - all.topLeft(), menu->grab());
        painter.end();
        shot = canvas;
    }
    if (longNames) {
        // The last entry's tooltip, drawn where it shows, over the window.
        QListView& list = *window.ui().LVApplications;
        const QModelIndex last = list.model()->index(list.model()->rowCount() - 1, 0);
        const QRect item = list.visualRect(last);
        // Shown from the list's left, so that it stays inside the picture.
        const QPoint at = list.viewport()->mapToGlobal(QPoint(4, item.bottom() + 8));
        QToolTip::showText(at, last.data(Qt::ToolTipRole).toString(), list.viewport());
        QCoreApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->inherits("QTipLabel")) {
                QPainter painter(&shot);
                painter.drawPixmap(top->pos() - window.mapToGlobal(QPoint(0, 0)), top->grab());
            }
        }
    }
    if (!shot.save(arguments.first())) {
        std::fprintf(stderr, "window_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
