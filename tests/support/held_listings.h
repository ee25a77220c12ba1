// SPDX-License-Identifier: MIT
#pragma once

#include "launch/directory_completions.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QWaitCondition>

#include <memory>

// Listings of directories that wait until the test lets them go, as a
// dead network mount's would wait for ever: a lister for
// DirectoryCompletions that counts the listings of each directory and
// holds those of the directories held. Everything held is let go when
// this ends, so no listing's thread outlives the test waiting.
class HeldListings {
public:
    HeldListings() = default;
    ~HeldListings() { release(); }
    HeldListings(const HeldListings&) = delete;
    HeldListings& operator=(const HeldListings&) = delete;

    // `inner` lists a directory once it is let go.
    [[nodiscard]] DirectoryCompletions::Lister lister(DirectoryCompletions::Lister inner) const
    {
        return [state = m_state, inner = std::move(inner)](const QString& directory) {
            {
                QMutexLocker lock(&state->mutex);
                ++state->calls[directory];
                while (state->held.contains(directory))
                    state->released.wait(&state->mutex);
            }
            return inner(directory);
        };
    }
    void hold(const QString& directory)
    {
        const QMutexLocker lock(&m_state->mutex);
        m_state->held.insert(directory);
    }
    // Lets `directory`'s listings go on; all of them when none is named.
    void release(const QString& directory = {})
    {
        const QMutexLocker lock(&m_state->mutex);
        if (directory.isEmpty())
            m_state->held.clear();
        else
            m_state->held.remove(directory);
        m_state->released.wakeAll();
    }
    // How many listings of `directory` have begun.
    [[nodiscard]] int calls(const QString& directory) const
    {
        const QMutexLocker lock(&m_state->mutex);
        return m_state->calls.value(directory);
    }

private:
    // Shared with the listings' threads, which may end after the test.
    struct State {
        QMutex mutex;
        QWaitCondition released;
        QSet<QString> held;
        QHash<QString, int> calls;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
