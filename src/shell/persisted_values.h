// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"
#include "shell/settings_store.h"

#include <QString>

// Every value the program keeps, with its section, key and default. The
// store compares names without regard to case, so one spelling serves all.
struct PersistedValue {
    const char* section;
    const char* key;
    const char* fallback;
};

// A section whose keys the program makes up itself, one per record.
struct PersistedSection {
    const char* section;
};

namespace Persisted {
inline constexpr const char* Application = "DURovoz";

inline constexpr PersistedValue LanguageCode{"Language", "Code", "1000"};
inline constexpr PersistedValue WorkingDir{"DUROVOZ", "WorkingDir", ""};
inline constexpr PersistedValue Top{"DUROVOZ", "Top", "0"};
inline constexpr PersistedValue Left{"DUROVOZ", "Left", "0"};
inline constexpr PersistedValue Height{"DUROVOZ", "Height", "5800"};
inline constexpr PersistedValue Width{"DUROVOZ", "Width", "6900"};
inline constexpr PersistedValue DirlistHeight{"DUROVOZ", "DirlistHeight", "990"};
inline constexpr PersistedValue FilelistHeight{"DUROVOZ", "FilelistHeight", "1065"};
// The last working directories, newest first, one per line.
inline constexpr PersistedValue RecentDirs{"DUROVOZ", "RecentDirs", ""};
// The order of the custom applications once the user has moved one: their
// keys, one per line. Absent until then, so that a user who never moves one
// keeps the store as the design writes it.
inline constexpr PersistedValue ApplicationOrder{"DUROVOZ", "ApplicationOrder", ""};

// Custom applications: one record per key "APP" + number (at least two
// digits), as ApplicationRecord::key makes it.
inline constexpr PersistedSection Applications{"APPLICATIONS"};
// What was started where and with which files, as LaunchMemory keeps it.
inline constexpr PersistedSection DirectoryMemory{"DIRECTORYMEMORY"};
inline constexpr PersistedSection RecentFiles{"RECENTFILES"};

// The stored text, or the value's default when none is stored. Throws
// Failure when the store cannot be read now.
[[nodiscard]] inline QString read(const SettingsStore& store, const PersistedValue& value)
{
    return store.getSetting(QLatin1String(Application), QLatin1String(value.section),
                            QLatin1String(value.key), QLatin1String(value.fallback));
}

// Throws Failure.
inline void write(SettingsStore& store, const PersistedValue& value, const QString& text)
{
    store.saveSetting(QLatin1String(Application), QLatin1String(value.section),
                      QLatin1String(value.key), text);
}

// For a save that nobody is told about: whether it was saved.
inline bool tryWrite(SettingsStore& store, const PersistedValue& value, const QString& text)
{
    try {
        write(store, value, text);
        return true;
    } catch (const Failure&) {
        return false;
    }
}

// The record under `key`; empty when there is none. Throws Failure when the
// store cannot be read now.
[[nodiscard]] inline QString read(const SettingsStore& store, const PersistedSection& records,
                                  const QString& key)
{
    return store.getSetting(QLatin1String(Application), QLatin1String(records.section), key);
}

// Every key and record of the section in the store's order. Throws Failure
// when the store cannot be read now.
[[nodiscard]] inline SettingsStore::Pairs readAll(const SettingsStore& store,
                                                  const PersistedSection& records)
{
    return store.getAllSettings(QLatin1String(Application), QLatin1String(records.section));
}

// Throws Failure.
inline void write(SettingsStore& store, const PersistedSection& records, const QString& key,
                  const QString& text)
{
    store.saveSetting(QLatin1String(Application), QLatin1String(records.section), key, text);
}

// Throws Failure, also when there is no record under `key`.
inline void remove(SettingsStore& store, const PersistedSection& records, const QString& key)
{
    store.deleteSetting(QLatin1String(Application), QLatin1String(records.section), key);
}

// Inside a transaction (SettingsStore::transact), the same reads and writes,
// checked and written together; each throws Failure.
//
// The stored text, or the value's default when none is stored.
[[nodiscard]] inline QString read(const SettingsStore::Transaction& transaction,
                                  const PersistedValue& value)
{
    return transaction.get(QLatin1String(Application), QLatin1String(value.section),
                           QLatin1String(value.key), QLatin1String(value.fallback));
}

inline void write(SettingsStore::Transaction& transaction, const PersistedValue& value,
                  const QString& text)
{
    transaction.save(QLatin1String(Application), QLatin1String(value.section),
                     QLatin1String(value.key), text);
}

// The record under `key`; empty when there is none.
[[nodiscard]] inline QString read(const SettingsStore::Transaction& transaction,
                                  const PersistedSection& records, const QString& key)
{
    return transaction.get(QLatin1String(Application), QLatin1String(records.section), key);
}

// Every key and record of the section in the store's order.
[[nodiscard]] inline SettingsStore::Pairs readAll(const SettingsStore::Transaction& transaction,
                                                  const PersistedSection& records)
{
    return transaction.all(QLatin1String(Application), QLatin1String(records.section));
}

inline void write(SettingsStore::Transaction& transaction, const PersistedSection& records,
                  const QString& key, const QString& text)
{
    transaction.save(QLatin1String(Application), QLatin1String(records.section), key, text);
}

// Whether there was a record under `key` to remove.
inline bool remove(SettingsStore::Transaction& transaction, const PersistedSection& records,
                   const QString& key)
{
    return transaction.remove(QLatin1String(Application), QLatin1String(records.section), key);
}
} // namespace Persisted
