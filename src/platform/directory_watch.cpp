// SPDX-License-Identifier: MIT
#include "platform/directory_watch.h"

#include "platform/file_names.h"

#include <QDir>
#include <QSocketNotifier>

#include <algorithm>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// A burst ends when the directory has been quiet this long; a steady stream
// of changes is still told this often.
constexpr int QuietMs = 30;
constexpr qint64 LongestWaitMs = 250;

constexpr uint32_t EntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t SelfEvents = IN_DELETE_SELF | IN_MOVE_SELF;
// What ends the watched directory's watch, besides its own removal: the
// kernel drops a watch whose volume is unmounted.
constexpr uint32_t EndEvents = SelfEvents | IN_UNMOUNT | IN_IGNORED;

} // namespace

DirectoryWatch::DirectoryWatch(QObject* parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &DirectoryWatch::changed);
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return; // the user's limit of watches is reached: the lists are read on demand only
    m_fd = std::shared_ptr<const int>(new int(fd), [](const int* descriptor) {
        ::close(*descriptor);
        delete descriptor;
    });
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DirectoryWatch::readEvents);
}

DirectoryWatch::~DirectoryWatch()
{
    delete m_notifier;
}

void DirectoryWatch::watch(const QString& path)
{
    adopt(adder(path)());
}

DirectoryWatch::Adder DirectoryWatch::adder(const QString& path) const
{
    const QByteArray directory =
        path.isEmpty() ? QByteArray() : FileNames::toBytes(QDir::cleanPath(path));
    return [fd = m_fd, directory] {
        Added added;
        if (!fd || directory.isEmpty())
            return added;
        // Watched before the caller reads it, so that no change falls between.
        // Masks are only ever added to: an adder whose watches are dropped
        // later must not narrow a shared directory's watch meanwhile.
        added.directory = ::inotify_add_watch(*fd, directory.constData(),
                                              EntryEvents | SelfEvents | IN_ONLYDIR | IN_MASK_ADD);
        if (added.directory < 0)
            return added;
        qsizetype end = directory.size(); // where the name below an ancestor ends
        for (qsizetype slash = directory.lastIndexOf('/'); slash >= 0 && end > slash + 1;) {
            const QByteArray above = slash == 0 ? QByteArray("/") : directory.left(slash);
            const QByteArray below = directory.mid(slash + 1, end - slash - 1);
            const int ancestor = ::inotify_add_watch(
                *fd, above.constData(), IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR | IN_MASK_ADD);
            // An ancestor that cannot be watched (not readable) is left out.
            if (ancestor >= 0 && ancestor != added.directory)
                added.ancestors.insert(ancestor, below);
            if (slash == 0)
                break;
            end = slash;
            slash = directory.lastIndexOf('/', slash - 1);
        }
        return added;
    };
}

void DirectoryWatch::adopt(Added added)
{
    m_quiet.stop();
    // Those of the old that the new ones share (a common ancestor) stay.
    const Added old = std::exchange(m_watched, std::move(added));
    drop(old);
}

void DirectoryWatch::drop(const Added& added)
{
    if (!m_fd)
        return;
    // The kernel gives one number per watched inode: one also in use for
    // the directory watched now stays.
    const auto kept = [&](int wd) {
        return wd == m_watched.directory || m_watched.ancestors.contains(wd);
    };
    if (added.directory >= 0 && !kept(added.directory))
        ::inotify_rm_watch(*m_fd, added.directory);
    for (auto it = added.ancestors.cbegin(); it != added.ancestors.cend(); ++it)
        if (!kept(it.key()))
            ::inotify_rm_watch(*m_fd, it.key());
}

void DirectoryWatch::stop()
{
    m_quiet.stop();
    if (!m_fd)
        return;
    Added watched = std::exchange(m_watched, Added());
    drop(watched);
}

void DirectoryWatch::readEvents()
{
    alignas(inotify_event) char buffer[8192];
    bool changes = false;
    for (;;) {
        const ssize_t length = ::read(*m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break; // EAGAIN: all read
        for (const char* at = buffer; at < buffer + length;) {
            inotify_event event;
            std::memcpy(&event, at, sizeof event);
            const char* name = at + sizeof event;
            at += sizeof event + event.len;
            if (event.mask & IN_Q_OVERFLOW) {
                changes = true; // some were lost: a read catches up with all
                continue;
            }
            bool broken = false;
            if (event.wd == m_watched.directory && m_watched.directory >= 0) {
                broken = (event.mask & EndEvents) != 0;
                changes = changes || (event.mask & EntryEvents) != 0;
            } else if (const auto it = m_watched.ancestors.constFind(event.wd);
                       it != m_watched.ancestors.cend()) {
                // The name is padded with NULs to the event's length.
                broken = event.len > 0 && (event.mask & (IN_DELETE | IN_MOVED_FROM)) &&
                         std::strcmp(name, it->constData()) == 0;
            }
            // Events of watches removed since (the path moved on) fall through here.
            if (broken) {
                stop();
                emit gone();
                return;
            }
        }
    }
    if (changes)
        noteChange();
}

void DirectoryWatch::noteChange()
{
    if (!m_quiet.isActive()) {
        m_firstChange.start();
        m_quiet.start(QuietMs);
        return;
    }
    const qint64 left = LongestWaitMs - m_firstChange.elapsed();
    m_quiet.start(int(std::clamp<qint64>(left, 0, QuietMs)));
}
