// SPDX-License-Identifier: MIT
#include "window/design_fonts.h"

#include "platform/installed_fonts.h"

QFont DesignFonts::font(const QString& family, qreal points, bool italic)
{
    // MS Sans Serif is looked up as Arial, so both share one cache entry and one search.
    const QString lookedFor =
        family == QLatin1String("MS Sans Serif") ? QStringLiteral("Arial") : family;
    auto installed = m_installed.constFind(lookedFor);
    if (installed == m_installed.cend()) {
        // Searched once per family; an empty result caches the family's own name, so no later call
        // searches again.
        QString found = installedFamily(lookedFor, italic);
        // No font at all: Qt's default stands in.
        installed = m_installed.insert(lookedFor, found.isEmpty() ? lookedFor : found);
    }
    QFont font(*installed);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}
