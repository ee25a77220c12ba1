// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

// Where the session names no icon theme (a bare X session, a test run),
// themed icons still come from an installed theme.
void ensureIconTheme();

// Icons of the current icon theme (QIcon::themeName(), then the themes it
// inherits, then the fallback theme), found as the freedesktop icon theme
// rules find them, for a `logicalSize` square: for each icon, the first of
// its names that a theme has. They draw what QIcon::fromTheme would, for a
// fraction of its cost: a theme's index is read once, without QSettings,
// only the directories nearest the size are looked into, and nothing is
// looked up before an icon is first drawn, at the pixel ratio it is drawn
// at. An icon none of whose names a theme has is null.
QList<QIcon> themeIcons(const QList<QStringList>& names, int logicalSize);

// The files that lookup chooses for pixel ratios 1, 2 and 3 over given
// search paths and themes (an empty path where it finds none).
QStringList themeIconFiles(const QString& name, int logicalSize, const QStringList& searchPaths,
                           const QString& theme, const QString& fallbackTheme);
