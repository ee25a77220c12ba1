// SPDX-License-Identifier: MIT
#include "platform/sqlite_library.h"

#include <dlfcn.h>
#include <mutex>

namespace {

// One attempt's outcome: the pointers in `functions` are handed out only when `ok` is true, and
// otherwise `why` holds the loader's message.
struct Loaded {
    SqliteLibrary functions{};
    bool ok = false;
    QString why;
};

// Looks up `name` in the opened library and casts it to the exact pointer type of the field it
// fills; a missing symbol leaves the field null and gives false.
template <typename Function> bool resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

Loaded load()
{
    Loaded loaded;
    // The library's run-time name, as the development package links it.
    void* library = ::dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
    // No library: `ok` stays false and the reason is the loader's own text, read right after the
    // failed open.
    if (!library) {
        loaded.why = QString::fromLocal8Bit(::dlerror());
        return loaded;
    }
    SqliteLibrary& f = loaded.functions;
    // The chain stops at the first symbol that is missing, so dlerror below describes that one;
    // the fields after it stay null, which does no harm because `ok` is false.
    loaded.ok =
        resolve(library, "sqlite3_open_v2", f.open_v2) &&
        resolve(library, "sqlite3_close", f.close) &&
        resolve(library, "sqlite3_errmsg", f.errmsg) && resolve(library, "sqlite3_exec", f.exec) &&
        resolve(library, "sqlite3_prepare_v2", f.prepare_v2) &&
        resolve(library, "sqlite3_finalize", f.finalize) &&
        resolve(library, "sqlite3_bind_text", f.bind_text) &&
        resolve(library, "sqlite3_step", f.step) && resolve(library, "sqlite3_reset", f.reset) &&
        resolve(library, "sqlite3_column_text", f.column_text) &&
        resolve(library, "sqlite3_column_bytes", f.column_bytes) &&
        resolve(library, "sqlite3_changes", f.changes) &&
        resolve(library, "sqlite3_get_autocommit", f.get_autocommit) &&
        resolve(library, "sqlite3_busy_timeout", f.busy_timeout);
    if (!loaded.ok)
        loaded.why = QString::fromLocal8Bit(::dlerror());
    // Kept loaded for the life of the program: stores may be open anywhere.
    return loaded;
}

} // namespace

const SqliteLibrary* sqliteLibrary(QString* why)
{
    static std::once_flag once;
    static Loaded loaded;
    // The load runs at most once even when several threads make the first call together; a failure
    // is remembered and is not retried on later calls.
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.ok && why)
        *why = QStringLiteral("SQLite cannot be loaded: ") + loaded.why;
    return loaded.ok ? &loaded.functions : nullptr;
}
