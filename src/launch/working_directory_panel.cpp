// SPDX-License-Identifier: MIT
#include "launch/working_directory_panel.h"

#include "language/language.h"
#include "launch/directory_list.h"
#include "launch/drive_list.h"
#include "launch/file_list.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/logging.h"
#include "platform/volumes.h"
#include "shell/working_directory.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

WorkingDirectoryPanel::WorkingDirectoryPanel(DriveList& drives, DirectoryList& directories,
                                             FileList& files, QLabel& notAnswering,
                                             const Volumes& volumes,
                                             WorkingDirectory& workingDirectory,
                                             const Language& language, QObject* parent)
    : QObject(parent), m_drives(drives), m_directories(directories), m_files(files),
      m_notAnswering(notAnswering), m_volumes(volumes), m_workingDirectory(workingDirectory),
      m_language(language)
{
    // Over the data-file list, which shows nothing of the directory that
    // does not answer, in the colours of a tooltip: it stands out in light
    // and dark palettes alike, and leaves the directory list free to go
    // elsewhere. Clicks go through it to the list.
    m_notAnswering.setWordWrap(true);
    m_notAnswering.setFrameShape(QFrame::Box);
    m_notAnswering.setMargin(4);
    m_notAnswering.setAutoFillBackground(true);
    m_notAnswering.setBackgroundRole(QPalette::ToolTipBase);
    m_notAnswering.setForegroundRole(QPalette::ToolTipText);
    m_notAnswering.setTextFormat(Qt::PlainText);
    m_notAnswering.setAttribute(Qt::WA_TransparentForMouseEvents);
    m_notAnswering.hide();
    m_files.installEventFilter(this);
    connect(&m_workingDirectory, &WorkingDirectory::notAnswering, this,
            &WorkingDirectoryPanel::showNotAnswering);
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
    m_workingDirectory.chooseVolume(drive, [this, drive](const std::optional<Failure>& failure) {
        if (!failure)
            return;
        qCDebug(lcPanel) << "volume" << drive << "cannot be read: the selector goes back";
        m_drives.selectVolumeOf(m_workingDirectory.chosen());
    });
}

void WorkingDirectoryPanel::DirList_Change()
{
    const QString path = m_workingDirectory.chosen();
    m_files.setPath(path);
    m_drives.showVolumeOf(path);
}

void WorkingDirectoryPanel::languageChanged()
{
    showNotAnswering(m_notAnsweringDirectory);
}

void WorkingDirectoryPanel::showNotAnswering(const QString& directory)
{
    m_notAnsweringDirectory = directory;
    if (directory.isEmpty()) {
        // Emptied too: a screen reader lists hidden labels with their text.
        m_notAnswering.hide();
        m_notAnswering.clear();
        return;
    }
    m_notAnswering.setText(
        m_language.text(Text::DirectoryNotAnswering).arg(FileNames::shown(directory)));
    placeNotAnswering();
    m_notAnswering.show();
    m_notAnswering.raise();
}

void WorkingDirectoryPanel::placeNotAnswering()
{
    // Along the list's foot, as tall as its text needs and the list allows.
    const QRect list = m_files.geometry();
    const int height = std::min(list.height(), m_notAnswering.heightForWidth(list.width()));
    m_notAnswering.setGeometry(list.left(), list.bottom() + 1 - height, list.width(), height);
}

bool WorkingDirectoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    // It stands over the list wherever the splitters put it.
    if (watched == &m_files && (event->type() == QEvent::Resize || event->type() == QEvent::Move) &&
        !m_notAnswering.isHidden())
        placeNotAnswering();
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
    const QString nearest = QDir::cleanPath(QDir::fromNativeSeparators(path));
    m_workingDirectory.choose(nearest, [this, nearest](const std::optional<Failure>& failure) {
        if (!failure)
            return;
        qCDebug(lcPanel) << "cannot open" << nearest << "-" << failure->description;
        if (nearest == QDir::rootPath() || nearest.isEmpty())
            return; // nothing is left, not even the root: keep what is shown
        const qsizetype slash = nearest.lastIndexOf(QLatin1Char('/'));
        openNearest(slash <= 0 ? QDir::rootPath() : nearest.left(slash));
    });
}
