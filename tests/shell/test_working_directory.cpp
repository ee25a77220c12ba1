// SPDX-License-Identifier: MIT
#include "answer_of.h"
#include "fixed_volumes.h"
#include "platform/failure.h"
#include "platform/file_system_worker.h"
#include "shell/settings_store.h"
#include "shell/working_directory.h"
#include "test_environment.h"

#include <QSignalSpy>
#include <QTest>

// The working directory owns the chosen directory: what can be chosen, how
// it is written, and what start-up makes of the saved one.
class TestWorkingDirectory : public QObject {
    Q_OBJECT
private slots:
    void choose_data();
    void choose();
    void eachVolumeKeepsItsLastChoice();
    void restoreMakesTheSavedDirectoryCurrent_data();
    void restoreMakesTheSavedDirectoryCurrent();
};

// Each row gives a path as typed, where the choice lands relative to the root, and a failure
// number, with 0 for success. The dotted row shows that "sub/../sub/." resolves to data/sub. A
// file, a missing path and an empty string are all refused with PathNotFound.
void TestWorkingDirectory::choose_data()
{
    // Relative to the test's root, which is the process's current directory.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("chosen"); // relative to the root; empty: refused
    QTest::addColumn<int>("failure");
    QTest::newRow("absolute") << "<root>/data"
                              << "data" << 0;
    QTest::newRow("trailing separator") << "<root>/data/"
                                        << "data" << 0;
    QTest::newRow("relative, with dots") << "data/sub/../sub/."
                                         << "data/sub" << 0;
    QTest::newRow("the root") << "/"
                              << "/" << 0;
    // A real directory named ":x" is made in the root, so this row checks that such a name
    // resolves on disk like any other relative name.
    QTest::newRow("named like a Qt resource") << ":x"
                                              << ":x" << 0;
    QTest::newRow("missing") << "<root>/missing"
                             << "" << Failure::PathNotFound;
    QTest::newRow("a file") << "<root>/data/file.deg"
                            << "" << Failure::PathNotFound;
    QTest::newRow("nothing") << ""
                             << "" << Failure::PathNotFound;
}

void TestWorkingDirectory::choose()
{
    QFETCH(QString, given);
    QFETCH(QString, chosen);
    QFETCH(int, failure);
    TestEnvironment env;
    env.makeDirectory("data/sub");
    env.makeDirectory(":x");
    env.writeFile("data/file.deg");
    // Making the root current is what lets the relative rows and ":x" resolve inside the test's
    // root.
    QDir::setCurrent(env.root());
    SettingsStore store(env.settingsPath());
    FixedVolumes volumes({"/", env.root()});
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    WorkingDirectory workingDirectory(store, volumes, fileSystem);
    // Choosing the root first gives a refused row a known directory to stay on. The spy comes
    // after this choice, so this choice's changed signal is never counted.
    QVERIFY(!answerOf([&](auto answer) { workingDirectory.choose(env.root(), answer); }));
    QSignalSpy changed(&workingDirectory, &WorkingDirectory::changed);
    // The "<root>" placeholder is swapped for the real root before the path is chosen.
    const std::optional<Failure> result = answerOf(
        [&](auto answer) { workingDirectory.choose(given.replace("<root>", env.root()), answer); });
    // answerOf gives nothing on success, so 0 stands for success and a failure is compared by its
    // number.
    QCOMPARE(result ? result->number : 0, failure);
    // The changed signal fires exactly once for an accepted choice and not at all for a refused
    // one.
    QCOMPARE(changed.count(), failure ? 0 : 1);
    if (failure)
        QCOMPARE(workingDirectory.chosen(), env.root());
    else
        QCOMPARE(workingDirectory.chosen(), chosen == "/" ? chosen : env.root() + "/" + chosen);
    // Nothing is saved by choosing.
    QCOMPARE(workingDirectory.path(), QString());
    QCOMPARE(store.getSetting("DURovoz", "DUROVOZ", "WorkingDir", "<absent>"), "<absent>");
}

// Linux has no current directory per drive: the last one chosen on a volume
// stands in for it, and its root once that one has gone.
void TestWorkingDirectory::eachVolumeKeepsItsLastChoice()
{
    TestEnvironment env;
    const QString deep = env.makeDirectory("usb/deep");
    const QString usb = env.root() + "/usb";
    const QString data = env.makeDirectory("data");
    SettingsStore store(env.settingsPath());
    // usb is a volume of its own, even though it lies inside the test's root.
    FixedVolumes volumes({"/", env.root(), usb});
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    WorkingDirectory workingDirectory(store, volumes, fileSystem);
    QVERIFY(!answerOf([&](auto answer) { workingDirectory.chooseVolume(usb, answer); }));
    QCOMPARE(workingDirectory.chosen(), usb);
    QVERIFY(!answerOf([&](auto answer) { workingDirectory.choose(deep, answer); }));
    QVERIFY(!answerOf([&](auto answer) { workingDirectory.choose(data, answer); }));
    // data was chosen after deep but lies on the root's volume, so usb's remembered choice is
    // still deep.
    QVERIFY(!answerOf([&](auto answer) { workingDirectory.chooseVolume(usb, answer); }));
    QCOMPARE(workingDirectory.chosen(), deep);
    QVERIFY(!answerOf([&](auto answer) { workingDirectory.chooseVolume(env.root(), answer); }));
    QCOMPARE(workingDirectory.chosen(), data);
    // Once deep is gone, usb's volume falls back to its own root rather than to the vanished
    // choice.
    QVERIFY(QDir(deep).removeRecursively());
    QVERIFY(!answerOf([&](auto answer) { workingDirectory.chooseVolume(usb, answer); }));
    QCOMPARE(workingDirectory.chosen(), usb);
    // A volume that cannot be read is not chosen.
    QVERIFY(answerOf(
        [&](auto answer) { workingDirectory.chooseVolume(env.root() + "/unmounted", answer); }));
    QCOMPARE(workingDirectory.chosen(), usb);
}

// The gone row saves a directory that is never made, so the restore cannot use it.
void TestWorkingDirectory::restoreMakesTheSavedDirectoryCurrent_data()
{
    QTest::addColumn<QString>("saved"); // "<absent>": none saved
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("reported");
    QTest::newRow("none saved") << "<absent>"
                                << "start"
                                << "start" << 0;
    QTest::newRow("a directory") << "data"
                                 << "data"
                                 << "data" << 0;
    // Neither chosen nor made current, each said once; the path keeps it.
    QTest::newRow("gone") << "gone"
                          << "start"
                          << "start" << 2;
}

void TestWorkingDirectory::restoreMakesTheSavedDirectoryCurrent()
{
    QFETCH(QString, saved);
    QFETCH(QString, chosen);
    QFETCH(QString, current);
    QFETCH(int, reported);
    TestEnvironment env;
    const QString start = env.makeDirectory("start");
    env.makeDirectory("data");
    QDir::setCurrent(start);
    SettingsStore store(env.settingsPath());
    if (saved != "<absent>")
        store.saveSetting("DURovoz", "DUROVOZ", "WorkingDir", env.root() + "/" + saved);
    FixedVolumes volumes({"/", env.root()});
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    WorkingDirectory workingDirectory(store, volumes, fileSystem);
    // start is chosen before restoring, so a row that restores nothing, or fails, leaves start
    // chosen.
    QVERIFY(!answerOf([&](auto answer) { workingDirectory.choose(start, answer); }));
    int reports = 0;
    // restore reports failures through a callback instead of answering once, so every report is
    // counted.
    workingDirectory.restore([&](const Failure&) { ++reports; });
    QCOMPARE(reports, reported);
    // path() gives back the saved value even when its directory is gone. With nothing saved, it
    // gives the directory that was chosen.
    QCOMPARE(workingDirectory.path(), saved == "<absent>" ? start : env.root() + "/" + saved);
    QCOMPARE(workingDirectory.chosen(), env.root() + "/" + chosen);
    // Restoring also makes the restored directory the process's current one, which
    // QDir::currentPath shows.
    QCOMPARE(QDir::currentPath(), env.root() + "/" + current);
}

// The tests run under a QCoreApplication, since no widgets are made.
QTEST_GUILESS_MAIN(TestWorkingDirectory)
#include "test_working_directory.moc"
