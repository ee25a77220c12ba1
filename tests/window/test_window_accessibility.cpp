// SPDX-License-Identifier: MIT
// What a keyboard and screen-reader user meets in the window: the names of
// the widgets that show no caption, in the interface language, and where
// the keyboard starts.
#include "launch/directory_list.h"
#include "launch/drive_list.h"
#include "launch/file_list.h"
#include "main_window_fixture.h"
#include "window/splitter_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QTest>

namespace {

// What a screen reader reads as the name of `widget`.
QString heard(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
}

} // namespace

class TestWindowAccessibility : public QObject {
    Q_OBJECT
private slots:
    void namesFollowTheLanguage_data();
    void namesFollowTheLanguage();
    void theKeyboardStartsOnTheApplications();
};

void TestWindowAccessibility::namesFollowTheLanguage_data()
{
    QTest::addColumn<int>("menuIndex");
    // The drive selector, the directory list, the file list, the
    // application list, the horizontal and the vertical bar.
    QTest::addColumn<QStringList>("names");
    QTest::newRow("french") << 0
                            << QStringList{
                                   "Lecteurs",     "Répertoires",           "Fichiers de données",
                                   "Applications", "Séparateur horizontal", "Séparateur vertical"};
    QTest::newRow("english") << 1
                             << QStringList{
                                    "Drives",       "Directories",         "Data files",
                                    "Applications", "Horizontal splitter", "Vertical splitter"};
    QTest::newRow("german")
        << 3 << QStringList{"Laufwerke",   "Verzeichnisse",           "Datendateien",
                            "Anwendungen", "Horizontale Trennleiste", "Vertikale Trennleiste"};
    QTest::newRow("dutch") << 5
                           << QStringList{"Stations",
                                          "Directory's",
                                          "Gegevensbestanden",
                                          "Toepassingen",
                                          "Horizontale scheidingsbalk",
                                          "Verticale scheidingsbalk"};
}

void TestWindowAccessibility::namesFollowTheLanguage()
{
    QFETCH(int, menuIndex);
    QFETCH(QStringList, names);
    TestEnvironment env;
    MainWindowFixture run(env);
    QVERIFY(run.showActive());
    const Form1Ui& ui = run.window.ui();
    // The window starts in English: English is chosen from another language.
    if (menuIndex == 1)
        ui.MnuLang[5]->trigger();
    ui.MnuLang[menuIndex]->trigger();
    // On Linux a combo box is read out by its current volume, labelled by
    // the caption beside it; its own name serves the other desktops.
    QCOMPARE((QStringList{ui.DrvList->accessibleName(), heard(ui.DirList), heard(ui.File1),
                          heard(ui.LVApplications), heard(ui.Separator1), heard(ui.SeparatorV)}),
             names);
    QVERIFY(run.messages.messages.isEmpty());
}

void TestWindowAccessibility::theKeyboardStartsOnTheApplications()
{
    TestEnvironment env;
    const QString work = env.makeDirectory("work");
    QDir::setCurrent(work);
    MainWindowFixture run(env);
    QVERIFY(run.showActive());
    QTRY_COMPARE(QApplication::focusWidget(), run.window.ui().LVApplications);
    // The first key starts the first tool in the working directory.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(run.processes.starts.size(), 1);
    QCOMPARE(QDir::cleanPath(run.processes.starts.first().workingDirectory), work);
}

QTEST_MAIN(TestWindowAccessibility)
#include "test_window_accessibility.moc"
