// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <optional>

// Desktop entries read and started through GIO.

// The Name of the desktop entry at `path` in the session's language; none
// when the file is not a readable desktop entry.
[[nodiscard]] std::optional<QString> gioDesktopEntryName(const QString& path);
// Starts the desktop entry at `path` with `files` (full paths), in
// `workingDirectory` unless the entry names its own. Throws Failure (53 when
// its program is not found).
void gioStartDesktopEntry(const QString& path, const QStringList& files,
                          const QString& workingDirectory);
