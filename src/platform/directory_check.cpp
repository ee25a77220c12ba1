// SPDX-License-Identifier: MIT
#include "platform/directory_check.h"

#include "platform/file_names.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

std::optional<Failure> checkReadableDirectory(const QString& path)
{
    const QByteArray bytes = FileNames::toBytes(path);
    struct stat info {};
    if (path.isEmpty() || ::stat(bytes.constData(), &info) != 0)
        return Failure::fromErrno(path.isEmpty() ? ENOENT : errno);
    if (!S_ISDIR(info.st_mode))
        return Failure::fromErrno(ENOTDIR);
    if (::access(bytes.constData(), R_OK | X_OK) != 0)
        return Failure::fromErrno(errno);
    return std::nullopt;
}
