// SPDX-License-Identifier: MIT
#include "launch/drive_list.h"

#include "platform/failure.h"
#include "platform/volumes.h"

#include <QSignalBlocker>

DriveList::DriveList(const Volumes& volumes, QWidget* parent)
    : QComboBox(parent), m_volumes(volumes)
{
    refreshVolumes();
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::changed);
}

void DriveList::refreshVolumes()
{
    // Blocking the selector's signals keeps clear(), addItems() and setCurrentIndex() from raising
    // changed() through currentIndexChanged, so a refresh never reports a change of drive.
    const QSignalBlocker blocker(this);
    // Read before clear(), which would empty the current text.
    const QString current = drive();
    clear();
    addItems(m_volumes.roots());
    const int index = findText(current);
    // A drive no longer mounted falls back to the first root listed.
    setCurrentIndex(index >= 0 ? index : 0);
}

QString DriveList::drive() const
{
    return currentText();
}

bool DriveList::selectVolumeOf(const QString& path)
{
    const int index = findText(m_volumes.volumeOf(path));
    // An empty path is refused even when the volume looked up for it is listed.
    if (path.isEmpty() || index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

void DriveList::setDrive(const QString& path)
{
    if (!selectVolumeOf(path))
        throw Failure{Failure::DeviceUnavailable, QStringLiteral("Device unavailable")};
}

void DriveList::showVolumeOf(const QString& path)
{
    const int index = findText(m_volumes.volumeOf(path));
    // Selecting the drive already shown is skipped.
    if (index >= 0 && index != currentIndex()) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
}
