// SPDX-License-Identifier: MIT
#pragma once

#include "shell/settings_store.h"

#include <QList>
#include <QString>

#include <optional>

// What the user started where, so that a return to a directory finds its
// tool and file again, and each tool its recent files:
// - per working directory, the entry last started there and the data file
//   highlighted then (at most MaxDirectories, the least recently used
//   dropped), one record per directory in DIRECTORYMEMORY;
// - per entry, the data files last started with it, newest first, pinned
//   ones on top and never pushed out, one record per entry in RECENTFILES.
// Each change reads and writes in one transaction, so two copies of the
// program launching at once keep each other's records. Records name the
// entry's target too: a custom entry's key that has since been given to
// another program does not inherit the old one's memory.
class LaunchMemory {
public:
    static constexpr int MaxDirectories = 500;
    static constexpr int MaxRecentFiles = 10;

    // An entry as it is remembered: "TOOL1" to "TOOL6" for the built-in
    // tools (by list position), a custom entry's record key otherwise.
    struct Entry {
        QString id;
        QString target;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // The last launch in a directory: the entry, and the data file's name
    // (no directory; empty when none was highlighted).
    struct Remembered {
        Entry entry;
        QString file;
        friend bool operator==(const Remembered&, const Remembered&) = default;
    };
    struct RecentFile {
        QString path; // full path, in FileNames' form
        bool pinned = false;
        friend bool operator==(const RecentFile&, const RecentFile&) = default;
    };

    explicit LaunchMemory(SettingsStore& store) : m_store(store) {}

    // The id of the built-in tool at list position `position` (1 to 6).
    [[nodiscard]] static QString builtinId(int position);

    // Records, in `transaction`, a launch of `entry` in `directory` with the
    // data file `file` (a name in `directory`, or empty): the directory's
    // memory, and the entry's recent files when there is a file.
    static void recordLaunch(SettingsStore::Transaction& transaction, const QString& directory,
                             const Entry& entry, const QString& file);

    // The last launch in `directory`; none when nothing is remembered.
    // Throws Failure when the store cannot be read now.
    [[nodiscard]] std::optional<Remembered> recall(const QString& directory) const;
    // The recent files of `entry`, pinned first, then newest first. Throws
    // Failure when the store cannot be read now.
    [[nodiscard]] QList<RecentFile> recentFiles(const Entry& entry) const;
    // Pins or unpins `path` among `entry`'s recent files; whether it was
    // there. Throws Failure.
    bool setPinned(const Entry& entry, const QString& path, bool pinned);
    // Removes `path` from `entry`'s recent files; whether it was there.
    // Throws Failure.
    bool remove(const Entry& entry, const QString& path);

    // The stored forms, for tests: any character survives them.
    [[nodiscard]] static QString escaped(const QString& text);
    [[nodiscard]] static QString unescaped(const QString& text);
    // `files` with `path` newest (after the pinned ones, or kept in its
    // pinned place), at most MaxRecentFiles; with that many pinned, they and
    // the newest.
    [[nodiscard]] static QList<RecentFile> withNewest(QList<RecentFile> files, const QString& path);

private:
    SettingsStore& m_store;
};
