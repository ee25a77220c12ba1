// SPDX-License-Identifier: MIT
#include "fake_desktop_applications.h"
#include "fixed_volumes.h"
#include "language/context_help.h"
#include "main_window_fixture.h"
#include "platform/desktop_help_viewer.h"
#include "platform/failure.h"
#include "platform/gio_services.h"
#include "platform/program_info.h"
#include "recording_file_icons.h"
#include "recording_help_viewer.h"
#include "recording_message_boxes.h"
#include "recording_process_starter.h"
#include "scripted_common_dialog.h"
#include "shell/settings_store.h"
#include "test_desktop.h"
#include "test_environment.h"
#include "window/form1.h"

#include <QAction>
#include <QListView>
#include <QTest>

namespace {

// One program run with its help files in the program directory.
struct Run : MainWindowFixture {
    // Builds the main window from the environment, then aborts the whole test run if the window
    // cannot be shown active, because every later mouse click and key press needs a visible
    // window.
    explicit Run(const TestEnvironment& env) : MainWindowFixture(env)
    {
        if (!showActive())
            qFatal("the window did not come up");
    }
    // Clicks the centre of the row's rectangle in the list's viewport, so the selection goes
    // through the same mouse path a user's click takes instead of setting the current index
    // directly.
    void select(int row) const
    {
        QListView* list = window.ui().LVApplications;
        const QRect item = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    }
    // Triggers the language menu action as a user would; the menu index maps to a base as
    // TestLanguage::menuIndexes shows (0→0, 1→1000, 3→3000, 5→5000).
    void language(int menuIndex) const { window.ui().MnuLang[menuIndex]->trigger(); }
    // F1 on the window is the key that asks for context help.
    void pressF1() { QTest::keyClick(&window, Qt::Key_F1); }
};

} // namespace

class TestContextHelp : public QObject {
    Q_OBJECT
private slots:
    void helpFileName_data();
    void helpFileName();
    void toolIndexOfPosition_data();
    void toolIndexOfPosition();
    void applicationHelpFileIsBesideTheProgram();

    void rightAfterStartThereIsNoHelpFile();
    void languageSwitchWithoutAToolSelected();
    void selectedToolOpensItsHelpFile_data();
    void selectedToolOpensItsHelpFile();
    void entriesWithoutHelpFile();
    void missingHelpFileIsReported();
    void viewerFailureIsReported();

    void desktopProgramOpensTheHelpFile();
    void noProgramForTheType();
};

// Each row pairs a tool index and a language base with the expected file name, such as index 3
// with base 5000 giving "tavconve.hlp"; index 0, index 6 and a negative index give an empty name
// whatever the base.
void TestContextHelp::helpFileName_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("name");
    QTest::newRow("TAVConv, Dutch") << 3 << 5000 << "tavconve.hlp";
    QTest::newRow("ZAVerodu, French") << 5 << 0 << "tavsimpf.hlp";
    QTest::newRow("DAReziv, English") << 1 << 1000 << "darezive.hlp";
    QTest::newRow("TAVGri, French") << 2 << 0 << "tavgrif.hlp";
    QTest::newRow("TAVTabl, German") << 4 << 3000 << "tavtable.hlp";
    QTest::newRow("index 0") << 0 << 1000 << "";
    QTest::newRow("index 6") << 6 << 0 << "";
    QTest::newRow("negative index") << -1 << 0 << "";
}

void TestContextHelp::helpFileName()
{
    QFETCH(int, index);
    QFETCH(int, base);
    QFETCH(QString, name);
    // Both arguments are narrowed to qint16 because helpFileName takes 16-bit values.
    QCOMPARE(ContextHelp::helpFileName(qint16(index), qint16(base)), name);
}

// List positions 2 to 6 map to tool index position − 1, for example 4 → 3; position 0 (nothing), 1
// (TAV itself) and 7 (the first custom entry) all give 0.
void TestContextHelp::toolIndexOfPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("index");
    QTest::newRow("nothing selected") << 0 << 0;
    QTest::newRow("TAV") << 1 << 0;
    QTest::newRow("DAReziv") << 2 << 1;
    QTest::newRow("TAVGri") << 3 << 2;
    QTest::newRow("TAVConv") << 4 << 3;
    QTest::newRow("TAVTabl") << 5 << 4;
    QTest::newRow("ZAVerodu") << 6 << 5;
    QTest::newRow("first custom entry") << 7 << 0;
}

void TestContextHelp::toolIndexOfPosition()
{
    QFETCH(int, position);
    QFETCH(int, index);
    QCOMPARE(ContextHelp::toolIndexOfPosition(position), qint16(index));
}

// Before any update the help file is empty; after UpdateCurrentHelp(3, 5000) it is the program
// directory joined with "tavconve.hlp"; an out-of-range index 6 empties it again instead of
// keeping the previous file.
void TestContextHelp::applicationHelpFileIsBesideTheProgram()
{
    const ProgramInfo program{QStringLiteral("/opt/tav"), 2, 1, 3};
    ContextHelp help(program);
    QCOMPARE(help.applicationHelpFile(), QString());
    help.UpdateCurrentHelp(3, 5000);
    QCOMPARE(help.applicationHelpFile(), QStringLiteral("/opt/tav/tavconve.hlp"));
    help.UpdateCurrentHelp(6, 5000);
    QCOMPARE(help.applicationHelpFile(), QString());
}

// With no tool selected, F1 shows exactly one message with flags 48 and no title, and the viewer
// is never called.
void TestContextHelp::rightAfterStartThereIsNoHelpFile()
{
    TestEnvironment env;
    Run run(env);
    run.pressF1();
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(run.messages.messages[0].text, QStringLiteral("Help file not available"));
    QCOMPARE(run.messages.messages[0].flags, 48);
    QCOMPARE(run.messages.messages[0].title, std::nullopt);
    QVERIFY(run.helpViewer.shown.isEmpty());
}

// An English TAVGri help file exists, but no tool is selected, so F1 still reports; after
// switching to German the message comes from the German table, trailing blank included.
void TestContextHelp::languageSwitchWithoutAToolSelected()
{
    TestEnvironment env;
    env.writeFile("program/tavgrie.hlp");
    Run run(env);
    run.language(3);
    run.pressF1();
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(run.messages.messages[0].text, QStringLiteral("Hilfe-Datei nicht vorhanden "));
    QVERIFY(run.helpViewer.shown.isEmpty());
}

// A languageItem of -1 keeps the start language; the upper-case "TAVGRIE.HLP" row expects the
// viewer to receive the name as it is spelled on disk.
void TestContextHelp::selectedToolOpensItsHelpFile_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("languageItem"); // -1: none chosen
    QTest::addColumn<QString>("file");
    QTest::newRow("TAVGri, any case") << 2 << -1 << "TAVGRIE.HLP";
    QTest::newRow("TAVConv, French after selecting") << 3 << 0 << "tavconvf.hlp";
    QTest::newRow("DAReziv, German") << 1 << 3 << "darezive.hlp";
    QTest::newRow("ZAVerodu, Dutch") << 5 << 5 << "tavsimpe.hlp";
}

void TestContextHelp::selectedToolOpensItsHelpFile()
{
    QFETCH(int, row);
    QFETCH(int, languageItem);
    QFETCH(QString, file);
    TestEnvironment env;
    // Each row writes only the file its tool and language should find.
    env.writeFile("program/" + file);
    // A decoy for the other language.
    env.writeFile("program/tavconve.hlp");
    Run run(env);
    run.select(row);
    if (languageItem >= 0)
        run.language(languageItem);
    run.pressF1();
    // Exactly one path is shown, so the decoy tavconve.hlp must not be picked, not even for
    // TAVConv once French is chosen.
    QCOMPARE(run.helpViewer.shown, QStringList{env.root() + "/program/" + file});
    QVERIFY(run.messages.messages.isEmpty());
}

// Selecting TAV after TAVGri must clear the current help, so F1 reports instead of reusing
// tavgrie.hlp.
void TestContextHelp::entriesWithoutHelpFile()
{
    TestEnvironment env;
    env.writeFile("program/tavgrie.hlp");
    Run run(env);
    run.select(2);
    run.select(0); // TAV itself has no help file
    run.pressF1();
    QVERIFY(run.helpViewer.shown.isEmpty());
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(run.messages.messages[0].text, QStringLiteral("Help file not available"));
}

void TestContextHelp::missingHelpFileIsReported()
{
    TestEnvironment env;
    Run run(env);
    run.select(4);
    // The path is computed on selection even though no file exists; existence is checked only when
    // F1 is pressed.
    QCOMPARE(run.window.help().applicationHelpFile(), env.root() + "/program/tavtable.hlp");
    run.language(0);
    run.pressF1();
    QVERIFY(run.helpViewer.shown.isEmpty());
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(run.messages.messages[0].text, QStringLiteral("Fichier d'aide non disponible"));
    QCOMPARE(run.messages.messages[0].flags, 48);
}

// The viewer's failure is set before selecting, so the F1 attempt throws; the message joins the
// path, a carriage return and the failure's description, with flags 16 rather than the 48 of the
// "not available" message.
void TestContextHelp::viewerFailureIsReported()
{
    TestEnvironment env;
    const QString file = env.writeFile("program/tavtable.hlp");
    Run run(env);
    run.helpViewer.failure = Failure{53, QStringLiteral("No program is registered")};
    run.select(4);
    run.pressF1();
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(run.messages.messages[0].text,
             "The help file " + file + " cannot be opened.\rNo program is registered");
    QCOMPARE(run.messages.messages[0].flags, 16);
}

// Uses the real DesktopHelpViewer against the test desktop: the globs2 entry makes *.hlp files
// application/winhlp, and "helpreader" is registered for that type, so its launch record must
// carry just the file path.
void TestContextHelp::desktopProgramOpensTheHelpFile()
{
    TestEnvironment env;
    TestDesktop desktop(env);
    // The test desktop's own type database knows help files by their name.
    env.writeFile("system-data/mime/globs2", "50:application/winhlp:*.hlp\n");
    desktop.addApplication("helpreader", {"application/winhlp"});
    const QString file = env.writeFile("program/tavgrie.hlp", "?_\x03");
    DesktopApplicationsOnUse applications;
    DesktopHelpViewer viewer(applications);
    viewer.showHelp(file);
    const auto record = desktop.waitForRecord("helpreader");
    QVERIFY(record);
    QCOMPARE(record->arguments, QStringList{file});
}

// With no application registered for the type, showHelp throws a Failure numbered FileNotFound
// whose description names the file; a path that does not exist throws the same number. The QFAIL
// lines are reached only if no exception is thrown.
void TestContextHelp::noProgramForTheType()
{
    TestEnvironment env;
    TestDesktop desktop(env);
    env.writeFile("system-data/mime/globs2", "50:application/winhlp:*.hlp\n");
    const QString file = env.writeFile("program/tavgrie.hlp", "?_\x03");
    DesktopApplicationsOnUse applications;
    DesktopHelpViewer viewer(applications);
    try {
        viewer.showHelp(file);
        QFAIL("a help file without a program was opened");
    } catch (const Failure& failure) {
        QCOMPARE(failure.number, Failure::FileNotFound);
        QVERIFY2(failure.description.contains("tavgrie.hlp"), qPrintable(failure.description));
    }
    try {
        viewer.showHelp(env.root() + "/program/missing.hlp");
        QFAIL("a missing help file was opened");
    } catch (const Failure& failure) {
        QCOMPARE(failure.number, Failure::FileNotFound);
    }
}

// QTEST_MAIN creates a full GUI application, which the window and key events need.
QTEST_MAIN(TestContextHelp)
#include "test_context_help.moc"
