// SPDX-License-Identifier: MIT
#include "platform/recently_used.h"

#include "platform/file_names.h"
#include "platform/file_system_worker.h"
#include "platform/logging.h"

#include <QStandardPaths>

#include <glib.h>

namespace RecentlyUsed {

QString listFile()
{
    // Read from the environment each time (GLib keeps its first answer).
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/recently-used.xbel");
}

bool addNow(const QString& path)
{
    const QByteArray list = FileNames::toBytes(listFile());
    g_autoptr(GBookmarkFile) bookmarks = g_bookmark_file_new();
    g_autoptr(GError) readError = nullptr;
    // None yet is an empty list; one that cannot be read is not written over.
    if (!g_bookmark_file_load_from_file(bookmarks, list.constData(), &readError) &&
        !g_error_matches(readError, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
        qCDebug(lcPanel) << "recently used files not read:" << readError->message;
        return false;
    }
    g_autoptr(GError) uriError = nullptr;
    g_autofree gchar* uri =
        g_filename_to_uri(FileNames::toBytes(path).constData(), nullptr, &uriError);
    if (!uri) {
        qCDebug(lcPanel) << "no address for" << FileNames::shown(path) << "-" << uriError->message;
        return false;
    }
    // A data file of the suite's own: no type the desktop would know better.
    if (!g_bookmark_file_has_item(bookmarks, uri))
        g_bookmark_file_set_mime_type(bookmarks, uri, "application/octet-stream");
    g_bookmark_file_add_application(bookmarks, uri, ApplicationName, "durovoz");
    // Written whole to a new file that then replaces the list: a reader
    // never sees half of it.
    g_autoptr(GError) writeError = nullptr;
    if (!g_bookmark_file_to_file(bookmarks, list.constData(), &writeError)) {
        qCDebug(lcPanel) << "recently used files not written:" << writeError->message;
        return false;
    }
    return true;
}

void add(FileSystemWorker& fileSystem, const QString& path)
{
    fileSystem.ask(
        listFile(), FileSystemWorker::Each,
        [path](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
            (void)addNow(path);
            return {};
        },
        FileSystemWorker::Wait::No);
}

} // namespace RecentlyUsed
