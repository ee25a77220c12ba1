// SPDX-License-Identifier: MIT
#include "platform/directory_check.h"

#include "platform/file_names.h"

#include <sys/stat.h>
#include <unistd.h>

bool canOpenDirectory(const QString& path)
{
    // An empty path is refused without a system call.
    if (path.isEmpty())
        return false;
    const QByteArray local = FileNames::toBytes(path);
    struct stat info {};
    // stat follows links; reading lists the directory and execute enters it.
    return ::stat(local.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(local.constData(), R_OK | X_OK) == 0;
}
