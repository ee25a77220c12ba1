// SPDX-License-Identifier: MIT
// A file system that mirrors a backing directory and does not answer for one
// of its subdirectories, as a network mount whose server has gone away:
//
//   stuck_fs --backing DIR --held NAME --status FILE [--control DIR]
//            (--delay SECONDS | --hold) MOUNTPOINT
//
// Every call on MOUNTPOINT/NAME and below (getattr, so the lookup of a
// child, access, opendir, readdir, open, statfs, ...) waits SECONDS, or with
// --hold until the file "release" appears in the control directory or the
// process gets SIGUSR1; from then on every call answers at once. Calls are
// served on many threads, so a held call holds no other. FILE (outside the
// mount) always holds the number of calls being held now, so that a test can
// wait for the program to be blocked and count in how many calls. It stays
// in the foreground until unmounted (fusermount3 -u) or ended by a signal;
// either lets every held call go first.
#define FUSE_USE_VERSION 35

#include <atomic>
#include <fuse3/fuse.h>
#include <fuse3/fuse_lowlevel.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

static const char* g_backing;
static const char* g_held;
static size_t g_heldLength;
static const char* g_status;
static const char* g_control;
static int g_delay = -1; // seconds; -1 holds until released

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t g_changed = PTHREAD_COND_INITIALIZER;
static int g_heldNow;
static int g_released;
static volatile sig_atomic_t g_releaseSignal;

static void writeStatus(int count)
{
    char temporary[PATH_MAX];
    snprintf(temporary, sizeof temporary, "%s.tmp", g_status);
    FILE* out = fopen(temporary, "w");
    if (!out)
        return;
    fprintf(out, "%d\n", count);
    fclose(out);
    // Renamed into place so that a reader never sees a half-written number.
    rename(temporary, g_status);
}

static int released(void)
{
    if (g_released || g_releaseSignal)
        return 1;
    if (!g_control)
        return 0;
    char path[PATH_MAX];
    snprintf(path, sizeof path, "%s/release", g_control);
    return access(path, F_OK) == 0;
}

static int isHeld(const char* path)
{
    return strncmp(path, g_held, g_heldLength) == 0 &&
           (path[g_heldLength] == '\0' || path[g_heldLength] == '/');
}

// Holds the calling request while its path is under the held directory.
// The release file and the signal are looked at every tenth of a second:
// nothing else wakes a waiter, and the cost is nothing next to the wait.
static void maybeHold(const char* operation, const char* path)
{
    if (!isHeld(path))
        return;
    pthread_mutex_lock(&g_lock);
    if (!released()) {
        writeStatus(++g_heldNow);
        fprintf(stderr, "stuck_fs: holding %s %s (%d held)\n", operation, path, g_heldNow);
        struct timespec end;
        clock_gettime(CLOCK_REALTIME, &end);
        end.tv_sec += g_delay;
        struct fuse_context* context = fuse_get_context();
        for (;;) {
            if (released()) {
                g_released = 1;
                break;
            }
            if (context && context->fuse && fuse_session_exited(fuse_get_session(context->fuse)))
                break;
            struct timespec now;
            clock_gettime(CLOCK_REALTIME, &now);
            if (g_delay >= 0 && (now.tv_sec > end.tv_sec ||
                                 (now.tv_sec == end.tv_sec && now.tv_nsec >= end.tv_nsec)))
                break;
            struct timespec slice = now;
            slice.tv_nsec += 100 * 1000 * 1000;
            if (slice.tv_nsec >= 1000 * 1000 * 1000) {
                slice.tv_sec += 1;
                slice.tv_nsec -= 1000 * 1000 * 1000;
            }
            pthread_cond_timedwait(&g_changed, &g_lock, &slice);
        }
        writeStatus(--g_heldNow);
        pthread_cond_broadcast(&g_changed);
    }
    pthread_mutex_unlock(&g_lock);
}

static void backingPath(char* out, const char* path)
{
    snprintf(out, PATH_MAX, "%s%s", g_backing, path);
}

#define MIRROR(operation, path)                                                                    \
    char real[PATH_MAX];                                                                           \
    maybeHold(operation, path);                                                                    \
    backingPath(real, path)

static int fsGetattr(const char* path, struct stat* info, struct fuse_file_info* file)
{
    (void)file;
    // The held directory answers its first lookup, then stops: as a
    // network share that was there once. The kernel keeps that entry (see
    // fsInit), so later calls ask the directory itself, never its parent,
    // whose listing a held lookup would hold in the kernel too.
    static std::atomic<bool> lookedUp{false};
    if (strcmp(path, g_held) == 0 && !lookedUp.exchange(true)) {
        char real[PATH_MAX];
        backingPath(real, path);
        return lstat(real, info) == 0 ? 0 : -errno;
    }
    MIRROR("getattr", path);
    return lstat(real, info) == 0 ? 0 : -errno;
}

static int fsAccess(const char* path, int mode)
{
    MIRROR("access", path);
    return access(real, mode) == 0 ? 0 : -errno;
}

static int fsReadlink(const char* path, char* buffer, size_t size)
{
    MIRROR("readlink", path);
    ssize_t length = readlink(real, buffer, size - 1);
    if (length < 0)
        return -errno;
    buffer[length] = '\0';
    return 0;
}

static int fsOpendir(const char* path, struct fuse_file_info* file)
{
    MIRROR("opendir", path);
    DIR* dir = opendir(real);
    if (!dir)
        return -errno;
    file->fh = (uint64_t)(uintptr_t)dir;
    return 0;
}

static int fsReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                     struct fuse_file_info* file, enum fuse_readdir_flags flags)
{
    (void)offset;
    (void)flags;
    maybeHold("readdir", path);
    DIR* dir = (DIR*)(uintptr_t)file->fh;
    rewinddir(dir);
    struct dirent* entry;
    while ((entry = readdir(dir))) {
        // The entry's type goes with its name, so a lister need not ask
        // for each one's attributes.
        struct stat info;
        memset(&info, 0, sizeof info);
        info.st_ino = entry->d_ino;
        info.st_mode = (mode_t)(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &info, 0, fuse_fill_dir_flags{}))
            break;
    }
    return 0;
}

static int fsReleasedir(const char* path, struct fuse_file_info* file)
{
    (void)path;
    closedir((DIR*)(uintptr_t)file->fh);
    return 0;
}

static int fsOpen(const char* path, struct fuse_file_info* file)
{
    MIRROR("open", path);
    int fd = open(real, file->flags);
    if (fd < 0)
        return -errno;
    file->fh = (uint64_t)fd;
    return 0;
}

static int fsCreate(const char* path, mode_t mode, struct fuse_file_info* file)
{
    MIRROR("create", path);
    int fd = open(real, file->flags, mode);
    if (fd < 0)
        return -errno;
    file->fh = (uint64_t)fd;
    return 0;
}

static int fsRead(const char* path, char* buffer, size_t size, off_t offset,
                  struct fuse_file_info* file)
{
    maybeHold("read", path);
    ssize_t count = pread((int)file->fh, buffer, size, offset);
    return count < 0 ? -errno : (int)count;
}

static int fsWrite(const char* path, const char* buffer, size_t size, off_t offset,
                   struct fuse_file_info* file)
{
    maybeHold("write", path);
    ssize_t count = pwrite((int)file->fh, buffer, size, offset);
    return count < 0 ? -errno : (int)count;
}

static int fsRelease(const char* path, struct fuse_file_info* file)
{
    (void)path;
    close((int)file->fh);
    return 0;
}

static int fsStatfs(const char* path, struct statvfs* info)
{
    MIRROR("statfs", path);
    return statvfs(real, info) == 0 ? 0 : -errno;
}

static int fsMkdir(const char* path, mode_t mode)
{
    MIRROR("mkdir", path);
    return mkdir(real, mode) == 0 ? 0 : -errno;
}

static int fsUnlink(const char* path)
{
    MIRROR("unlink", path);
    return unlink(real) == 0 ? 0 : -errno;
}

static int fsRmdir(const char* path)
{
    MIRROR("rmdir", path);
    return rmdir(real) == 0 ? 0 : -errno;
}

static int fsRename(const char* from, const char* to, unsigned int flags)
{
    if (flags)
        return -EINVAL;
    char realTo[PATH_MAX];
    maybeHold("rename", to);
    backingPath(realTo, to);
    MIRROR("rename", from);
    return rename(real, realTo) == 0 ? 0 : -errno;
}

static int fsTruncate(const char* path, off_t size, struct fuse_file_info* file)
{
    MIRROR("truncate", path);
    int result = file ? ftruncate((int)file->fh, size) : truncate(real, size);
    return result == 0 ? 0 : -errno;
}

static int fsUtimens(const char* path, const struct timespec times[2], struct fuse_file_info* file)
{
    (void)file;
    MIRROR("utimens", path);
    return utimensat(AT_FDCWD, real, times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

static int fsChmod(const char* path, mode_t mode, struct fuse_file_info* file)
{
    (void)file;
    MIRROR("chmod", path);
    return chmod(real, mode) == 0 ? 0 : -errno;
}

static void* fsInit(struct fuse_conn_info* connection, struct fuse_config* config)
{
    config->use_ino = 1;
    // Names stay known for the whole test, so the held directory is never
    // looked up in its parent again.
    config->entry_timeout = 86400;
    // A listing of the mount brings names and types only: with "readdir
    // plus" the kernel would look each entry up, and the held directory
    // would hold its parent's listing too, as no network mount does.
    connection->want &= ~FUSE_CAP_READDIRPLUS;
    // Lookups and listings of one directory side by side, as a network
    // file system serves them: a held lookup of the held directory must not
    // hold a listing of its parent.
    if (connection->capable & FUSE_CAP_PARALLEL_DIROPS)
        connection->want |= FUSE_CAP_PARALLEL_DIROPS;
    return nullptr;
}

static fuse_operations mirrorOperations()
{
    fuse_operations operations{};
    operations.getattr = fsGetattr;
    operations.readlink = fsReadlink;
    operations.mkdir = fsMkdir;
    operations.unlink = fsUnlink;
    operations.rmdir = fsRmdir;
    operations.rename = fsRename;
    operations.chmod = fsChmod;
    operations.truncate = fsTruncate;
    operations.open = fsOpen;
    operations.read = fsRead;
    operations.write = fsWrite;
    operations.statfs = fsStatfs;
    operations.release = fsRelease;
    operations.opendir = fsOpendir;
    operations.readdir = fsReaddir;
    operations.releasedir = fsReleasedir;
    operations.init = fsInit;
    operations.access = fsAccess;
    operations.create = fsCreate;
    operations.utimens = fsUtimens;
    return operations;
}

static void onRelease(int signal)
{
    (void)signal;
    g_releaseSignal = 1;
}

static int usage(void)
{
    fprintf(stderr, "usage: stuck_fs --backing DIR --held NAME --status FILE [--control DIR] "
                    "(--delay SECONDS | --hold) MOUNTPOINT\n");
    return 2;
}

int main(int argc, char* argv[])
{
    const char* mountpoint = nullptr;
    int hold = 0;
    static char held[PATH_MAX];
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (strcmp(argument, "--hold") == 0) {
            hold = 1;
        } else if (value && strcmp(argument, "--backing") == 0) {
            g_backing = value, ++i;
        } else if (value && strcmp(argument, "--held") == 0) {
            snprintf(held, sizeof held, "/%s", value[0] == '/' ? value + 1 : value);
            g_held = held, ++i;
        } else if (value && strcmp(argument, "--status") == 0) {
            g_status = value, ++i;
        } else if (value && strcmp(argument, "--control") == 0) {
            g_control = value, ++i;
        } else if (value && strcmp(argument, "--delay") == 0) {
            char* end;
            long seconds = strtol(value, &end, 10);
            if (*end || seconds < 0 || seconds > 100000)
                return usage();
            g_delay = (int)seconds, ++i;
        } else if (argument[0] != '-' && !mountpoint) {
            mountpoint = argument;
        } else {
            return usage();
        }
    }
    if (!g_backing || !g_held || !g_status || !mountpoint || hold == (g_delay >= 0))
        return usage();
    g_heldLength = strlen(g_held);
    writeStatus(0);

    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = onRelease;
    sigaction(SIGUSR1, &action, nullptr);

    char option[] = "-o";
    char name[] = "fsname=stuck_fs";
    char* fuseArguments[] = {argv[0], option, name, nullptr};
    struct fuse_args arguments = FUSE_ARGS_INIT(3, fuseArguments);
    const fuse_operations operations = mirrorOperations();
    struct fuse* fuse = fuse_new(&arguments, &operations, sizeof operations, nullptr);
    if (!fuse)
        return 1;
    if (fuse_mount(fuse, mountpoint) != 0) {
        fuse_destroy(fuse);
        return 1;
    }
    struct fuse_session* session = fuse_get_session(fuse);
    fuse_set_signal_handlers(session);
    // Many calls may be held at once; none of them may keep the others
    // from being served.
    struct fuse_loop_config* loop = fuse_loop_cfg_create();
    fuse_loop_cfg_set_max_threads(loop, 200);
    fuse_loop_cfg_set_idle_threads(loop, 20);
    int status = fuse_loop_mt(fuse, loop);
    fuse_loop_cfg_destroy(loop);
    // Whatever ended the loop, the held calls go before the threads are
    // joined.
    pthread_mutex_lock(&g_lock);
    g_released = 1;
    pthread_cond_broadcast(&g_changed);
    pthread_mutex_unlock(&g_lock);
    fuse_remove_signal_handlers(session);
    fuse_unmount(fuse);
    fuse_destroy(fuse);
    return status ? 1 : 0;
}
