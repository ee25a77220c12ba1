// SPDX-License-Identifier: MIT
// The baseline of the start-up benchmarks: a bare Qt window of DURovoz's
// shape, as little as such a start window can be. The same menus, a label
// and a combo box, a directory list and a file list side by side, a list of
// six large icons and a version line, placed by hand, in Qt's own fonts,
// with plain pictures and nothing read from disk. With --first-frame it ends at its
// first frame (bench/startup_instructions.sh).
#include "first_frame.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QPixmap icon(32, 32);
    icon.fill(Qt::darkBlue);
    window.setWindowIcon(QIcon(icon));

    const auto items = [](QMenu* menu, std::initializer_list<const char*> captions) {
        for (const char* caption : captions)
            menu->addAction(QString::fromLatin1(caption));
    };
    QMenuBar* bar = window.menuBar();
    items(bar->addMenu(QStringLiteral("&File")), {"E&xit"});
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    items(options, {"Add &application"});
    items(options->addMenu(QStringLiteral("&Language")),
          {"&French", "&English", "&Spanish", "&German", "&Italian", "&Dutch"});
    options->addSeparator();
    items(options, {"Change &icon", "Change &target", "&Rename", "Remo&ve"});
    items(bar->addMenu(QStringLiteral("&View")), {"&Refresh"});
    items(bar->addMenu(QStringLiteral("&Help")), {"&Help", "&About"});

    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    auto* label = new QLabel(QStringLiteral("Working directory"), client);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(8, 8, 185, 25);
    auto* drives = new QComboBox(client);
    drives->addItem(QStringLiteral("/"));
    drives->setGeometry(196, 8, 257, 21);
    auto* directories = new QListWidget(client);
    directories->setIconSize(QSize(16, 16));
    // Plain pictures: the style's folder icons would search the icon themes.
    QPixmap folder(16, 16);
    folder.fill(Qt::darkYellow);
    const QIcon open(folder);
    const QIcon& closed = open;
    directories->addItem(new QListWidgetItem(open, QStringLiteral("/")));
    directories->addItem(new QListWidgetItem(open, QStringLiteral("home")));
    for (const char* name : {"data", "survey"})
        directories->addItem(new QListWidgetItem(closed, QString::fromLatin1(name)));
    directories->setGeometry(4, 40, 273, 66);
    auto* files = new QListWidget(client);
    files->addItems({QStringLiteral("north.deg"), QStringLiteral("profile.eps")});
    files->setGeometry(280, 40, 169, 71);
    auto* list = new QListWidget(client);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(32, 32));
    for (int i = 0; i < 6; ++i)
        list->addItem(new QListWidgetItem(QIcon(icon), QStringLiteral("Tool %1").arg(i)));
    list->setGeometry(0, 111, 460, 220);
    auto* version = new QLabel(QStringLiteral("ZAReraz 2.1.3"), client);
    version->setGeometry(0, 340, 445, 21);

    window.resize(460, 387);
    if (QApplication::arguments().contains(QStringLiteral("--first-frame")))
        endAtFirstFrame(window);
    window.show();
    return QApplication::exec();
}
