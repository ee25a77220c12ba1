// SPDX-License-Identifier: MIT
// bench_map_watch <report> <program> [arguments]: starts the program and
// writes "<pid> <microseconds> <processor microseconds>" to <report> (a file
// or a FIFO) the moment the window manager maps its first window: the time
// since just before the exec, and the processor time all the program's
// threads have used by then. It listens to the X server's own notifications
// instead of polling, so it takes no processor time from the program it
// measures; a poller that starts a client every few milliseconds competes
// with the program and the X server on a machine with one free core. Then
// waits for the program to end and exits with its status; "<pid> -1 -1" is
// written if it ends before mapping.
#include <xcb/xcb.h>

#include <dirent.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long nowMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

// The processor time all threads of a process have used so far, in
// microseconds, from the scheduler's own count (nanoseconds, not ticks).
long long cpuMicroseconds(pid_t pid)
{
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + '/' + entry->d_name + "/schedstat");
        long long nanoseconds = 0;
        if (stat >> nanoseconds)
            total += nanoseconds;
    }
    closedir(dir);
    return total / 1000;
}

bool report(const char* path, pid_t pid, long long microseconds, long long cpu)
{
    FILE* out = std::fopen(path, "w");
    if (!out)
        return false;
    std::fprintf(out, "%d %lld %lld\n", int(pid), microseconds, cpu);
    return std::fclose(out) == 0;
}

// The process a top-level window belongs to, from the _NET_WM_PID that Qt
// sets when it creates the window; 0 when there is none.
pid_t windowPid(xcb_connection_t* connection, xcb_atom_t pidAtom, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return pid_t(*static_cast<const uint32_t*>(xcb_get_property_value(reply.get())));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <report> <program> [arguments]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "%s: cannot connect to the X server\n", argv[0]);
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Reparenting and mapping of the root's children; the window manager
    // holds the redirection, this only listens.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const char pidName[] = "_NET_WM_PID";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, sizeof pidName - 1, pidName), nullptr),
        &std::free);
    if (!atom)
        return 2;
    const xcb_atom_t pidAtom = atom->atom;

    const long long start = nowMicroseconds();
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }

    // Mapped: the frame the window manager put one of the program's windows
    // in is mapped (a window without a frame: the window itself). The
    // program's end wakes the wait too, so one that never maps is reported.
    const int ended = int(syscall(SYS_pidfd_open, child, 0));
    xcb_window_t frame = XCB_WINDOW_NONE;
    long long mapped = -1;
    long long cpu = -1;
    while (mapped < 0) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
            xcb_poll_for_event(connection), &std::free);
        if (!event) {
            if (xcb_connection_has_error(connection))
                break;
            pollfd waits[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0},
                               {ended, POLLIN, 0}};
            if (poll(waits, ended >= 0 ? 2 : 1, -1) < 0 && errno != EINTR)
                break;
            if (waits[1].revents != 0)
                break;
            continue;
        }
        switch (event->response_type & 0x7f) {
        case XCB_REPARENT_NOTIFY: {
            const auto* reparent =
                reinterpret_cast<const xcb_reparent_notify_event_t*>(event.get());
            if (frame == XCB_WINDOW_NONE && reparent->parent != root &&
                windowPid(connection, pidAtom, reparent->window) == child)
                frame = reparent->parent;
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (map->window == frame ||
                (!map->override_redirect && windowPid(connection, pidAtom, map->window) == child)) {
                mapped = nowMicroseconds() - start;
                cpu = cpuMicroseconds(child);
            }
            break;
        }
        default:
            break;
        }
    }
    xcb_disconnect(connection);
    if (!report(argv[1], child, mapped, cpu))
        std::perror(argv[1]);
    if (mapped < 0)
        kill(child, SIGTERM);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
