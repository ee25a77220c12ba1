// SPDX-License-Identifier: MIT
// GIO first: its headers use names that Qt defines as macros.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/gio_file_icons.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>

#include <cmath>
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

// The screens' pixel ratio, so that icons stay sharp on a high-density screen.
qreal pixelRatio()
{
    return qGuiApp ? std::max<qreal>(1.0, qGuiApp->devicePixelRatio()) : 1.0;
}

QString fromUtf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QIcon iconFromFile(const QString& path)
{
    QIcon icon(path);
    // A file icon loads lazily; asking for its sizes makes it read the file.
    if (icon.isNull() || (icon.availableSizes().isEmpty() && icon.pixmap(FileIcons::Size).isNull()))
        return {};
    return icon;
}

// A GIcon as a QIcon: a named icon from the theme, an icon file as it is.
QIcon toQIcon(GIcon* icon)
{
    if (!icon)
        return {};
    if (G_IS_THEMED_ICON(icon)) {
        const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
        for (; names && *names; ++names) {
            const QString name = QString::fromUtf8(*names);
            // A themed name may also be an absolute file, as desktop entries allow.
            if (QDir::isAbsolutePath(name)) {
                if (QIcon file = iconFromFile(name); !file.isNull())
                    return file;
                continue;
            }
            if (QIcon::hasThemeIcon(name))
                return QIcon::fromTheme(name);
        }
        return {};
    }
    if (G_IS_FILE_ICON(icon)) {
        GFile* file = g_file_icon_get_file(G_FILE_ICON(icon));
        const GString path(g_file_get_path(file));
        return path ? iconFromFile(QString::fromUtf8(path.get())) : QIcon();
    }
    return {};
}

QIcon desktopEntryIcon(GAppInfo* info)
{
    return info ? toQIcon(g_app_info_get_icon(info)) : QIcon();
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

QIcon contentTypeIcon(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    GPtr<GFile> file(g_file_new_for_path(local.constData()));
    GPtr<GFileInfo> info(g_file_query_info(
        file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE "," G_FILE_ATTRIBUTE_STANDARD_ICON,
        G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info)
        return {};
    if (QIcon icon = toQIcon(g_file_info_get_icon(info.get())); !icon.isNull())
        return icon;
    const char* type = g_file_info_get_content_type(info.get());
    if (!type)
        return {};
    const GString generic(g_content_type_get_generic_icon_name(type));
    const QString name = fromUtf8(generic.get());
    return !name.isEmpty() && QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
}

bool looksLikeImage(const QFileInfo& file)
{
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(file.suffix().toLower().toLatin1());
}

// An image file's own picture: of an icon file's several sizes the one
// closest to the list's, a scalable picture drawn at that size.
QImage ownPicture(const QString& path)
{
    QImageReader reader(path);
    if (!reader.canRead())
        return {};
    const int size = int(std::lround(FileIcons::Size * pixelRatio()));
    const QSize wanted(size, size);
    if (reader.supportsOption(QImageIOHandler::ScaledSize) && reader.format() == "svg")
        reader.setScaledSize(wanted);
    const auto distance = [&wanted](const QImage& image) {
        const int side = std::max(image.width(), image.height());
        // A larger picture scales down better than a smaller one scales up.
        return side >= wanted.width() ? side - wanted.width() : 2 * (wanted.width() - side);
    };
    QImage best = reader.read();
    for (int i = 1; i < reader.imageCount() && reader.jumpToNextImage(); ++i) {
        QImage next = reader.read();
        if (!next.isNull() && (best.isNull() || distance(next) < distance(best)))
            best = std::move(next);
    }
    return best;
}

QIcon iconOfEntryFile(const QString& entryFile)
{
    const QByteArray local = QFile::encodeName(entryFile);
    GPtr<GDesktopAppInfo> entry(g_desktop_app_info_new_from_filename(local.constData()));
    return desktopEntryIcon(G_APP_INFO(entry.get()));
}

} // namespace

QIcon GioFileIcons::iconFor(const QString& path) const
{
    const QFileInfo file(path);
    if (!file.exists())
        return {};
    if (file.isFile() &&
        file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
        if (QIcon icon = iconOfEntryFile(file.absoluteFilePath()); !icon.isNull())
            return icon;
    }
    if (file.isFile() && file.isExecutable()) {
        // Resolving every entry's program on PATH is the slow part; a list
        // of many programs shares one reading for a few seconds.
        if (!m_entriesRead.isValid() || m_entriesRead.hasExpired(EntriesKeptMs)) {
            m_entriesByProgram = entriesByProgram();
            m_entriesRead.start();
        }
        const QString entry = m_entriesByProgram.value(file.canonicalFilePath());
        if (QIcon icon = entry.isEmpty() ? QIcon() : iconOfEntryFile(entry); !icon.isNull())
            return icon;
    }
    return contentTypeIcon(file.absoluteFilePath());
}

namespace {

// `picture` at the list's size, centred over the background.
QPixmap over(const QColor& background, const QImage& picture)
{
    const qreal ratio = pixelRatio();
    const int side = int(std::lround(FileIcons::Size * ratio));
    QImage surface(side, side, QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(ratio);
    surface.fill(background);
    if (!picture.isNull()) {
        QPainter painter(&surface);
        const QSize drawn =
            picture.size().scaled(FileIcons::Size, FileIcons::Size, Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint((FileIcons::Size - drawn.width()) / 2,
                                       (FileIcons::Size - drawn.height()) / 2),
                                drawn),
                          picture);
    }
    return QPixmap::fromImage(std::move(surface));
}

} // namespace

QPixmap GioFileIcons::ExtractIcon(const QString& file, const QColor& background) const
{
    if (file.isEmpty())
        return over(background, {});
    // Image files are read directly: they are most of what a long list shows.
    if (const QFileInfo info(file); info.isFile() && looksLikeImage(info)) {
        if (QImage own = ownPicture(file); !own.isNull())
            return over(background, own);
    }
    const QIcon icon = iconFor(file);
    return over(background,
                icon.isNull() ? QImage() : icon.pixmap(QSize(Size, Size), pixelRatio()).toImage());
}
