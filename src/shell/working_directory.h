// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"
#include "shell/recent_directories.h"
#include "shell/settings_store.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class FileSystemWorker;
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
//
// The file system is asked on the worker's lanes, never on the calling
// (GUI) thread: a directory on a mount that stopped answering leaves the
// window answering. What is asked is answered through a callback, on the
// spot when the directory answers within the worker's pace.
class WorkingDirectory : public QObject {
    Q_OBJECT
public:
    // Whether a directory could be chosen or entered: nothing when it was,
    // otherwise why not.
    using Answer = std::function<void(const std::optional<Failure>& failure)>;
    // A directory asked for that has not answered for this long is said to
    // be not answering.
    static constexpr int NotAnsweringMs = 2000;

    WorkingDirectory(SettingsStore& store, const Volumes& volumes, FileSystemWorker& fileSystem,
                     QObject* parent = nullptr);

    [[nodiscard]] FileSystemWorker& fileSystem() const { return m_fileSystem; }

    // The program-wide path: from start-up the saved one, and from each
    // launch attempt on the chosen directory ending in one separator.
    [[nodiscard]] QString path() const { return m_path; }
    // The chosen directory, which launches and the exit save: absolute, no
    // trailing separator but at "/". Empty until one is chosen.
    [[nodiscard]] QString chosen() const { return m_chosen; }
    // Chooses `directory` (a relative one starts at the process's current
    // directory) once the file system says it can be read, and raises
    // changed(), even when it was chosen already, so that what shows it
    // reads it anew; then answers. When it is not a directory that can be
    // read (it may have gone), answers why and nothing changes. A choice
    // made before the answer came takes its place: the earlier one is
    // never answered, and changes nothing.
    void choose(const QString& directory, Answer answer = {});
    // Chooses the directory last chosen on the volume at `root`, or the
    // root when that one cannot be read (Linux has no current directory per
    // drive; the last one chosen there stands in for it). Answers why when
    // neither can be read, and nothing changes.
    void chooseVolume(const QString& root, Answer answer = {});
    // The directory asked for that has not answered yet; empty when none.
    [[nodiscard]] QString asked() const { return m_asked; }
    // Whether the directory chosen now (changed() is being raised) is the
    // saved one that restore() asked for.
    [[nodiscard]] bool restoring() const { return m_restoring; }

    // Start-up: the path becomes the saved directory, or the chosen one when
    // none was saved. A saved directory is then chosen and made the
    // process's current drive and directory, as enter() does. `report` is
    // told each failure, in order: the store's alone when it cannot be read
    // now, those of the directory as it answers.
    void restore(const std::function<void(const Failure&)>& report);
    // A launch attempt: makes the chosen directory the path and then the
    // process's current drive and directory, and answers; the store is not
    // asked (the launch records it apart, see LaunchRecord). A directory
    // that answers only after it was said to be not answering is not
    // answered for: the user has moved on.
    void enter(Answer entered);
    // Saves `directory` as "WorkingDir", with whatever `alongside` writes
    // in the same transaction, and makes it the newest recent one. Throws
    // Failure when "WorkingDir" cannot be saved.
    void record(const QString& directory,
                const std::function<void(SettingsStore::Transaction&)>& alongside = {});
    // The exit: saves the chosen directory. Throws Failure.
    void save() { record(m_chosen); }
    // The recent working directories, newest first. Throws Failure when the
    // store cannot be read now.
    [[nodiscard]] QStringList recent() const { return m_recent.read(); }

signals:
    // Another directory was chosen, or the same one again.
    void changed();
    // `directory`, asked for, has not answered for NotAnsweringMs; empty:
    // the directory that did not answer has answered, or is no longer
    // asked for.
    void notAnswering(const QString& directory);

private:
    // The directory just saved becomes the newest recent one.
    void remember(const QString& directory);
    // `lane` is asked something: said to be not answering if it has not
    // answered in time.
    void awaiting(const QString& lane);
    // `lane` has answered what it was asked.
    void answeredFrom(const QString& lane);
    // An answer, and whether it came after the directory was (or should
    // have been) said to be not answering.
    using TimedAnswer = std::function<void(const std::optional<Failure>& failure, bool late)>;
    // Asks `lane` for `work`'s answer (run on the worker), then `answer`
    // takes it on this thread while this object lives.
    void ask(const QString& lane, quintptr kind, std::function<std::optional<Failure>()> work,
             TimedAnswer answer);
    // Whether the choice numbered `choice` is still the latest one.
    [[nodiscard]] bool latest(quint64 choice) const { return choice == m_choices; }

    SettingsStore& m_store;
    const Volumes& m_volumes;
    FileSystemWorker& m_fileSystem;
    // The directory asked last and not answered yet.
    QString m_asked;
    // Choices made: the answer to one that is not the latest is dropped.
    quint64 m_choices = 0;
    // The choice restore() made, and whether it is being taken now.
    quint64 m_restoreChoice = 0;
    bool m_restoring = false;
    QTimer m_answerDue;
    bool m_toldNotAnswering = false;
    // Set once the question asked last is said to be not answering.
    std::shared_ptr<bool> m_askedTold = std::make_shared<bool>(false);
    RecentDirectories m_recent;
    QString m_path;
    QString m_chosen;
    // The directory chosen last on each volume, by its root.
    QHash<QString, QString> m_lastChosenOn;
};
