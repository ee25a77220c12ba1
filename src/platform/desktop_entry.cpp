// SPDX-License-Identifier: MIT
#include "platform/desktop_entry.h"

#include "platform/gio_services.h"

// Without Gio services the answer is none, as for an unreadable entry.
std::optional<QString> desktopEntryName(const QString& path)
{
    const GioServices* gio = gioServices();
    return gio ? gio->desktopEntryName(path) : std::nullopt;
}
