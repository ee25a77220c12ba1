// SPDX-License-Identifier: MIT
#include "platform/gio_desktop_applications.h"

#include "durovoz_version.h"
#include "platform/failure.h"
#include "platform/file_names.h"

// GIO names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QDir>

#include <algorithm>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

template <typename T> using GObjectPtr = std::unique_ptr<T, decltype(&g_object_unref)>;

std::optional<DesktopApplication> describe(GAppInfo* info)
{
    if (!info)
        return std::nullopt;
    GObjectPtr<GAppInfo> owned(info, g_object_unref);
    if (!G_IS_DESKTOP_APP_INFO(info))
        return std::nullopt;
    const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info));
    const char* executable = g_app_info_get_executable(info);
    if (!file)
        return std::nullopt;
    return DesktopApplication{FileNames::fromBytes(file),
                              executable ? QString::fromUtf8(executable) : QString()};
}

std::optional<DesktopApplication> defaultFor(const char* contentType)
{
    return describe(g_app_info_get_default_for_type(contentType, FALSE));
}

// This program's own desktop entry.
bool isOwnEntry(GAppInfo* info)
{
    const char* id = g_app_info_get_id(info);
    return id && std::string_view(id) == DurovozDesktopEntry;
}

// Whether `program` (a path, or a bare name looked up on PATH) is there to run.
bool isThere(const QByteArray& program)
{
    if (program.isEmpty())
        return false;
    char* found = g_find_program_in_path(program.constData());
    g_free(found);
    return found != nullptr;
}

// `program` as it is started: a bare name stays one (it is looked up on
// PATH again when started), a relative path is made absolute, since the
// program starts in another directory.
QString startable(const QByteArray& program)
{
    if (!program.contains('/') || g_path_is_absolute(program.constData()))
        return FileNames::fromBytes(program);
    char* absolute = g_canonicalize_filename(program.constData(), nullptr);
    const QString path = FileNames::fromBytes(absolute);
    g_free(absolute);
    return path;
}

// The place of `file` among the desktop's data directories: the user's own
// first, then the system's in their order; past all of them when in none.
std::size_t precedenceOf(const QByteArray& file)
{
    std::vector<QByteArray> directories{QByteArray(g_get_user_data_dir())};
    for (const char* const* dir = g_get_system_data_dirs(); *dir; ++dir)
        directories.emplace_back(*dir);
    for (std::size_t i = 0; i < directories.size(); ++i) {
        const QByteArray applications =
            QDir::cleanPath(QString::fromLocal8Bit(directories[i])).toLocal8Bit() +
            "/applications/";
        if (file.startsWith(applications))
            return i;
    }
    return directories.size();
}

std::optional<DesktopApplication> firstTerminalEntry()
{
    // GIO lists the entries in no particular order: the first is the one
    // the desktop's own precedence puts first, then by name.
    std::vector<std::tuple<std::size_t, QByteArray, DesktopApplication>> found;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        auto* info = static_cast<GAppInfo*>(item->data);
        if (!G_IS_DESKTOP_APP_INFO(info))
            continue;
        GDesktopAppInfo* entry = G_DESKTOP_APP_INFO(info);
        const char* categories = g_desktop_app_info_get_categories(entry);
        const char* file = g_desktop_app_info_get_filename(entry);
        const char* executable = g_app_info_get_executable(info);
        if (!categories || !file || !executable || g_desktop_app_info_get_is_hidden(entry) ||
            !QByteArray(categories).split(';').contains("TerminalEmulator") || !isThere(executable))
            continue;
        found.emplace_back(
            precedenceOf(file), QByteArray(g_app_info_get_id(info)),
            DesktopApplication{FileNames::fromBytes(file), QString::fromUtf8(executable)});
    }
    g_list_free_full(all, g_object_unref);
    if (found.empty())
        return std::nullopt;
    const auto first = std::min_element(found.begin(), found.end(), [](auto& a, auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    return std::get<2>(*first);
}

} // namespace

std::optional<DesktopApplication> GioDesktopApplications::registeredFor(const QString& path) const
{
    GObjectPtr<GFile> file(g_file_new_for_path(FileNames::toBytes(path).constData()),
                           g_object_unref);
    // The content type from the name and, where the name is not enough, the data.
    GFileInfo* raw = g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                       G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    if (!raw)
        return std::nullopt;
    GObjectPtr<GFileInfo> info(raw, g_object_unref);
    const char* type = g_file_info_get_content_type(info.get());
    return type ? defaultFor(type) : std::nullopt;
}

std::optional<DesktopApplication> GioDesktopApplications::textEditor() const
{
    return defaultFor("text/plain");
}

std::optional<DesktopApplication> GioDesktopApplications::fileManager() const
{
    // This program's entry claims no folders, but a user may have made it
    // their default for them ("Open with", remembered): then the file
    // manager is the first other program for folders, never another copy of
    // this one.
    constexpr const char* Directory = "inode/directory";
    GAppInfo* chosen = g_app_info_get_default_for_type(Directory, FALSE);
    if (!chosen || !isOwnEntry(chosen))
        return describe(chosen);
    g_object_unref(chosen);
    GList* all = g_app_info_get_all_for_type(Directory);
    GAppInfo* other = nullptr;
    for (GList* item = all; item && !other; item = item->next) {
        if (!isOwnEntry(G_APP_INFO(item->data)))
            other = G_APP_INFO(g_object_ref(item->data));
    }
    g_list_free_full(all, g_object_unref);
    return describe(other);
}

std::optional<DesktopApplication> GioDesktopApplications::terminal() const
{
    // $TERMINAL names one program: it is never split into words or handed to a shell.
    const char* chosen = g_getenv("TERMINAL");
    if (chosen && isThere(chosen))
        return DesktopApplication{{}, startable(chosen)};
    if (isThere("x-terminal-emulator"))
        return DesktopApplication{{}, QStringLiteral("x-terminal-emulator")};
    return firstTerminalEntry();
}

void GioDesktopApplications::open(const DesktopApplication& application, const QString& path)
{
    GDesktopAppInfo* raw = g_desktop_app_info_new_from_filename(
        FileNames::toBytes(application.desktopFile).constData());
    if (!raw)
        throw Failure{
            Failure::FileNotFound,
            QStringLiteral("File not found: %1").arg(FileNames::shown(application.desktopFile))};
    GObjectPtr<GDesktopAppInfo> info(raw, g_object_unref);
    // The path's own bytes, so that the program opens this very file.
    GObjectPtr<GFile> file(g_file_new_for_path(FileNames::toBytes(path).constData()),
                           g_object_unref);
    GList files{file.get(), nullptr, nullptr};
    GError* error = nullptr;
    if (!g_app_info_launch(G_APP_INFO(info.get()), &files, nullptr, &error)) {
        const QString message = QString::fromUtf8(error->message);
        const bool missing = error->domain == G_SPAWN_ERROR && (error->code == G_SPAWN_ERROR_NOENT);
        g_error_free(error);
        throw Failure{missing ? Failure::FileNotFound : Failure::InvalidProcedureCall, message};
    }
}
