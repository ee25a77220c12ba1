// SPDX-License-Identifier: MIT
#include "fixed_volumes.h"
#include "platform/file_system_worker.h"
#include "shell/launch_record.h"
#include "shell/recent_directories.h"
#include "shell/settings_store.h"
#include "shell/working_directory.h"
#include "store_faults.h"
#include "store_lock.h"
#include "test_environment.h"

#include <QTest>

namespace {
// Gives "/d1" up to "/dN" in ascending order, as plain directory strings.
QStringList numbered(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QStringLiteral("/d%1").arg(i);
    return list;
}
} // namespace

class TestRecentDirectories : public QObject {
    Q_OBJECT
private slots:
    void newestFirstOnceAndEight_data();
    void newestFirstOnceAndEight();
    void launchesAndTheExitMakeADirectoryRecent();
    void twoCopiesKeepEachOthersDirectories_data();
    void twoCopiesKeepEachOthersDirectories();
    void whatCannotBeKeptIsLeftOut();
};

void TestRecentDirectories::newestFirstOnceAndEight_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("first") << QStringList() << "/a" << QStringList{"/a"};
    QTest::newRow("newest first") << QStringList{"/a", "/b"} << "/c"
                                  << QStringList{"/c", "/a", "/b"};
    QTest::newRow("again: moves up, once")
        << QStringList{"/a", "/b", "/c"} << "/b" << QStringList{"/b", "/a", "/c"};
    // Letter case matters: "/data" is added above "/Data" as another directory.
    QTest::newRow("letter case tells directories apart")
        << QStringList{"/Data"} << "/data" << QStringList{"/data", "/Data"};
    // Eight entries plus a new one: the list stays at eight and "/d8", the oldest, goes.
    QTest::newRow("the oldest of eight goes")
        << numbered(1, 8) << "/new" << QStringList{"/new"} + numbered(1, 7);
    // Adding "/d8" again moves it from last to top and drops nothing.
    QTest::newRow("eight, one again: none goes")
        << numbered(1, 8) << "/d8" << QStringList{"/d8"} + numbered(1, 7);
}

void TestRecentDirectories::newestFirstOnceAndEight()
{
    QFETCH(QStringList, before);
    QFETCH(QString, added);
    QFETCH(QStringList, after);
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    // Seeds the list through the same "RecentDirs" setting, in the text form toText makes.
    if (!before.isEmpty())
        store.saveSetting("DURovoz", "DUROVOZ", "RecentDirs", RecentDirectories::toText(before));
    RecentDirectories recent(store);
    QCOMPARE(recent.read(), before);
    recent.add(added);
    QCOMPARE(recent.read(), after);
    // Another copy reads what this one wrote.
    SettingsStore other(env.settingsPath());
    // A second store on the same file reads the list this one wrote.
    QCOMPARE(RecentDirectories(other).read(), after);
}

// Navigating only chooses; a launch records the chosen directory and the
// exit saves it, and only these make it recent.
void TestRecentDirectories::launchesAndTheExitMakeADirectoryRecent()
{
    TestEnvironment env;
    const QString first = env.makeDirectory("first");
    const QString second = env.makeDirectory("second");
    const QString third = env.makeDirectory("third");
    SettingsStore store(env.settingsPath());
    FixedVolumes volumes({"/", env.root()});
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    WorkingDirectory workingDirectory(store, volumes, fileSystem);
    LaunchRecord launch(store, workingDirectory);
    // Choosing alone makes nothing recent; the record that follows adds "first".
    workingDirectory.choose(first);
    launch.record();
    QCOMPARE(workingDirectory.recent(), QStringList{first});
    workingDirectory.choose(second);
    workingDirectory.choose(third);
    // Two choices with no launch between them leave the list as it was.
    QCOMPARE(workingDirectory.recent(), QStringList{first});
    // The launch records "third", the directory chosen last.
    launch.record();
    workingDirectory.choose(second);
    // Saving adds "second", the one chosen at that moment, above "third".
    workingDirectory.save();
    QCOMPARE(workingDirectory.recent(), (QStringList{second, third, first}));
    workingDirectory.choose(first);
    launch.record();
    // "first", launched again, moves from last to top without a second copy.
    QCOMPARE(workingDirectory.recent(), (QStringList{first, second, third}));
}

void TestRecentDirectories::twoCopiesKeepEachOthersDirectories_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::newRow("both add to a list") << QStringList{"/old"};
    QTest::newRow("both add the first") << QStringList();
}

// Copy B adds while copy A waits for the store to add its own: A makes its
// list from the one B wrote, and neither directory is lost.
void TestRecentDirectories::twoCopiesKeepEachOthersDirectories()
{
    QFETCH(QStringList, before);
    TestEnvironment env;
    StoreFaults faults;
    SettingsStore storeA(env.settingsPath());
    SettingsStore storeB(env.settingsPath());
    storeA.saveSetting("DURovoz", "DUROVOZ", "WorkingDir", "/somewhere");
    if (!before.isEmpty())
        storeA.saveSetting("DURovoz", "DUROVOZ", "RecentDirs", RecentDirectories::toText(before));
    RecentDirectories a(storeA);
    RecentDirectories b(storeB);
    QCOMPARE(a.read(), before);
    // The test holds the store's lock, so A's add below has to wait for it.
    StoreLock lock(env.settingsPath());
    QVERIFY(lock.held());
    // This callback runs while A waits: it lets the lock go and has B add "/b" first, so A must
    // build its list from the one B wrote.
    faults.whenWaited(1000, [&] {
        lock.release();
        b.add("/b");
    });
    a.add("/a");
    // A's "/a" goes above B's "/b", with the earlier list kept below both.
    QCOMPARE(b.read(), QStringList({"/a", "/b"}) + before);
}

void TestRecentDirectories::whatCannotBeKeptIsLeftOut()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    RecentDirectories recent(store);
    recent.add("/kept");
    // One directory a line: a name with a line break in it is not kept.
    recent.add("/two\nlines");
    // An empty name is left out as well.
    recent.add(QString());
    QCOMPARE(recent.read(), QStringList{"/kept"});
    // A list written longer by hand reads as its eight newest.
    store.saveSetting("DURovoz", "DUROVOZ", "RecentDirs",
                      RecentDirectories::toText(numbered(1, 10)) + "\n\n");
    QCOMPARE(recent.read(), numbered(1, 8));
}

QTEST_GUILESS_MAIN(TestRecentDirectories)
#include "test_recent_directories.moc"
