// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// The Name of the desktop entry at `path` in the session's language; none
// when the file is not a readable desktop entry.
[[nodiscard]] std::optional<QString> desktopEntryName(const QString& path);
