// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class FileSystemWorker;

// The desktop's list of recently used files (recently-used.xbel in the
// user's data directory, as the freedesktop desktops keep it): file
// choosers and desktop search show what was added there.
namespace RecentlyUsed {

// The name DURovoz is registered under as the program that used a file.
inline constexpr const char* ApplicationName = "DURovoz";

// Adds the data file `path` (absolute, in FileNames' form) as used now by
// DURovoz. The list is read and written in `fileSystem`'s lane of its own
// file, never on the calling thread: a home on a silent mount holds that
// lane only. A list that cannot be read or written is left as it is.
void add(FileSystemWorker& fileSystem, const QString& path);

// The same, on the calling thread; whether the list took it.
bool addNow(const QString& path);

// The list's file.
[[nodiscard]] QString listFile();

} // namespace RecentlyUsed
