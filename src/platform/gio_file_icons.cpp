// SPDX-License-Identifier: MIT
// GIO first: its headers use names that Qt defines as macros.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/gio_file_icons.h"

#include "platform/file_names.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

template <typename T> struct GObjectDeleter {
    void operator()(T* object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using GPtr = std::unique_ptr<T, GObjectDeleter<T>>;

struct GFreeDeleter {
    void operator()(void* memory) const { g_free(memory); }
};
using GChars = std::unique_ptr<char, GFreeDeleter>;

QString fromUtf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// A GIcon as a picture: an icon file read as it is, a named icon left to the theme.
FileIcons::Picture toPicture(GIcon* icon, int side)
{
    FileIcons::Picture picture;
    if (!icon)
        return picture;
    if (G_IS_THEMED_ICON(icon)) {
        const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
        for (; names && *names; ++names) {
            const QString name = QString::fromUtf8(*names);
            // A themed name may also be an absolute file, as desktop entries allow.
            if (FileNames::isAbsolute(name)) {
                if (QImage file = readPicture(name, side);
                    !file.isNull() && picture.themeNames.isEmpty())
                    return {file, {}};
                continue;
            }
            picture.themeNames << name;
        }
        return picture;
    }
    if (G_IS_FILE_ICON(icon)) {
        GFile* file = g_file_icon_get_file(G_FILE_ICON(icon));
        const GChars path(g_file_get_path(file));
        if (path)
            picture.image = readPicture(QString::fromUtf8(path.get()), side);
    }
    return picture;
}

bool isEmpty(const FileIcons::Picture& picture)
{
    return picture.image.isNull() && picture.themeNames.isEmpty();
}

// The very file that `command` runs, found on PATH; empty when none.
QString canonicalProgram(const char* command)
{
    if (!command || !*command)
        return {};
    const GChars found(g_find_program_in_path(command));
    return found ? QFileInfo(QString::fromUtf8(found.get())).canonicalFilePath() : QString();
}

// Whether `commandLine` runs its program with nothing of its own after it:
// only the codes for the files it is given (%f, %U, ...). A preferences or
// helper entry of a program passes an option.
bool runsPlainly(const char* commandLine)
{
    gchar** argv = nullptr;
    if (!commandLine || !g_shell_parse_argv(commandLine, nullptr, &argv, nullptr))
        return false;
    bool plain = true;
    for (gchar** argument = argv + 1; *argument && plain; ++argument)
        plain = (*argument)[0] == '%' && (*argument)[1] && !(*argument)[2];
    g_strfreev(argv);
    return plain;
}

// Whether the desktop id `id` (without ".desktop") names the program known
// as one of `names`: the name itself, or the name after a reverse-DNS
// prefix ("org.kde.dolphin"), in any letter case.
bool namedAfter(const QString& id, const QStringList& names)
{
    return std::any_of(names.begin(), names.end(), [&id](const QString& name) {
        return !name.isEmpty() && (id.compare(name, Qt::CaseInsensitive) == 0 ||
                                   id.endsWith(QLatin1Char('.') + name, Qt::CaseInsensitive));
    });
}

FileIcons::Picture contentTypePicture(const QString& path, int side)
{
    const QByteArray local = QFile::encodeName(path);
    GPtr<GFile> file(g_file_new_for_path(local.constData()));
    GPtr<GFileInfo> info(g_file_query_info(
        file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE "," G_FILE_ATTRIBUTE_STANDARD_ICON,
        G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info)
        return {};
    FileIcons::Picture picture = toPicture(g_file_info_get_icon(info.get()), side);
    if (!picture.image.isNull())
        return picture;
    // The generic icon of the type comes last, for a theme without the specific one.
    if (const char* type = g_file_info_get_content_type(info.get())) {
        const GChars generic(g_content_type_get_generic_icon_name(type));
        if (const QString name = fromUtf8(generic.get()); !name.isEmpty())
            picture.themeNames << name;
    }
    return picture;
}

bool looksLikeImage(const QFileInfo& file)
{
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(file.suffix().toLower().toLatin1());
}

FileIcons::Picture pictureOfEntryFile(const QString& entryFile, int side)
{
    const QByteArray local = QFile::encodeName(entryFile);
    GPtr<GDesktopAppInfo> entry(g_desktop_app_info_new_from_filename(local.constData()));
    return entry ? toPicture(g_app_info_get_icon(G_APP_INFO(entry.get())), side)
                 : FileIcons::Picture{};
}

} // namespace

// The desktop entries by the program they run: Exec and TryExec resolved on
// PATH to the very file. An entry whose TryExec names another program than
// its Exec runs that program with a command of its own, never plainly.
QHash<QString, QList<GioFileIcons::ProgramEntry>> GioFileIcons::entriesByProgram()
{
    QHash<QString, QList<ProgramEntry>> result;
    GList* all = g_app_info_get_all();
    for (GList* node = all; node; node = node->next) {
        auto* info = static_cast<GAppInfo*>(node->data);
        if (!G_IS_DESKTOP_APP_INFO(info))
            continue;
        auto* desktop = G_DESKTOP_APP_INFO(info);
        const char* file = g_desktop_app_info_get_filename(desktop);
        const char* id = g_app_info_get_id(info);
        if (!file || !id)
            continue;
        ProgramEntry entry{QString::fromUtf8(file), QString::fromUtf8(id), false,
                           !g_desktop_app_info_get_nodisplay(desktop)};
        entry.id.chop(entry.id.endsWith(QLatin1String(".desktop")) ? 8 : 0);
        const QString executable = canonicalProgram(g_app_info_get_executable(info));
        const GChars tryExec(g_desktop_app_info_get_string(desktop, "TryExec"));
        const QString tried = canonicalProgram(tryExec.get());
        if (!executable.isEmpty()) {
            entry.plain = runsPlainly(g_app_info_get_commandline(info));
            result[executable].append(entry);
        }
        if (!tried.isEmpty() && tried != executable) {
            entry.plain = false;
            result[tried].append(entry);
        }
    }
    g_list_free_full(all, g_object_unref);
    return result;
}

QString GioFileIcons::bestEntry(const QList<ProgramEntry>& entries, const QStringList& names)
{
    // The program's own entry, not one of its helpers': named after the
    // program, then running it with no option, then shown in menus; GIO
    // lists entries in no fixed order, so the id settles the rest.
    const auto rank = [&names](const ProgramEntry& entry) {
        return std::tuple(!namedAfter(entry.id, names), !entry.plain, !entry.shown, entry.id);
    };
    const auto best = std::min_element(
        entries.begin(), entries.end(),
        [&rank](const ProgramEntry& a, const ProgramEntry& b) { return rank(a) < rank(b); });
    return best == entries.end() ? QString() : best->file;
}

FileIcons::Picture GioFileIcons::pictureFor(const QString& path, int side) const
{
    const QFileInfo file(path);
    if (!file.exists())
        return {};
    if (file.isFile() &&
        file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
        if (Picture picture = pictureOfEntryFile(file.absoluteFilePath(), side); !isEmpty(picture))
            return picture;
    }
    if (file.isFile() && file.isExecutable()) {
        const QString entry = entryRunning(file);
        if (Picture picture = entry.isEmpty() ? Picture{} : pictureOfEntryFile(entry, side);
            !isEmpty(picture))
            return picture;
    }
    return contentTypePicture(file.absoluteFilePath(), side);
}

QString GioFileIcons::entryRunning(const QFileInfo& program) const
{
    const QString canonical = program.canonicalFilePath();
    QList<ProgramEntry> entries;
    {
        // Resolving every entry's program on PATH is the slow part; a list
        // of many programs shares one reading for a few seconds.
        const QMutexLocker lock(&m_entriesLock);
        if (!m_entriesRead.isValid() || m_entriesRead.hasExpired(EntriesKeptMs)) {
            m_entriesByProgram = entriesByProgram();
            m_entriesRead.start();
        }
        entries = m_entriesByProgram.value(canonical);
    }
    // The program is known by the name it was given by and by its file's own.
    return bestEntry(entries, {program.fileName(), QFileInfo(canonical).fileName()});
}

FileIcons::Picture GioFileIcons::ExtractIcon(const QString& file, int side) const
{
    if (file.isEmpty())
        return {};
    // Image files are read directly: they are most of what a long list shows.
    if (const QFileInfo info(file); info.isFile() && looksLikeImage(info)) {
        if (QImage own = readPicture(file, side); !own.isNull())
            return {own, {}};
    }
    return pictureFor(file, side);
}
