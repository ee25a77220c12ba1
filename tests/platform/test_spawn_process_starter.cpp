// SPDX-License-Identifier: MIT
#include "platform/failure.h"
#include "platform/spawn_process_starter.h"
#include "test_desktop.h"
#include "test_environment.h"

#include <QFile>
#include <QTest>

class TestSpawnProcessStarter : public QObject {
    Q_OBJECT
private slots:
    void existingFileWithBlanksIsOneProgram();
    void relativePathIsReadFromTheWorkingDirectory();
    void wordsAreSplitButNeverInterpreted();
    void programArgumentsStayWhole();
    void notFound_data();
    void notFound();
    void notExecutableCarriesItsOwnNumber();
    void missingWorkingDirectoryIsNotAMissingProgram();
    void desktopEntryStartsInTheWorkingDirectory();
};

void TestSpawnProcessStarter::existingFileWithBlanksIsOneProgram()
{
    TestEnvironment env;
    TestDesktop desktop(env);
    const QString program = desktop.addRecorderProgram("my tools/run me.sh");
    const QString work = env.makeDirectory("work dir");
    SpawnProcessStarter starter;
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
    QCOMPARE(record->arguments, (QStringList{"a b", "c d", "$(touch", "made)", "`touch", "made2`",
                                             ";", ">out", "$HOME", "*"}));
    QVERIFY(QDir(work).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TestSpawnProcessStarter::programArgumentsStayWhole()
{
    TestEnvironment env;
    TestDesktop desktop(env);
    const QString program = desktop.addRecorderProgram("bin/editor");
    const QString data = "/my data/x $(touch y) `z`; 'q\".deg";
    SpawnProcessStarter starter;
    starter.startProgram(program, {data}, env.root());
    const auto record = desktop.waitForProgramRecord(program);
    QVERIFY(record);
    QCOMPARE(record->arguments, QStringList{data});
}

void TestSpawnProcessStarter::notFound_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("bare name not on PATH") << "no-such-program-4711";
    QTest::newRow("absolute path") << "/no/such/program";
    QTest::newRow("path with blanks that names nothing") << "/no such/program --flag";
    QTest::newRow("blank target") << "   ";
}

void TestSpawnProcessStarter::notFound()
{
    QFETCH(QString, target);
    TestEnvironment env;
    SpawnProcessStarter starter;
    try {
        starter.start(target, env.root());
        QFAIL("started");
    } catch (const Failure& failure) {
        QCOMPARE(failure.number, Failure::FileNotFound);
        QVERIFY(!failure.description.isEmpty());
    }
}

void TestSpawnProcessStarter::notExecutableCarriesItsOwnNumber()
{
    TestEnvironment env;
    const QString plain = env.writeFile("bin/plain.sh", "#!/bin/sh\n");
    SpawnProcessStarter starter;
    try {
        starter.start(plain, env.root());
        QFAIL("started");
    } catch (const Failure& failure) {
        QCOMPARE(failure.number, Failure::PermissionDenied);
        QVERIFY(!failure.description.isEmpty());
    }
}

void TestSpawnProcessStarter::missingWorkingDirectoryIsNotAMissingProgram()
{
    TestEnvironment env;
    TestDesktop desktop(env);
    const QString program = desktop.addRecorderProgram("bin/tool");
    SpawnProcessStarter starter;
    try {
        starter.start(program, env.root() + "/gone");
        QFAIL("started");
    } catch (const Failure& failure) {
        QCOMPARE(failure.number, Failure::PathNotFound);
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
    starter.start(entry, work);
    const auto record = desktop.waitForProgramRecord(program);
    QVERIFY(record);
    QCOMPARE(record->arguments, QStringList{"--from-entry"});
    QCOMPARE(record->workingDirectory, work);
}

QTEST_GUILESS_MAIN(TestSpawnProcessStarter)
#include "test_spawn_process_starter.moc"
