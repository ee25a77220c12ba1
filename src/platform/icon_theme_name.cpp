// SPDX-License-Identifier: MIT
#include "platform/icon_theme_name.h"

#include <QDir>
#include <QIcon>
#include <QStandardPaths>

void ensureIconTheme()
{
    // Set before the early return, so even a session that names its own theme still falls back to
    // hicolor for icons that theme lacks.
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != QLatin1String("hicolor"))
        return;
    const QStringList dataDirs =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // The first theme in this order found under any data directory's icons folder wins; with none
    // found, the theme name is left as it was.
    for (const char* theme : {"Adwaita", "breeze", "Papirus", "gnome"}) {
        for (const QString& dir : dataDirs) {
            if (QDir(dir + QStringLiteral("/icons/") + QLatin1String(theme)).exists()) {
                QIcon::setThemeName(QLatin1String(theme));
                return;
            }
        }
    }
}
