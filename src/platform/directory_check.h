// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"

#include <QString>

#include <optional>

// Whether `path` (FileNames' form) is a directory that can be listed and
// entered, as the directory list needs: nothing when it is, otherwise why not.
[[nodiscard]] std::optional<Failure> checkReadableDirectory(const QString& path);

// Whether `path` (FileNames' form) is a directory that can be opened and
// read now, as the directory list would open it.
[[nodiscard]] inline bool canOpenDirectory(const QString& path)
{
    return !checkReadableDirectory(path).has_value();
}
