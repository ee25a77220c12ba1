// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <sqlite3.h>

// The SQLite functions the settings store uses, from the system's library,
// loaded the first time a store file is opened or made. A start without a
// store (the first start) does not load it at all; the library binds all of
// its symbols when it is loaded, which is the largest share of the linking a
// start would otherwise do before its first frame.
struct SqliteLibrary {
    decltype(&::sqlite3_open_v2) open_v2;
    decltype(&::sqlite3_close) close;
    decltype(&::sqlite3_errmsg) errmsg;
    decltype(&::sqlite3_exec) exec;
    decltype(&::sqlite3_prepare_v2) prepare_v2;
    decltype(&::sqlite3_finalize) finalize;
    decltype(&::sqlite3_bind_text) bind_text;
    decltype(&::sqlite3_step) step;
    decltype(&::sqlite3_reset) reset;
    decltype(&::sqlite3_column_text) column_text;
    decltype(&::sqlite3_column_bytes) column_bytes;
    decltype(&::sqlite3_changes) changes;
    decltype(&::sqlite3_get_autocommit) get_autocommit;
    decltype(&::sqlite3_busy_timeout) busy_timeout;
};

// The functions, loaded on the first call (from any thread). Null when the
// library cannot be loaded, with the reason in `why`.
const SqliteLibrary* sqliteLibrary(QString* why = nullptr);
