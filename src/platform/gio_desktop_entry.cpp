// SPDX-License-Identifier: MIT
#include "platform/gio_desktop_entry.h"

#include "platform/failure.h"
#include "platform/file_names.h"

#include <QFile>

// GIO names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <memory>
#include <unistd.h>

namespace {

// Names the missing program in the failure's message, writing an empty name as "" so the message
// never ends bare, and showing each byte that is not UTF-8 as U+FFFD.
Failure notFound(const QString& program)
{
    return {Failure::FileNotFound,
            QStringLiteral("File not found: %1")
                .arg(program.isEmpty() ? QStringLiteral("\"\"") : FileNames::shown(program))};
}

// Throws the failure a GLib spawn error stands for.
[[noreturn]] void throwSpawnError(GError* error, const QString& program)
{
    const QString message = QString::fromUtf8(error->message);
    // NOTDIR counts as missing too: a part of the program's path that is not a directory means
    // there is no such program to run.
    const bool missing = error->domain == G_SPAWN_ERROR && (error->code == G_SPAWN_ERROR_NOENT ||
                                                            error->code == G_SPAWN_ERROR_NOTDIR);
    const bool denied = error->domain == G_SPAWN_ERROR && error->code == G_SPAWN_ERROR_ACCES;
    g_error_free(error);
    if (missing)
        throw notFound(program);
    throw Failure{denied ? Failure::PermissionDenied : Failure::InvalidProcedureCall, message};
}

// The working directory's bytes, made before the fork, so that the child only reads them and
// builds nothing.
struct DesktopLaunch {
    QByteArray directory;
};

void enterDirectory(gpointer data)
{
    // Runs in the child between fork and exec: chdir only.
    const auto* launch = static_cast<const DesktopLaunch*>(data);
    // An empty directory leaves the child where the parent is; a directory that cannot be entered
    // ends the child with 127 before its program runs.
    if (!launch->directory.isEmpty() && ::chdir(launch->directory.constData()) != 0)
        _exit(127);
}

} // namespace

void gioStartDesktopEntry(const QString& path, const QStringList& files,
                          const QString& workingDirectory)
{
    std::unique_ptr<GDesktopAppInfo, decltype(&g_object_unref)> info(
        g_desktop_app_info_new_from_filename(FileNames::toBytes(path).constData()), g_object_unref);
    if (!info)
        throw Failure{Failure::InvalidProcedureCall,
                      QStringLiteral("Not a usable desktop entry: %1").arg(FileNames::shown(path))};
    // An entry that names its own directory keeps it.
    char* ownPath = g_desktop_app_info_get_string(info.get(), "Path");
    DesktopLaunch launch;
    // The caller's directory is used only when the entry's Path is absent or empty.
    if (!ownPath || !*ownPath)
        launch.directory = FileNames::toBytes(workingDirectory);
    g_free(ownPath);
    // The entry's own Exec field codes say how it takes the files; GIO
    // gives them after its words when it names none.
    std::unique_ptr<GList, void (*)(GList*)> uris(
        nullptr, [](GList* list) { g_list_free_full(list, g_free); });
    for (const QString& file : files) {
        // g_filename_to_uri accepts only absolute paths, so a relative one fails here and is
        // reported as not full.
        char* uri = g_filename_to_uri(FileNames::toBytes(file).constData(), nullptr, nullptr);
        if (!uri)
            throw Failure{Failure::InvalidProcedureCall,
                          QStringLiteral("Not a full path: %1").arg(FileNames::shown(file))};
        // The list is taken from the holder and given back at once, so if a later file throws, the
        // URIs gathered so far are still freed.
        uris.reset(g_list_append(uris.release(), uri));
    }
    GError* error = nullptr;
    if (!g_desktop_app_info_launch_uris_as_manager(info.get(), uris.get(), nullptr,
                                                   G_SPAWN_SEARCH_PATH, enterDirectory, &launch,
                                                   nullptr, nullptr, &error)) {
        const char* exec = g_app_info_get_executable(G_APP_INFO(info.get()));
        // The failure names the entry's program when it has one, and the entry file otherwise.
        throwSpawnError(error, exec ? QString::fromUtf8(exec) : path);
    }
}

std::optional<QString> gioDesktopEntryName(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    GDesktopAppInfo* entry = g_desktop_app_info_new_from_filename(local.constData());
    if (!entry)
        return std::nullopt;
    const char* name = g_app_info_get_name(G_APP_INFO(entry));
    std::optional<QString> result;
    // A readable entry without a name gives none, as an unreadable one does.
    if (name)
        result = QString::fromUtf8(name);
    // The name belongs to the entry, so it is copied before the entry is released.
    g_object_unref(entry);
    return result;
}
