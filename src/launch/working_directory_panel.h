// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

class DirectoryList;
class DriveList;
class FileList;
class Language;
class QLabel;
class Volumes;
class WorkingDirectory;

// Keeps the drive selector and the file list in step with the chosen
// working directory, which the directory list shows, and hands the
// working directory what the user chooses in the selector. When the
// chosen directory goes, or volumes are mounted or unmounted, the panel
// follows. A directory asked for that does not answer is said so over the
// data-file list, until it answers or another is asked for.
class WorkingDirectoryPanel : public QObject {
    Q_OBJECT
public:
    WorkingDirectoryPanel(DriveList& drives, DirectoryList& directories, FileList& files,
                          QLabel& notAnswering, const Volumes& volumes,
                          WorkingDirectory& workingDirectory, const Language& language,
                          QObject* parent = nullptr);
    // The interface language changed: what the panel says follows it.
    void languageChanged();

    // The drive selector changed: choose that volume where the working
    // directory last was on it; a volume that cannot be read silently puts
    // the selector back to the chosen directory's volume.
    void DrvList_Change();
    // A directory was chosen (or a key released in the directory list):
    // the file list reads it and the selector shows its volume.
    void DirList_Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chosen directory has gone: the nearest one left at or above its
    // path is chosen.
    void directoryVanished();
    // The selector lists the volumes there are now and keeps its drive;
    // when the opened path has changed volume (one mounted over it or
    // unmounted from under it) the path is opened anew.
    void volumesChanged();
    void openNearest(const QString& path);
    // Says that `directory` is not answering; empty: says nothing.
    void showNotAnswering(const QString& directory);
    void placeNotAnswering();

    DriveList& m_drives;
    DirectoryList& m_directories;
    FileList& m_files;
    QLabel& m_notAnswering;
    const Volumes& m_volumes;
    WorkingDirectory& m_workingDirectory;
    const Language& m_language;
    QString m_notAnsweringDirectory;
};
