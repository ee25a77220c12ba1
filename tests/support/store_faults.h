// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

// Faults of the disk under every SQLite database that the process opens
// while one of these lives: a full file system on demand, and waits for
// another program's lock that take no time but are counted. It becomes
// SQLite's default file-system layer, so the program's store uses it as it is.
// One at a time.
class StoreFaults {
public:
    StoreFaults();
    ~StoreFaults();
    StoreFaults(const StoreFaults&) = delete;
    StoreFaults& operator=(const StoreFaults&) = delete;

    // From now on every write to a database or a journal fails as it does
    // on a full file system, or no longer does.
    void setFull(bool full);
    // How long SQLite has waited for locks since construction, in
    // milliseconds, as its busy waits count it.
    [[nodiscard]] long long waitedMs() const;
    // Runs `action` once, inside the wait during which waitedMs() reaches `ms`:
    // the moment another program lets go of its lock, say.
    void whenWaited(long long ms, std::function<void()> action);
};
