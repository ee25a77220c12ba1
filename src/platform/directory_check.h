// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Whether `path` (FileNames' form) is a directory that can be opened and
// read now, as the directory list would open it.
[[nodiscard]] bool canOpenDirectory(const QString& path);
