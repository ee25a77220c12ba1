// SPDX-License-Identifier: MIT
#include "launch/working_directory_panel.h"

#include "launch/directory_list.h"
#include "launch/drive_list.h"
#include "launch/file_list.h"
#include "platform/failure.h"
#include "platform/logging.h"
#include "platform/volumes.h"
#include "shell/working_directory.h"

#include <QDir>
#include <QKeyEvent>

WorkingDirectoryPanel::WorkingDirectoryPanel(DriveList& drives, DirectoryList& directories,
                                             FileList& files, const Volumes& volumes,
                                             WorkingDirectory& workingDirectory, QObject* parent)
    : QObject(parent), m_drives(drives), m_directories(directories), m_files(files),
      m_volumes(volumes), m_workingDirectory(workingDirectory)
{
    connect(&m_drives, &DriveList::changed, this, &WorkingDirectoryPanel::DrvList_Change);
    connect(&m_workingDirectory, &WorkingDirectory::changed, this,
            &WorkingDirectoryPanel::DirList_Change);
    // A key released over the directory list brings the file list up to date.
    m_directories.installEventFilter(this);
    connect(&m_directories, &DirectoryList::vanished, this,
            &WorkingDirectoryPanel::directoryVanished);
    connect(&m_volumes, &Volumes::changed, this, &WorkingDirectoryPanel::volumesChanged);
}

void WorkingDirectoryPanel::DrvList_Change()
{
    // A volume that cannot be read puts the selector back where the list is;
    // when the list's own volume is gone too, there is nothing to go back to.
    const QString drive = m_drives.drive();
    if (m_workingDirectory.chooseVolume(drive)) {
        qCDebug(lcPanel) << "volume" << drive << "cannot be read: the selector goes back";
        m_drives.selectVolumeOf(m_workingDirectory.chosen());
    }
}

void WorkingDirectoryPanel::DirList_Change()
{
    const QString path = m_workingDirectory.chosen();
    m_files.setPath(path);
    m_drives.showVolumeOf(path);
}

bool WorkingDirectoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_directories && event->type() == QEvent::KeyRelease &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        DirList_Change();
    return QObject::eventFilter(watched, event);
}

void WorkingDirectoryPanel::directoryVanished()
{
    openNearest(m_workingDirectory.chosen());
}

void WorkingDirectoryPanel::volumesChanged()
{
    const QString shown = m_drives.drive();
    m_drives.refreshVolumes();
    const QString path = m_workingDirectory.chosen();
    if (m_volumes.volumeOf(path) != shown)
        openNearest(path);
    else
        m_drives.showVolumeOf(path);
}

void WorkingDirectoryPanel::openNearest(const QString& path)
{
    // Choosing it raises DirList_Change, which brings the file list and the
    // selector along; the directory list shows what is chosen.
    QString nearest = QDir::cleanPath(QDir::fromNativeSeparators(path));
    while (const std::optional<Failure> failure = m_workingDirectory.choose(nearest)) {
        qCDebug(lcPanel) << "cannot open" << nearest << "-" << failure->description;
        if (nearest == QDir::rootPath() || nearest.isEmpty())
            return; // nothing is left, not even the root: keep what is shown
        const qsizetype slash = nearest.lastIndexOf(QLatin1Char('/'));
        nearest = slash <= 0 ? QDir::rootPath() : nearest.left(slash);
    }
}
