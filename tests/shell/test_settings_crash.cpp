// SPDX-License-Identifier: MIT
#include "crash_writes.h"
#include "shell/settings_store.h"
#include "test_environment.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>

namespace {

using Pairs = SettingsStore::Pairs;

// The section as it stands once writes 0 to `count` - 1 are in: the keys in
// the order of their first write, each with its latest value.
Pairs afterWrites(int count)
{
    Pairs pairs;
    for (int i = 0; i < count; ++i) {
        const QString key = CrashWrites::keyOf(i);
        const auto found = std::find_if(pairs.begin(), pairs.end(),
                                        [&key](const auto& pair) { return pair.first == key; });
        if (found == pairs.end())
            pairs.append({key, CrashWrites::valueOf(i)});
        else
            found->second = CrashWrites::valueOf(i);
    }
    return pairs;
}

QStringList integrityCheck(const QString& path)
{
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_busy_timeout(db, SettingsStore::BusyWaitMs);
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                static_cast<QStringList*>(out)->append(QString::fromUtf8(values[0]));
                return 0;
            },
            &rows, nullptr);
    }
    if (rows.isEmpty())
        rows << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return rows;
}

} // namespace

class TestSettingsCrash : public QObject {
    Q_OBJECT
private slots:
    void killedWriterLosesNothing();

private:
    void check(const QString& path, int reported);
};

// Writes 0 to `reported` - 1 were reported; write `reported` may have been
// committed without its report when the writer was killed.
void TestSettingsCrash::check(const QString& path, int reported)
{
    if (!QFileInfo::exists(path)) {
        QCOMPARE(reported, 0);
        return;
    }
    QCOMPARE(integrityCheck(path), QStringList{"ok"});
    const Pairs stored =
        SettingsStore(path).getAllSettings(CrashWrites::application(), CrashWrites::section());
    if (stored != afterWrites(reported))
        QCOMPARE(stored, afterWrites(reported + 1));
}

void TestSettingsCrash::killedWriterLosesNothing()
{
    TestEnvironment env;
    // Killing a process leaves the system's file cache as it was, so the
    // store need not be on a disk: on a memory file system its waits for
    // the disk cost nothing and the many runs stay quick.
    const QString memory = QStringLiteral("/dev/shm");
    QTemporaryDir folder(
        (QFileInfo(memory).isDir() && QFileInfo(memory).isWritable() ? memory : QDir::tempPath()) +
        QStringLiteral("/durovoz-crash-XXXXXX"));
    QVERIFY(folder.isValid());
    const QString path = folder.path() + QStringLiteral("/durovoz/settings.sqlite");
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("random seed %u", seed);
    QRandomGenerator random(seed);

    int next = 0;
    int kills = 0;
    while (next < CrashWrites::Count) {
        // The writer is let run some writes past the reports awaited, so that
        // the kill finds it anywhere in a write or between two; with at most
        // 20 writes a run, the 1000 writes take at least 50 kills.
        const int awaited = std::min(random.bounded(1, 7), CrashWrites::Count - next);
        const int end = std::min(next + awaited + 14, CrashWrites::Count);
        QProcess writer;
        writer.start(QStringLiteral(SETTINGS_WRITER),
                     {path, QString::number(next), QString::number(end)});
        QVERIFY(writer.waitForStarted());
        QByteArray reports;
        while (reports.count('\n') < awaited) {
            if (!writer.waitForReadyRead(60000))
                QFAIL(writer.readAllStandardError().constData());
            reports += writer.readAllStandardOutput();
        }
        // Not a wait for anything: it puts the kill at a random moment.
        QThread::usleep(random.bounded(500));
        writer.kill();
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        ++kills;
        reports += writer.readAllStandardOutput();

        int reported = next;
        for (const QByteArray& line : reports.split('\n')) {
            if (line.isEmpty())
                continue;
            QCOMPARE(line.toInt(), reported);
            ++reported;
        }
        check(path, reported);
        if (QTest::currentTestFailed()) {
            qInfo("killed after write %d of run %d", reported - 1, kills);
            return;
        }
        next = reported;
    }
    QVERIFY(kills >= 50);
}

QTEST_GUILESS_MAIN(TestSettingsCrash)
#include "test_settings_crash.moc"
