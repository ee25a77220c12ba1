// SPDX-License-Identifier: MIT
#include "platform/file_names.h"
#include "shell/launch_memory.h"
#include "shell/settings_store.h"
#include "test_environment.h"

#include <QProcess>
#include <QTest>

namespace {

using Entry = LaunchMemory::Entry;
using RecentFile = LaunchMemory::RecentFile;

// Converter takes its id from LaunchMemory::builtinId and has a bare program name, while Plotter
// has a literal id and an absolute path, so the tests use entries of both kinds.
const Entry Converter{LaunchMemory::builtinId(4), QStringLiteral("TAVConv.exe")};
const Entry Plotter{QStringLiteral("APP07"), QStringLiteral("/opt/plot/plotter")};

// Records one launch in a transaction of its own, so each call is a separate write that other
// SettingsStore copies on the same path can see; a test that needs several records in one write
// calls recordLaunch inside transact itself.
void launch(SettingsStore& store, const QString& directory, const Entry& entry, const QString& file)
{
    store.transact([&](SettingsStore::Transaction& transaction) {
        LaunchMemory::recordLaunch(transaction, directory, entry, file);
    });
}

// Builds an expected list in the given order with the first `pinned` entries pinned: pinned-- > 0
// compares before it decrements, so files({"/p", "/a"}, 1) flags "/p" true and "/a" false.
QList<RecentFile> files(std::initializer_list<const char*> paths, int pinned = 0)
{
    QList<RecentFile> list;
    for (const char* path : paths)
        list.append({QString::fromUtf8(path), pinned-- > 0});
    return list;
}

// Gives "/d/from.prn" up to "/d/to.prn", unpinned and ascending; numbered(1, 10) is the ten-entry
// list the eviction rows start from.
QList<RecentFile> numbered(int from, int to)
{
    QList<RecentFile> list;
    for (int i = from; i <= to; ++i)
        list.append({QStringLiteral("/d/%1.prn").arg(i), false});
    return list;
}

} // namespace

class TestLaunchMemory : public QObject {
    Q_OBJECT
private slots:
    void anyNameSurvivesItsStoredForm_data();
    void anyNameSurvivesItsStoredForm();
    void recentFilesNewestFirstPinnedOnTop_data();
    void recentFilesNewestFirstPinnedOnTop();
    void eachDirectoryRemembersItsLastLaunch();
    void theLeastRecentlyUsedDirectoryGoes();
    void theSameLaunchAgainWritesNothing();
    void anEntrysKeyGivenToAnotherProgramStartsAfresh();
    void pinAndRemove();
    void twoCopiesKeepEachOthersRecords();
    void twoProgramsLaunchingAtOnceKeepBothRecords();
};

void TestLaunchMemory::anyNameSurvivesItsStoredForm_data()
{
    // Rows are raw bytes, not strings, so names that are not valid UTF-8, or that hold line
    // breaks, backslashes, blanks or a byte order mark, can be checked to come back byte for byte.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << QByteArray("/data/x.prn");
    QTest::newRow("line breaks") << QByteArray("/data/a\nb\r\nc.prn");
    // The bytes are a backslash before n, two backslashes before x and a trailing backslash, so an
    // escaping that read backslash-n as a line break or left a lone trailing backslash would not
    // round-trip.
    QTest::newRow("backslashes") << QByteArray("/data/\\n\\\\x\\");
    QTest::newRow("not UTF-8") << QByteArray("/data/\xff\xfe\x80.prn");
    QTest::newRow("blanks and a byte order mark") << QByteArray("/data/ \xef\xbb\xbf x .deg ");
    // With no bytes the directory below becomes just "/d" and the file just "f".
    QTest::newRow("empty") << QByteArray();
}

void TestLaunchMemory::anyNameSurvivesItsStoredForm()
{
    QFETCH(QByteArray, bytes);
    const QString name = FileNames::fromBytes(bytes);
    const QString stored = LaunchMemory::escaped(name);
    // Only the line feed is ruled out of the stored form; everything else is covered by the
    // byte-for-byte round trip on the next line.
    QVERIFY(!stored.contains(u'\n'));
    // The comparison is done on bytes, not QStrings, so a conversion that lost or altered bytes
    // would show.
    QCOMPARE(FileNames::toBytes(LaunchMemory::unescaped(stored)), bytes);
    // And through a store, as a directory and as a file name.
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    // For the plain row this gives "/d/data/x.prn"; the name is appended with no slash of its own.
    const QString directory = QStringLiteral("/d") + name;
    // The trailing "f" keeps the file name from being empty even in the empty row, since a launch
    // without a file adds nothing to the recent files and first() would then have no element.
    launch(store, directory, Plotter, name + QStringLiteral("f"));
    const std::optional<LaunchMemory::Remembered> remembered =
        LaunchMemory(store).recall(directory);
    QVERIFY(remembered);
    // recall gives the file as it was launched, relative to the directory; the recent files hold
    // directory, a slash and file joined.
    QCOMPARE(FileNames::toBytes(remembered->file), bytes + "f");
    QCOMPARE(LaunchMemory(store).recentFiles(Plotter).first().path,
             directory + QStringLiteral("/") + name + QStringLiteral("f"));
}

void TestLaunchMemory::recentFilesNewestFirstPinnedOnTop_data()
{
    QTest::addColumn<QList<RecentFile>>("before");
    QTest::addColumn<QString>("started");
    // Each row gives the list before, the path started, and the list withNewest must return.
    QTest::addColumn<QList<RecentFile>>("after");
    QTest::newRow("first") << QList<RecentFile>() << "/a" << files({"/a"});
    QTest::newRow("newest first") << files({"/a", "/b"}) << "/c" << files({"/c", "/a", "/b"});
    QTest::newRow("again: moves up, once")
        << files({"/a", "/b", "/c"}) << "/c" << files({"/c", "/a", "/b"});
    // Pinned entries stay above all unpinned ones, so a new file goes just below the last pinned
    // one rather than to the very top.
    QTest::newRow("after the pinned")
        << files({"/p", "/a"}, 1) << "/c" << files({"/p", "/c", "/a"}, 1);
    // Starting a pinned file again neither moves it nor adds a second copy.
    QTest::newRow("a pinned one keeps its place")
        << files({"/p", "/q", "/a"}, 2) << "/q" << files({"/p", "/q", "/a"}, 2);
    // Ten unpinned entries plus a new one: the new one goes on top and "/d/10.prn", last in the
    // list, is dropped.
    QTest::newRow("the oldest of ten goes")
        << numbered(1, 10) << "/new" << QList<RecentFile>{{"/new", false}} + numbered(1, 9);
    QList<RecentFile> pinnedTen = numbered(1, 10);
    for (RecentFile& file : pinnedTen)
        file.pinned = true;
    // With all ten pinned nothing is dropped and the new file is appended below them, giving
    // eleven, so the limit pushes out only unpinned entries.
    QTest::newRow("ten pinned: none pushed out, the new one kept below")
        << pinnedTen << "/new" << pinnedTen + QList<RecentFile>{{"/new", false}};
}

void TestLaunchMemory::recentFilesNewestFirstPinnedOnTop()
{
    QFETCH(QList<RecentFile>, before);
    QFETCH(QString, started);
    QFETCH(QList<RecentFile>, after);
    // withNewest is called statically with no store, so these rows test the ordering rules alone.
    QCOMPARE(LaunchMemory::withNewest(before, started), after);
}

void TestLaunchMemory::eachDirectoryRemembersItsLastLaunch()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    LaunchMemory memory(store);
    // A directory with no launch recorded recalls nothing.
    QCOMPARE(memory.recall("/a"), std::nullopt);
    launch(store, "/a", Converter, "x.prn");
    launch(store, "/b", Plotter, "");
    // Directories are told apart by letter case, so "/A" gets a record of its own.
    launch(store, "/A", Plotter, "y.eps"); // another directory than /a
    QCOMPARE(memory.recall("/a"), (LaunchMemory::Remembered{Converter, "x.prn"}));
    QCOMPARE(memory.recall("/b"), (LaunchMemory::Remembered{Plotter, ""}));
    QCOMPARE(memory.recall("/A"), (LaunchMemory::Remembered{Plotter, "y.eps"}));
    // A launch without a file names none; it leaves the tool's recent files alone.
    QCOMPARE(memory.recentFiles(Plotter), files({"/A/y.eps"}));
    // Recent files are kept per entry and hold directory and file joined: "/a" with "x.prn"
    // becomes "/a/x.prn".
    QCOMPARE(memory.recentFiles(Converter), files({"/a/x.prn"}));
    // A new launch in "/a" replaces its record whole, entry and file both.
    launch(store, "/a", Plotter, "");
    QCOMPARE(memory.recall("/a"), (LaunchMemory::Remembered{Plotter, ""}));
    // Another copy of the program reads the same.
    SettingsStore other(env.settingsPath());
    // A second store opened on the same path reads the record, so it reached the settings file.
    QCOMPARE(LaunchMemory(other).recall("/A"), (LaunchMemory::Remembered{Plotter, "y.eps"}));
}

void TestLaunchMemory::theLeastRecentlyUsedDirectoryGoes()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    const auto directory = [](int i) {
        return QStringLiteral("/d%1").arg(i);
    };
    // All MaxDirectories launches go in one transaction, filling the memory to its limit in a
    // single write.
    store.transact([&](SettingsStore::Transaction& transaction) {
        for (int i = 1; i <= LaunchMemory::MaxDirectories; ++i)
            LaunchMemory::recordLaunch(transaction, directory(i), Converter, "");
    });
    // The first is used again: the second is now the least recently used.
    launch(store, directory(1), Plotter, "");
    // One directory past the limit: directory(2), the least recently used, is the one expected to
    // go.
    launch(store, "/new", Converter, "");
    LaunchMemory memory(store);
    QVERIFY(memory.recall(directory(1)));
    QCOMPARE(memory.recall(directory(2)), std::nullopt);
    QVERIFY(memory.recall(directory(3)));
    QVERIFY(memory.recall("/new"));
    // One setting per directory is expected under "DIRECTORYMEMORY", so the count stays at the
    // limit after the eviction.
    QCOMPARE(store.getAllSettings("DURovoz", "DIRECTORYMEMORY").size(),
             LaunchMemory::MaxDirectories);
}

// A launch repeated in the directory used last changes nothing stored,
// so it writes nothing: the daily loop waits for no disk.
void TestLaunchMemory::theSameLaunchAgainWritesNothing()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    // A second store on the same file: its changeCount shows whether the first one wrote anything.
    SettingsStore other(env.settingsPath());
    launch(store, "/b", Plotter, "y.prn");
    // "/a" is launched after "/b", so it is the directory used last when the same launch repeats.
    launch(store, "/a", Converter, "x.prn");
    const std::optional<qint64> before = other.changeCount();
    launch(store, "/a", Converter, "x.prn");
    QCOMPARE(other.changeCount(), before);
    // Anything else is written: another file, another directory.
    launch(store, "/a", Converter, "z.prn");
    QVERIFY(other.changeCount() != before);
    const std::optional<qint64> then = other.changeCount();
    // "/b" already holds this exact record, yet a write is expected because "/a", not "/b", was
    // the directory used last.
    launch(store, "/b", Plotter, "y.prn");
    QVERIFY(other.changeCount() != then);
    QCOMPARE(LaunchMemory(store).recall("/b"), (LaunchMemory::Remembered{Plotter, "y.prn"}));
}

void TestLaunchMemory::anEntrysKeyGivenToAnotherProgramStartsAfresh()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    launch(store, "/a", Plotter, "x.prn");
    // Same id as Plotter but another program path, so this entry starts with no recent files of
    // its own.
    const Entry other{Plotter.id, QStringLiteral("/opt/other")};
    LaunchMemory memory(store);
    QVERIFY(memory.recentFiles(other).isEmpty());
    launch(store, "/b", other, "y.prn");
    QCOMPARE(memory.recentFiles(other), files({"/b/y.prn"}));
    // Once the other program has launched under the id, Plotter's earlier "/a/x.prn" is no longer
    // returned for it.
    QVERIFY(memory.recentFiles(Plotter).isEmpty());
}

void TestLaunchMemory::pinAndRemove()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    LaunchMemory memory(store);
    // Three launches in "/d", so "c.prn" is the newest and heads the list.
    for (const char* file : {"a.prn", "b.prn", "c.prn"})
        launch(store, "/d", Converter, file);
    QCOMPARE(memory.recentFiles(Converter), files({"/d/c.prn", "/d/b.prn", "/d/a.prn"}));
    // setPinned returns true when the path is in the entry's list; pinning lifts "/d/a.prn" to the
    // top.
    QVERIFY(memory.setPinned(Converter, "/d/a.prn", true));
    QCOMPARE(memory.recentFiles(Converter), files({"/d/a.prn", "/d/c.prn", "/d/b.prn"}, 1));
    // Ten more launches do not push the pinned one out.
    for (int i = 1; i <= 10; ++i)
        launch(store, "/e", Converter, QStringLiteral("%1.prn").arg(i));
    // Thirteen files have now been launched; the list holds MaxRecentFiles with the pinned one
    // first and the newest unpinned one, "/e/10.prn", right below it.
    const QList<RecentFile> after = memory.recentFiles(Converter);
    QCOMPARE(after.size(), LaunchMemory::MaxRecentFiles);
    QCOMPARE(after.first(), (RecentFile{"/d/a.prn", true}));
    QCOMPARE(after.at(1).path, QStringLiteral("/e/10.prn"));
    // Unpinning leaves the file first for now; it is not moved down.
    QVERIFY(memory.setPinned(Converter, "/d/a.prn", false));
    QCOMPARE(memory.recentFiles(Converter).first(), (RecentFile{"/d/a.prn", false}));
    // remove returns true once; removing the same path again, or pinning a path never launched,
    // returns false.
    QVERIFY(memory.remove(Converter, "/d/a.prn"));
    QCOMPARE(memory.recentFiles(Converter).first().path, QStringLiteral("/e/10.prn"));
    QVERIFY(!memory.remove(Converter, "/d/a.prn"));
    QVERIFY(!memory.setPinned(Converter, "/nowhere", true));
}

// Each change reads what it changes in its own transaction: what another
// copy wrote since this one last read is kept.
void TestLaunchMemory::twoCopiesKeepEachOthersRecords()
{
    TestEnvironment env;
    SettingsStore storeA(env.settingsPath());
    SettingsStore storeB(env.settingsPath());
    launch(storeA, "/a", Converter, "x.prn");
    launch(storeB, "/b", Converter, "y.prn");
    LaunchMemory memoryB(storeB);
    // B pins a file that only A recorded, reading A's write from the shared file.
    QVERIFY(memoryB.setPinned(Converter, "/a/x.prn", true));
    // A's next launch must keep B's pin and B's "/b" record rather than write back the list A saw
    // before.
    launch(storeA, "/c", Converter, "z.prn");
    LaunchMemory memoryA(storeA);
    QVERIFY(memoryA.recall("/b"));
    QVERIFY(memoryB.recall("/c"));
    // The pinned "/a/x.prn" stays on top, then newest first: "/c/z.prn" from A, then "/b/y.prn"
    // from B.
    QCOMPARE(memoryA.recentFiles(Converter), files({"/a/x.prn", "/c/z.prn", "/b/y.prn"}, 1));
}

// Two processes, each launching in directories of its own as fast as it
// can, on one store: every directory's record and the tool's recent files
// of both are kept.
void TestLaunchMemory::twoProgramsLaunchingAtOnceKeepBothRecords()
{
    constexpr int Each = 40;
    TestEnvironment env;
    QProcess first;
    QProcess second;
    // Each recorder gets the settings path, the launch count and a base directory of its own.
    first.start(LAUNCH_RECORDER, {env.settingsPath(), QString::number(Each), "/a"});
    second.start(LAUNCH_RECORDER, {env.settingsPath(), QString::number(Each), "/b"});
    for (QProcess* recorder : {&first, &second}) {
        // A timeout of -1 waits with no time limit.
        QVERIFY(recorder->waitForFinished(-1));
        QCOMPARE(recorder->exitStatus(), QProcess::NormalExit);
        // A failing recorder's standard error becomes the failure message.
        QVERIFY2(recorder->exitCode() == 0, recorder->readAllStandardError().constData());
    }
    SettingsStore store(env.settingsPath());
    LaunchMemory memory(store);
    for (const QString base : {"/a", "/b"}) {
        for (int i = 1; i <= Each; ++i) {
            // Every directory base/i must recall Converter with "f<i>.prn", so no launch of either
            // process was lost.
            QCOMPARE(memory.recall(base + "/" + QString::number(i)),
                     (LaunchMemory::Remembered{Converter, QStringLiteral("f%1.prn").arg(i)}));
        }
    }
    // The ten newest of both, each process's own in its order.
    const QList<RecentFile> recent = memory.recentFiles(Converter);
    QCOMPARE(recent.size(), LaunchMemory::MaxRecentFiles);
    for (const QString base : {"/a/", "/b/"}) {
        // last starts at Each + 1, 41, above any number, so the first file of each process passes.
        int last = Each + 1;
        for (const RecentFile& file : recent) {
            if (!file.path.startsWith(base))
                continue;
            // For "/a/17/f17.prn" the sections split on '/' are "", "a", "17", ..., so section 2
            // gives 17.
            const int number = file.path.section(u'/', 2, 2).toInt();
            // Numbers must strictly fall down the list: each process's own files stay newest
            // first.
            QVERIFY(number < last);
            last = number;
        }
    }
    // The top entry is number 40, the final launch of whichever process finished last.
    QCOMPARE(recent.first().path.section(u'/', 2, 2).toInt(), Each);
}

QTEST_GUILESS_MAIN(TestLaunchMemory)
#include "test_launch_memory.moc"
