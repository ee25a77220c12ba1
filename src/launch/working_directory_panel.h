// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class DirectoryList;
class DriveList;
class FileList;
class Volumes;
class WorkingDirectory;

// Keeps the drive selector, the directory list and the file list in step,
// and tells the working directory which directory is chosen.
class WorkingDirectoryPanel : public QObject {
    Q_OBJECT
public:
    WorkingDirectoryPanel(DriveList& drives, DirectoryList& directories, FileList& files,
                          const Volumes& volumes, WorkingDirectory& workingDirectory,
                          QObject* parent = nullptr);

    // The drive selector changed: open that volume where the directory list
    // last was on it; a volume that cannot be read silently puts the
    // selector back to the directory list's volume.
    void DrvList_Change();
    // The directory list changed: the file list and the chosen working
    // directory follow it.
    void DirList_Change();

private:
    DriveList& m_drives;
    DirectoryList& m_directories;
    FileList& m_files;
    const Volumes& m_volumes;
    WorkingDirectory& m_workingDirectory;
    // Linux has no current directory per drive; the last directory shown on
    // each volume stands in for it.
    QHash<QString, QString> m_lastDirectoryOn;
};
