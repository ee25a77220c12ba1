// SPDX-License-Identifier: MIT
// GIO first: its headers use names that Qt defines as macros.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/gio_file_icons.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <memory>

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
using GString = std::unique_ptr<char, GFreeDeleter>;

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
            if (QDir::isAbsolutePath(name)) {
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
        const GString path(g_file_get_path(file));
        if (path)
            picture.image = readPicture(QString::fromUtf8(path.get()), side);
    }
    return picture;
}

bool isEmpty(const FileIcons::Picture& picture)
{
    return picture.image.isNull() && picture.themeNames.isEmpty();
}

// The desktop entries by the program they run: Exec and TryExec resolved on
// PATH to the very file, mapped to the entry's file.
QHash<QString, QString> entriesByProgram()
{
    QHash<QString, QString> result;
    const auto add = [&result](const char* command, const char* entry) {
        if (!command || !*command || !entry)
            return;
        const GString found(g_find_program_in_path(command));
        if (!found)
            return;
        const QString canonical = QFileInfo(QString::fromUtf8(found.get())).canonicalFilePath();
        if (!canonical.isEmpty() && !result.contains(canonical))
            result.insert(canonical, QString::fromUtf8(entry));
    };
    GList* all = g_app_info_get_all();
    for (GList* node = all; node; node = node->next) {
        auto* info = static_cast<GAppInfo*>(node->data);
        if (!G_IS_DESKTOP_APP_INFO(info))
            continue;
        const char* entry = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info));
        const GString tryExec(g_desktop_app_info_get_string(G_DESKTOP_APP_INFO(info), "TryExec"));
        add(g_app_info_get_executable(info), entry);
        add(tryExec.get(), entry);
    }
    g_list_free_full(all, g_object_unref);
    return result;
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
        const GString generic(g_content_type_get_generic_icon_name(type));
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
        const QString entry = entryRunning(file.canonicalFilePath());
        if (Picture picture = entry.isEmpty() ? Picture{} : pictureOfEntryFile(entry, side);
            !isEmpty(picture))
            return picture;
    }
    return contentTypePicture(file.absoluteFilePath(), side);
}

QString GioFileIcons::entryRunning(const QString& program) const
{
    // Resolving every entry's program on PATH is the slow part; a list of
    // many programs shares one reading for a few seconds.
    const QMutexLocker lock(&m_entriesLock);
    if (!m_entriesRead.isValid() || m_entriesRead.hasExpired(EntriesKeptMs)) {
        m_entriesByProgram = entriesByProgram();
        m_entriesRead.start();
    }
    return m_entriesByProgram.value(program);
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
