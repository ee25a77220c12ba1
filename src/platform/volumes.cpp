// SPDX-License-Identifier: MIT
#include "platform/volumes.h"

#include "platform/file_names.h"
#include "platform/file_system_worker.h"

#include <QDir>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// A path field of the mount table: space, tab, newline and backslash are
// written as three octal digits after a backslash.
QByteArray unescaped(QByteArrayView field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto octal = [&](qsizetype at) {
            return field[at] >= '0' && field[at] <= '7';
        };
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3)) {
            bytes +=
                char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            bytes += field[i];
        }
    }
    return bytes;
}

bool holds(const QString& root, const QString& path)
{
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// Where the system keeps its own memory file systems: the runtime folders
// under /run (but /run/media, where the desktop mounts the user's volumes),
// /dev/shm, the kernel's trees, and /tmp.
bool systemsOwnPlace(const QString& root)
{
    if (holds(QStringLiteral("/run/media"), root))
        return false;
    static const QStringList system = {QStringLiteral("/run"), QStringLiteral("/dev"),
                                       QStringLiteral("/proc"), QStringLiteral("/sys"),
                                       QStringLiteral("/tmp")};
    return std::any_of(system.begin(), system.end(),
                       [&root](const QString& place) { return holds(place, root); });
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

MountedVolumes::MountedVolumes(FileSystemWorker& fileSystem) : m_fileSystem(fileSystem)
{
    // The table is read here once and again only when it changes: the
    // drive selector and every lookup of a path's volume ask for it. The
    // kernel marks the mount table "exceptional" (POLLPRI) when a volume is
    // mounted or unmounted in this process's namespace.
    m_mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    readRoots();
    m_roots = reachableRoots();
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
    readRoots();
    QStringList now = reachableRoots();
    if (now == m_roots)
        return;
    m_roots = std::move(now);
    emit changed();
}

QStringList MountedVolumes::roots() const
{
    return m_roots;
}

QStringList MountedVolumes::reachableRoots() const
{
    QStringList roots = m_mounted;
    roots.removeIf([this](const QString& root) { return m_unreachable.contains(root); });
    return roots;
}

void MountedVolumes::readRoots()
{
    // The table the kernel marks as changed is the one read, from its
    // start: one open a start. It is the kernel's own, never a mount's.
    QByteArray table;
    char buffer[16384];
    off_t offset = 0;
    for (ssize_t got; m_mounts >= 0 && (got = ::pread(m_mounts, buffer, sizeof buffer, offset)) > 0;
         offset += got)
        table.append(buffer, got);
    const QStringList before = m_mounted;
    m_mounted = volumeRoots(table, [](const QString&) { return true; });
    m_unreachable.removeIf([this](const QString& root) { return !m_mounted.contains(root); });
    for (const QString& root : std::as_const(m_mounted)) {
        if (before.contains(root) || root == QLatin1String("/"))
            continue;
        // A mount point this process cannot reach is no place to choose.
        m_fileSystem.ask(
            root, quintptr(this), [root, self = QPointer(this)](const FileSystemWorker::Post&) {
                struct statvfs info {};
                const bool reachable = ::statvfs(FileNames::toBytes(root).constData(), &info) == 0;
                return [self, root, reachable] {
                    if (self)
                        self->answered(root, reachable);
                };
            });
    }
}

void MountedVolumes::answered(const QString& root, bool reachable)
{
    if (reachable || !m_mounted.contains(root) || m_unreachable.contains(root))
        return;
    m_unreachable.append(root);
    QStringList now = reachableRoots();
    if (now == m_roots)
        return;
    m_roots = std::move(now);
    emit changed();
}

QStringList volumeRoots(const QByteArray& table, const std::function<bool(const QString&)>& usable)
{
    // Pseudo file systems (proc, sysfs ...) are no place to keep data files.
    static const QByteArrayList pseudo = {
        "proc",       "sysfs",      "devtmpfs",    "devpts",  "cgroup",   "cgroup2",
        "securityfs", "pstore",     "debugfs",     "tracefs", "configfs", "fusectl",
        "mqueue",     "hugetlbfs",  "binfmt_misc", "autofs",  "bpf",      "efivarfs",
        "nsfs",       "rpc_pipefs", "squashfs",    "overlay"};
    // A RAM disk is a volume where the user mounted one; the system's own
    // (/run, /dev/shm, /tmp) are not.
    static const QByteArrayList memory = {"tmpfs", "ramfs"};
    QStringList result;
    for (const QByteArray& line : table.split('\n')) {
        // ID, parent, device, root, mount point, options, optional fields
        // up to "-", then the type.
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 6 || dash + 1 >= fields.size())
            continue;
        const QByteArray& type = fields[dash + 1];
        const QString root = FileNames::fromBytes(unescaped(fields[4]));
        const bool isRoot = root == QLatin1String("/");
        if (type.isEmpty() || (!isRoot && pseudo.contains(type)) || result.contains(root))
            continue;
        if (!isRoot && memory.contains(type) && systemsOwnPlace(root))
            continue;
        if (isRoot || usable(root))
            result << root;
    }
    if (!result.contains(QStringLiteral("/")))
        result.prepend(QStringLiteral("/"));
    result.sort(Qt::CaseInsensitive);
    return result;
}
