// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"
#include "shell/launch_memory.h"
#include "shell/store_retry.h"

#include <QObject>

class SettingsStore;
class WorkingDirectory;

// Records the directory a launch starts in ("WorkingDir" and the newest
// recent directory, through WorkingDirectory, which owns both) without ever
// keeping the launch waiting for the store or failing it: tried at once
// without waiting for another program's lock, and while the store is busy,
// again on a timer (StoreRetry), a newer launch's directory replacing one
// still pending. A record that cannot be made is traced and raised as
// notRecorded().
class LaunchRecord : public QObject {
    Q_OBJECT
public:
    LaunchRecord(SettingsStore& store, WorkingDirectory& workingDirectory,
                 StoreRetry::Schedule schedule = {}, QObject* parent = nullptr);

    // Records the chosen directory, now if the store answers at once, else
    // later. Nothing while recording is off, or when the store was found
    // unusable at start (said then).
    void record();
    // A launch in `directory` got its child started: the directory is
    // recorded as record() does, and with it, in one transaction, that
    // `entry` was started there with the data file `file` (a name in it, or
    // empty). Replaces a record still pending, which it includes.
    void started(const QString& directory, const LaunchMemory::Entry& entry, const QString& file);
    // While off, launches record nothing: the stored directory has not been
    // read yet, and the one shown is a default, not the user's.
    void setRecording(bool on) { m_recording = on; }
    [[nodiscard]] bool pending() const { return m_retry.pending(); }
    // The exit: a pending record is tried once more, with the store's wait.
    void finish() { m_retry.finish(); }

signals:
    // The directory could not be recorded: the store takes no writes, or
    // stayed busy through every retry.
    void notRecorded(const Failure& failure);

private:
    SettingsStore& m_store;
    WorkingDirectory& m_workingDirectory;
    StoreRetry m_retry;
    bool m_recording = true;
};
