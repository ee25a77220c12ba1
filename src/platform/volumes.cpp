// SPDX-License-Identifier: MIT
#include "platform/volumes.h"

#include <QDir>
#include <QSocketNotifier>
#include <QStorageInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {
bool holds(const QString& root, const QString& path)
{
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}
} // namespace

QString Volumes::volumeOf(const QString& path) const
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    QString best;
    const QStringList all = roots();
    for (const QString& root : all) {
        if (holds(root, clean) && root.size() > best.size())
            best = root;
    }
    return best;
}

MountedVolumes::MountedVolumes()
{
    // The table is read here once and again only when it changes: the
    // drive selector and every lookup of a path's volume ask for it.
    m_roots = readRoots();
    // The kernel marks the mount table "exceptional" (POLLPRI) when a volume
    // is mounted or unmounted in this process's namespace.
    m_mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (m_mounts < 0)
        return; // no /proc: the volumes found at start are all there is
    m_notifier = new QSocketNotifier(m_mounts, QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &MountedVolumes::mountsChanged);
}

MountedVolumes::~MountedVolumes()
{
    if (m_mounts >= 0) {
        delete m_notifier;
        ::close(m_mounts);
    }
}

void MountedVolumes::mountsChanged()
{
    // Most mounts are of pseudo file systems that are no drive: only a
    // change of the drives is told.
    QStringList now = readRoots();
    if (now == m_roots)
        return;
    m_roots = std::move(now);
    emit changed();
}

QStringList MountedVolumes::roots() const
{
    return m_roots;
}

QStringList MountedVolumes::readRoots()
{
    QStringList result;
    const auto volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        // Pseudo file systems (proc, sysfs, tmpfs under /run ...) are no place
        // to keep data files; a volume without a device is one of them.
        const QByteArray type = volume.fileSystemType();
        if (!volume.isValid() || type.isEmpty())
            continue;
        static const QByteArrayList pseudo = {
            "proc",       "sysfs",      "devtmpfs",    "devpts",  "cgroup",   "cgroup2",
            "securityfs", "pstore",     "debugfs",     "tracefs", "configfs", "fusectl",
            "mqueue",     "hugetlbfs",  "binfmt_misc", "autofs",  "bpf",      "efivarfs",
            "nsfs",       "rpc_pipefs", "squashfs",    "ramfs",   "overlay",  "tmpfs"};
        const bool isRoot = volume.rootPath() == QLatin1String("/");
        if (!isRoot && pseudo.contains(type))
            continue;
        const QString root = volume.rootPath();
        if (!result.contains(root))
            result << root;
    }
    if (!result.contains(QStringLiteral("/")))
        result.prepend(QStringLiteral("/"));
    result.sort(Qt::CaseInsensitive);
    return result;
}
