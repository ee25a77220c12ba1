// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// Runs what may wait on a file system (a stat, a listing, a watch, a
// change of directory) off the GUI thread, so that a directory that stops
// answering (a network mount whose server went away) never freezes the
// window. Work is asked for in lanes, one per directory: a lane runs one
// job at a time on a thread of its own, so a directory that does not answer
// holds one thread however often it is asked for, and what is asked of it
// meanwhile waits behind, the latest of each kind only. A thread blocked in
// the file system is never waited for: not by a later job, not at the exit.
class FileSystemWorker {
public:
    // Runs on the thread that asked (the GUI thread), in order.
    using Deliver = std::function<void()>;
    // Hands a delivery to the thread that asked, from the job's thread.
    using Post = std::function<void(Deliver)>;
    // The job, on a thread of the lane: returns its answer's delivery (or
    // nothing), and may post others before.
    using Work = std::function<Deliver(const Post& post)>;

    // How long the asking thread waits for a job's answer before it goes on
    // and takes the answer later: a directory that answers within a frame
    // shows in that frame.
    static constexpr int FrameMs = 16;
    // Waits until the answer comes: for tests that want every answer on
    // the spot.
    static constexpr int Forever = -1;
    // The kind of a job that is wanted however many follow it (a launch):
    // it is never dropped for a later one.
    static constexpr quintptr Each = 0;

    // Deliveries are made on the thread that builds the worker, through its
    // event loop; it waits up to `waitMs` for an answer.
    explicit FileSystemWorker(int waitMs = FrameMs);
    // Returns at once: jobs under way finish unseen, waiting ones never run.
    ~FileSystemWorker();
    FileSystemWorker(const FileSystemWorker&) = delete;
    FileSystemWorker& operator=(const FileSystemWorker&) = delete;

    enum class Wait { Briefly, No };
    // Runs `work` in the lane `lane` (a directory's path), after the job
    // under way there; a job of the same `kind` (what asks, and what for)
    // already waiting there is dropped for this one: it would be stale (but
    // never one of kind Each). With Wait::Briefly and a free lane, waits up
    // to the wait given at construction for the answer and delivers it
    // before returning.
    void ask(const QString& lane, quintptr kind, Work work, Wait wait = Wait::Briefly);
    // Whether a job runs in `lane` now (one that may not be answering).
    [[nodiscard]] bool busy(const QString& lane) const;
    // Threads in all lanes that are running a job now.
    [[nodiscard]] int runningThreads() const;
    // Waits until no lane runs a job: for tests and benchmarks, whose
    // files always answer. What the jobs posted is still to be delivered.
    void waitUntilIdle() const;

    struct State;

private:
    int m_waitMs;
    std::shared_ptr<State> m_state;
};
