// SPDX-License-Identifier: MIT
#include "leaked_descriptor.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/gio_desktop_applications.h"
#include "platform/spawn_process_starter.h"
#include "test_desktop.h"
#include "test_environment.h"

#include <QTest>

#include <memory>

// GIO reads the XDG directories once per process, so the whole class
// shares one desktop, built before the first GIO call.
class TestGioDesktopApplications : public QObject {
    Q_OBJECT
private slots:
    // Builds the one desktop that every row of this class shares. It holds entries for three
    // content types, a broken entry, three terminal entries, terminal programs for the TERMINAL
    // and PATH rows, and the data files whose programs are asked for.
    void initTestCase();
    void registeredProgramByContentType();
    void textEditorAndFileManager();
    void openHandsOverTheFullPath_data();
    void openHandsOverTheFullPath();
    void missingProgramFailsAsNotFound();
    void nameThatIsNotUtf8KeepsItsBytes();
    void terminalInTheDesktopsOrder_data();
    void terminalInTheDesktopsOrder();
    void terminalEntryStartsInTheDirectory();

private:
    // Owns the test's root tree. Members are destroyed in reverse order, so m_desktop, which is
    // built on this environment, goes first.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestDesktop> m_desktop;
    QString m_binary;
    QString m_text;
    // Entry whose Exec names a program that is not there; missingProgramFailsAsNotFound opens a
    // file through it.
    QString m_broken;
    // The user's terminal entry that terminal() must return when neither TERMINAL nor PATH yields
    // a program.
    QString m_terminalEntry;
    QByteArray m_path; // PATH as the test started
};

void TestGioDesktopApplications::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_desktop = std::make_unique<TestDesktop>(*m_env);
    // One entry each for binary data, plain text and folders, so that registeredFor, textEditor
    // and fileManager each have exactly one candidate.
    m_desktop->addApplication("viewer", {"application/octet-stream"});
    m_desktop->addApplication("editor", {"text/plain"});
    m_desktop->addApplication("files", {"inode/directory"});
    m_broken = m_env->writeFile("data/applications/broken.desktop",
                                "[Desktop Entry]\nType=Application\nName=Broken\n"
                                "Exec=/no/such/program %F\n");
    // Terminals: the user's own entry beats the system's that sorts first, and
    // an entry whose program is not there does not count.
    const QByteArray terminal = "[Desktop Entry]\nType=Application\nName=Terminal\n"
                                "Categories=System;TerminalEmulator;\nExec=";
    // Its Exec is the recorder program, so terminalEntryStartsInTheDirectory can read where the
    // program was started and with what arguments.
    m_terminalEntry = m_env->writeFile(
        "data/applications/zz-terminal.desktop",
        terminal + m_desktop->addRecorderProgram("bin/terminal.sh").toUtf8() + "\n");
    m_env->writeFile("data/applications/a-gone-terminal.desktop", terminal + "/no/such/term\n");
    // The system's terminal runs the editor's program, so choosing it would show up as
    // programOf("editor") rather than programOf("terminal").
    m_env->writeFile("system-data/applications/aaa-terminal.desktop",
                     terminal + m_desktop->programOf("editor").toUtf8() + "\n");
    // Executable scripts for the TERMINAL and PATH rows: myterm is reached by its path or by name
    // with PATH set to terminals, and x-terminal-emulator is the fallback when PATH is emulators.
    m_env->writeFile("terminals/myterm", "#!/bin/sh\n", true);
    m_env->writeFile("emulators/x-terminal-emulator", "#!/bin/sh\n", true);
    // An empty directory to use as PATH, so that no terminal program is found and the desktop
    // entry is used.
    m_env->makeDirectory("nothing");
    // Saved before any row changes PATH, so that each row can restore it.
    m_path = qgetenv("PATH");
    // The blanks in both the folder and the file name check that the path reaches the program as
    // one argument. The raw bytes, which include a NUL, are meant to fall to the entry for
    // application/octet-stream.
    m_binary = m_env->writeFile("my data/plot 1.eps", QByteArray("\x00\x01\x02\xff", 4));
    m_text = m_env->writeFile("my data/notes.prn", "plain words\n");
}

void TestGioDesktopApplications::registeredProgramByContentType()
{
    GioDesktopApplications desktop;
    const auto viewer = desktop.registeredFor(m_binary);
    QVERIFY(viewer);
    QCOMPARE(viewer->desktopFile, m_env->dataHome() + "/applications/viewer.desktop");
    QCOMPARE(viewer->executable, m_desktop->programOf("viewer"));
    const auto editor = desktop.registeredFor(m_text);
    QVERIFY(editor);
    QCOMPARE(editor->desktopFile, m_env->dataHome() + "/applications/editor.desktop");
    // A path that does not exist gives no program rather than a Failure.
    QCOMPARE(desktop.registeredFor(m_env->root() + "/missing.eps"), std::nullopt);
}

void TestGioDesktopApplications::textEditorAndFileManager()
{
    GioDesktopApplications desktop;
    // textEditor follows text/plain to the editor entry, and fileManager follows inode/directory
    // to the files entry.
    QCOMPARE(desktop.textEditor()->executable, m_desktop->programOf("editor"));
    QCOMPARE(desktop.fileManager()->executable, m_desktop->programOf("files"));
}

void TestGioDesktopApplications::openHandsOverTheFullPath_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("path");
    QTest::newRow("data file with blanks") << "viewer"
                                           << "my data/plot 1.eps";
    QTest::newRow("directory") << "files"
                               << "my data";
}

void TestGioDesktopApplications::openHandsOverTheFullPath()
{
    QFETCH(QString, id);
    QFETCH(QString, path);
    GioDesktopApplications desktop;
    const QString full = m_env->root() + "/" + path;
    // Removes any record left by an earlier row, so that the record read afterwards comes from
    // this open.
    QFile::remove(m_env->root() + "/records/" + id);
    // Keeps a descriptor open across the open call; the check below shows that the started program
    // did not inherit it.
    const LeakedDescriptor leaked;
    // Only the desktop file is given and the executable is left empty, so the program is found
    // from the entry alone.
    desktop.open({m_env->dataHome() + "/applications/" + id + ".desktop", {}}, full);
    const auto record = m_desktop->waitForRecord(id);
    QVERIFY(record);
    // Exactly one argument: the full path, blanks included.
    QCOMPARE(record->arguments, QStringList{full});
    // GIO hands on standard input, output and error only (the listing adds one).
    QVERIFY(!record->descriptors.contains(LeakedDescriptor::Number));
    QVERIFY(record->descriptors.size() <= 4);
}

void TestGioDesktopApplications::missingProgramFailsAsNotFound()
{
    GioDesktopApplications desktop;
    try {
        // The entry's Exec names a missing program, so open must throw a Failure with FileNotFound
        // instead of returning.
        desktop.open({m_broken, "/no/such/program"}, m_text);
        QFAIL("opened");
    } catch (const Failure& failure) {
        QCOMPARE(failure.number, Failure::FileNotFound);
    }
}

void TestGioDesktopApplications::nameThatIsNotUtf8KeepsItsBytes()
{
    GioDesktopApplications desktop;
    // The literal is split because a hex escape takes every hex digit that follows it, so
    // "\xfeDEG" would swallow D and E. The name holds bytes that are not valid UTF-8.
    const QByteArray file = m_env->writeFileBytes("my data/a\xff\xfe"
                                                  "DEG.deg",
                                                  QByteArray("\x00\x01\x02\xff", 4));
    // The QString made from the bytes must turn back into the same bytes when the program is
    // started; argumentBytes below checks exactly that.
    const QString path = FileNames::fromBytes(file);
    const auto viewer = desktop.registeredFor(path);
    QVERIFY(viewer);
    QFile::remove(m_env->root() + "/records/viewer");
    desktop.open(*viewer, path);
    const auto record = m_desktop->waitForRecord("viewer");
    QVERIFY(record);
    QCOMPARE(record->argumentBytes, QList<QByteArray>{file});
}

void TestGioDesktopApplications::terminalInTheDesktopsOrder_data()
{
    QTest::addColumn<QString>("terminal"); // $TERMINAL; "<unset>" for none
    QTest::addColumn<QString>("path");     // PATH, below the test's root
    QTest::addColumn<QString>("expected"); // program alone, or "entry"
    const QString myterm = m_env->root() + "/terminals/myterm";
    QTest::newRow("TERMINAL, a path") << myterm << "emulators" << myterm;
    QTest::newRow("TERMINAL, a name on PATH") << "myterm"
                                              << "terminals"
                                              << "myterm";
    // The whole value is taken as one file name, which does not exist, so the search falls through
    // to x-terminal-emulator on PATH.
    QTest::newRow("TERMINAL is one name, never a command") << myterm + " --title x"
                                                           << "emulators"
                                                           << "x-terminal-emulator";
    QTest::newRow("TERMINAL names nothing there") << "/no/such/term"
                                                  << "emulators"
                                                  << "x-terminal-emulator";
    // With no TERMINAL and an empty PATH, only the desktop entries remain, and zz-terminal must
    // win.
    QTest::newRow("no program: the desktop entry") << "<unset>"
                                                   << "nothing"
                                                   << "entry";
}

void TestGioDesktopApplications::terminalInTheDesktopsOrder()
{
    QFETCH(QString, terminal);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    if (terminal == "<unset>")
        qunsetenv("TERMINAL");
    else
        qputenv("TERMINAL", terminal.toUtf8());
    // PATH holds only the row's directory, so only the programs placed there can be found.
    qputenv("PATH", (m_env->root() + "/" + path).toUtf8());
    const std::optional<DesktopApplication> found = GioDesktopApplications().terminal();
    // Restored before the checks, because a failing QVERIFY returns from the function and would
    // otherwise leave PATH and TERMINAL changed for later tests.
    qputenv("PATH", m_path);
    qunsetenv("TERMINAL");
    QVERIFY(found);
    if (expected == "entry") {
        QCOMPARE(found->desktopFile, m_terminalEntry);
        QCOMPARE(found->executable, m_desktop->programOf("terminal"));
    } else {
        // A program found through TERMINAL or PATH comes without a desktop file.
        QCOMPARE(found->desktopFile, QString());
        QCOMPARE(found->executable, expected);
    }
}

void TestGioDesktopApplications::terminalEntryStartsInTheDirectory()
{
    // An empty PATH makes terminal() fall back to the desktop entry.
    qputenv("PATH", (m_env->root() + "/nothing").toUtf8());
    const std::optional<DesktopApplication> entry = GioDesktopApplications().terminal();
    qputenv("PATH", m_path);
    QVERIFY(entry);
    // A name that a command line would read as an option and as two words.
    const QString directory = m_env->makeDirectory("-e sh \"here\"");
    // The directory must reach the program only as its working directory. The empty argument list
    // checked below shows that the name was never parsed as an option or split into words.
    SpawnProcessStarter().start(entry->desktopFile, directory);
    const auto record = m_desktop->waitForProgramRecord(m_desktop->programOf("terminal"));
    QVERIFY(record);
    QCOMPARE(record->workingDirectory, directory);
    QCOMPARE(record->arguments, QStringList());
}

QTEST_GUILESS_MAIN(TestGioDesktopApplications)
#include "test_gio_desktop_applications.moc"
