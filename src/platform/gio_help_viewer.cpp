// SPDX-License-Identifier: MIT
// GIO first: its headers use the word Qt defines as a keyword for signals.
#include <gio/gio.h>

#include "platform/gio_help_viewer.h"

#include "platform/failure.h"

#include <QFile>

#include <memory>

namespace {

// Lets a std::unique_ptr drop its GObject reference with g_object_unref on every return and throw
// path of showHelp.
template <typename T> struct GObjectDeleter {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};

// Takes ownership of `raw` and frees it, so a caller passes the GError straight from a failed
// call; a null error gives an empty message.
Failure failureOf(GError* raw, int number)
{
    const std::unique_ptr<GError, ErrorDeleter> error(raw);
    return Failure{number, QString::fromUtf8(error ? error->message : "")};
}

} // namespace

void GioHelpViewer::showHelp(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const GObjectPtr<GFile> file(g_file_new_for_path(native.constData()));
    GError* error = nullptr;
    // Only the content type is queried, so a missing or unreadable file fails here and is reported
    // with GIO's own message.
    const GObjectPtr<GFileInfo> info(g_file_query_info(file.get(),
                                                       G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                       G_FILE_QUERY_INFO_NONE, nullptr, &error));
    if (!info)
        throw failureOf(error, Failure::FileNotFound);
    const char* contentType = g_file_info_get_content_type(info.get());
    // FALSE lets any application for the type qualify, not only those that take URIs; with no
    // content type no lookup is made.
    const GObjectPtr<GAppInfo> application(
        contentType ? g_app_info_get_default_for_type(contentType, FALSE) : nullptr);
    if (!application) {
        throw Failure{Failure::FileNotFound,
                      QStringLiteral("No program is registered for files of type %1")
                          .arg(QString::fromUtf8(contentType ? contentType : "unknown"))};
    }
    // A one-element list on the stack: GIO only reads it during the launch, so nothing needs
    // freeing.
    GList files{file.get(), nullptr, nullptr};
    if (!g_app_info_launch(application.get(), &files, nullptr, &error))
        throw failureOf(error, Failure::FileNotFound);
}
