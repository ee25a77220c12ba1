// SPDX-License-Identifier: MIT
// GIO first: its headers use names that Qt defines as macros.
#include <gio/gdesktopappinfo.h>

#include "platform/desktop_entry.h"

#include <QFile>

std::optional<QString> desktopEntryName(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    GDesktopAppInfo* entry = g_desktop_app_info_new_from_filename(local.constData());
    if (!entry)
        return std::nullopt;
    const char* name = g_app_info_get_name(G_APP_INFO(entry));
    std::optional<QString> result;
    if (name)
        result = QString::fromUtf8(name);
    g_object_unref(entry);
    return result;
}
