// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The process's current drive and directory, paths in FileNames' form.
// The changes throw Failure.

// Makes the volume at `root` current. Linux has no current drive, so this
// only checks that the volume can be read, as a drive that is not ready fails.
void changeDrive(const QString& root);
// chdir to `path`.
void changeDirectory(const QString& path);
// The current directory; empty when it cannot be read (it may have gone).
[[nodiscard]] QString currentDirectory();
