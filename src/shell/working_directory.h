// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"
#include "shell/recent_directories.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class SettingsStore;
class Volumes;

// The working-directory path form: `directory` ending in exactly one separator.
[[nodiscard]] QString withTrailingSeparator(const QString& directory);

// The working directory, held in one place: the directory chosen in the
// panel, which the panel's lists show, and the program-wide
// working-directory path that programs start in. It alone reads and writes
// the saved "WorkingDir", and the recent working directories: each
// directory saved as "WorkingDir" (by a launch or at the exit) becomes the
// newest of them. Paths are in FileNames' form.
class WorkingDirectory : public QObject {
    Q_OBJECT
public:
    WorkingDirectory(SettingsStore& store, const Volumes& volumes, QObject* parent = nullptr);

    // The program-wide path: from start-up the saved one, and from each
    // launch attempt on the chosen directory ending in one separator.
    [[nodiscard]] QString path() const { return m_path; }
    // The chosen directory, which launches and the exit save: absolute, no
    // trailing separator but at "/". Empty until one is chosen.
    [[nodiscard]] QString chosen() const { return m_chosen; }
    // Chooses `directory` (a relative one starts at the process's current
    // directory) and raises changed(), even when it was chosen already, so
    // that what shows it reads it anew. When it is not a directory that can
    // be read (it may have gone), says why and nothing changes.
    std::optional<Failure> choose(const QString& directory);
    // Chooses the directory last chosen on the volume at `root`, or the
    // root when that one cannot be read (Linux has no current directory per
    // drive; the last one chosen there stands in for it). Says why when
    // neither can be read, and nothing changes.
    std::optional<Failure> chooseVolume(const QString& root);

    // Start-up: the path becomes the saved directory, or the chosen one when
    // none was saved. A saved directory is then chosen on its volume and made
    // the process's current drive and directory, as enter() does, each step
    // on its own: one that fails leaves the next to run. Returns the failures
    // in order; the store's alone when it cannot be read now.
    [[nodiscard]] QList<Failure> restore();
    // A launch attempt: makes the chosen directory the path and then the
    // process's current drive and directory; the store is not asked (the
    // launch records it apart, see LaunchRecord). Throws Failure at the
    // first step that fails; the steps before it stay done.
    void enter();
    // Saves `directory` as "WorkingDir" and makes it the newest recent one.
    // Throws Failure when "WorkingDir" cannot be saved.
    void record(const QString& directory);
    // The exit: saves the chosen directory. Throws Failure.
    void save() { record(m_chosen); }
    // The recent working directories, newest first. Throws Failure when the
    // store cannot be read now.
    [[nodiscard]] QStringList recent() const { return m_recent.read(); }

signals:
    // Another directory was chosen, or the same one again.
    void changed();

private:
    // The directory just saved becomes the newest recent one.
    void remember(const QString& directory);

    SettingsStore& m_store;
    const Volumes& m_volumes;
    RecentDirectories m_recent;
    QString m_path;
    QString m_chosen;
    // The directory chosen last on each volume, by its root.
    QHash<QString, QString> m_lastChosenOn;
};
