// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The volumes the drive selector offers. On Linux a "drive" is a mounted
// volume named by its root path ("/", "/home", "/media/usb").
class Volumes {
public:
    virtual ~Volumes() = default;
    // Root paths of the mounted volumes that hold real file systems, sorted.
    [[nodiscard]] virtual QStringList roots() const = 0;

    // The volume holding `path`: the root that is its longest prefix; empty
    // when no root holds it.
    [[nodiscard]] QString volumeOf(const QString& path) const;
};

// The machine's mounted volumes.
class MountedVolumes final : public Volumes {
public:
    [[nodiscard]] QStringList roots() const override;
};
