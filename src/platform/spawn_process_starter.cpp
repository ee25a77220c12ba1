// SPDX-License-Identifier: MIT
#include "platform/spawn_process_starter.h"

#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/gio_services.h"

#include <QDir>

#include <glib.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

Failure notFound(const QString& program)
{
    return {Failure::FileNotFound,
            QStringLiteral("File not found: %1")
                .arg(program.isEmpty() ? QStringLiteral("\"\"") : FileNames::shown(program))};
}

bool isPlainFile(const QString& path)
{
    struct stat info {};
    return ::stat(FileNames::toBytes(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

void checkWorkingDirectory(const QString& directory)
{
    // Checked here, so that a missing directory is not taken for a missing program.
    struct stat info {};
    if (!directory.isEmpty() &&
        (::stat(FileNames::toBytes(directory).constData(), &info) != 0 || !S_ISDIR(info.st_mode)))
        throw Failure{Failure::PathNotFound,
                      QStringLiteral("Path not found: %1").arg(FileNames::shown(directory))};
}

// Desktop entries are started through the desktop services' module.
void startDesktopEntry(const QString& path, const QStringList& files,
                       const QString& workingDirectory)
{
    QString why;
    GioServices* gio = gioServices(&why);
    if (!gio)
        throw Failure{Failure::InvalidProcedureCall,
                      QStringLiteral("Desktop entries cannot be started: %1").arg(why)};
    gio->startDesktopEntry(path, files, workingDirectory);
}

void spawn(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    checkWorkingDirectory(workingDirectory);
    if (program.isEmpty())
        throw notFound(program);
    std::vector<QByteArray> words;
    words.reserve(std::size_t(arguments.size()) + 1);
    words.push_back(FileNames::toBytes(program));
    for (const QString& argument : arguments)
        words.push_back(FileNames::toBytes(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    const QByteArray directory = FileNames::toBytes(workingDirectory);
    if (!directory.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.constData());
    // Only standard input, output and error: whatever else this process has
    // open (pipes, sockets, the settings database) is none of the program's.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Its own session, so that it outlives us and our terminal, and signals
    // as a fresh program expects them, whatever this process blocks or ignores.
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    pid_t pid = 0;
    // A name with a "/" is a path; a bare name is searched on PATH.
    const int result =
        posix_spawnp(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (result == ENOENT || result == ENOTDIR)
        throw notFound(program);
    if (result != 0)
        throw Failure::fromErrno(result);
    // Not waited for, but reaped when it ends so that it leaves no zombie:
    // GLib's child watch, which Qt's event loop runs, reaps every child
    // without a thread of its own.
    g_child_watch_add(
        pid, [](GPid ended, gint, gpointer) { g_spawn_close_pid(ended); }, nullptr);
}

} // namespace

void SpawnProcessStarter::start(const QString& target, const QString& workingDirectory)
{
    startWith(target, {}, workingDirectory);
}

void SpawnProcessStarter::startWith(const QString& target, const QStringList& arguments,
                                    const QString& workingDirectory)
{
    checkWorkingDirectory(workingDirectory);
    // Only a path names a file; a bare name is always looked up on PATH, never
    // taken from the working directory. A relative path is read from the
    // working directory, as the child would read it.
    const bool isPath = target.contains(QLatin1Char('/'));
    const QString base = workingDirectory.isEmpty() ? QDir::currentPath() : workingDirectory;
    const QString file =
        QDir::cleanPath(FileNames::isAbsolute(target) ? target : base + QLatin1Char('/') + target);
    if (isPath && isPlainFile(file)) {
        if (target.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
            startDesktopEntry(file, arguments, workingDirectory);
        else
            spawn(file, arguments, workingDirectory);
        return;
    }
    // Split as a shell splits words (quotes, backslashes), nothing more:
    // no expansion, no substitution, no redirection.
    int count = 0;
    char** words = nullptr;
    GError* error = nullptr;
    if (!g_shell_parse_argv(FileNames::toBytes(target).constData(), &count, &words, &error)) {
        const bool empty =
            error->domain == G_SHELL_ERROR && error->code == G_SHELL_ERROR_EMPTY_STRING;
        const QString message = QString::fromUtf8(error->message);
        g_error_free(error);
        if (empty)
            throw notFound(target.trimmed());
        throw Failure{Failure::InvalidProcedureCall, message};
    }
    QStringList ownArguments;
    for (int i = 1; i < count; ++i)
        ownArguments << FileNames::fromBytes(words[i]);
    const QString program = FileNames::fromBytes(words[0]);
    g_strfreev(words);
    spawn(program, ownArguments + arguments, workingDirectory);
}

void SpawnProcessStarter::startProgram(const QString& program, const QStringList& arguments,
                                       const QString& workingDirectory)
{
    spawn(program, arguments, workingDirectory);
}
