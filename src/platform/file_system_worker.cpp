// SPDX-License-Identifier: MIT
#include "platform/file_system_worker.h"

#include "platform/logging.h"

#include <QHash>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

struct FileSystemWorker::State {
    struct Job {
        quintptr kind = 0;
        Work work;
        quint64 ticket = 0;
    };
    struct Lane {
        bool running = false;
        std::deque<Job> waiting;
    };

    // Hands `deliver` to the asking thread; called with `mutex` held, so
    // the worker's destructor cannot pass in between.
    void postLocked(Deliver deliver)
    {
        if (alive && deliver)
            QMetaObject::invokeMethod(poster, std::move(deliver), Qt::QueuedConnection);
    }
    void run(const QString& laneName, Job job);

    mutable std::mutex mutex;
    std::condition_variable answered;
    bool alive = true;
    // Lives on the asking thread; deleted with the worker, which drops what
    // was posted to it and not yet delivered.
    QObject* poster = nullptr;
    QHash<QString, Lane> lanes;
    quint64 lastTicket = 0;
    // The job whose answer the asking thread waits for, and that answer.
    quint64 waitedTicket = 0;
    std::optional<Deliver> waitedAnswer;
    int running = 0;
};

void FileSystemWorker::State::run(const QString& laneName, Job job)
{
    // The state outlives the worker for as long as a thread of it runs.
    for (;;) {
        const Post post = [this](Deliver deliver) {
            const std::lock_guard lock(mutex);
            postLocked(std::move(deliver));
        };
        Deliver answer;
        try {
            answer = job.work(post);
        } catch (const std::exception& error) {
            // Out of memory, most likely: the job is given up, unanswered.
            qCWarning(lcPanel) << "file system job in" << laneName << "failed:" << error.what();
        }
        job.work = nullptr; // what it holds goes here, not on the asking thread
        std::unique_lock lock(mutex);
        if (job.ticket == waitedTicket) {
            waitedAnswer = answer ? std::move(answer) : Deliver([] {});
            answered.notify_all();
        } else {
            postLocked(std::move(answer));
        }
        Lane& lane = lanes[laneName];
        if (!alive || lane.waiting.empty()) {
            lanes.remove(laneName);
            if (--running == 0)
                answered.notify_all(); // for waitUntilIdle()
            return;
        }
        job = std::move(lane.waiting.front());
        lane.waiting.pop_front();
    }
}

FileSystemWorker::FileSystemWorker(int waitMs)
    : m_waitMs(waitMs), m_state(std::make_shared<State>())
{
    m_state->poster = new QObject;
}

FileSystemWorker::~FileSystemWorker()
{
    QObject* poster = nullptr;
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->alive = false;
        for (State::Lane& lane : m_state->lanes)
            lane.waiting.clear();
        poster = std::exchange(m_state->poster, nullptr);
    }
    delete poster;
}

void FileSystemWorker::ask(const QString& lane, quintptr kind, Work work, Wait wait)
{
    std::unique_lock lock(m_state->mutex);
    const quint64 ticket = ++m_state->lastTicket;
    State::Lane& queue = m_state->lanes[lane];
    if (queue.running) {
        // Asked again while the lane is busy, perhaps not answering: the
        // newest of a kind is all that is still wanted.
        if (kind != Each)
            std::erase_if(queue.waiting,
                          [kind](const State::Job& job) { return job.kind == kind; });
        queue.waiting.push_back({kind, std::move(work), ticket});
        return;
    }
    queue.running = true;
    ++m_state->running;
    const bool waits = wait == Wait::Briefly && m_waitMs != 0;
    if (waits) {
        m_state->waitedTicket = ticket;
        m_state->waitedAnswer.reset();
    }
    try {
        std::thread([state = m_state, lane, job = State::Job{kind, std::move(work), ticket}] {
            state->run(lane, job);
        }).detach();
    } catch (const std::system_error& error) {
        // No thread to be had: the job is given up, as a directory that
        // could not be read.
        qCWarning(lcPanel) << "no thread for" << lane << "-" << error.what();
        m_state->lanes.remove(lane);
        --m_state->running;
        m_state->waitedTicket = 0;
        return;
    }
    if (!waits)
        return;
    const auto given = [this] {
        return m_state->waitedAnswer.has_value();
    };
    bool answered = true;
    if (m_waitMs < 0)
        m_state->answered.wait(lock, given);
    else
        answered = m_state->answered.wait_for(lock, std::chrono::milliseconds(m_waitMs), given);
    m_state->waitedTicket = 0;
    if (!answered)
        return; // posted when it comes
    Deliver deliver = *std::exchange(m_state->waitedAnswer, std::nullopt);
    lock.unlock();
    deliver();
}

bool FileSystemWorker::busy(const QString& lane) const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->lanes.contains(lane);
}

void FileSystemWorker::waitUntilIdle() const
{
    std::unique_lock lock(m_state->mutex);
    m_state->answered.wait(lock, [this] { return m_state->running == 0; });
}

int FileSystemWorker::runningThreads() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->running;
}
