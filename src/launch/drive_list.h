// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>

class Volumes;

// The drive selector: the mounted volumes by root path. Raises changed()
// whenever its drive changes, whether the user or the program chose it.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    DriveList(const Volumes& volumes, QWidget* parent = nullptr);

    // Re-reads the mounted volumes, keeping the current drive when it is still there.
    void refreshVolumes();
    // The current drive's root path.
    [[nodiscard]] QString drive() const;
    // Selects the volume that holds `path`, raising changed() when that is
    // another drive; false when no listed volume holds it.
    bool selectVolumeOf(const QString& path);
    // As selectVolumeOf(), for a caller that hands the failure on: throws
    // Failure when no listed volume holds `path`.
    void setDrive(const QString& path);
    // Shows the volume of `path` without raising changed(): the selector
    // follows the directory list across mount points.
    void showVolumeOf(const QString& path);

signals:
    void changed();

private:
    const Volumes& m_volumes;
};
