// SPDX-License-Identifier: MIT
#pragma once

#include "shell/recent_directories.h"

#include <QString>

class SettingsStore;
class Volumes;

// The working-directory path form: `directory` ending in exactly one separator.
[[nodiscard]] QString withTrailingSeparator(const QString& directory);

// The working directory, held in one place: the directory the panel has
// chosen, and the program-wide working-directory path that programs start
// in. It alone reads and writes the saved "WorkingDir", and the recent
// working directories: each directory saved as "WorkingDir" (by a launch
// or at the exit) becomes the newest of them.
class WorkingDirectory {
public:
    WorkingDirectory(SettingsStore& store, const Volumes& volumes)
        : m_store(store), m_volumes(volumes), m_recent(store)
    {
    }

    // The program-wide path: from start-up the saved one, and from each
    // launch attempt on the chosen directory ending in one separator.
    [[nodiscard]] QString path() const { return m_path; }
    // The directory the panel shows now, which launches and the exit save take.
    [[nodiscard]] QString chosen() const { return m_chosen; }
    void choose(const QString& directory) { m_chosen = directory; }

    // Start-up: the path becomes the saved directory, or the chosen one when
    // none was saved. Returns the saved directory; empty when none was.
    // Throws Failure when the store cannot be read now.
    QString restore();
    // A launch attempt: saves the chosen directory (unless the store was
    // found unusable at start), makes it the path and then the process's
    // current drive and directory. Throws Failure at the first step that
    // fails; the steps before it stay done.
    void enter();
    // The exit: saves the chosen directory. Throws Failure.
    void save();
    // The recent working directories, newest first. Throws Failure when the
    // store cannot be read now.
    [[nodiscard]] QStringList recent() const { return m_recent.read(); }

private:
    // The directory just saved becomes the newest recent one.
    void remember();

    SettingsStore& m_store;
    const Volumes& m_volumes;
    RecentDirectories m_recent;
    QString m_path;
    QString m_chosen;
};
