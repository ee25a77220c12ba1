// SPDX-License-Identifier: MIT
#include "gate.h"
#include "main_window_fixture.h"
#include "panel_fixture.h"
#include "platform/file_names.h"
#include "platform/gio_services.h"
#include "window/form1.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The panel's commands over the panel, with a double-click on a listed file.
struct Fixture : PanelCommandsFixture {
    using PanelCommandsFixture::PanelCommandsFixture;
    // Looks the name up among the listed texts, then clicks the centre of that row's rectangle
    // once and double-clicks it there, so the row is selected before the double-click acts on it.
    void doubleClickFile(const QString& name)
    {
        // indexOf gives -1 when no listed text matches, and the check below then fails the test.
        const int row = texts(files).indexOf(name);
        QVERIFY2(row >= 0, "no such file listed");
        const QRect rect = rowRect(files, row);
        QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(files.viewport(), Qt::LeftButton, {}, rect.center());
    }
};

} // namespace

// Each slot is one test, and a slot ending in _data supplies the rows that the slot of the same
// name runs once per row.
class TestPanelCommands : public QObject {
    Q_OBJECT
private slots:
    void dataFileOpensWithItsProgram_data();
    void dataFileOpensWithItsProgram();
    void dataFileThatCannotBeOpenedIsReported();
    void explorerOpensTheHighlightedDirectory_data();
    void explorerOpensTheHighlightedDirectory();
    void explorerFailuresAreReported();
    void terminalOpensInTheHighlightedDirectory_data();
    void terminalOpensInTheHighlightedDirectory();
    void terminalMissingOrFailingIsReported();
    void withoutDesktopServicesEveryOpeningSaysWhy_data();
    void withoutDesktopServicesEveryOpeningSaysWhy();
    void rightButtonAlonePopsUp_data();
    void rightButtonAlonePopsUp();
    void namesThatAreNotUtf8KeepTheirBytes();
    void refreshAndNavigationInTheMainWindow();
};

// The viewer is registered only for the "eps" suffix, so the second row, though registered is
// true, still finds nothing for "notes.prn" and falls back to the editor; the third row has
// neither and expects a message.
void TestPanelCommands::dataFileOpensWithItsProgram_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QString>("opener"); // "viewer", "editor" or "" for none
    QTest::newRow("registered program") << "plot.eps" << true << true << "viewer";
    QTest::newRow("nothing registered: text editor") << "notes.prn" << true << true << "editor";
    QTest::newRow("neither: a message") << "notes.prn" << false << false << "";
}

// Each row expects either exactly one opening, by the expected program with the full path, and no
// message, or no opening and exactly one message with flags of 48.
void TestPanelCommands::dataFileOpensWithItsProgram()
{
    QFETCH(QString, file);
    QFETCH(bool, registered);
    QFETCH(bool, editor);
    QFETCH(QString, opener);
    Fixture f;
    if (registered)
        f.desktop.bySuffix.insert("eps", Viewer);
    if (editor)
        f.desktop.editor = Editor;
    f.doubleClickFile(file);
    // The expected path is the data directory, a slash and the file name, as it appears in both
    // the opening and the message.
    const QString path = f.data + "/" + file;
    if (opener.isEmpty()) {
        QVERIFY(f.desktop.opened.isEmpty());
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages.first().text,
                 "No program is registered for " + path +
                     " and no text editor is set, so the file cannot be opened.");
        QCOMPARE(f.messages.messages.first().flags, 48);
        return;
    }
    QCOMPARE(f.desktop.opened.size(), 1);
    QCOMPARE(f.desktop.opened.first().first, opener == "viewer" ? Viewer : Editor);
    QCOMPARE(f.desktop.opened.first().second, path);
    QVERIFY(f.messages.messages.isEmpty());
}

// A failure from the desktop is shown in the base language set here, with the failure's own text
// passed through untranslated inside the parentheses, after the program and the file's full path.
void TestPanelCommands::dataFileThatCannotBeOpenedIsReported()
{
    Fixture f;
    f.desktop.bySuffix.insert("eps", Viewer);
    f.desktop.failure = Failure{Failure::FileNotFound, "File not found: /usr/bin/viewer"};
    f.language.setBase(Language::Dutch);
    f.doubleClickFile("plot.eps");
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages.first().text,
             "/usr/bin/viewer " + f.data +
                 "/plot.eps kon niet worden gestart (File not found: /usr/bin/viewer).");
}

// The quoted name checks that a directory name reaches the file manager exactly as listed.
void TestPanelCommands::explorerOpensTheHighlightedDirectory_data()
{
    QTest::addColumn<QString>("highlighted"); // "" for the opened directory alone
    QTest::newRow("opened directory") << "";
    QTest::newRow("subdirectory") << "old";
    QTest::newRow("quotes pass unchanged") << "say \"hi\"";
}

// A single click only highlights a subdirectory; the file manager gets the highlighted one, or the
// opened directory when nothing is highlighted, while the panel itself stays on the data
// directory.
void TestPanelCommands::explorerOpensTheHighlightedDirectory()
{
    QFETCH(QString, highlighted);
    Fixture f;
    f.desktop.manager = Files;
    if (!highlighted.isEmpty()) {
        const QRect rect = rowRect(f.directories, f.rowOf(highlighted));
        QTest::mouseClick(f.directories.viewport(), Qt::LeftButton, {}, rect.center());
    }
    f.commands.mnuLaunchExplorer_Click();
    QCOMPARE(f.desktop.opened.size(), 1);
    QCOMPARE(f.desktop.opened.first().first, Files);
    QCOMPARE(f.desktop.opened.first().second,
             highlighted.isEmpty() ? f.data : f.data + "/" + highlighted);
    QCOMPARE(f.directories.path(), f.data); // highlighting opened nothing
}

// Messages accumulate across calls, so the second report is checked as the last of two: first no
// file manager is set, then one is set but fails to start.
void TestPanelCommands::explorerFailuresAreReported()
{
    Fixture f;
    f.commands.mnuLaunchExplorer_Click();
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages.first().text,
             "No file manager is set, so " + f.data + " cannot be opened.");
    f.desktop.manager = Files;
    f.desktop.failure = Failure{Failure::PermissionDenied, "Permission denied"};
    f.commands.mnuLaunchExplorer_Click();
    QCOMPARE(f.messages.messages.size(), 2);
    QCOMPARE(f.messages.messages.last().text,
             "/usr/bin/files " + f.data + " could not be started (Permission denied).");
}

// The second column chooses between a terminal known by a desktop entry and one known only by a
// program name.
void TestPanelCommands::terminalOpensInTheHighlightedDirectory_data()
{
    QTest::addColumn<QString>("highlighted"); // "" for the opened directory alone
    QTest::addColumn<bool>("entry");          // a desktop entry, or a program alone
    QTest::newRow("program, opened directory") << "" << false;
    QTest::newRow("program, subdirectory with quotes") << "say \"hi\"" << false;
    QTest::newRow("desktop entry, subdirectory") << "old" << true;
}

// The directory is the terminal's working directory and nothing else: the
// terminal gets no argument to misread.
void TestPanelCommands::terminalOpensInTheHighlightedDirectory()
{
    QFETCH(QString, highlighted);
    QFETCH(bool, entry);
    Fixture f;
    // A desktop entry carries both its .desktop path and its program; a program alone has an empty
    // entry path.
    f.desktop.console = entry ? DesktopApplication{"/apps/term.desktop", "/usr/bin/term"}
                              : DesktopApplication{{}, "my-term"};
    // setCurrentRow highlights without a mouse click, unlike the explorer test.
    if (!highlighted.isEmpty())
        f.directories.setCurrentRow(f.rowOf(highlighted));
    f.commands.mnuOpenTerminal_Click();
    const QString directory = highlighted.isEmpty() ? f.data : f.data + "/" + highlighted;
    QCOMPARE(f.processes.starts.size(), 1);
    const RecordingProcessStarter::Start& start = f.processes.starts.first();
    QCOMPARE(start.workingDirectory, directory);
    QCOMPARE(start.arguments, QStringList());
    // With a desktop entry the entry itself is started and no separate program is given; otherwise
    // the bare program name is started.
    if (entry) {
        QCOMPARE(start.target, "/apps/term.desktop");
        QCOMPARE(start.program, std::nullopt);
    } else {
        QCOMPARE(start.program, "my-term");
    }
    QVERIFY(f.messages.messages.isEmpty());
    // The terminal goes through the process starter, not through the desktop's openings.
    QVERIFY(f.desktop.opened.isEmpty());
}

// With no terminal set nothing is started and a warning with flags 48 names the TERMINAL variable;
// once a terminal is set, a starting failure is reported in German with the terminal's name and
// the directory.
void TestPanelCommands::terminalMissingOrFailingIsReported()
{
    Fixture f;
    f.commands.mnuOpenTerminal_Click();
    QVERIFY(f.processes.starts.isEmpty());
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages.first().text,
             "No terminal was found, so " + f.data +
                 " cannot be opened in one. Name one in the TERMINAL variable or install a "
                 "terminal emulator.");
    QCOMPARE(f.messages.messages.first().flags, 48);
    f.desktop.console = DesktopApplication{{}, "my-term"};
    f.processes.failure = Failure{Failure::PermissionDenied, "Permission denied"};
    f.language.setBase(Language::German);
    f.commands.mnuOpenTerminal_Click();
    QCOMPARE(f.messages.messages.size(), 2);
    QCOMPARE(f.messages.messages.last().text, "Das Terminal my-term konnte in " + f.data +
                                                  " nicht gestartet werden (Permission denied).");
}

// The loop makes six rows, each command once without and once with the directory held; opened is
// the part appended to the data directory in the expected message, so it is empty for the folder
// and the terminal.
void TestPanelCommands::withoutDesktopServicesEveryOpeningSaysWhy_data()
{
    QTest::addColumn<QString>("command"); // "file", "folder" or "terminal"
    QTest::addColumn<QString>("opened");  // below the data directory
    // The directory's mount stops answering first: the window goes on, and
    // the answer comes when the directory does.
    QTest::addColumn<bool>("held");
    for (const bool held : {false, true}) {
        const char* suffix = held ? ", directory held" : "";
        QTest::addRow("data file%s", suffix) << "file"
                                             << "/plot.eps" << held;
        QTest::addRow("folder%s", suffix) << "folder"
                                          << "" << held;
        QTest::addRow("terminal%s", suffix) << "terminal"
                                            << "" << held;
    }
}

// A module that cannot be loaded (a copied program, a broken install) is
// no "no program": the message says the services cannot be loaded, and why.
void TestPanelCommands::withoutDesktopServicesEveryOpeningSaysWhy()
{
    QFETCH(QString, command);
    QFETCH(QString, opened);
    QFETCH(bool, held);
    // The module is named inside a fresh, empty temporary directory, so loading it fails with the
    // loader's "No such file or directory" text that the message must carry.
    const QTemporaryDir dir;
    const QString missing = dir.filePath("durovoz-gio.so");
    GioModule module(missing);
    DesktopApplicationsOnUse desktop(module);
    Fixture f(&desktop);
    Gate gate;
    // The job given to the panel's file system calls gate.pass() on the data directory, and the
    // test waits up to ten seconds until gate.waiting() reports 1, so every command below is
    // issued while that job is held.
    if (held) {
        f.panel.fileSystem.ask(
            f.directories.path(), 99,
            [&gate](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
                gate.pass();
                return {};
            },
            FileSystemWorker::Wait::No);
        QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, 10000);
    } else {
        // Without holding, the gate is opened at once so later calls through it do not wait.
        gate.open();
    }
    if (command == "file")
        f.doubleClickFile("plot.eps");
    else if (command == "folder")
        f.commands.mnuLaunchExplorer_Click();
    else
        f.commands.mnuOpenTerminal_Click();
    // While held, no message may have appeared yet; after the gate opens, exactly one must arrive
    // within ten seconds.
    if (held) {
        QVERIFY(f.messages.messages.isEmpty());
        gate.open();
        QTRY_COMPARE_WITH_TIMEOUT(f.messages.messages.size(), 1, 10000);
    }
    // Whatever the command, nothing is started and the single warning names the path and the load
    // error rather than saying no program exists.
    QVERIFY(f.processes.starts.isEmpty());
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages.first().text,
             "The desktop's services cannot be loaded, so " + f.data + opened +
                 " cannot be opened (" + missing +
                 ": cannot open shared object file: No such file or directory).");
    QCOMPARE(f.messages.messages.first().flags, 48);
}

void TestPanelCommands::rightButtonAlonePopsUp_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("popsUp");
    QTest::newRow("right") << Qt::RightButton << true;
    QTest::newRow("left") << Qt::LeftButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
}

// A click at a fixed point in the directory list must show the hidden menu for the right button
// only; the menu is hidden again so it is not left visible when the fixture goes.
void TestPanelCommands::rightButtonAlonePopsUp()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, popsUp);
    Fixture f;
    QTest::mouseClick(f.directories.viewport(), button, {}, QPoint(20, 10));
    QCOMPARE(f.mnuHidden.isVisible(), popsUp);
    f.mnuHidden.hide();
}

void TestPanelCommands::namesThatAreNotUtf8KeepTheirBytes()
{
    Fixture f;
    // The bytes 0xff and 0xfe are not valid UTF-8 in any position; the file name's literal is
    // split so that the hex escape stops at 0xfe instead of taking in the following "DE", which
    // are hex digits too.
    const QByteArray directory = f.env.makeDirectoryBytes("my data/d\xff\xfe");
    const QByteArray file = f.env.writeFileBytes("my data/a\xff\xfe"
                                                 "DEG.deg");
    // Re-opening the directory and refreshing the file list makes the entries created just above
    // appear.
    f.directories.open(f.data);
    f.files.refresh();
    f.desktop.editor = Editor;
    f.desktop.manager = Files;
    // The listed text is what FileNames::fromBytes makes of the raw name, and toBytes on the
    // opened path must give back the exact bytes written.
    f.doubleClickFile(FileNames::fromBytes("a\xff\xfe"
                                           "DEG.deg"));
    QCOMPARE(f.desktop.opened.size(), 1);
    QCOMPARE(FileNames::toBytes(f.desktop.opened.first().second), file);
    // The directory is listed with one replacement character for each of its two bad bytes, yet
    // the file manager must still get its original bytes.
    f.directories.setCurrentRow(f.rowOf("d" + QString(2, QChar::ReplacementCharacter)));
    f.commands.mnuLaunchExplorer_Click();
    QCOMPARE(f.desktop.opened.size(), 2);
    QCOMPARE(FileNames::toBytes(f.desktop.opened.last().second), directory);
}

void TestPanelCommands::refreshAndNavigationInTheMainWindow()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    const QString other = env.makeDirectory("data/other");
    env.writeFile("data/first.deg");
    // The saved working directory is written before the window is built, so the window starts in
    // the data directory with one file listed.
    SettingsStore(env.settingsPath()).saveSetting("DURovoz", "DUROVOZ", "WorkingDir", data);
    MainWindowFixture run(env);
    Form1& window = run.window;
    SettingsStore& store = run.store;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    FileList& files = *window.ui().File1;
    QCOMPARE(files.count(), 1);

    // F5 re-reads the file list and nothing else.
    env.writeFile("data/later.deg");
    // The application list's row count is taken before F5 to show that F5 leaves it untouched
    // while the file list picks up the new file.
    const int applications = window.ui().LVApplications->model()->rowCount();
    QTest::keyClick(&window, Qt::Key_F5);
    QCOMPARE(files.count(), 2);
    QCOMPARE(window.ui().LVApplications->model()->rowCount(), applications);

    // Navigating without launching keeps the saved and the current directory.
    window.ui().DirList->open(other);
    QCOMPARE(files.path(), other);
    QCOMPARE(store.getSetting("DURovoz", "DUROVOZ", "WorkingDir"), data);
    QCOMPARE(QDir::currentPath(), data);
}

QTEST_MAIN(TestPanelCommands)
#include "test_panel_commands.moc"
