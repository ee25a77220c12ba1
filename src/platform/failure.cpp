// SPDX-License-Identifier: MIT
#include "platform/failure.h"

#include <cerrno>
#include <cstring>

// Four groups of errno values get numbers a caller can test for. Any other value falls to
// InvalidProcedureCall and keeps only strerror's text.
Failure Failure::fromErrno(int error)
{
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return {PathNotFound, text};
    case EACCES:
    case EPERM:
        return {PermissionDenied, text};
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EIO:
        return {DeviceUnavailable, text};
    default:
        return {InvalidProcedureCall, text};
    }
}
