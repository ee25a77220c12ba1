// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QHash>
#include <QString>

// The bold fonts of the window's design ("MS Sans Serif", "Arial"), which
// a Linux desktop seldom has: each is shown in the nearest installed face,
// as fontconfig chooses it. Finding that face for a family that is not
// installed is a search through every font, made again for each style
// asked for; here each family is resolved once, by the first font asked
// for in it, and the fonts after it name the installed family itself.
class DesignFonts {
public:
    // The design's `family` at `points`, bold, italic if asked.
    [[nodiscard]] QFont font(const QString& family, qreal points, bool italic = false);

private:
    QHash<QString, QString> m_installed; // design family -> installed family
};
