// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include <utility>

struct sqlite3;

// The per-user settings: application -> section -> key -> text value, kept in
// one SQLite database. Names compare without regard to ASCII case; a section
// enumerates its keys in insertion order, and a replaced value keeps its
// place. The file is created on the first write, never before, and a file
// that cannot be read as a store is left alone.
class SettingsStore {
public:
    using Pairs = QList<std::pair<QString, QString>>;

    // Opens the store at `path` if the file exists; creates nothing yet.
    explicit SettingsStore(QString path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // $XDG_CONFIG_HOME/durovoz/settings.sqlite, or ~/.config/... when unset.
    [[nodiscard]] static QString defaultPath();

    [[nodiscard]] QString path() const { return m_path; }
    // Why the existing file cannot be used; empty when the store is usable.
    // A store in that state reads defaults and refuses every write.
    [[nodiscard]] QString openError() const { return m_openError; }

    // The stored text, or `fallback` when the value is absent.
    [[nodiscard]] QString getSetting(const QString& app, const QString& section, const QString& key,
                                     const QString& fallback = {}) const;
    // Creates or replaces the value. Throws Failure.
    void saveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value);
    // Removes the key. Throws Failure, also when the key does not exist.
    void deleteSetting(const QString& app, const QString& section, const QString& key);
    // Every key/value pair of the section in enumeration order; empty when
    // the section holds no keys.
    [[nodiscard]] Pairs getAllSettings(const QString& app, const QString& section) const;

private:
    bool openExisting() const;
    void openForWriting();
    void prepareSchema() const;
    [[noreturn]] void failWrite(const QString& what) const;

    QString m_path;
    mutable sqlite3* m_db = nullptr;
    mutable QString m_openError;
};
