// SPDX-License-Identifier: MIT
#include "platform/failure.h"
#include "shell/settings_store.h"
#include "shell/store_retry.h"
#include "store_faults.h"
#include "store_lock.h"
#include "test_environment.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// Quick retries; a row that must run out of them gets few.
constexpr int IntervalMs = 2;

// A write of `value` that counts its attempts.
struct Counted {
    SettingsStore& store;
    QString value;
    int attempts = 0;
    void operator()()
    {
        ++attempts;
        store.saveSetting("DURovoz", "DUROVOZ", "WorkingDir", value);
    }
};

QString stored(const TestEnvironment& env)
{
    return SettingsStore(env.settingsPath())
        .getSetting("DURovoz", "DUROVOZ", "WorkingDir", "<absent>");
}

} // namespace

class TestStoreRetry : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void newerWorkReplacesThePendingOne();
    void theExitTriesThePendingWorkWithTheStoresWait();
};

void TestStoreRetry::outcomes_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("atOnce");   // run() got through
    QTest::addColumn<QString>("value"); // stored in the end
    QTest::addColumn<int>("failed");    // failed() raised
    QTest::addColumn<int>("attempts");  // -1: more than one, however many

    QTest::newRow("free") << "free" << true << "new" << 0 << 1;
    QTest::newRow("busy, then free") << "busy then free" << false << "new" << 0 << -1;
    // The first attempt and three retries, none of which waited.
    QTest::newRow("busy past the retries") << "busy" << false << "old" << 1 << 4;
    // Busy is the only reason to try again.
    QTest::newRow("full disk") << "full" << false << "old" << 1 << 1;
}

void TestStoreRetry::outcomes()
{
    QFETCH(QString, state);
    QFETCH(bool, atOnce);
    QFETCH(QString, value);
    QFETCH(int, failed);
    QFETCH(int, attempts);
    TestEnvironment env;
    SettingsStore(env.settingsPath()).saveSetting("DURovoz", "DUROVOZ", "WorkingDir", "old");
    StoreFaults faults;
    SettingsStore store(env.settingsPath());
    StoreRetry retry(store, {IntervalMs, 3});
    QSignalSpy succeeded(&retry, &StoreRetry::succeeded);
    QSignalSpy failures(&retry, &StoreRetry::failed);
    std::optional<StoreLock> lock;
    if (state.startsWith("busy")) {
        lock.emplace(env.settingsPath());
        QVERIFY(lock->held());
    }
    faults.setFull(state == "full");
    Counted work{store, "new"};
    QCOMPARE(retry.run(std::ref(work)), atOnce);
    // A lasting failure is said before run() returns.
    QCOMPARE(failures.count(), state == "full" ? 1 : 0);
    if (state == "busy then free")
        lock->release();
    QTRY_VERIFY_WITH_TIMEOUT(!retry.pending(), 60000);
    faults.setFull(false);
    lock.reset();

    QCOMPARE(faults.waitedMs(), 0);
    QCOMPARE(stored(env), value);
    QCOMPARE(failures.count(), failed);
    QCOMPARE(succeeded.count(), state == "busy then free" ? 1 : 0);
    if (attempts >= 0)
        QCOMPARE(work.attempts, attempts);
    else
        QVERIFY(work.attempts > 1);
    if (failed)
        QCOMPARE(failures.at(0).at(0).value<Failure>().number, Failure::PathFileAccessError);
}

// Only the latest work counts: the one it replaced never runs again.
void TestStoreRetry::newerWorkReplacesThePendingOne()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    store.saveSetting("DURovoz", "DUROVOZ", "WorkingDir", "old");
    StoreRetry retry(store, {IntervalMs, 0});
    QSignalSpy succeeded(&retry, &StoreRetry::succeeded);
    StoreLock lock(env.settingsPath());
    QVERIFY(lock.held());
    Counted first{store, "first"};
    Counted second{store, "second"};
    QVERIFY(!retry.run(std::ref(first)));
    QVERIFY(!retry.run(std::ref(second)));
    QCOMPARE(first.attempts, 1);
    lock.release();
    QVERIFY(succeeded.wait(60000));
    QCOMPARE(first.attempts, 1);
    QCOMPARE(stored(env), QStringLiteral("second"));
    QVERIFY(!retry.pending());
}

// runLater() leaves the first attempt to the timer; finish() makes the
// last one at once, waiting for the lock as any access does.
void TestStoreRetry::theExitTriesThePendingWorkWithTheStoresWait()
{
    TestEnvironment env;
    StoreFaults faults;
    SettingsStore store(env.settingsPath());
    store.saveSetting("DURovoz", "DUROVOZ", "WorkingDir", "old");
    StoreRetry retry(store, {60000, 0});
    QSignalSpy succeeded(&retry, &StoreRetry::succeeded);
    StoreLock lock(env.settingsPath());
    QVERIFY(lock.held());
    Counted work{store, "new"};
    retry.runLater(std::ref(work));
    QCOMPARE(work.attempts, 0);
    QVERIFY(retry.pending());
    faults.whenWaited(1000, [&lock] { lock.release(); });
    retry.finish();
    QCOMPARE(work.attempts, 1);
    QVERIFY(faults.waitedMs() >= 1000);
    QCOMPARE(succeeded.count(), 1);
    QVERIFY(!retry.pending());
    QCOMPARE(stored(env), QStringLiteral("new"));
}

QTEST_GUILESS_MAIN(TestStoreRetry)
#include "test_store_retry.moc"
