// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QHash>
#include <QString>

// The bold fonts of the window's design ("MS Sans Serif", "Arial"), which
// a Linux desktop seldom has: each is shown in the nearest installed face.
// Finding that face for a family that is not installed is a search through
// every font; here each family is resolved once, and its fonts name the
// installed family itself, so that Qt never searches for it.
//
// "MS Sans Serif" is shown as Arial is. The face that stood in for it on
// the design's own platform was drawn to its metrics, not to Arial's, and
// no face here has them; what the window needs is the nearest face of the
// same size and weight, which the one standing in for Arial (Liberation
// Sans, say) is, and the window loads one face fewer.
class DesignFonts {
public:
    // The design's `family` at `points`, bold, italic if asked.
    [[nodiscard]] QFont font(const QString& family, qreal points, bool italic = false);

private:
    QHash<QString, QString> m_installed; // family looked for -> installed family
};
