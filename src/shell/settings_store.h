// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

struct sqlite3;

// The per-user settings: application -> section -> key -> text value, kept in
// one SQLite database. Names compare without regard to ASCII case; a section
// enumerates its keys in insertion order, and a replaced value keeps its
// place. The file is created on the first write, never before, and a file
// that cannot be read as a store is left alone.
//
// A read answers a value, no value, or a failure: a store that another
// program keeps busy past the wait, or that fails on input or output, throws
// Failure rather than passing for empty. Only a file found at construction
// that cannot be opened or is not a store makes the store unusable for the
// whole run (openError()); anything else is tried again at the next access.
class SettingsStore {
public:
    using Pairs = QList<std::pair<QString, QString>>;

    // How long an access waits for another program's lock, in milliseconds.
    static constexpr int BusyWaitMs = 10000;

    // Opens the store at `path` if the file exists; creates nothing yet.
    explicit SettingsStore(QString path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // $XDG_CONFIG_HOME/durovoz/settings.sqlite, or ~/.config/... when unset.
    [[nodiscard]] static QString defaultPath();

    [[nodiscard]] QString path() const { return m_path; }
    // Why the file found at construction cannot be used; empty when the
    // store is usable. A store in that state reads defaults and refuses
    // every write for the rest of the run.
    [[nodiscard]] QString openError() const { return m_openError; }

    // The stored text, or `fallback` when the value is absent. Throws Failure
    // when the store cannot be read now.
    [[nodiscard]] QString getSetting(const QString& app, const QString& section, const QString& key,
                                     const QString& fallback = {}) const;
    // Creates or replaces the value. Throws Failure.
    void saveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value);
    // Removes the key. Throws Failure, also when the key does not exist.
    void deleteSetting(const QString& app, const QString& section, const QString& key);
    // Every key/value pair of the section in enumeration order; empty when
    // the section holds no keys. Throws Failure when the store cannot be read now.
    [[nodiscard]] Pairs getAllSettings(const QString& app, const QString& section) const;
    // A number that changes whenever another program (or another store
    // object) has committed a change since; this store's own writes leave it
    // as it is. None while there is no store file. Throws Failure as reads do.
    [[nodiscard]] std::optional<qint64> changeCount() const;

    // Writes that depend on what was read, checked in the same transaction,
    // so that another copy of the program writing meanwhile is never
    // overwritten. Each throws Failure as the other writes do; a value that
    // is not the one expected is an answer, not a failure.
    //
    // Replaces the value under `key` only while it is still `expected`;
    // whether it was replaced.
    [[nodiscard]] bool replaceIf(const QString& app, const QString& section, const QString& key,
                                 const QString& expected, const QString& value);
    // Removes the key only while its value is still `expected`; whether it was removed.
    [[nodiscard]] bool removeIf(const QString& app, const QString& section, const QString& key,
                                const QString& expected);
    // Stores `valueOf(n)` under `keyOf(n)` for the first n from `first` to
    // `last` whose key is absent or holds empty text; that n, or none when
    // every key is taken (nothing is written then).
    [[nodiscard]] std::optional<int> claimFirstFree(const QString& app, const QString& section,
                                                    int first, int last,
                                                    const std::function<QString(int)>& keyOf,
                                                    const std::function<QString(int)>& valueOf);

private:
    enum class Access { Read, Write };
    // Why the file could not be opened; `lasting` when it is not a store at
    // all rather than out of reach for now.
    struct OpenProblem {
        QString why;
        bool lasting = false;
    };

    [[nodiscard]] std::optional<OpenProblem> openExisting(Access access) const;
    [[nodiscard]] bool openForReading() const;
    void openForWriting();
    // Opens the store for a write that needs an existing file; false when there is none.
    [[nodiscard]] bool openExistingForWriting();
    // Runs `sql`, a change that applies only where the stored value is still
    // the one expected, with `parameters` as ?1, ?2 ... in one write
    // transaction; whether it changed a row. False without a store.
    bool writeIf(const char* sql, std::initializer_list<QString> parameters);
    // Runs a statement that writes, with `parameters` as ?1, ?2 ...; throws
    // Failure as every failed write does.
    void execute(const char* sql, std::initializer_list<QString> parameters);
    void create();
    void waitFor(Access access) const;
    void noteOutcome(int rc) const;
    [[noreturn]] void failRead(const QString& what) const;
    [[noreturn]] void failWrite(const QString& what) const;

    QString m_path;
    mutable sqlite3* m_db = nullptr;
    QString m_openError;
    // An access found the store locked for the whole wait, and none has got
    // through since: reads then try once without waiting.
    mutable bool m_waitedInVain = false;
};
