// SPDX-License-Identifier: MIT
#include "gate.h"
#include "platform/file_system_worker.h"

#include <QTest>

#include <atomic>
#include <memory>

namespace {

// A job that passes `gate`, then notes `answer` in `answers` on the asking thread.
FileSystemWorker::Work job(Gate* gate, QStringList& answers, const QString& answer)
{
    // The job captures `answers` by reference, so the list must outlive every job asked with it,
    // including any that finishes after the test's own checks.
    return [gate, &answers, answer](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
        // Without a gate the job goes straight on to returning its delivery, so it answers as soon
        // as a thread runs it.
        if (gate)
            gate->pass();
        return [&answers, answer] {
            answers << answer;
        };
    };
}

} // namespace

class TestFileSystemWorker : public QObject {
    Q_OBJECT
private slots:
    void answersOnTheSpotOrWhenTheyCome_data();
    void answersOnTheSpotOrWhenTheyCome();
    void aLaneThatDoesNotAnswerHoldsOneThread();
    void goesWithoutWaitingForABlockedThread();
};

// Each row pairs the wait given to the worker with whether the job blocks; a job blocked past a 50
// ms wait, or any job under a wait of 0, is not answered before `ask` returns.
void TestFileSystemWorker::answersOnTheSpotOrWhenTheyCome_data()
{
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("onTheSpot");
    QTest::newRow("answers at once, waited for") << FileSystemWorker::Forever << false << true;
    QTest::newRow("answers at once, a frame's wait") << 10000 << false << true;
    QTest::newRow("does not answer in the wait") << 50 << true << false;
    QTest::newRow("not waited for") << 0 << false << false;
}

void TestFileSystemWorker::answersOnTheSpotOrWhenTheyCome()
{
    QFETCH(int, waitMs);
    QFETCH(bool, blocked);
    QFETCH(bool, onTheSpot);
    FileSystemWorker worker(waitMs);
    Gate gate;
    QStringList answers;
    worker.ask(QStringLiteral("/data"), 1, job(blocked ? &gate : nullptr, answers, "read"));
    // Checked straight after `ask`: an answer on the spot means the delivery ran before `ask`
    // returned.
    QCOMPARE(answers, onTheSpot ? QStringList{"read"} : QStringList{});
    gate.open();
    QTRY_COMPARE_WITH_TIMEOUT(answers, QStringList{"read"}, 10000);
    // Once it has answered, the worker keeps no thread running.
    QTRY_COMPARE_WITH_TIMEOUT(worker.runningThreads(), 0, 10000);
}

void TestFileSystemWorker::aLaneThatDoesNotAnswerHoldsOneThread()
{
    FileSystemWorker worker(FileSystemWorker::Forever);
    Gate gate;
    QStringList answers;
    const QString stuck = QStringLiteral("/mnt/share");
    // `Wait::No` returns at once; `gate.waiting()` reaching 1 then shows the job is blocked on its
    // thread.
    worker.ask(stuck, 1, job(&gate, answers, "first"), FileSystemWorker::Wait::No);
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, 10000);
    // Ten more visits, and a question of another kind: they wait behind it,
    // the latest of each kind only, and the asking thread never waits.
    for (int visit = 1; visit <= 10; ++visit)
        worker.ask(stuck, 1, job(nullptr, answers, QStringLiteral("visit %1").arg(visit)));
    worker.ask(stuck, 2, job(nullptr, answers, "other kind"));
    // Launches are each wanted: none replaces another.
    for (const char* launch : {"launch 1", "launch 2"})
        worker.ask(stuck, FileSystemWorker::Each, job(nullptr, answers, launch));
    // While the first job is blocked, none of the queued jobs has run, and no second thread was
    // started for them.
    QVERIFY(answers.isEmpty());
    QCOMPARE(worker.runningThreads(), 1);
    QVERIFY(worker.busy(stuck));
    // Another directory answers meanwhile, on the spot.
    worker.ask(QStringLiteral("/home"), 1, job(nullptr, answers, "elsewhere"));
    QCOMPARE(answers, QStringList{"elsewhere"});

    gate.open();
    // "elsewhere" comes first because it was answered on the spot; visits 1 to 9 were replaced by
    // visit 10, and both launches remain in the order asked.
    QTRY_COMPARE_WITH_TIMEOUT(
        answers,
        (QStringList{"elsewhere", "first", "visit 10", "other kind", "launch 1", "launch 2"}),
        10000);
    QTRY_VERIFY_WITH_TIMEOUT(!worker.busy(stuck), 10000);
}

void TestFileSystemWorker::goesWithoutWaitingForABlockedThread()
{
    // Held by pointer so the test can destroy the worker while its thread is still blocked.
    auto worker = std::make_unique<FileSystemWorker>(FileSystemWorker::Forever);
    Gate gate;
    // Atomic because the worker's thread writes it while this thread polls it.
    std::atomic<bool> finished = false;
    bool delivered = false;
    bool waitingJobRan = false;
    worker->ask(
        QStringLiteral("/mnt/share"), 1,
        [&](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
            gate.pass();
            finished = true;
            return [&delivered] {
                delivered = true;
            };
        },
        FileSystemWorker::Wait::No);
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, 10000);
    // Queued behind the blocked job on the same lane, so it can run only after that job ends.
    worker->ask(QStringLiteral("/mnt/share"), 2,
                [&](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
                    waitingJobRan = true;
                    return {};
                });
    worker.reset(); // returns although a thread is blocked
    // The blocked thread is released only after the worker is gone.
    gate.open();
    QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
    QTest::qWait(0); // anything posted would be delivered now
    // A delivery left behind by a destroyed worker is never run.
    QVERIFY(!delivered);
    QVERIFY(!waitingJobRan);
}

QTEST_GUILESS_MAIN(TestFileSystemWorker)
#include "test_file_system_worker.moc"
