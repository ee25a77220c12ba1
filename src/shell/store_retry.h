// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"

#include <QObject>
#include <QTimer>

#include <functional>

class SettingsStore;

// A piece of store work that must not keep the window waiting for another
// program's lock: tried at once without waiting, and while the store is
// busy, kept and tried again on a timer, each time without waiting, until
// it gets through or the attempts run out. Only the latest work is kept: a
// newer one replaces one still pending. The work throws Failure as the
// store does, and may run more than once.
class StoreRetry : public QObject {
    Q_OBJECT
public:
    struct Schedule {
        int intervalMs = 250;
        // Attempts after the first; 0: until it gets through.
        int retries = 120;
    };

    StoreRetry(SettingsStore& store, Schedule schedule, QObject* parent = nullptr);
    explicit StoreRetry(SettingsStore& store, QObject* parent = nullptr)
        : StoreRetry(store, Schedule{}, parent)
    {
    }

    // Runs `work` now, giving up any pending one. Whether it got through now;
    // when the store is busy it stays pending, and any other failure is
    // raised as failed() before this returns.
    bool run(std::function<void()> work);
    // As run(), for work that has just found the store busy: its first
    // attempt is the timer's.
    void runLater(std::function<void()> work);
    // Work is waiting for the store.
    [[nodiscard]] bool pending() const { return bool(m_work); }
    // Gives up the pending work, if any, saying nothing.
    void cancel();
    // The pending work, if any, tried once more now with the store's own
    // wait (the exit's last chance); failed() when it does not get through.
    void finish();

signals:
    // Pending work got through on a later attempt.
    void succeeded();
    // The work failed for a lasting reason, or the store stayed busy
    // through every attempt; nothing is pending any more.
    void failed(const Failure& failure);

private:
    enum class Outcome { Through, Busy, Failed };
    // One attempt without waiting; a failure that is not the store's being
    // busy is raised as failed(), and the work dropped.
    Outcome attempt(bool wait = false);
    [[nodiscard]] Failure stayedBusy() const;

    SettingsStore& m_store;
    Schedule m_schedule;
    QTimer m_timer;
    std::function<void()> m_work;
    int m_attemptsLeft = 0;
};
