// SPDX-License-Identifier: MIT
#include "catalogue/application_list.h"
#include "launch/directory_list.h"
#include "launch/file_list.h"
#include "launch/recent_files_menu.h"
#include "main_window_fixture.h"
#include "platform/recently_used.h"
#include "window/form1.h"

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QTest>
#include <QTimer>

namespace {

// The main window over a private store; the data directories a and b hold
// x.prn, y.prn and z.prn.
struct Run : MainWindowFixture {
    explicit Run(const TestEnvironment& env) : MainWindowFixture(env)
    {
        for (const char* name : {"x.prn", "y.prn", "z.prn"}) {
            env.writeFile(QStringLiteral("a/") + QLatin1String(name));
            env.writeFile(QStringLiteral("b/") + QLatin1String(name));
        }
        a = env.root() + "/a";
        b = env.root() + "/b";
        menu = window.findChild<RecentFilesMenu*>(QStringLiteral("mnuRecentFiles"));
    }
    const Form1Ui& ui() const { return window.ui(); }
    void select(int position)
    {
        QListView* list = ui().LVApplications;
        const QRect rect = list->visualRect(list->model()->index(position - 1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Starts the entry at `position` in `directory` with `file` highlighted.
    void start(const QString& directory, const QString& file, int position)
    {
        ui().DirList->open(directory);
        for (int row = 0; row < ui().File1->count(); ++row) {
            if (ui().File1->name(row) == file)
                ui().File1->setCurrentRow(row);
        }
        select(position);
        QTest::keyClick(ui().LVApplications, Qt::Key_Return);
    }
    // The items of the entry's recent files, as the menu shows them.
    QStringList items()
    {
        menu->fill();
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
        return texts;
    }
    // Opens the menu and walks down to its `row`th item with the keyboard.
    void highlightItem(int row)
    {
        menu->popup(QPoint(10, 10));
        QTRY_VERIFY(menu->isVisible());
        for (int i = 0; i <= row; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
    }

    QString a;
    QString b;
    RecentFilesMenu* menu = nullptr;
};

// Answers the next pop-up that opens over `under` with `key` on its first
// item, once it is the active one.
void answerNextPopUp(QWidget* under, Qt::Key key)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, under, key] {
        QWidget* popUp = QApplication::activePopupWidget();
        if (!popUp || popUp == under)
            return;
        timer->stop();
        timer->deleteLater();
        // Nothing is highlighted in a menu just opened: the first item, then the key.
        QTest::keyClick(popUp, Qt::Key_Down);
        QTest::keyClick(popUp, key);
    });
    timer->start();
}

} // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT
private slots:
    void newestFirstPinnedOnTopAndChosenStarts();
    void anotherEntryListsItsOwn();
};

void TestRecentFiles::newestFirstPinnedOnTopAndChosenStarts()
{
    TestEnvironment env;
    Run run(env);
    QVERIFY(run.menu);
    QVERIFY(run.showActive());
    run.start(run.a, "x.prn", 4);
    run.start(run.b, "y.prn", 4);
    run.start(run.a, "z.prn", 4);
    QCOMPARE(run.processes.starts.size(), 3);
    run.select(4);
    QCOMPARE(run.items(), (QStringList{"z.prn\t" + run.a, "y.prn\t" + run.b, "x.prn\t" + run.a}));

    // The Menu key on the oldest pins it: it goes to the top.
    run.highlightItem(2);
    answerNextPopUp(run.menu, Qt::Key_Return); // the file's menu: pin
    QTest::keyClick(run.menu, Qt::Key_Menu);
    QTRY_COMPARE(run.items(),
                 (QStringList{"x.prn\t" + run.a, "z.prn\t" + run.a, "y.prn\t" + run.b}));
    run.menu->hide();

    // Delete takes one off.
    run.highlightItem(2);
    QTest::keyClick(run.menu, Qt::Key_Delete);
    QCOMPARE(run.items(), (QStringList{"x.prn\t" + run.a, "z.prn\t" + run.a}));

    // Choosing one goes to its directory, highlights it and starts the entry with it.
    run.ui().DirList->open(run.b);
    run.select(1);
    run.select(4);
    run.highlightItem(0);
    QTest::keyClick(run.menu, Qt::Key_Return);
    QTRY_COMPARE(run.processes.starts.size(), 4);
    QCOMPARE(run.processes.starts.last().target, QStringLiteral("TAVConv.exe"));
    QCOMPARE(run.processes.starts.last().currentDirectory, run.a);
    QCOMPARE(run.session.workingDirectory().path(), run.a + "/");
    QTRY_COMPARE(run.ui().File1->fileName(), QStringLiteral("x.prn"));
    QCOMPARE(run.window.applicationList().selectedPosition(), 4);
    // The desktop's recently used list has what was started.
    run.session.workingDirectory().fileSystem().waitUntilIdle();
    QFile list(RecentlyUsed::listFile());
    QVERIFY(list.open(QIODevice::ReadOnly));
    const QByteArray xbel = list.readAll();
    QVERIFY(xbel.contains("/a/x.prn"));
    QVERIFY(xbel.contains("/b/y.prn"));
    QVERIFY(xbel.contains("DURovoz"));
}

void TestRecentFiles::anotherEntryListsItsOwn()
{
    TestEnvironment env;
    Run run(env);
    QVERIFY(run.showActive());
    run.start(run.a, "x.prn", 4);
    run.start(run.b, "y.prn", 1);
    run.select(1);
    QCOMPARE(run.items(), QStringList{"y.prn\t" + run.b});
    run.select(2);
    QCOMPARE(run.items(), QStringList{"(none)"});
    // In the Options menu and in the entry's own pop-up.
    QVERIFY(run.ui().MnuOption->actions().contains(run.menu->menuAction()));
    QVERIFY(run.ui().mnuEntry->actions().contains(run.menu->menuAction()));
}

QTEST_MAIN(TestRecentFiles)
#include "test_recent_files.moc"
