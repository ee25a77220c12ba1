// SPDX-License-Identifier: MIT
#include "answer_of.h"
#include "catalogue/application_entry.h"
#include "fake_desktop_applications.h"
#include "fixed_volumes.h"
#include "gate.h"
#include "language/language.h"
#include "launch/launcher.h"
#include "main_window_fixture.h"
#include "panel_fixture.h"
#include "platform/file_names.h"
#include "platform/program_info.h"
#include "platform/spawn_process_starter.h"
#include "read_only_folder.h"
#include "recording_file_icons.h"
#include "recording_help_viewer.h"
#include "recording_message_boxes.h"
#include "recording_process_starter.h"
#include "scripted_common_dialog.h"
#include "shell/launch_record.h"
#include "shell/settings_store.h"
#include "shell/working_directory.h"
#include "store_faults.h"
#include "store_lock.h"
#include "test_desktop.h"
#include "test_environment.h"
#include "window/form1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProxyStyle>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// The expected box text must match exactly, lines separated by '\r'. The reason and the target go
// between these two parts.
const QString BoxOneStart = QStringLiteral("An error occured when launching the application\r");
const QString BoxOneEnd = QStringLiteral(")\rCheck the PATH value!");

// The launcher over real widgets, a private store and recording fakes; the
// list holds the six tools and two custom entries (7: empty target, 8: a
// program that is nowhere). The panel keeps the working directory on the
// directory list's choice, as in the window.
struct Fixture {
    // `waitMs`: how long the window waits for the working directory's answers.
    explicit Fixture(int waitMs = FileSystemWorker::Forever)
        : workingDirectoryPanel{env, {}, waitMs}, program{env.makeDirectory("program"), 2, 1, 3},
          data(env.makeDirectory("data"))
    {
        // Runs after every member is built. The panel gets env, an empty second argument and
        // waitMs in place of its default initializer, and "program" and "data" are made inside env
        // before this body.
        editor = env.writeFile("program/DAReziv.exe", "#!/bin/sh\n", true);
        // One data file for each of the three patterns.
        for (const char* name : {"degree.prn", "plot.eps", "sample.deg"})
            env.writeFile(QStringLiteral("data/") + QLatin1String(name));
        // Positions 1 to 6 are the built-in tools; 7 and 8 are the two custom entries appended
        // next.
        entries = builtinTools(program);
        entries.append({"Empty", "", "", 1, {}, {}});
        entries.append({"Missing", "no-such-program-here", "", 2, {}, {}});
        // List row i shows entry i + 1, which the lookup callbacks below rely on.
        for (const ApplicationEntry& entry : std::as_const(entries))
            applications.addItem(entry.Name);
        // English base, so the expected box texts are the English ones.
        language.setBase(Language::English);
        files.setPattern("*.deg;*.prn;*.eps");
        // Opening "data" fills the file list and sets the working directory, as the directory list
        // does in the window.
        directories.open(data);
        useStarter(processes);
        applications.resize(400, 300);
        // Shown, so that the mouse clicks below hit real item rectangles.
        applications.show();
    }
    // A launcher that starts through `starter`; the list's activation
    // starts the selected entry, as the window wires it.
    void useStarter(ProcessStarter& starter)
    {
        // Replaces any earlier launcher. The old one is destroyed and its connection to the list
        // with it.
        launcher = std::make_unique<Launcher>(
            Launcher::Services{starter, messages, program}, files,
            [this](int position) -> const ApplicationEntry* {
                // Positions are 1-based. Anything outside 1 to the entry count, 0 included
                // (nothing selected), gives nullptr.
                return position >= 1 && position <= entries.size() ? &entries.at(position - 1)
                                                                   : nullptr;
            },
            [this] {
                // The position of the first selected row plus one, or 0 when nothing is selected.
                const QList<QListWidgetItem*> selected = applications.selectedItems();
                return selected.isEmpty() ? 0 : applications.row(selected.first()) + 1;
            },
            language, workingDirectory, record);
        // Activation, as the style triggers it, starts the selected entry.
        QObject::connect(&applications, &QAbstractItemView::activated, launcher.get(),
                         &Launcher::LanceApplic);
    }
    [[nodiscard]] QString savedWorkingDir() const
    {
        // "<absent>" comes back when the store has no WorkingDir, which shows that nothing was
        // saved.
        return store.getSetting("DURovoz", "DUROVOZ", "WorkingDir", "<absent>");
    }
    void select(int position)
    {
        // Clicks the centre of the row for `position` and checks that it became the current row.
        const QRect rect = applications.visualItemRect(applications.item(position - 1));
        QTest::mouseClick(applications.viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(applications.currentRow(), position - 1);
    }
    void doubleClick(int position)
    {
        const QRect rect = applications.visualItemRect(applications.item(position - 1));
        QTest::mouseDClick(applications.viewport(), Qt::LeftButton, {}, rect.center());
    }
    void selectFile(const QString& name)
    {
        // Sets the current row to the row carrying `name`, if there is one. The check fails when
        // no row matched.
        for (int row = 0; row < files.count(); ++row) {
            if (files.name(row) == name)
                files.setCurrentRow(row);
        }
        QCOMPARE(files.fileName(), name);
    }

    // Declared first and so destroyed last, after everything that uses its directories.
    TestEnvironment env;
    PanelFixture workingDirectoryPanel{env};
    SettingsStore& store = workingDirectoryPanel.store;
    FixedVolumes& volumes = workingDirectoryPanel.volumes;
    DirectoryList& directories = workingDirectoryPanel.directories;
    FileList& files = workingDirectoryPanel.files;
    WorkingDirectory& workingDirectory = workingDirectoryPanel.workingDirectory;
    // Uses the panel's store and working directory, so the panel must be declared before it.
    LaunchRecord record{store, workingDirectory};
    RecordingProcessStarter processes;
    RecordingMessageBoxes messages;
    ProgramInfo program;
    QString data;
    QString editor;
    QList<ApplicationEntry> entries;
    QListWidget applications;
    Language language;
    // Declared last and so destroyed first, before the starter, boxes and lists it refers to.
    std::unique_ptr<Launcher> launcher;
};

} // namespace

class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void doubleClickOrEnterStartsInTheWorkingDirectory_data();
    void doubleClickOrEnterStartsInTheWorkingDirectory();
    void otherKeysDoNothing();
    void editorIsHandedDegFiles_data();
    void editorIsHandedDegFiles();
    void editorIsHandedTheFilesOwnBytes();
    void rootDirectoryKeepsOneSeparator();
    void nothingSelectedReportsOutOfRange();
    void programNotFoundShowsBothBoxes();
    void otherStartFailureShowsOneBox();
    void emptyTargetStartsNothingSilently();
    void vanishedDirectoryIsReported();
    void directoryAnsweringTooLateStartsNothing();
    void returningToADirectoryHighlightsItsLastLaunch_data();
    void returningToADirectoryHighlightsItsLastLaunch();
    void startHeldByTheFileSystemHoldsNotTheWindow_data();
    void startHeldByTheFileSystemHoldsNotTheWindow();
    void unusableStoreDoesNotStopLaunches();
    void launchNeverWaitsForTheStore_data();
    void launchNeverWaitsForTheStore();
    void mainWindowWiresTheList();
    void endOfAnEditStartsNothing_data();
    void endOfAnEditStartsNothing();
    void tabIntoTheListThenEnterStartsTheFirstTool();
    void onlyLeftDoubleClickAndEnterStart_data();
    void onlyLeftDoubleClickAndEnterStart();
};

void TestLauncher::doubleClickOrEnterStartsInTheWorkingDirectory_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("double-click") << false;
    QTest::newRow("Enter") << true;
}

void TestLauncher::doubleClickOrEnterStartsInTheWorkingDirectory()
{
    QFETCH(bool, byEnter);
    Fixture f;
    // Entry 4, expected to start "TAVConv.exe".
    f.select(4);
    if (byEnter)
        QTest::keyClick(&f.applications, Qt::Key_Return);
    else
        f.doubleClick(4);
    QCOMPARE(f.processes.starts.size(), 1);
    const RecordingProcessStarter::Start start = f.processes.starts.first();
    QCOMPARE(start.target, QStringLiteral("TAVConv.exe"));
    // The start gets the working directory with a trailing separator, while the process's current
    // directory is set without one.
    QCOMPARE(start.workingDirectory, f.data + "/");
    QCOMPARE(start.currentDirectory, f.data);
    // The pointer was busy during the start and is restored once it returns.
    QVERIFY(start.busyPointer);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(f.workingDirectory.path(), f.data + "/");
    // The directory is saved without its trailing separator.
    QCOMPARE(f.savedWorkingDir(), f.data);
    QVERIFY(f.messages.messages.isEmpty());
}

void TestLauncher::otherKeysDoNothing()
{
    Fixture f;
    f.select(1);
    // None of these keys starts anything, and the working directory is not saved either.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_F2, Qt::Key_Down})
        QTest::keyClick(&f.applications, key);
    QVERIFY(f.processes.starts.isEmpty());
    QVERIFY(f.messages.messages.isEmpty());
    QCOMPARE(f.savedWorkingDir(), QStringLiteral("<absent>"));
}

void TestLauncher::editorIsHandedDegFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("handed");
    QTest::newRow("sample.deg") << "sample.deg" << true;
    QTest::newRow("degree.prn") << "degree.prn" << true;
    QTest::newRow("plot.eps") << "plot.eps" << false;
    QTest::newRow("no file") << "" << false;
}

void TestLauncher::editorIsHandedDegFiles()
{
    QFETCH(QString, file);
    QFETCH(bool, handed);
    Fixture f;
    // An empty name leaves the file list with no highlighted file.
    if (!file.isEmpty())
        f.selectFile(file);
    f.select(2);
    // The keypad Enter starts the entry just as Return does.
    QTest::keyClick(&f.applications, Qt::Key_Enter);
    QCOMPARE(f.processes.starts.size(), 1);
    const RecordingProcessStarter::Start start = f.processes.starts.first();
    QCOMPARE(start.program, std::optional(f.editor));
    // Only files with "deg" in the name are handed over, as an absolute path.
    QCOMPARE(start.arguments, handed ? QStringList{f.data + "/" + file} : QStringList());
    QCOMPARE(start.workingDirectory, f.data + "/");
}

void TestLauncher::editorIsHandedTheFilesOwnBytes()
{
    // Declared before the fixture, so it outlives the launcher that will refer to it.
    SpawnProcessStarter processes;
    Fixture f;
    TestDesktop desktop(f.env);
    // The editor beside the program writes down the bytes it is given.
    const QString editor = desktop.addRecorderProgram("program/DAReziv.exe");
    // The directory and file names hold raw bytes, so the checks compare bytes rather than text.
    const QByteArray directory = f.env.makeDirectoryBytes("data/d\xff\xfe");
    // The literal is split because a hex escape swallows every hex digit after it. Written
    // together, "\xfeDEG" would read "\xfeDE" as one escape.
    const QByteArray file = f.env.writeFileBytes("data/d\xff\xfe/a\xff\xfe"
                                                 "DEG.deg");
    f.directories.open(FileNames::fromBytes(directory));
    QCOMPARE(f.files.count(), 1);
    f.files.setCurrentRow(0);
    // Starts through the real spawner from here on. The file was highlighted before this.
    f.useStarter(processes);
    f.select(2);
    QTest::keyClick(&f.applications, Qt::Key_Enter);
    const auto record = desktop.waitForProgramRecord(editor);
    QVERIFY(record);
    // The editor receives the file's own bytes as its only argument, and its working directory
    // bytes carry no trailing separator.
    QCOMPARE(record->argumentBytes, QList<QByteArray>{file});
    QCOMPARE(record->workingDirectoryBytes, directory);
    QVERIFY(f.messages.messages.isEmpty());
}

void TestLauncher::rootDirectoryKeepsOneSeparator()
{
    Fixture f;
    f.directories.open("/");
    f.select(1);
    f.doubleClick(1);
    QCOMPARE(f.processes.starts.size(), 1);
    // At the root both paths are "/", with no doubled separator.
    QCOMPARE(f.processes.starts.first().workingDirectory, QStringLiteral("/"));
    QCOMPARE(f.processes.starts.first().currentDirectory, QStringLiteral("/"));
    QCOMPARE(f.workingDirectory.path(), QStringLiteral("/"));
    QCOMPARE(f.savedWorkingDir(), QStringLiteral("/"));
}

void TestLauncher::nothingSelectedReportsOutOfRange()
{
    Fixture f;
    f.applications.clearSelection();
    // Called directly, since with nothing selected no activation could happen.
    f.launcher->LanceApplic();
    QVERIFY(f.processes.starts.isEmpty());
    QCOMPARE(f.messages.messages.size(), 1);
    const RecordingMessageBoxes::Message box = f.messages.messages.first();
    // No target text, then the reason "Subscript out of range" in parentheses.
    QCOMPARE(box.text, BoxOneStart + "  (Subscript out of range" + BoxOneEnd);
    QCOMPARE(box.flags, 48);
    // An empty title is passed, unlike the second box of a missing program, which passes none.
    QCOMPARE(box.title, std::optional(QString())); // an empty title, not the default one
    // The directory was saved and made current all the same.
    QCOMPARE(f.savedWorkingDir(), f.data);
    QCOMPARE(QDir::currentPath(), f.data);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestLauncher::programNotFoundShowsBothBoxes()
{
    Fixture f;
    // The second box is expected to quote this PATH.
    f.env.setVariable("PATH", "/suite/bin:/usr/bin");
    // The recorder reports FileNotFound for the start it records.
    f.processes.failure = Failure{Failure::FileNotFound, "File not found: no-such-program-here"};
    f.select(8);
    f.doubleClick(8);
    QCOMPARE(f.processes.starts.size(), 1);
    // A program that is not found gives both boxes: the start error and the PATH advice.
    QCOMPARE(f.messages.messages.size(), 2);
    const RecordingMessageBoxes::Message one = f.messages.messages.at(0);
    QCOMPARE(one.text, BoxOneStart + "no-such-program-here  (File not found: no-such-program-here" +
                           BoxOneEnd);
    QCOMPARE(one.flags, 48);
    const RecordingMessageBoxes::Message two = f.messages.messages.at(1);
    QCOMPARE(two.text,
             QStringLiteral("In order to have a successfull launch, applications access path must "
                            "be contained in the PATH environment variable.\r"
                            "Actual PATH is: /suite/bin:/usr/bin\r"
                            "If you installed TAV with the INSTALL program, the access path is "
                            "C:\\VURUVI\\DEMOBASE\r"
                            "If the PATH does not contain this directory, exit Windows, update "
                            "PATH and re-run Windows."));
    QCOMPARE(two.flags, 64);
    // No title at all, unlike the empty title of the first box.
    QCOMPARE(two.title, std::nullopt);
    // Saved before the start failed.
    QCOMPARE(f.savedWorkingDir(), f.data);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestLauncher::otherStartFailureShowsOneBox()
{
    Fixture f;
    // With a German base, both the box text and the PATH line are the German ones.
    f.language.setBase(Language::German);
    f.processes.failure = Failure{Failure::PermissionDenied, "Permission denied"};
    f.select(1);
    f.doubleClick(1);
    // A failure other than FileNotFound gives the first box only.
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages.first().text,
             QStringLiteral("Fehler beim Starten der Anwendung\rTAV.EXE  (Permission denied)\r"
                            "Angaben in PATH überprüfen"));
}

void TestLauncher::emptyTargetStartsNothingSilently()
{
    Fixture f;
    f.select(7);
    // Entry 7 has an empty Target: nothing starts, no box appears, yet the directory is saved.
    f.doubleClick(7);
    QVERIFY(f.processes.starts.isEmpty());
    QVERIFY(f.messages.messages.isEmpty());
    QCOMPARE(f.savedWorkingDir(), f.data);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestLauncher::vanishedDirectoryIsReported()
{
    Fixture f;
    const QString gone = f.env.makeDirectory("gone");
    f.directories.open(gone);
    // The directory is removed after being opened, so the lists still point at it.
    QVERIFY(QDir(gone).removeRecursively());
    f.select(1);
    f.doubleClick(1);
    QVERIFY(f.processes.starts.isEmpty());
    QCOMPARE(f.messages.messages.size(), 1);
    // Before the command was composed: the line between stays empty.
    QVERIFY(f.messages.messages.first().text.startsWith(BoxOneStart + "  ("));
    QCOMPARE(f.savedWorkingDir(), gone);
    // The saved and working directories stay on the vanished path.
    QCOMPARE(f.workingDirectory.path(), gone + "/");
}

void TestLauncher::directoryAnsweringTooLateStartsNothing()
{
    Fixture f;
    // The working directory's lane is held: the mount stopped answering.
    Gate gate;
    // Queues a job on the lane for "data" that blocks the worker in the gate, so the working
    // directory's next question gets no answer.
    f.workingDirectoryPanel.fileSystem.ask(
        f.data, 99,
        [&gate](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
            gate.pass();
            return {};
        },
        FileSystemWorker::Wait::No);
    // Waits until the worker is actually held in the gate.
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, 10000);
    QSignalSpy notAnswering(&f.workingDirectory, &WorkingDirectory::notAnswering);
    f.select(1);
    f.doubleClick(1);
    // The window answers; nothing starts while the directory is silent.
    QVERIFY(f.processes.starts.isEmpty());
    // The working directory gives up on the silent lane within ten seconds.
    QVERIFY(notAnswering.wait(10000));
    gate.open();
    // After the gate opens, the lane empties and no question stays outstanding.
    QTRY_VERIFY_WITH_TIMEOUT(!f.workingDirectoryPanel.fileSystem.busy(f.data), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(f.workingDirectory.asked().isEmpty(), 10000);
    // Answered after it was said to be silent: the user has moved on.
    QVERIFY(f.processes.starts.isEmpty());
    QVERIFY(f.messages.messages.isEmpty());
    // Asked again, it answers, and the tool starts.
    f.doubleClick(1);
    QCOMPARE(f.processes.starts.size(), 1);
}

void TestLauncher::returningToADirectoryHighlightsItsLastLaunch_data()
{
    QTest::addColumn<QString>("meanwhile"); // what happens while elsewhere
    QTest::addColumn<int>("highlighted");   // the entry highlighted on return
    QTest::addColumn<QString>("file");      // the data file highlighted on return
    QTest::newRow("nothing") << "" << 4 << "x.prn";
    QTest::newRow("file deleted") << "delete file" << 4 << "";
    QTest::newRow("a failed launch there") << "fail" << 4 << "x.prn";
}

// Each directory remembers the entry last started there and the data file
// highlighted then; going back highlights both, and starts nothing.
void TestLauncher::returningToADirectoryHighlightsItsLastLaunch()
{
    QFETCH(QString, meanwhile);
    QFETCH(int, highlighted);
    QFETCH(QString, file);
    TestEnvironment env;
    const QString a = env.makeDirectory("a");
    const QString b = env.makeDirectory("b");
    for (const char* name : {"w.prn", "x.prn", "z.eps"}) {
        env.writeFile(QStringLiteral("a/") + QLatin1String(name));
        env.writeFile(QStringLiteral("b/") + QLatin1String(name));
    }
    MainWindowFixture run(env);
    QVERIFY(run.showActive());
    const Form1Ui& ui = run.window.ui();
    QListView* list = ui.LVApplications;
    // Clicks a row of the window's own list. It selects without starting.
    const auto choose = [&](int position) {
        const QRect rect = list->visualRect(list->model()->index(position - 1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    };
    // Highlights the data file called `name` in the window's file list, if it is there.
    const auto highlight = [&](const QString& name) {
        for (int row = 0; row < ui.File1->count(); ++row) {
            if (ui.File1->name(row) == name)
                ui.File1->setCurrentRow(row);
        }
    };
    ui.DirList->open(a);
    highlight("x.prn");
    choose(4);
    // Remembered for "a": entry 4 with "x.prn".
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(run.processes.starts.size(), 1);
    ui.DirList->open(b);
    highlight("w.prn");
    // Entry 1 and "w.prn" are chosen in "b" but not started yet.
    choose(1);
    if (meanwhile == "fail") {
        // Only a start that got its child is remembered.
        ui.DirList->open(a);
        choose(2);
        // Set only around this one Return, then cleared so later starts succeed.
        run.processes.failure = Failure{Failure::PermissionDenied, "Permission denied"};
        QTest::keyClick(list, Qt::Key_Return);
        run.processes.failure.reset();
        ui.DirList->open(b);
        highlight("w.prn");
        choose(1);
    }
    // Starts entry 1 in "b", so "b" remembers entry 1 with "w.prn".
    QTest::keyClick(list, Qt::Key_Return);
    if (meanwhile == "delete file")
        QVERIFY(QFile::remove(a + "/x.prn"));
    // Count before returning, to show that returning starts nothing.
    const int starts = int(run.processes.starts.size());
    ui.DirList->open(a);
    QCOMPARE(run.window.applicationList().selectedPosition(), highlighted);
    // QTRY because the file list is filled asynchronously after open.
    QTRY_COMPARE_WITH_TIMEOUT(ui.File1->fileName(), file, 10000);
    QCOMPARE(run.processes.starts.size(), starts);
    ui.DirList->open(b);
    QCOMPARE(run.window.applicationList().selectedPosition(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(ui.File1->fileName(), QString("w.prn"), 10000);
}

namespace {

// A start held where the file system holds it: the target read, or the
// child's change into a directory whose mount stopped answering.
class HeldStarter final : public ProcessStarter {
public:
    HeldStarter(ProcessStarter& starter, Gate& gate) : m_starter(starter), m_gate(gate) {}
    void start(const QString& target, const QString& directory) override
    {
        // Each start blocks in the gate before it is passed on, so the wrapped starter records
        // nothing until the gate opens.
        m_gate.pass();
        m_starter.start(target, directory);
    }
    void startWith(const QString& target, const QStringList& arguments,
                   const QString& directory) override
    {
        m_gate.pass();
        m_starter.startWith(target, arguments, directory);
    }
    void startProgram(const QString& program, const QStringList& arguments,
                      const QString& directory) override
    {
        m_gate.pass();
        m_starter.startProgram(program, arguments, directory);
    }

private:
    ProcessStarter& m_starter;
    Gate& m_gate;
};

} // namespace

void TestLauncher::startHeldByTheFileSystemHoldsNotTheWindow_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("starts") << false;
    QTest::newRow("fails") << true;
}

void TestLauncher::startHeldByTheFileSystemHoldsNotTheWindow()
{
    QFETCH(bool, fails);
    // The window waits for nothing: every answer comes through its events.
    Fixture f(0);
    Gate gate;
    HeldStarter held(f.processes, gate);
    // Every start now passes through the gate before reaching the recorder.
    f.useStarter(held);
    if (fails)
        f.processes.failure = Failure{Failure::FileNotFound, QStringLiteral("File not found")};
    f.select(1);
    f.doubleClick(1);
    // The first start is held in the gate, yet control has come back to the test.
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, 10000);
    // The window answers meanwhile, its pointer no longer busy; a second
    // launch waits behind the first, and neither is dropped.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The second launch is made while the first is still held.
    QTest::keyClick(&f.applications, Qt::Key_Return);
    QVERIFY(f.processes.starts.isEmpty());
    QVERIFY(f.messages.messages.isEmpty());
    gate.open();
    // After the gate opens, both starts are recorded, the first one first.
    QTRY_COMPARE_WITH_TIMEOUT(f.processes.starts.size(), 2, 10000);
    QCOMPARE(f.processes.starts.first().target, QStringLiteral("TAV.EXE"));
    // A failure is said once the start answers, a box per launch.
    QTRY_COMPARE_WITH_TIMEOUT(f.messages.messages.size(), fails ? 4 : 0, 10000);
    if (fails)
        QVERIFY(f.messages.messages.first().text.startsWith(BoxOneStart));
    // Waits for the working directory's lane to go idle.
    QTRY_VERIFY_WITH_TIMEOUT(!f.workingDirectoryPanel.fileSystem.busy(f.data + "/"), 10000);
    // Runs pending events once more, so a late extra box would show in the next check.
    QTest::qWait(0);
    QCOMPARE(f.messages.messages.size(), fails ? 4 : 0);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestLauncher::unusableStoreDoesNotStopLaunches()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    // 4096 zero bytes, overwritten below.
    QByteArray noise(4096, '\0');
    // A fixed seed, so every run writes the same bytes.
    QRandomGenerator random(20240611);
    // 4096 / 4 = 1024 words, which covers the whole array.
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    env.writeFile("config/durovoz/settings.sqlite", noise);
    MainWindowFixture run(env);
    // One box about the store, when the window is made, and no more afterwards.
    QCOMPARE(run.messages.messages.size(), 1); // said once, at start
    run.window.ui().DirList->open(data);
    run.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.window));
    QListView* list = run.window.ui().LVApplications;
    const QRect rect = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    // The double-click and the Return below each start entry 1, giving two starts.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(run.processes.starts.size(), 2);
    QCOMPARE(run.processes.starts.first().target, QStringLiteral("TAV.EXE"));
    QCOMPARE(run.processes.starts.first().currentDirectory, data);
    QCOMPARE(run.session.workingDirectory().path(), data + "/");
    QCOMPARE(run.messages.messages.size(), 1);
    QFile file(env.settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The store file is left exactly as written: the noise is never overwritten.
    QCOMPARE(file.readAll(), noise);
}

void TestLauncher::launchNeverWaitsForTheStore_data()
{
    // The store holds "<old>" as WorkingDir and no recent directories. The
    // user launches in A, then in B. "<old>" and "-" in `recent` stand for
    // what the store held before.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("workingDir");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<bool>("noted");

    QTest::newRow("writable") << "writable"
                              << "B" << QStringList{"B", "A"} << false;
    // Only the latest launch's directory was waiting when the store answered.
    QTest::newRow("busy, then free") << "busy then free"
                                     << "B" << QStringList{"B"} << false;
    // The lock outlasts the few retries, so "<old>" stays and the failure is noted.
    QTest::newRow("busy past the retries") << "busy past the retries"
                                           << "<old>" << QStringList() << true;
    QTest::newRow("read-only folder") << "read-only"
                                      << "<old>" << QStringList() << true;
    QTest::newRow("full disk") << "full"
                               << "<old>" << QStringList() << true;
    QTest::newRow("broken link for the store") << "broken link"
                                               << "<absent>" << QStringList() << true;
}

// Whatever the store's state, both launches start at once, without a box
// and without waiting for a lock; the directory is recorded once the store
// takes it, and a record that fails is one note in the window's title.
void TestLauncher::launchNeverWaitsForTheStore()
{
    QFETCH(QString, state);
    QFETCH(QString, workingDir);
    QFETCH(QStringList, recent);
    QFETCH(bool, noted);
    TestEnvironment env;
    const QString old = env.makeDirectory("old");
    const QString a = env.makeDirectory("A");
    const QString b = env.makeDirectory("B");
    const auto path = [&](const QString& name) {
        // Turns the symbolic names in the data into real paths and leaves other names, such as
        // "<absent>", unchanged.
        return name == "A" ? a : name == "B" ? b : name == "<old>" ? old : name;
    };
    const QString folder = env.configHome() + "/durovoz";
    if (state == "broken link") {
        QVERIFY(QDir().mkpath(folder));
        // The settings path is a link whose target does not exist.
        QVERIFY(QFile::link(env.root() + "/nowhere/settings.sqlite", env.settingsPath()));
    } else {
        // Every other row starts from a store holding "<old>" as WorkingDir.
        SettingsStore(env.settingsPath()).saveSetting("DURovoz", "DUROVOZ", "WorkingDir", old);
    }
    std::optional<ReadOnlyFolder> readOnly;
    if (state == "read-only") {
        readOnly.emplace(folder);
        // Skipped where a folder cannot be made read-only for this process.
        if (!readOnly->made())
            QSKIP("this process can make no folder read-only for itself");
    }
    StoreFaults faults;
    faults.setFull(state == "full");
    // Quick retries, and in one row few enough to run out.
    const StoreRetry::Schedule retries{5, state == "busy past the retries" ? 3 : 1000000};
    MainWindowFixture run(env, 3, retries);
    QVERIFY(run.messages.messages.isEmpty());
    QVERIFY(run.showActive());
    std::optional<StoreLock> lock;
    // This test holds the store's lock for both "busy" rows.
    if (state.startsWith("busy")) {
        lock.emplace(env.settingsPath());
        QVERIFY(lock->held());
    }
    QSignalSpy noteChanged(&run.session, &Session::noteChanged);
    // The starting value of the faults' wait counter, compared after the launches.
    const long long waitedBefore = faults.waitedMs();
    QListView* list = run.window.ui().LVApplications;
    const QRect rect = list->visualRect(list->model()->index(0, 0));
    for (const QString& directory : {a, b}) {
        QVERIFY(!answerOf([&](auto answer) { run.window.chooseDirectory(directory, answer); }));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Both started at once, in their own directories, and nothing waited.
    QCOMPARE(run.processes.starts.size(), 2);
    QCOMPARE(run.processes.starts[0].currentDirectory, a);
    QCOMPARE(run.processes.starts[1].currentDirectory, b);
    // Launching waited no time on the store.
    QCOMPARE(faults.waitedMs(), waitedBefore);
    // Freeing the lock lets the pending record finish.
    if (state == "busy then free")
        lock->release();
    QTRY_VERIFY_WITH_TIMEOUT(!run.session.launchRecord().pending(), 60000);
    if (noted)
        QTRY_COMPARE_WITH_TIMEOUT(noteChanged.count(), 1, 60000);
    // Removes the lock, the read-only folder and the full-disk fault before the store is read
    // back.
    lock.reset();
    readOnly.reset();
    faults.setFull(false);

    QVERIFY(run.messages.messages.isEmpty());
    QCOMPARE(noteChanged.count(), noted ? 1 : 0);
    const QString note = run.session.note();
    QCOMPARE(note.isEmpty(), !noted);
    // The title ends with the note, which is empty when nothing was noted.
    QVERIFY(run.window.windowTitle().endsWith(note));
    if (noted)
        QVERIFY(run.window.windowTitle().contains("saved"));
    const SettingsStore after(env.settingsPath());
    QCOMPARE(after.getSetting("DURovoz", "DUROVOZ", "WorkingDir", "<absent>"), path(workingDir));
    QStringList recorded = after.getSetting("DURovoz", "DUROVOZ", "RecentDirs").split('\n');
    // Splitting an empty value gives one empty string. Removing empty strings turns it into the
    // empty list the failing rows expect.
    recorded.removeAll(QString());
    for (QString& directory : recent)
        directory = path(directory);
    QCOMPARE(recorded, recent);
}

void TestLauncher::mainWindowWiresTheList()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    // The window starts out with "data" as its working directory.
    SettingsStore(env.settingsPath()).saveSetting("DURovoz", "DUROVOZ", "WorkingDir", data);
    MainWindowFixture run(env);
    Form1& window = run.window;
    RecordingProcessStarter& processes = run.processes;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QListView* list = window.ui().LVApplications;
    const QRect rect = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(processes.starts.size(), 1);
    QCOMPARE(processes.starts.first().target, QStringLiteral("TAV.EXE"));
    QCOMPARE(processes.starts.first().workingDirectory, data + "/");
    QCOMPARE(run.session.workingDirectory().path(), data + "/");
}

void TestLauncher::endOfAnEditStartsNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("renamed") << "Tool"
                             << "1;/opt/a;Tool;/opt/a";
    // A ';' in the typed name is refused, and the stored record stays as it was.
    QTest::newRow("refused") << "a;b"
                             << "1;/opt/a;A;/opt/a";
}

void TestLauncher::endOfAnEditStartsNothing()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TestEnvironment env;
    SettingsStore(env.settingsPath())
        .saveSetting("DURovoz", "Applications", "APP01", "1;/opt/a;A;/opt/a");
    MainWindowFixture run(env);
    run.window.show();
    run.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    QListView* list = run.window.ui().LVApplications;
    // Row 6 is the seventh entry, the first after the six tools, loaded from "APP01".
    const QModelIndex entry = list->model()->index(6, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    // F2 opens the in-place editor, which takes the focus.
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit has ended once focus leaves the line editor.
    QTRY_VERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTRY_COMPARE(run.saved("Applications", "APP01"), stored);
    // A refusal is told once the edit has ended; the Return that closes it
    // goes to the message, not to the list.
    QTRY_COMPARE(run.messages.messages.size(), typed.contains(';') ? 1 : 0);
    QVERIFY(run.processes.starts.isEmpty());
    // The list's own Enter still starts the entry.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(run.processes.starts.size(), 1);
    // The edited entry's target is "/opt/a", the second field of the stored record.
    QCOMPARE(run.processes.starts.first().target, QStringLiteral("/opt/a"));
}

void TestLauncher::tabIntoTheListThenEnterStartsTheFirstTool()
{
    TestEnvironment env;
    MainWindowFixture run(env);
    run.window.show();
    run.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    QListView* list = run.window.ui().LVApplications;
    run.window.ui().File1->setFocus(Qt::OtherFocusReason);
    // Tabs until the list has the focus, at most ten times, so a focus chain that skips the list
    // fails the check below instead of looping.
    for (int i = 0; i < 10 && QApplication::focusWidget() != list; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), list);
    // The entry that has the focus is the one selected.
    QCOMPARE(list->selectionModel()->selectedIndexes(),
             QModelIndexList{list->selectionModel()->currentIndex()});
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(run.messages.messages.isEmpty());
    QCOMPARE(run.processes.starts.size(), 1);
    QCOMPARE(run.processes.starts.first().target, QStringLiteral("TAV.EXE"));

    // An entry deselected with Ctrl+click is no longer the current one either.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    // Ctrl+click clears the only selection, after which Return starts nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, first.center());
    QVERIFY(!list->selectionModel()->hasSelection());
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(run.processes.starts.size(), 1);
}

namespace {
// A desktop that asks item views to activate an item on one click.
class SingleClickStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Only this hint changes; every other hint comes from the base style.
        if (hint == SH_ItemView_ActivateItemOnSingleClick)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

enum Gesture { Click, DoubleClick, Enter };
} // namespace

void TestLauncher::onlyLeftDoubleClickAndEnterStart_data()
{
    QTest::addColumn<bool>("singleClickDesktop");
    QTest::addColumn<int>("gesture");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("starts");
    // Six gestures on each of the two desktops: twelve rows.
    for (const bool singleClick : {false, true}) {
        const char* desktop = singleClick ? "single-click desktop" : "double-click desktop";
        const auto row = [&](const char* what, Gesture gesture, Qt::MouseButton button,
                             bool starts) {
            // Row names read like "left click, single-click desktop".
            QTest::addRow("%s, %s", what, desktop)
                << singleClick << int(gesture) << int(button) << starts;
        };
        row("left click", Click, Qt::LeftButton, false);
        row("right click", Click, Qt::RightButton, false);
        row("middle click", Click, Qt::MiddleButton, false);
        row("right double-click", DoubleClick, Qt::RightButton, false);
        row("left double-click", DoubleClick, Qt::LeftButton, true);
        row("Enter", Enter, Qt::NoButton, true);
    }
}

void TestLauncher::onlyLeftDoubleClickAndEnterStart()
{
    QFETCH(bool, singleClickDesktop);
    QFETCH(int, gesture);
    QFETCH(int, button);
    QFETCH(bool, starts);
    TestEnvironment env;
    MainWindowFixture run(env);
    QListView* list = run.window.ui().LVApplications;
    SingleClickStyle style;
    if (singleClickDesktop)
        list->setStyle(&style);
    // Confirms that the style took effect before any gesture is sent.
    QCOMPARE(bool(list->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr,
                                           list)),
             singleClickDesktop);
    run.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.window));
    const QPoint first = rowRect(*list, 0).center();
    switch (Gesture(gesture)) {
    case Click:
        QTest::mouseClick(list->viewport(), Qt::MouseButton(button), {}, first);
        break;
    case DoubleClick:
        // As a pointer does it: a click, then the second press comes as a double-click.
        QTest::mouseClick(list->viewport(), Qt::MouseButton(button), {}, first);
        QTest::mouseDClick(list->viewport(), Qt::MouseButton(button), {}, first);
        break;
    case Enter:
        // The left click only selects, even on the single-click desktop; the start comes from
        // Return.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::keyClick(list, Qt::Key_Return);
        break;
    }
    QCOMPARE(run.processes.starts.size(), starts ? 1 : 0);
    QVERIFY(run.messages.messages.isEmpty());
    if (starts)
        QCOMPARE(run.processes.starts.first().target, QStringLiteral("TAV.EXE"));
    // The widget does not own the style. The list is reset to the application style before the
    // local style is destroyed.
    list->setStyle(nullptr);
}

QTEST_MAIN(TestLauncher)
#include "test_launcher.moc"
