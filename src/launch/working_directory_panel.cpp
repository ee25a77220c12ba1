// SPDX-License-Identifier: MIT
#include "launch/working_directory_panel.h"

#include "launch/directory_list.h"
#include "launch/drive_list.h"
#include "launch/file_list.h"
#include "platform/failure.h"
#include "platform/volumes.h"
#include "shell/working_directory.h"

WorkingDirectoryPanel::WorkingDirectoryPanel(DriveList& drives, DirectoryList& directories,
                                             FileList& files, const Volumes& volumes,
                                             WorkingDirectory& workingDirectory, QObject* parent)
    : QObject(parent), m_drives(drives), m_directories(directories), m_files(files),
      m_volumes(volumes), m_workingDirectory(workingDirectory)
{
    connect(&m_drives, &DriveList::changed, this, &WorkingDirectoryPanel::DrvList_Change);
    connect(&m_directories, &DirectoryList::changed, this, &WorkingDirectoryPanel::DirList_Change);
    connect(&m_directories, &DirectoryList::keyReleased, this,
            &WorkingDirectoryPanel::DirList_Change);
}

void WorkingDirectoryPanel::DrvList_Change()
{
    const QString drive = m_drives.drive();
    const QString remembered = m_lastDirectoryOn.value(drive, drive);
    try {
        try {
            m_directories.setPath(remembered);
        } catch (const Failure&) {
            if (remembered == drive)
                throw;
            m_directories.setPath(drive); // the remembered directory is gone
        }
    } catch (const Failure&) {
        try {
            m_drives.setDrive(m_directories.path());
        } catch (const Failure&) {
            // The directory list's own volume is gone too; nothing to go back to.
        }
    }
}

void WorkingDirectoryPanel::DirList_Change()
{
    const QString path = m_directories.path();
    m_files.setPath(path);
    m_workingDirectory.choose(path);
    m_lastDirectoryOn.insert(m_volumes.volumeOf(path), path);
    m_drives.showVolumeOf(path);
}
