// SPDX-License-Identifier: MIT
#include "platform/failure.h"
#include "platform/file_names.h"
#include "shell/settings_store.h"
#include "store_faults.h"
#include "store_lock.h"
#include "test_environment.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>

namespace {
// Returns the permission and special bits of path (the low twelve bits of st_mode), or 0 when stat
// fails, so a missing file or folder compares as mode 0 instead of stopping the test.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Lists every entry of folder, hidden and system ones included but without . and .., so any file
// left beside the store shows up when the list is compared.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}
} // namespace

// Qt Test fixture: each private slot is one test, and each slot ending in _data supplies the rows
// for the slot of the same name without that suffix; every test builds its own TestEnvironment and
// so starts without a store file.
class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void missingValuesGiveTheDefault();
    void namesCompareWithoutCase_data();
    void namesCompareWithoutCase();
    void replacingKeepsThePlace();
    void getAllSettingsOfEmptyOrMissingSections();
    void deleteSettingOfMissingKeyFails();
    void createdOnFirstWriteWithPrivateMode();
    void createdFoldersArePrivate_data();
    void createdFoldersArePrivate();
    void fullDiskLeavesNothingAndIsTriedAgain();
    void usesXdgConfigHome();
    void unreadableFileIsReportedAndLeftAlone();
    void secondInstanceSeesWritesAndWaitsForLocks();
    void busyStoreFailsReadsAndIsOpenedAgainWhenFree();
    void conditionalWritesFailAsOtherWritesDo_data();
    void conditionalWritesFailAsOtherWritesDo();
    void transactionWritesAllOrNothing_data();
    void transactionWritesAllOrNothing();
    void transactionMakesTheStoreOnlyToWrite();
    void transactionAndAnotherCopysWrites();
    void refusedInnerTransactionLeavesTheOuterOne();
    void namesThatAreNotUtf8KeepTheirBytes_data();
    void namesThatAreNotUtf8KeepTheirBytes();
};

void TestSettingsStore::missingValuesGiveTheDefault()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    // With a fourth argument a missing value yields that argument, here "1000"; without one, as on
    // the next line, the result is an empty QString.
    QCOMPARE(store.getSetting("DURovoz", "Language", "Code", "1000"), QStringLiteral("1000"));
    QCOMPARE(store.getSetting("DURovoz", "DURovoz", "WorkingDir"), QString());
    QVERIFY(store.getAllSettings("DUROVOZ", "APPLICATIONS").isEmpty());
    // Checked after all three reads, so none of them, not even getAllSettings on a missing
    // section, may create the file.
    QVERIFY2(!QFile::exists(env.settingsPath()), "reading must not create the store");
    // A store that does not exist yet is not an open error, unlike a file that exists but cannot
    // be read.
    QVERIFY(store.openError().isEmpty());
}

void TestSettingsStore::namesCompareWithoutCase_data()
{
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("read");
    // Each row gives the three names for saveSetting in written and the same names for getSetting
    // in read, differing only in letter case; in the last row all three differ.
    QTest::newRow("working directory") << QStringList{"DURovoz", "DUROVOZ", "WorkingDir"}
                                       << QStringList{"DURovoz", "DURovoz", "WorkingDir"};
    QTest::newRow("applications") << QStringList{"DUROVOZ", "Applications", "APP03"}
                                  << QStringList{"DUROVOZ", "APPLICATIONS", "APP03"};
    QTest::newRow("list heights") << QStringList{"DUROvoz", "DUROvoz", "DirlistHeight"}
                                  << QStringList{"durovoz", "durovoz", "DIRLISTHEIGHT"};
}

void TestSettingsStore::namesCompareWithoutCase()
{
    QFETCH(QStringList, written);
    QFETCH(QStringList, read);
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    store.saveSetting(written[0], written[1], written[2], "value");
    QCOMPARE(store.getSetting(read[0], read[1], read[2], "default"), QStringLiteral("value"));
    const auto pairs = store.getAllSettings(read[0], read[1]);
    // getAllSettings matches the first two names regardless of case too, and finds exactly the one
    // pair written.
    QCOMPARE(pairs.size(), 1);
    QCOMPARE(pairs[0].second, QStringLiteral("value"));
}

void TestSettingsStore::replacingKeepsThePlace()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    store.saveSetting("DUROVOZ", "Applications", "APP01", "1;a;a;a");
    store.saveSetting("DUROVOZ", "Applications", "APP02", "2;b;b;b");
    store.saveSetting("DUROVOZ", "Applications", "APP03", "3;c;c;c");
    // Saving under APPLICATIONS and app01 replaces APP01: the expected list keeps the key spelled
    // as first written and in first place, with only the value changed.
    store.saveSetting("DUROVOZ", "APPLICATIONS", "app01", "1;a;renamed;a");
    const SettingsStore::Pairs expected{
        {"APP01", "1;a;renamed;a"}, {"APP02", "2;b;b;b"}, {"APP03", "3;c;c;c"}};
    QCOMPARE(store.getAllSettings("DUROVOZ", "APPLICATIONS"), expected);
    // A new key goes last, also once an earlier one was deleted and re-added.
    store.deleteSetting("DUROVOZ", "Applications", "APP02");
    store.saveSetting("DUROVOZ", "Applications", "APP02", "2;new;new;new");
    const auto pairs = store.getAllSettings("DUROVOZ", "APPLICATIONS");
    // After the delete and re-add the order is APP01, APP03, APP02; only the last place is
    // checked.
    QCOMPARE(pairs.last().first, QStringLiteral("APP02"));
    // Another program instance reads the same order.
    SettingsStore other(env.settingsPath());
    // The lower-case names match as well, and a fresh instance on the same path must return the
    // very same list.
    QCOMPARE(other.getAllSettings("durovoz", "applications"), pairs);
}

void TestSettingsStore::getAllSettingsOfEmptyOrMissingSections()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    store.saveSetting("DUROVOZ", "Applications", "APP01", "1;a;a;a");
    // A section never written gives an empty list, and so does one whose only key was deleted.
    QVERIFY(store.getAllSettings("DUROVOZ", "Never").isEmpty());
    store.deleteSetting("DUROVOZ", "Applications", "APP01");
    QVERIFY(store.getAllSettings("DUROVOZ", "APPLICATIONS").isEmpty());
}

void TestSettingsStore::deleteSettingOfMissingKeyFails()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    // Deleting a missing key throws both when no store file exists yet and, after the save, when
    // the file exists without that key; the failed delete leaves APP01 as it was.
    QVERIFY_THROWS_EXCEPTION(Failure, store.deleteSetting("DUROVOZ", "Applications", "APP09"));
    store.saveSetting("DUROVOZ", "Applications", "APP01", "x");
    QVERIFY_THROWS_EXCEPTION(Failure, store.deleteSetting("DUROVOZ", "Applications", "APP09"));
    QCOMPARE(store.getSetting("DUROVOZ", "Applications", "APP01"), QStringLiteral("x"));
}

void TestSettingsStore::createdOnFirstWriteWithPrivateMode()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    store.saveSetting("DURovoz", "Language", "Code", "3000");
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(env.settingsPath()).constData(), &info), 0);
    // Only the rwx bits are compared: read and write for the owner, nothing for group or others.
    QCOMPARE(info.st_mode & 0777, 0600u);
    // A second instance reading the value back shows the write reached the file.
    QCOMPARE(SettingsStore(env.settingsPath()).getSetting("DURovoz", "Language", "Code"),
             QStringLiteral("3000"));
}

void TestSettingsStore::createdFoldersArePrivate_data()
{
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QStringList>("created");
    // created holds, relative to env.root(), each folder the first write must make: in the first
    // row only the store folder, in the second every level down from missing.
    QTest::newRow("store folder") << "config" << QStringList{"config/durovoz"};
    QTest::newRow("missing config home")
        << "missing/config" << QStringList{"missing", "missing/config", "missing/config/durovoz"};
}

void TestSettingsStore::createdFoldersArePrivate()
{
    QFETCH(QString, configHome);
    QFETCH(QStringList, created);
    TestEnvironment env;
    // defaultPath below is derived from this variable, so the store lands under the row's folder.
    env.setVariable("XDG_CONFIG_HOME", env.root() + "/" + configHome);
    // Recorded before any write, for the comparison at the end.
    const mode_t found = modeOf(env.configHome());
    {
        // A zero umask means the 0700 and 0600 checked below must come from the store itself and
        // not from the process's mask; the scope guard puts the old mask back even if the save
        // throws.
        const mode_t umask = ::umask(0);
        const auto restore = qScopeGuard([umask] { ::umask(umask); });
        SettingsStore(SettingsStore::defaultPath()).saveSetting("DURovoz", "Language", "Code", "0");
    }
    // Every folder the write made must be private to the owner.
    for (const QString& folder : created)
        QCOMPARE(modeOf(env.root() + "/" + folder), mode_t(0700));
    QCOMPARE(modeOf(SettingsStore::defaultPath()), mode_t(0600));
    QCOMPARE(modeOf(env.configHome()), found); // a folder that was there is left as it is
}

void TestSettingsStore::fullDiskLeavesNothingAndIsTriedAgain()
{
    TestEnvironment env;
    const QString folder = env.configHome() + "/durovoz";
    // While setFull(true) is on, writes fail as on a full disk; the test turns it off before each
    // write that must succeed.
    StoreFaults faults;
    faults.setFull(true);
    SettingsStore store(env.settingsPath());
    QVERIFY_THROWS_EXCEPTION(Failure, store.saveSetting("DURovoz", "Language", "Code", "3000"));
    // The failed first write must leave no file at all, hidden ones included, in the store folder.
    QCOMPARE(entriesOf(folder), QStringList());
    // A failed creation does not mark the store as broken, so reads keep giving defaults and a
    // later write may still create it.
    QVERIFY(store.openError().isEmpty());
    QCOMPARE(store.getSetting("DURovoz", "Language", "Code", "1000"), QStringLiteral("1000"));
    // Room again: the next write creates the store.
    faults.setFull(false);
    store.saveSetting("DURovoz", "Language", "Code", "3000");
    // Exactly one entry: the store file, with nothing beside it.
    QCOMPARE(entriesOf(folder), QStringList{"settings.sqlite"});
    QCOMPARE(modeOf(env.settingsPath()), mode_t(0600));
    // A full disk under a store that exists fails that write only.
    faults.setFull(true);
    QVERIFY_THROWS_EXCEPTION(Failure, store.saveSetting("DURovoz", "Language", "Code", "5000"));
    QVERIFY(!store.busy()); // lasting: no point in trying again soon
    // The failed write left the earlier value, 3000, in place.
    QCOMPARE(store.getSetting("DURovoz", "Language", "Code"), QStringLiteral("3000"));
    faults.setFull(false);
    store.saveSetting("DURovoz", "Language", "Code", "5000");
    QCOMPARE(SettingsStore(env.settingsPath()).getSetting("DURovoz", "Language", "Code"),
             QStringLiteral("5000"));
}

void TestSettingsStore::usesXdgConfigHome()
{
    TestEnvironment env;
    // With the environment as TestEnvironment sets it up, the default path is the test's own store
    // path.
    QCOMPARE(SettingsStore::defaultPath(), env.settingsPath());
    // Unset, or not absolute (":x" included, which Qt would take for one of
    // its resources), the folder under the home is used.
    for (const QString& unusable : {QString(), QStringLiteral("config"), QStringLiteral(":x")}) {
        env.setVariable("XDG_CONFIG_HOME", unusable);
        // For each unusable value the path falls back to .config/durovoz/settings.sqlite under the
        // home folder.
        QCOMPARE(SettingsStore::defaultPath(), env.home() + "/.config/durovoz/settings.sqlite");
    }
}

void TestSettingsStore::unreadableFileIsReportedAndLeftAlone()
{
    TestEnvironment env;
    const QByteArray garbage("this is not a database, but somebody's notes\n");
    // Written at the store's path, so the store finds a file that exists but is not a database.
    env.writeFile("config/durovoz/settings.sqlite", garbage);
    SettingsStore store(env.settingsPath());
    // Unlike a missing store, an unreadable file sets openError already at construction.
    QVERIFY(!store.openError().isEmpty());
    QCOMPARE(store.getSetting("DURovoz", "Language", "Code", "1000"), QStringLiteral("1000"));
    // Writes throw, and so does a transaction even when its work only reads.
    QVERIFY_THROWS_EXCEPTION(Failure, store.saveSetting("DURovoz", "Language", "Code", "0"));
    QVERIFY_THROWS_EXCEPTION(Failure, store.transact([](SettingsStore::Transaction& t) {
        return t.get("DURovoz", "Language", "Code");
    }));
    QFile file(env.settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file's bytes are unchanged: the store neither replaced nor rewrote it.
    QCOMPARE(file.readAll(), garbage);
}

void TestSettingsStore::secondInstanceSeesWritesAndWaitsForLocks()
{
    TestEnvironment env;
    SettingsStore first(env.settingsPath());
    first.saveSetting("DURovoz", "DUROVOZ", "Top", "100");
    // Another process holds the write lock for half a second; a write of
    // ours in the meantime waits for it instead of failing.
    QProcess locker;
    // The script pipes SQL into the sqlite3 program: BEGIN IMMEDIATE takes the write lock, the
    // update sets Top to 200 in a table settings with key and value columns, "locked" is printed
    // once the lock is held, and after 0.5 s the COMMIT lets go. The path is passed as $0, an
    // argument, not spliced into the command text.
    locker.start("sh", {"-c",
                        "{ echo \"BEGIN IMMEDIATE; UPDATE settings SET value = '200'"
                        " WHERE key = 'Top'; SELECT 'locked';\"; sleep 0.5;"
                        " echo 'COMMIT;'; } | sqlite3 \"$0\"",
                        env.settingsPath()});
    QVERIFY(locker.waitForStarted());
    // Waits up to five seconds for the first output, which comes only once the lock is held.
    QVERIFY(locker.waitForReadyRead(5000));
    if (!locker.readAllStandardOutput().contains("locked"))
        QSKIP("the sqlite3 command-line program is not installed");
    SettingsStore second(env.settingsPath());
    second.saveSetting("DURovoz", "DUROVOZ", "Left", "50");
    QVERIFY(locker.waitForFinished(5000));
    // first sees both the other process's 200 and second's 50, so its reads come from the file,
    // not from what it read before.
    QCOMPARE(first.getSetting("DURovoz", "DUROVOZ", "Top"), QStringLiteral("200"));
    QCOMPARE(first.getSetting("DURovoz", "DUROVOZ", "Left"), QStringLiteral("50"));
}

void TestSettingsStore::busyStoreFailsReadsAndIsOpenedAgainWhenFree()
{
    TestEnvironment env;
    // The value is written by a temporary instance before the faults and the lock are set up.
    SettingsStore(env.settingsPath()).saveSetting("DURovoz", "Language", "Code", "3000");
    StoreFaults faults;
    // StoreLock holds the store's lock from the test process until released or destroyed.
    StoreLock lock(env.settingsPath());
    QVERIFY(lock.held());
    // Busy is not broken: the store is not given up at construction, which
    // leaves the wait to the first access ...
    SettingsStore store(env.settingsPath());
    QVERIFY(store.openError().isEmpty());
    // waitedMs counts the time accesses spent waiting for the lock; 0 shows construction did not
    // wait.
    QCOMPARE(faults.waitedMs(), 0);
    // ... and a read fails rather than passing for a missing value. Each
    // access waits on its own, whatever the one before found.
    QVERIFY_THROWS_EXCEPTION(Failure,
                             (void)store.getSetting("DURovoz", "Language", "Code", "1000"));
    // One failed read cost exactly one full wait.
    QCOMPARE(faults.waitedMs(), SettingsStore::BusyWaitMs);
    QVERIFY_THROWS_EXCEPTION(Failure, (void)store.getAllSettings("DUROVOZ", "APPLICATIONS"));
    QCOMPARE(faults.waitedMs(), 2 * SettingsStore::BusyWaitMs);
    QVERIFY_THROWS_EXCEPTION(Failure, store.saveSetting("DURovoz", "Language", "Code", "5000"));
    // The earlier failures do not shorten later waits: three accesses add up to 3 * BusyWaitMs.
    QCOMPARE(faults.waitedMs(), 3 * SettingsStore::BusyWaitMs);
    {
        // One step's accesses share one wait: after it, the others try once.
        const SettingsStore::SharedWait oneWait(store);
        QVERIFY_THROWS_EXCEPTION(Failure, (void)store.changeCount());
        QVERIFY_THROWS_EXCEPTION(Failure,
                                 (void)store.getSetting("DURovoz", "Language", "Code", "1000"));
        QVERIFY_THROWS_EXCEPTION(Failure, store.saveSetting("DURovoz", "Language", "Code", "5000"));
        QCOMPARE(faults.waitedMs(), 4 * SettingsStore::BusyWaitMs);
    }
    {
        // A brief wait finds the store busy at once, and says it was busy.
        const SettingsStore::BriefWait noWait(store);
        QVERIFY_THROWS_EXCEPTION(Failure, store.saveSetting("DURovoz", "Language", "Code", "5000"));
        QVERIFY(store.busy());
        // Made while noWait is still alive; the total stays at 4 * BusyWaitMs, so the zero wait of
        // noWait is what applies.
        const SettingsStore::BriefWait briefly(store, 250); // the shorter one counts
        QVERIFY_THROWS_EXCEPTION(Failure, (void)store.changeCount());
        QCOMPARE(faults.waitedMs(), 4 * SettingsStore::BusyWaitMs);
    }
    // The next access has its whole wait: the other program lets go during it.
    const long long waited = faults.waitedMs();
    // The callback runs once waitedMs reaches 1000 more than now, releasing the lock partway
    // through the next access's wait.
    faults.whenWaited(waited + 1000, [&lock] { lock.release(); });
    // The read gets the stored 3000, not the default, because the lock was freed before its wait
    // ran out.
    QCOMPARE(store.getSetting("DURovoz", "Language", "Code", "1000"), QStringLiteral("3000"));
    // At least 1000 ms but less than a whole BusyWaitMs: the wait ends as soon as the lock is
    // free.
    QVERIFY(faults.waitedMs() >= waited + 1000);
    QVERIFY(faults.waitedMs() < waited + SettingsStore::BusyWaitMs);
    // With the lock gone, writes go through again, and a fresh instance reads the new value.
    store.saveSetting("DURovoz", "Language", "Code", "5000");
    QCOMPARE(SettingsStore(env.settingsPath()).getSetting("DURovoz", "Language", "Code"),
             QStringLiteral("5000"));
}

void TestSettingsStore::conditionalWritesFailAsOtherWritesDo_data()
{
    // 0 replaces K1 if it holds "v", 1 removes K1 if it holds "v", 2 saves "w" under the first of
    // K1 to K3 that is empty.
    QTest::addColumn<int>("operation");
    QTest::newRow("replace if") << 0;
    QTest::newRow("remove if") << 1;
    QTest::newRow("claim the first free key") << 2;
}

// The conditional writes the program makes, each one transaction.
void TestSettingsStore::conditionalWritesFailAsOtherWritesDo()
{
    QFETCH(int, operation);
    TestEnvironment env;
    StoreFaults faults;
    SettingsStore store(env.settingsPath());
    // Whether the write was done: K1 replaced or removed, K2 claimed.
    const auto write = [&] {
        return store.transact([&](SettingsStore::Transaction& t) {
            switch (operation) {
            case 0:
                // Written in lower case, k1 still matches the K1 saved below, since names compare
                // without case.
                if (t.get("DURovoz", "S", "k1") != "v")
                    return false;
                t.save("DURovoz", "S", "k1", "w");
                return true;
            case 1:
                // remove runs only when the value matched, thanks to the short-circuit of &&, and
                // its own result says whether a key was removed.
                return t.get("DURovoz", "S", "k1") == "v" && t.remove("DURovoz", "S", "k1");
            default:
                // With K1 already "v" the first empty key is K2, so true means K2 was claimed; on
                // an empty store K1 would be claimed and false returned.
                for (int n = 1; n <= 3; ++n) {
                    const QString key = "K" + QString::number(n);
                    if (t.get("DURovoz", "S", key).isEmpty()) {
                        t.save("DURovoz", "S", key, "w");
                        return n == 2;
                    }
                }
                return false;
            }
        });
    };
    // Without a store there is nothing to replace or remove, and nothing is created for it.
    if (operation != 2) {
        QVERIFY(!write());
        QVERIFY(!QFile::exists(env.settingsPath()));
    }
    store.saveSetting("DURovoz", "S", "K1", "v");
    const SettingsStore::Pairs before{{"K1", "v"}};
    {
        // Busy past the wait is a failure, not "not the same".
        StoreLock lock(env.settingsPath());
        QVERIFY(lock.held());
        const long long waited = faults.waitedMs();
        QVERIFY_THROWS_EXCEPTION(Failure, write());
        // The transaction waited one full BusyWaitMs before failing, as any other write would.
        QCOMPARE(faults.waitedMs(), waited + SettingsStore::BusyWaitMs);
    }
    faults.setFull(true);
    QVERIFY_THROWS_EXCEPTION(Failure, write());
    faults.setFull(false);
    // Neither failure changed anything: the section still holds only K1 with "v".
    QCOMPARE(store.getAllSettings("DURovoz", "S"), before);
    QVERIFY(write());
    // For example operation 2 keeps K1 at "v" and appends K2 with "w", while operation 1 leaves
    // the section empty.
    const SettingsStore::Pairs after = operation == 0 ? SettingsStore::Pairs{{"K1", "w"}}
                                       : operation == 1
                                           ? SettingsStore::Pairs{}
                                           : SettingsStore::Pairs{{"K1", "v"}, {"K2", "w"}};
    QCOMPARE(store.getAllSettings("DURovoz", "S"), after);
    // Done once: the value read is not there any more.
    if (operation != 2)
        QVERIFY(!write());
}

void TestSettingsStore::transactionWritesAllOrNothing_data()
{
    // Both rows make the work fail after it has already saved and removed, one by throwing from
    // the work, the other by a write that cannot be stored.
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("the work throws") << false;
    QTest::newRow("the disk fills in the middle") << true;
}

void TestSettingsStore::transactionWritesAllOrNothing()
{
    QFETCH(bool, diskFull);
    TestEnvironment env;
    StoreFaults faults;
    SettingsStore store(env.settingsPath());
    store.saveSetting("DURovoz", "S", "K1", "one");
    store.saveSetting("DURovoz", "S", "K2", "two");
    const SettingsStore::Pairs before = store.getAllSettings("DURovoz", "S");
    const auto work = [&](SettingsStore::Transaction& t) {
        t.save("DURovoz", "S", "K1", "changed");
        // remove tells whether it removed: true the first time, false once K2 is gone.
        QVERIFY(t.remove("DURovoz", "S", "K2"));
        QVERIFY(!t.remove("DURovoz", "S", "K2"));
        t.save("DURovoz", "S", "K3", "added");
        // The work reads its own writes.
        QCOMPARE(t.all("durovoz", "s"), (SettingsStore::Pairs{{"K1", "changed"}, {"K3", "added"}}));
        if (!diskFull)
            throw Failure{Failure::InvalidProcedureCall, QStringLiteral("given up")};
        faults.setFull(true);
        // A value of 100000 characters is saved after the disk is made full, so this write fails
        // partway through the transaction.
        t.save("DURovoz", "S", "K4", QString(100000, QLatin1Char('x')));
    };
    // Either way transact rethrows to the caller.
    QVERIFY_THROWS_EXCEPTION(Failure, store.transact(work));
    faults.setFull(false);
    QCOMPARE(store.getAllSettings("DURovoz", "S"), before);
    // Nothing of the work reached the file: both this instance and a fresh one read the original
    // pairs.
    QCOMPARE(SettingsStore(env.settingsPath()).getAllSettings("DURovoz", "S"), before);
    // The store carries on.
    store.transact([](SettingsStore::Transaction& t) { t.save("DURovoz", "S", "K1", "after"); });
    // A later transaction commits normally after the failed one.
    QCOMPARE(SettingsStore(env.settingsPath()).getSetting("DURovoz", "S", "K1"),
             QStringLiteral("after"));
}

void TestSettingsStore::transactionMakesTheStoreOnlyToWrite()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    // The result joins the value or "none", the number of pairs, and "removed" when a remove
    // succeeded.
    const auto read = [](SettingsStore::Transaction& t) {
        return t.get("DURovoz", "S", "K", "none") + QString::number(t.all("DURovoz", "S").size()) +
               (t.remove("DURovoz", "S", "K") ? "removed" : "");
    };
    // "none0": no value, no pairs and no removal, and because nothing was written, no file either.
    QCOMPARE(store.transact(read), QStringLiteral("none0"));
    QVERIFY(!QFile::exists(env.settingsPath()));
    // Another copy makes the store while the work runs here: the write that
    // found no store starts the work again, which reads what the other wrote.
    SettingsStore other(env.settingsPath());
    QStringList seen;
    store.transact([&](SettingsStore::Transaction& t) {
        const QString value = t.get("DURovoz", "S", "K");
        seen << value;
        if (seen.size() == 1)
            other.saveSetting("DURovoz", "S", "K", "other's");
        t.save("DURovoz", "S", "K", value + "+mine");
    });
    // The work ran twice: first it read nothing, then the other copy's value; the first run's save
    // does not survive, so the result is "other's+mine".
    QCOMPARE(seen, (QStringList{QString(), "other's"}));
    QCOMPARE(other.getSetting("DURovoz", "S", "K"), QStringLiteral("other's+mine"));
    // The file, made by the other copy's save, is private to the owner.
    QCOMPARE(modeOf(env.settingsPath()), mode_t(0600));
}

// Another copy's write made before a transaction takes the store is what the
// transaction reads, whatever was read before it; one tried while it holds
// the store waits for it, and fails when the wait is over.
void TestSettingsStore::transactionAndAnotherCopysWrites()
{
    TestEnvironment env;
    StoreFaults faults;
    SettingsStore first(env.settingsPath());
    SettingsStore second(env.settingsPath());
    // Reads the value and saves it with text appended, both inside one transaction.
    const auto add = [&first](const QString& text) {
        first.transact([&](SettingsStore::Transaction& t) {
            t.save("DURovoz", "S", "K", t.get("DURovoz", "S", "K") + text);
        });
    };
    first.saveSetting("DURovoz", "S", "K", "a");
    QCOMPARE(first.getSetting("DURovoz", "S", "K"), QStringLiteral("a"));
    second.saveSetting("DURovoz", "S", "K", "b");
    add("c");
    // add("c") read second's "b", not the "a" first had read before, so the result is "bc".
    QCOMPARE(second.getSetting("DURovoz", "S", "K"), QStringLiteral("bc"));
    {
        // The other program lets go of its lock and writes while this one waits to begin.
        StoreLock lock(env.settingsPath());
        QVERIFY(lock.held());
        // Once the transaction has waited 1000 ms more, the lock is freed and second writes "d"
        // before add("e") gets the store, so add reads "d" and the result is "de".
        faults.whenWaited(faults.waitedMs() + 1000, [&] {
            lock.release();
            second.saveSetting("DURovoz", "S", "K", "d");
        });
        add("e");
    }
    QCOMPARE(second.getSetting("DURovoz", "S", "K"), QStringLiteral("de"));
    first.transact([&](SettingsStore::Transaction& t) {
        const QString read = t.get("DURovoz", "S", "K");
        const long long waited = faults.waitedMs();
        // second's save, tried while first's transaction holds the store, waits a whole BusyWaitMs
        // and then throws.
        QVERIFY_THROWS_EXCEPTION(Failure, second.saveSetting("DURovoz", "S", "K", "lost"));
        QCOMPARE(faults.waitedMs(), waited + SettingsStore::BusyWaitMs);
        t.save("DURovoz", "S", "K", read + "f");
    });
    // Only first's write landed: "de" plus "f".
    QCOMPARE(second.getSetting("DURovoz", "S", "K"), QStringLiteral("def"));
}

void TestSettingsStore::namesThatAreNotUtf8KeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each row is a raw byte string; the byte sequences are given as they stand and must come back
    // the same.
    QTest::newRow("not UTF-8") << QByteArray("/data/d\xff\xfe/a.sh");
    // U+FEFF is a character like any other, even where a decoder could
    // take it for a byte order mark.
    QTest::newRow("byte order mark after a byte that is not UTF-8")
        << QByteArray("/data/d\xff\xef\xbb\xbf/a.sh");
    QTest::newRow("byte order mark first") << QByteArray("\xef\xbb\xbf"
                                                         "a.sh");
}

void TestSettingsStore::namesThatAreNotUtf8KeepTheirBytes()
{
    // A path is stored with its own bytes, so the next run finds that very file.
    QFETCH(QByteArray, bytes);
    TestEnvironment env;
    // The path is built from raw bytes with FileNames and must survive the store unchanged.
    const QString path = FileNames::fromBytes(bytes);
    SettingsStore(env.settingsPath()).saveSetting("DURovoz", "DUROVOZ", "WorkingDir", path);
    const QString read =
        SettingsStore(env.settingsPath()).getSetting("DURovoz", "DUROVOZ", "WorkingDir");
    // Compared as bytes and as QString, so neither the text nor its bytes may change on the way
    // through the store.
    QCOMPARE(FileNames::toBytes(read), bytes);
    QCOMPARE(read, path);
}

// A transaction begun inside another is refused; the outer one keeps its work.
void TestSettingsStore::refusedInnerTransactionLeavesTheOuterOne()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    store.saveSetting("DURovoz", "S", "K1", "one");
    bool refused = false;
    store.transact([&](SettingsStore::Transaction& t) {
        t.save("DURovoz", "S", "K1", "outer");
        try {
            // Called from inside the outer work, this transact is expected to throw Failure, which
            // is caught here so the outer work goes on.
            store.transact([](SettingsStore::Transaction& inner) {
                inner.save("DURovoz", "S", "K2", "inner");
            });
        } catch (const Failure&) {
            refused = true;
        }
        t.save("DURovoz", "S", "K3", "after");
    });
    QVERIFY(refused);
    // K2 is absent since the inner work never ran, while K1 and K3 from the outer work were
    // committed.
    QCOMPARE(SettingsStore(env.settingsPath()).getAllSettings("DURovoz", "S"),
             (SettingsStore::Pairs{{"K1", "outer"}, {"K3", "after"}}));
}

// Builds a main that runs all slots of the fixture with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
