// SPDX-License-Identifier: MIT
#include "leaked_descriptor.h"
#include "platform/failure.h"
#include "platform/spawn_process_starter.h"
#include "test_desktop.h"
#include "test_environment.h"

#include <QFile>
#include <QTest>

#include <csignal>

namespace {

// Whether a process has gone altogether: ended and reaped, not a zombie.
bool isGone(qint64 pid)
{
    // A zombie still has /proc/<pid>/stat, so the file's absence means the process was also waited
    // for.
    return !QFile::exists(QStringLiteral("/proc/%1/stat").arg(pid));
}

int threadCount()
{
    // Each entry under /proc/self/task is one thread of this process.
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

// Programs that stay running until killed; each writes its process id to
// `started`. They are killed when this goes, whatever the test's outcome.
struct StayingPrograms {
    // The script appends its own pid ($$) to `started` and then uses exec, so sleep runs under
    // that same pid and the recorded number is the one to kill.
    explicit StayingPrograms(TestEnvironment& env)
        : started(env.root() + "/started"),
          program(env.writeFile(
              "bin/stay.sh", "#!/bin/sh\necho $$ >> '" + started.toUtf8() + "'\nexec sleep 300\n",
              true))
    {
    }
    // Killing from the destructor stops the programs even when a failed check returns from the
    // test early.
    ~StayingPrograms() { killAll(); }
    // One pid per line; blank lines, such as the one after the last newline, are skipped, and a
    // missing file gives an empty list.
    [[nodiscard]] QList<qint64> pids() const
    {
        QFile file(started);
        QList<qint64> result;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    result << line.toLongLong();
            }
        }
        return result;
    }
    void killAll() const
    {
        // SIGKILL cannot be caught, so sleep ends at once.
        for (qint64 pid : pids())
            ::kill(pid_t(pid), SIGKILL);
    }

    QString started;
    QString program;
};

} // namespace

class TestSpawnProcessStarter : public QObject {
    Q_OBJECT
private slots:
    void existingFileWithBlanksIsOneProgram();
    void relativePathIsReadFromTheWorkingDirectory();
    void wordsAreSplitButNeverInterpreted();
    void programArgumentsStayWhole();
    void givenArgumentsFollowTheTargetsWords_data();
    void givenArgumentsFollowTheTargetsWords();
    void desktopEntryIsHandedTheFiles_data();
    void desktopEntryIsHandedTheFiles();
    void failureCarriesItsNumber_data();
    void failureCarriesItsNumber();
    void desktopEntryStartsInTheWorkingDirectory();
    void startedProgramHasOnlyStandardDescriptors_data();
    void startedProgramHasOnlyStandardDescriptors();
    void endedProgramsAreReaped();
    void runningProgramsHoldNoThreadEach();
};

void TestSpawnProcessStarter::existingFileWithBlanksIsOneProgram()
{
    TestEnvironment env;
    TestDesktop desktop(env);
    const QString program = desktop.addRecorderProgram("my tools/run me.sh");
    const QString work = env.makeDirectory("work dir");
    SpawnProcessStarter starter;
    // The target is an existing file whose path holds blanks, so it must be run whole rather than
    // split into a program and arguments.
    starter.start(program, work);
    const auto record = desktop.waitForProgramRecord(program);
    QVERIFY(record);
    QCOMPARE(record->arguments, QStringList());
    QCOMPARE(record->workingDirectory, work);
}

void TestSpawnProcessStarter::relativePathIsReadFromTheWorkingDirectory()
{
    TestEnvironment env;
    TestDesktop desktop(env);
    const QString program = desktop.addRecorderProgram("work/tools/run.sh");
    SpawnProcessStarter starter;
    // A relative target is resolved against the given working directory, not against the test's
    // current directory.
    starter.start("tools/run.sh", env.root() + "/work");
    const auto record = desktop.waitForProgramRecord(program);
    QVERIFY(record);
    QCOMPARE(record->workingDirectory, env.root() + "/work");
}

void TestSpawnProcessStarter::wordsAreSplitButNeverInterpreted()
{
    TestEnvironment env;
    TestDesktop desktop(env);
    const QString program = desktop.addRecorderProgram("bin/recorder");
    env.setVariable("PATH", env.root() + "/bin:" + qEnvironmentVariable("PATH"));
    const QString work = env.makeDirectory("work");
    SpawnProcessStarter starter;
    // A bare name is found on PATH; quotes group words; nothing else is special.
    starter.start("recorder 'a b' \"c d\" $(touch made) `touch made2` ; >out $HOME *", work);
    const auto record = desktop.waitForProgramRecord(program);
    QVERIFY(record);
    // Single and double quotes group words, while $(...), backticks, ";", ">", "$HOME" and "*"
    // reach the program as plain text.
    QCOMPARE(record->arguments, (QStringList{"a b", "c d", "$(touch", "made)", "`touch", "made2`",
                                             ";", ">out", "$HOME", "*"}));
    // The empty working directory shows that no "touch" ran and no "out" file was made by a
    // redirection.
    QVERIFY(QDir(work).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TestSpawnProcessStarter::programArgumentsStayWhole()
{
    TestEnvironment env;
    TestDesktop desktop(env);
    const QString program = desktop.addRecorderProgram("bin/editor");
    const QString data = "/my data/x $(touch y) `z`; 'q\".deg";
    SpawnProcessStarter starter;
    // startProgram passes each argument as one word, with no splitting or quote handling.
    starter.startProgram(program, {data}, env.root());
    const auto record = desktop.waitForProgramRecord(program);
    QVERIFY(record);
    QCOMPARE(record->arguments, QStringList{data});
}

void TestSpawnProcessStarter::givenArgumentsFollowTheTargetsWords_data()
{
    QTest::addColumn<QString>("target"); // "<program>" stands for the recorder's path
    QTest::addColumn<QStringList>("arguments");
    // With a bare path holding blanks the program has no words of its own; with a quoted path its
    // words follow in order.
    QTest::newRow("program file with blanks") << "<program>" << QStringList{};
    QTest::newRow("program and its own words")
        << "'<program>' --fast 'a b'" << QStringList{"--fast", "a b"};
}

void TestSpawnProcessStarter::givenArgumentsFollowTheTargetsWords()
{
    QFETCH(QString, target);
    QFETCH(QStringList, arguments);
    TestEnvironment env;
    TestDesktop desktop(env);
    const QString program = desktop.addRecorderProgram("my tools/view er");
    const QString work = env.makeDirectory("work");
    // Each given argument is one word whatever it holds, and nothing in it
    // is read by a shell.
    const QStringList files{"/my data/x $(touch y) `z`; 'q\".deg", "/data/*"};
    SpawnProcessStarter starter;
    // The placeholder is replaced by the recorder's real path, which holds a blank.
    starter.startWith(QString(target).replace("<program>", program), files, work);
    const auto record = desktop.waitForProgramRecord(program);
    QVERIFY(record);
    // The given files come after the target's own words and are never split, even at blanks or
    // "*".
    QCOMPARE(record->arguments, arguments + files);
    QCOMPARE(record->workingDirectory, work);
    QVERIFY(QDir(work).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TestSpawnProcessStarter::desktopEntryIsHandedTheFiles_data()
{
    QTest::addColumn<QByteArray>("exec"); // after the program
    QTest::addColumn<QStringList>("arguments");
    // With %F in Exec, the files go where it stands, between the entry's own words.
    QTest::newRow("files where the entry takes them")
        << QByteArray(" --open %F --then") << QStringList{"--open", "<file>", "--then"};
    // With no field code in Exec, the files are added after the entry's words.
    QTest::newRow("after its words when it names no place")
        << QByteArray(" --open") << QStringList{"--open", "<file>"};
}

void TestSpawnProcessStarter::desktopEntryIsHandedTheFiles()
{
    QFETCH(QByteArray, exec);
    QFETCH(QStringList, arguments);
    TestEnvironment env;
    TestDesktop desktop(env);
    const QString program = desktop.addRecorderProgram("bin/entry-tool");
    const QString entry = env.writeFile("tool.desktop", "[Desktop Entry]\nType=Application\n"
                                                        "Name=Tool\nExec=" +
                                                            program.toUtf8() + exec + "\n");
    const QString file = env.writeFile("my data/plot 1.eps");
    const QString work = env.makeDirectory("work");
    SpawnProcessStarter starter;
    starter.startWith(entry, {file}, work);
    const auto record = desktop.waitForProgramRecord(program);
    QVERIFY(record);
    // The placeholder in the expected words is replaced by the real file path, which holds blanks.
    QCOMPARE(record->arguments, arguments.replaceInStrings("<file>", file));
    QCOMPARE(record->workingDirectory, work);
}

void TestSpawnProcessStarter::failureCarriesItsNumber_data()
{
    // "<plain>" is a file that may not be executed, "<program>" one that may.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("directory"); // under the test's root
    QTest::addColumn<int>("number");
    QTest::newRow("bare name not on PATH") << "no-such-program-4711"
                                           << "" << Failure::FileNotFound;
    QTest::newRow("absolute path") << "/no/such/program"
                                   << "" << Failure::FileNotFound;
    QTest::newRow("path with blanks that names nothing") << "/no such/program --flag"
                                                         << "" << Failure::FileNotFound;
    // A target of blanks alone names no program and is reported as a missing file, not as an empty
    // command.
    QTest::newRow("blank target") << "   "
                                  << "" << Failure::FileNotFound;
    QTest::newRow("not executable") << "<plain>"
                                    << "" << Failure::PermissionDenied;
    // A missing working directory is not a missing program.
    QTest::newRow("missing working directory") << "<program>"
                                               << "gone" << Failure::PathNotFound;
}

void TestSpawnProcessStarter::failureCarriesItsNumber()
{
    QFETCH(QString, target);
    QFETCH(QString, directory);
    QFETCH(int, number);
    TestEnvironment env;
    TestDesktop desktop(env);
    // The placeholders are replaced by real files only here, because the test's root is known only
    // once the environment exists.
    if (target == "<plain>")
        target = env.writeFile("bin/plain.sh", "#!/bin/sh\n");
    else if (target == "<program>")
        target = desktop.addRecorderProgram("bin/tool");
    SpawnProcessStarter starter;
    try {
        // An empty directory column gives the root itself, which exists; "gone" names a directory
        // that was never made.
        starter.start(target, env.root() + "/" + directory);
        QFAIL("started");
    } catch (const Failure& failure) {
        // The program and the directory are told apart by the number, and every failure carries a
        // non-empty description.
        QCOMPARE(failure.number, number);
        QVERIFY(!failure.description.isEmpty());
    }
}

void TestSpawnProcessStarter::desktopEntryStartsInTheWorkingDirectory()
{
    TestEnvironment env;
    TestDesktop desktop(env);
    const QString program = desktop.addRecorderProgram("bin/entry-tool");
    const QString entry = env.writeFile(
        "Entry Tool.desktop", "[Desktop Entry]\nType=Application\nName=Entry Tool\nExec=" +
                                  program.toUtf8() + " --from-entry\n");
    const QString work = env.makeDirectory("work");
    SpawnProcessStarter starter;
    // start is handed a .desktop file and runs the program named in its Exec line, in the given
    // working directory rather than the file's.
    starter.start(entry, work);
    const auto record = desktop.waitForProgramRecord(program);
    QVERIFY(record);
    QCOMPARE(record->arguments, QStringList{"--from-entry"});
    QCOMPARE(record->workingDirectory, work);
}

void TestSpawnProcessStarter::startedProgramHasOnlyStandardDescriptors_data()
{
    QTest::addColumn<bool>("desktopEntry");
    QTest::newRow("program") << false;
    QTest::newRow("desktop entry") << true;
}

void TestSpawnProcessStarter::startedProgramHasOnlyStandardDescriptors()
{
    QFETCH(bool, desktopEntry);
    TestEnvironment env;
    TestDesktop desktop(env);
    const QString program = desktop.addRecorderProgram("bin/tool");
    const QString target =
        desktopEntry ? env.writeFile("tool.desktop", "[Desktop Entry]\nType=Application\nName="
                                                     "Tool\nExec=" +
                                                         program.toUtf8() + "\n")
                     : program;
    // For as long as it lives, this holds open, in the test process, a descriptor at
    // LeakedDescriptor::Number that the started program must not inherit.
    const LeakedDescriptor leaked;
    QVERIFY(LeakedDescriptor::isOpen());
    SpawnProcessStarter starter;
    starter.start(target, env.root());
    const auto record = desktop.waitForProgramRecord(program);
    QVERIFY(record);
    // Holds for both a plain program and a desktop entry, so both ways of starting close the
    // descriptors beyond the standard ones.
    QVERIFY(!record->descriptors.contains(LeakedDescriptor::Number));
    // 0, 1 and 2, and the one the listing opened to read the others.
    QCOMPARE(record->descriptors.mid(0, 3), (QList<int>{0, 1, 2}));
    // At most four: the three standard ones plus the one used to list them.
    QVERIFY2(record->descriptors.size() <= 4,
             qPrintable(QString::number(record->descriptors.size())));
}

void TestSpawnProcessStarter::endedProgramsAreReaped()
{
    TestEnvironment env;
    TestDesktop desktop(env);
    const QString program = desktop.addRecorderProgram("bin/tool");
    SpawnProcessStarter starter;
    starter.start(program, env.root());
    const auto record = desktop.waitForProgramRecord(program);
    QVERIFY(record);
    // The pid is the one the recorder wrote down about itself.
    QVERIFY(record->pid > 0);
    // A zombie keeps its entry in /proc until it is waited for.
    QTRY_VERIFY(isGone(record->pid));
}

void TestSpawnProcessStarter::runningProgramsHoldNoThreadEach()
{
    TestEnvironment env;
    StayingPrograms staying(env);
    SpawnProcessStarter starter;
    // Counted before any start, so only threads the starts add are measured.
    const int before = threadCount();
    constexpr int Programs = 20;
    for (int i = 0; i < Programs; ++i)
        starter.startProgram(staying.program, {}, env.root());
    // Waits until every program has written its pid, so all twenty are running.
    QTRY_COMPARE(staying.pids().size(), Programs);
    // GLib may start a helper thread of its own once; nothing more.
    QVERIFY2(
        threadCount() <= before + 2,
        qPrintable(QStringLiteral("%1 threads before, %2 after").arg(before).arg(threadCount())));
    // Killed, each is reaped.
    const QList<qint64> pids = staying.pids();
    staying.killAll();
    // Programs ended by a signal long after they were started must still be waited for by the
    // starter.
    for (qint64 pid : pids)
        QTRY_VERIFY(isGone(pid));
}

QTEST_GUILESS_MAIN(TestSpawnProcessStarter)
#include "test_spawn_process_starter.moc"
