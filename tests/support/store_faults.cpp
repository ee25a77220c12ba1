// SPDX-License-Identifier: MIT
#include "store_faults.h"

#include <sqlite3.h>

#include <QtGlobal>

#include <utility>

namespace {

// Each file opened through the faulty layer: the real file follows this header.
struct FaultyFile {
    // The header must come first: SQLite hands back the sqlite3_file* it allocated, and the casts
    // in realOf() and faultyOpen() treat that same address as a FaultyFile.
    sqlite3_file base;
    // Points into the same allocation, just past this header, where the real layer keeps its own
    // file object; szOsFile is sized for both.
    sqlite3_file* real;
};

// One process-wide state shared by every StoreFaults in turn; `real` and `faulty` are filled once
// and reused, since SQLite keeps a pointer to `faulty`.
struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs faulty{};
    bool active = false;
    bool full = false;
    long long waitedUs = 0;
    // Threshold in microseconds at which `action` runs; set by whenWaited().
    long long actionAtUs = 0;
    std::function<void()> action;
};
State state;

// Every faulty method forwards through these two helpers to the real file and its method table.
sqlite3_file* realOf(sqlite3_file* file)
{
    return reinterpret_cast<FaultyFile*>(file)->real;
}

const sqlite3_io_methods* methodsOf(sqlite3_file* file)
{
    return realOf(file)->pMethods;
}

int faultyClose(sqlite3_file* f)
{
    return methodsOf(f)->xClose(realOf(f));
}
int faultyRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return methodsOf(f)->xRead(realOf(f), buffer, amount, offset);
}
int faultyWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    // Only writes fail; reads, syncs and truncates still reach the real file.
    if (state.full)
        return SQLITE_FULL;
    return methodsOf(f)->xWrite(realOf(f), buffer, amount, offset);
}
int faultyTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return methodsOf(f)->xTruncate(realOf(f), size);
}
int faultySync(sqlite3_file* f, int flags)
{
    return methodsOf(f)->xSync(realOf(f), flags);
}
int faultyFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return methodsOf(f)->xFileSize(realOf(f), size);
}
int faultyLock(sqlite3_file* f, int level)
{
    return methodsOf(f)->xLock(realOf(f), level);
}
int faultyUnlock(sqlite3_file* f, int level)
{
    return methodsOf(f)->xUnlock(realOf(f), level);
}
int faultyCheckReservedLock(sqlite3_file* f, int* result)
{
    return methodsOf(f)->xCheckReservedLock(realOf(f), result);
}
int faultyFileControl(sqlite3_file* f, int op, void* argument)
{
    return methodsOf(f)->xFileControl(realOf(f), op, argument);
}
int faultySectorSize(sqlite3_file* f)
{
    return methodsOf(f)->xSectorSize(realOf(f));
}
int faultyDeviceCharacteristics(sqlite3_file* f)
{
    return methodsOf(f)->xDeviceCharacteristics(realOf(f));
}
int faultyShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** memory)
{
    // The shared-memory methods exist only in version 2 or later method tables; FaultyMethods
    // declares version 3, so SQLite may call them even when the real table is older.
    if (methodsOf(f)->iVersion < 2)
        return SQLITE_IOERR;
    return methodsOf(f)->xShmMap(realOf(f), region, size, extend, memory);
}
int faultyShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    if (methodsOf(f)->iVersion < 2)
        return SQLITE_IOERR;
    return methodsOf(f)->xShmLock(realOf(f), offset, n, flags);
}
void faultyShmBarrier(sqlite3_file* f)
{
    if (methodsOf(f)->iVersion >= 2)
        methodsOf(f)->xShmBarrier(realOf(f));
}
int faultyShmUnmap(sqlite3_file* f, int deleteFlag)
{
    if (methodsOf(f)->iVersion < 2)
        return SQLITE_OK;
    return methodsOf(f)->xShmUnmap(realOf(f), deleteFlag);
}
// Clearing *pages first means an old real layer answers "no mapped page", and SQLite then reads
// the page through xRead instead.
int faultyFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** pages)
{
    *pages = nullptr;
    if (methodsOf(f)->iVersion < 3)
        return SQLITE_OK;
    return methodsOf(f)->xFetch(realOf(f), offset, amount, pages);
}
int faultyUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    if (methodsOf(f)->iVersion < 3)
        return SQLITE_OK;
    return methodsOf(f)->xUnfetch(realOf(f), offset, page);
}

// Version 3, matching the newest methods forwarded below; the order of entries follows
// sqlite3_io_methods.
const sqlite3_io_methods FaultyMethods{
    3,
    faultyClose,
    faultyRead,
    faultyWrite,
    faultyTruncate,
    faultySync,
    faultyFileSize,
    faultyLock,
    faultyUnlock,
    faultyCheckReservedLock,
    faultyFileControl,
    faultySectorSize,
    faultyDeviceCharacteristics,
    faultyShmMap,
    faultyShmLock,
    faultyShmBarrier,
    faultyShmUnmap,
    faultyFetch,
    faultyUnfetch,
};

int faultyOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // faulty + 1 is the first byte after the header, where szOsFile left room for the real file.
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    // Cleared so a failed real open leaves it null, which the next check turns into a null
    // pMethods for SQLite.
    faulty->real->pMethods = nullptr;
    const int rc = state.real->xOpen(state.real, name, faulty->real, flags, outFlags);
    // SQLite closes a file only when its methods are set.
    faulty->base.pMethods = faulty->real->pMethods ? &FaultyMethods : nullptr;
    return rc;
}

// A busy wait counts its time without spending it.
int faultySleep(sqlite3_vfs*, int microseconds)
{
    // Outside a StoreFaults's lifetime, connections still on this layer sleep for real.
    if (!state.active)
        return state.real->xSleep(state.real, microseconds);
    state.waitedUs += microseconds;
    // std::exchange empties `action` before calling it, so it runs once and may itself call
    // whenWaited(). Example: whenWaited(100, f) and sleeps of 50000 us run f during the second
    // sleep, when waitedUs reaches 100000.
    if (state.action && state.waitedUs >= state.actionAtUs)
        std::exchange(state.action, nullptr)();
    // Reporting the full time as slept lets SQLite count the wait as spent.
    return microseconds;
}

} // namespace

StoreFaults::StoreFaults()
{
    Q_ASSERT(!state.active);
    if (!state.real) {
        // A null name asks for whatever layer is the default at that moment.
        state.real = sqlite3_vfs_find(nullptr);
        state.faulty = *state.real;
        state.faulty.pNext = nullptr;
        state.faulty.zName = "durovoz-store-faults";
        // Each open file's allocation holds the header plus the real layer's file object.
        state.faulty.szOsFile = int(sizeof(FaultyFile)) + state.real->szOsFile;
        state.faulty.xOpen = faultyOpen;
        state.faulty.xSleep = faultySleep;
    }
    // Reset per instance, so waitedMs() counts from construction; an action left over is cleared
    // only by the destructor.
    state.active = true;
    state.full = false;
    state.waitedUs = 0;
    // The 1 makes it the default, so connections opened without naming a layer use it.
    sqlite3_vfs_register(&state.faulty, 1);
}

StoreFaults::~StoreFaults()
{
    // Connections opened meanwhile keep the layer, now without faults and
    // with real waits.
    state.full = false;
    state.action = nullptr;
    state.active = false;
    // The real layer is made the default again before the faulty one is unregistered.
    sqlite3_vfs_register(state.real, 1);
    sqlite3_vfs_unregister(&state.faulty);
}

void StoreFaults::setFull(bool full)
{
    state.full = full;
}

void StoreFaults::whenWaited(long long ms, std::function<void()> action)
{
    // Milliseconds to microseconds, e.g. 250 becomes 250000.
    state.actionAtUs = ms * 1000;
    state.action = std::move(action);
}

long long StoreFaults::waitedMs() const
{
    // Integer division truncates: 1999 us reads as 1 ms.
    return state.waitedUs / 1000;
}
