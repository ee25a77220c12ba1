// SPDX-License-Identifier: MIT
#include "shell/store_retry.h"

#include "shell/settings_store.h"

#include <optional>

Failure StoreRetry::stayedBusy() const
{
    return {Failure::PathFileAccessError,
            QStringLiteral("The settings in %1 stayed busy: another program holds them")
                .arg(m_store.path())};
}

StoreRetry::StoreRetry(SettingsStore& store, Schedule schedule, QObject* parent)
    : QObject(parent), m_store(store), m_schedule(schedule)
{
    m_timer.setInterval(m_schedule.intervalMs);
    // Each tick is one attempt without waiting; on Through or Failed, attempt() has already
    // stopped the timer and dropped the work, so only Busy counts down.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        switch (attempt()) {
        case Outcome::Through:
            emit succeeded();
            return;
        case Outcome::Failed:
            return;
        case Outcome::Busy:
            break;
        }
        // With retries 0 the count is never touched, so the timer runs until the work gets
        // through; with 120, the 120th busy tick gives up.
        if (m_schedule.retries > 0 && --m_attemptsLeft <= 0) {
            cancel();
            emit failed(stayedBusy());
        }
    });
}

bool StoreRetry::run(std::function<void()> work)
{
    cancel();
    m_work = std::move(work);
    switch (attempt()) {
    case Outcome::Through:
        return true;
    case Outcome::Failed:
        return false;
    case Outcome::Busy:
        break;
    }
    // Counted afresh for each new work, and only when it did not get through at once.
    m_attemptsLeft = m_schedule.retries;
    m_timer.start();
    return false;
}

void StoreRetry::runLater(std::function<void()> work)
{
    cancel();
    m_work = std::move(work);
    m_attemptsLeft = m_schedule.retries;
    m_timer.start();
}

void StoreRetry::cancel()
{
    m_timer.stop();
    m_work = nullptr;
}

void StoreRetry::finish()
{
    if (!pending())
        return;
    // Without a BriefWait the store's own wait applies, so a store still busy after it is given up
    // at once.
    switch (attempt(true)) {
    case Outcome::Through:
        emit succeeded();
        break;
    case Outcome::Failed:
        break;
    case Outcome::Busy:
        cancel();
        emit failed(stayedBusy());
        break;
    }
}

StoreRetry::Outcome StoreRetry::attempt(bool wait)
{
    try {
        // A zero BriefWait makes every access of the work try once.
        std::optional<SettingsStore::BriefWait> noWait;
        if (!wait)
            noWait.emplace(m_store);
        m_work();
    } catch (const Failure& failure) {
        // A busy store keeps the work for the timer; any other failure drops it and is reported
        // once.
        if (m_store.busy())
            return Outcome::Busy;
        cancel();
        emit failed(failure);
        return Outcome::Failed;
    }
    cancel();
    return Outcome::Through;
}
