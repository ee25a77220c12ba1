// SPDX-License-Identifier: MIT
#pragma once

#include "language/language.h"
#include "shell/launch_record.h"
#include "shell/store_retry.h"
#include "shell/working_directory.h"
#include "window/window_geometry.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class FileSystemWorker;
class MessageBoxes;
class SettingsStore;
class Volumes;

// What the window keeps from one run to the next: the interface language,
// the working directory, the window's geometry and the list heights. It
// reads them at start-up, saying once when the store itself fails, and
// saves them at the exit under one policy. A store that another program
// keeps busy at start is no failure: the window starts on the defaults and
// the session reads the store once it answers (storedRead()), keeping what
// the user has changed meanwhile. What the user should know of that, or of
// a launch whose directory could not be recorded, is a note (note()), never
// a message.
class Session : public QObject {
    Q_OBJECT
public:
    // How long the start waits for another program's lock, once for all
    // its reads: long enough for another copy's own write to end, too short
    // to be felt.
    static constexpr int StartWaitMs = 100;

    Session(SettingsStore& store, const Volumes& volumes, FileSystemWorker& fileSystem,
            MessageBoxes& messages, StoreRetry::Schedule retries = {});

    [[nodiscard]] const Language& language() const { return m_language; }
    [[nodiscard]] WorkingDirectory& workingDirectory() { return m_workingDirectory; }
    [[nodiscard]] const WorkingDirectory& workingDirectory() const { return m_workingDirectory; }
    [[nodiscard]] WindowGeometry& geometry() { return m_geometry; }
    [[nodiscard]] const WindowGeometry& geometry() const { return m_geometry; }
    // What each launch records its directory through.
    [[nodiscard]] LaunchRecord& launchRecord() { return m_launchRecord; }

    // Start-up: reads the language, the working directory (chosen, and made
    // the process's current one), the window's geometry and the list
    // heights, each as a step of its own (attempt()), waiting StartWaitMs at
    // most, then says when the store was found unusable. When the store was
    // busy, the defaults stay and it is read again on a timer.
    void restore();
    // Runs one start-up step. A Failure it throws is told as the read error,
    // once for all of the store's own failures (input or output) and once
    // for each other one; the next step still runs. A store that is busy is
    // not told: it is read again once it answers.
    void attempt(const std::function<void()>& step);
    // Once storedRead() has been raised: the stored language and geometry
    // replace the defaults shown (the working directory is restored as the
    // store is read), except a language the user has chosen or a window he
    // has moved, resized or maximised meanwhile (`shown`), which is kept
    // with a note. Whether the stored geometry was taken.
    bool applyStored(const ShownGeometry& shown);
    // Options > Language's item `menuIndex`: its language becomes the
    // current one, to be saved at the exit. An item whose language has no
    // texts changes nothing and says so. Whether the language was set.
    bool chooseLanguage(int menuIndex);
    // The exit: saves the language, the chosen working directory and the
    // geometry `shown`. Where the options have not been read, only a language
    // chosen since is saved (and a launch's directory still pending), so
    // that the defaults shown never overwrite the user's own. A failure is
    // shown as critical, unless the store was found unusable at start and
    // said so then.
    void save(const ShownGeometry& shown);

    // The note the window shows in its status, in the current language;
    // empty when there is none.
    [[nodiscard]] QString note() const;

signals:
    // The store, busy at start, has been read; applyStored() takes it.
    void storedRead();
    void noteChanged();

private:
    enum class Note { None, StoreBusy, ChangesKept, DirectoryNotRecorded };

    void report(const Failure& failure);
    // Reads again what the start could not, without waiting; throws Failure.
    void readStored();
    void setNote(Note note);

    SettingsStore& m_store;
    MessageBoxes& m_messages;
    Language m_language;
    WorkingDirectory m_workingDirectory;
    WindowGeometry m_geometry;
    LaunchRecord m_launchRecord;
    StoreRetry m_storedRead;
    // The store itself failed while the options were read: what shows are
    // defaults, not the user's values.
    bool m_optionsUnread = false;
    // Of those, because another program held the store.
    bool m_storeBusy = false;
    bool m_languageChosen = false; // in this run
    // A directory chosen since the start, by the user or the command line.
    bool m_directoryChosen = false;
    // The start is over: a directory chosen now is the user's.
    bool m_watchChoices = false;
    // What the store held once it answered.
    std::optional<qint16> m_storedLanguage;
    std::optional<WindowGeometry> m_storedGeometry;
    QList<Failure> m_storedFailures;
    Note m_note = Note::None;
    bool m_notRecordedTold = false;
};
