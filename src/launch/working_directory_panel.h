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
// and tells the working directory which directory is chosen. When the
// opened directory goes, or volumes are mounted or unmounted, the panel
// follows.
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
    // The directory list's directory has gone: the nearest one left at or
    // above its path opens.
    void directoryVanished();
    // The selector lists the volumes there are now and keeps its drive;
    // when the opened path has changed volume (one mounted over it or
    // unmounted from under it) the path is opened anew.
    void volumesChanged();
    void openNearest(const QString& path);

    DriveList& m_drives;
    DirectoryList& m_directories;
    FileList& m_files;
    const Volumes& m_volumes;
    WorkingDirectory& m_workingDirectory;
    // Linux has no current directory per drive; the last directory shown on
    // each volume stands in for it.
    QHash<QString, QString> m_lastDirectoryOn;
};
