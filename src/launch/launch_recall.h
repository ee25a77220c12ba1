// SPDX-License-Identifier: MIT
#pragma once

#include "shell/launch_memory.h"

#include <QObject>

struct ApplicationEntry;
class ApplicationList;
class Catalogue;
class FileList;
class SettingsStore;
class WorkingDirectory;

// On a return to a directory (the directory list, the recent directories,
// the path field, the command line, the start), highlights again the entry
// last started there and the data file it was started with, each if it is
// still there. Nothing starts by itself. The store is read without waiting
// for another program's lock: a busy store leaves the highlights as they are.
class LaunchRecall : public QObject {
    Q_OBJECT
public:
    LaunchRecall(SettingsStore& store, WorkingDirectory& workingDirectory, FileList& files,
                 ApplicationList& applications, QObject* parent = nullptr);

    // The entry at list position `position` as the memory names it.
    [[nodiscard]] static LaunchMemory::Entry entryOf(int position, const ApplicationEntry& entry);
    // The list position of `entry` in `catalogue`: a built-in tool by its
    // position, a custom entry by its key and target, else by its target
    // alone (its record was rewritten); 0 when it is gone.
    [[nodiscard]] static int positionOf(const Catalogue& catalogue,
                                        const LaunchMemory::Entry& entry);

private:
    void recall();

    SettingsStore& m_store;
    WorkingDirectory& m_workingDirectory;
    FileList& m_files;
    ApplicationList& m_applications;
};
