// SPDX-License-Identifier: MIT
#include "window/design_fonts.h"

#include <QFontInfo>

QFont DesignFonts::font(const QString& family, qreal points, bool italic)
{
    const auto installed = m_installed.constFind(family);
    QFont font(installed == m_installed.cend() ? family : *installed);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    font.setItalic(italic);
    if (installed == m_installed.cend()) {
        // The face this font is shown in, found now rather than at the first
        // paint; the font itself is kept as asked, so that it is not looked
        // up a second time.
        if (const QString found = QFontInfo(font).family(); !found.isEmpty())
            m_installed.insert(family, found);
    }
    return font;
}
