// SPDX-License-Identifier: MIT
#include "catalogue/application_entry.h"
#include "fixed_volumes.h"
#include "platform/failure.h"
#include "platform/process_directory.h"
#include "platform/program_info.h"
#include "test_environment.h"

#include <QTest>

class TestProgramInfo : public QObject {
    Q_OBJECT
private slots:
    void filesBesideTheProgramIgnoreCase();
    void builtinToolsUseIconFilesWhenPresent();
    void volumeOfPath_data();
    void volumeOfPath();
    void currentDirectory();
};

// Two calls differing only in letter case both return the path as the file is spelled on disk, so
// the lookup ignores case but keeps the stored name.
void TestProgramInfo::filesBesideTheProgramIgnoreCase()
{
    TestEnvironment env;
    const QString dir = env.makeDirectory("program");
    env.writeFile("program/TAVGRI.ICO");
    env.writeFile("program/.hidden.ico");
    const ProgramInfo program{dir, 2, 1, 3};
    QCOMPARE(program.fileBeside("tavgri.ico"), std::optional(dir + "/TAVGRI.ICO"));
    QCOMPARE(program.fileBeside("TAVgri.ico"), std::optional(dir + "/TAVGRI.ICO"));
    // A name that is only the start of a stored file's name does not match.
    QVERIFY(!program.fileBeside("tav.ico"));
    // A file whose name begins with a dot is not found, even when asked for by its exact name
    // ignoring case.
    QVERIFY(!program.fileBeside(".HIDDEN.ICO"));
    // An empty name finds nothing, rather than the directory itself.
    QVERIFY(!program.fileBeside(""));
}

void TestProgramInfo::builtinToolsUseIconFilesWhenPresent()
{
    TestEnvironment env;
    const QString dir = env.makeDirectory("program");
    // Spelled differently in case from the tool "TAVGri", so the icon is only found if the match
    // ignores case.
    env.writeFile("program/TavGri.ico");
    const auto tools = builtinTools(ProgramInfo{dir, 2, 1, 3});
    QCOMPARE(tools.size(), 6);
    const QStringList names{"TAV", "DAReziv", "TAVGri", "TAVConv", "TAVTabl", "ZAVerodu"};
    // Only the third tool has an icon file beside the program; every other tool falls back to
    // InternIcon, and every tool has number 0.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(tools[i].Name, names[i]);
        QCOMPARE(tools[i].Number, qint16(0));
        QCOMPARE(tools[i].Icon, i == 2 ? dir + "/TavGri.ico" : QString(InternIcon));
    }
    // Targets take different forms: the first and last are bare names, the second a full path
    // inside the program's directory.
    QCOMPARE(tools[0].Target, QStringLiteral("TAV.EXE"));
    QCOMPARE(tools[1].Target, dir + "/DAReziv.exe");
    QCOMPARE(tools[5].Target, QStringLiteral("ZAVerodu.exe"));
}

void TestProgramInfo::volumeOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("volume");
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("under root") << "/usr/share"
                                << "/";
    QTest::newRow("home") << "/home/ann/data"
                          << "/home";
    QTest::newRow("home itself") << "/home"
                                 << "/home";
    // "/homework" begins with the characters "/home" but is not inside it, so the match must go by
    // whole path parts and falls back to "/".
    QTest::newRow("prefix is not a parent") << "/homework"
                                            << "/";
    QTest::newRow("usb") << "/media/usb/x"
                         << "/media/usb";
}

void TestProgramInfo::volumeOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, volume);
    const FixedVolumes volumes({"/", "/home", "/media/usb"});
    // The answer is the longest listed volume that is the path itself or one of its parents;
    // "/media/usb/x" lies under both "/" and "/media/usb" and gives "/media/usb".
    QCOMPARE(volumes.volumeOf(path), volume);
}

void TestProgramInfo::currentDirectory()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data dir");
    // The directory's name holds a blank, which must reach the change whole.
    changeDirectory(data);
    QCOMPARE(QDir::currentPath(), data);
    try {
        changeDirectory(env.root() + "/missing");
        QFAIL("a missing directory must fail");
    } catch (const Failure& failure) {
        QCOMPARE(failure.number, Failure::PathNotFound);
        QVERIFY(!failure.description.isEmpty());
    }
    // A change that failed leaves the current directory where the previous one put it.
    QCOMPARE(QDir::currentPath(), data);
    // changeDrive throws Failure for a path that does not exist, and returns normally for "/".
    QVERIFY_THROWS_EXCEPTION(Failure, changeDrive(env.root() + "/no-such-volume"));
    changeDrive("/");
}

QTEST_GUILESS_MAIN(TestProgramInfo)
#include "test_program_info.moc"
