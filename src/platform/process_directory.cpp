// SPDX-License-Identifier: MIT
#include "platform/process_directory.h"

#include "platform/failure.h"
#include "platform/file_names.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <unistd.h>

void changeDrive(const QString& root)
{
    // An empty root names no volume and fails as a device that is not ready, without any system
    // call.
    if (root.isEmpty())
        throw Failure{Failure::DeviceUnavailable, QStringLiteral("Device unavailable")};
    // Both read and search permission are required, so a root that exists but cannot be listed or
    // entered also counts as unavailable.
    if (::access(FileNames::toBytes(root).constData(), R_OK | X_OK) != 0)
        throw Failure{
            Failure::DeviceUnavailable,
            QStringLiteral("Device unavailable: %1").arg(Failure::fromErrno(errno).description)};
}

void changeDirectory(const QString& path)
{
    // An empty path fails as ENOENT without chdir being called.
    if (path.isEmpty() || ::chdir(FileNames::toBytes(path).constData()) != 0)
        throw Failure::fromErrno(path.isEmpty() ? ENOENT : errno);
}

QString currentDirectory()
{
    // Read as bytes: QDir::currentPath() would lose a name that is not UTF-8.
    const std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    return path ? FileNames::fromBytes(path.get()) : QString();
}
