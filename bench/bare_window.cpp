// SPDX-License-Identifier: MIT
// The baseline of the start-up benchmark: a bare Qt window with a menu bar
// and a list of six large icons, as little as a start window can be.
#include <QApplication>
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
    for (const char* menu : {"&File", "&Options", "&View", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Item"));
    auto* list = new QListWidget(&window);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(32, 32));
    for (int i = 0; i < 6; ++i)
        list->addItem(new QListWidgetItem(QIcon(icon), QStringLiteral("Tool %1").arg(i)));
    window.setCentralWidget(list);
    window.resize(460, 387);
    window.show();
    return QApplication::exec();
}
