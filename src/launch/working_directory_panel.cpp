// SPDX-License-Identifier: MIT
#include "launch/working_directory_panel.h"

#include "launch/directory_list.h"
#include "launch/drive_list.h"
#include "launch/file_list.h"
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
    // The remembered directory may be gone: then the volume's root.
    const auto opens = [this](const QString& path) {
        return !m_directories.open(path).has_value();
    };
    const bool opened = opens(remembered) || (remembered != drive && opens(drive));
    // A volume that cannot be read puts the selector back where the list is;
    // when the list's own volume is gone too, there is nothing to go back to.
    if (!opened)
        m_drives.selectVolumeOf(m_directories.path());
}

void WorkingDirectoryPanel::DirList_Change()
{
    const QString path = m_directories.path();
    m_files.setPath(path);
    m_workingDirectory.choose(path);
    m_lastDirectoryOn.insert(m_volumes.volumeOf(path), path);
    m_drives.showVolumeOf(path);
}
