// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"
#include "shell/settings_store.h"

#include <QString>

#include <functional>
#include <optional>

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

// Custom applications: one record per key "APP" + number (at least two digits).
inline constexpr PersistedSection Applications{"APPLICATIONS"};

[[nodiscard]] inline QString applicationKey(int number)
{
    return QStringLiteral("APP%1").arg(number, 2, 10, QLatin1Char('0'));
}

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

// Replaces the record under `key` only while it is still `expected`; whether
// it was replaced. Throws Failure.
[[nodiscard]] inline bool replaceIf(SettingsStore& store, const PersistedSection& records,
                                    const QString& key, const QString& expected,
                                    const QString& text)
{
    return store.replaceIf(QLatin1String(Application), QLatin1String(records.section), key,
                           expected, text);
}

// Replaces `value` only while it is still stored as `expected`, and stores it
// where it is absent or empty only while `expected` is empty; whether it was
// written. Throws Failure.
[[nodiscard]] inline bool replaceIf(SettingsStore& store, const PersistedValue& value,
                                    const QString& expected, const QString& text)
{
    const QString app = QLatin1String(Application);
    const QString section = QLatin1String(value.section);
    const QString key = QLatin1String(value.key);
    if (!expected.isEmpty())
        return store.replaceIf(app, section, key, expected, text);
    // Absent and empty read alike: either is claimed, in one transaction.
    return store
        .claimFirstFree(
            app, section, 1, 1, [&key](int) { return key; }, [&text](int) { return text; })
        .has_value();
}

// Deletes the record under `key` only while it is still `expected`; whether
// it was deleted. Throws Failure.
[[nodiscard]] inline bool removeIf(SettingsStore& store, const PersistedSection& records,
                                   const QString& key, const QString& expected)
{
    return store.removeIf(QLatin1String(Application), QLatin1String(records.section), key,
                          expected);
}

// Stores `textOf(n)` under applicationKey(n) for the first n from 1 to
// `highest` whose record is absent or empty; that n, or none when all are
// taken. Throws Failure.
[[nodiscard]] inline std::optional<int> claimFirstFree(SettingsStore& store,
                                                       const PersistedSection& records, int highest,
                                                       const std::function<QString(int)>& textOf)
{
    return store.claimFirstFree(QLatin1String(Application), QLatin1String(records.section), 1,
                                highest, applicationKey, textOf);
}
} // namespace Persisted
