// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class FileSystemWorker;
class QSocketNotifier;

// The volumes the drive selector offers. On Linux a "drive" is a mounted
// volume named by its root path ("/", "/home", "/media/usb").
class Volumes : public QObject {
    Q_OBJECT
public:
    // Root paths of the mounted volumes that hold real file systems, sorted.
    [[nodiscard]] virtual QStringList roots() const = 0;

    // The volume holding `path`: the root that is its longest prefix; empty
    // when no root holds it.
    [[nodiscard]] QString volumeOf(const QString& path) const;

signals:
    // A volume was mounted or unmounted: roots() has changed.
    void changed();
};

// The roots of the volumes in `table`, the text of /proc/self/mountinfo:
// every mount of a real file system (not proc, sysfs and their kind) and
// every RAM disk (tmpfs, ramfs) outside the system's own places (/run but
// /run/media, /dev, /proc, /sys, /tmp) that `usable` accepts, and "/"
// always, sorted without regard to case, each once. Paths are in
// FileNames' form.
[[nodiscard]] QStringList volumeRoots(const QByteArray& table,
                                      const std::function<bool(const QString&)>& usable);

// The machine's mounted volumes, followed as they are mounted and unmounted.
// Whether each can be reached is asked in its lane of `fileSystem`: a
// mount that does not answer (a network server gone) is listed until it
// says it cannot be reached, and never holds up the window.
class MountedVolumes final : public Volumes {
    Q_OBJECT
public:
    explicit MountedVolumes(FileSystemWorker& fileSystem);
    ~MountedVolumes() override;
    [[nodiscard]] QStringList roots() const override;

private:
    void mountsChanged();
    // Reads the table and asks each new mount whether it can be reached.
    void readRoots();
    void answered(const QString& root, bool reachable);
    [[nodiscard]] QStringList reachableRoots() const;

    FileSystemWorker& m_fileSystem;
    int m_mounts = -1;
    QSocketNotifier* m_notifier = nullptr;
    // Every mount of a real file system, and those found out of reach.
    QStringList m_mounted;
    QStringList m_unreachable;
    QStringList m_roots;
};
