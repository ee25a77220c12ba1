// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// File names as the file system holds them: bytes, nearly always UTF-8 but
// not always. A name is carried in a QString without loss: valid UTF-8 reads
// as usual (bytes EF BB BF are U+FEFF wherever they stand, never a byte
// order mark to drop), and each byte that is not part of valid UTF-8
// becomes the lone surrogate U+DC00 + the byte (U+DC80 to U+DCFF), which no
// valid UTF-8 decodes to. Qt's own file classes would read such a QString as other
// bytes, so a name that came from here goes back to the file system through
// toBytes(), and to the user through shown().
namespace FileNames {

// The name held by `bytes`. A valid UTF-8 name costs what QString::fromUtf8 does.
[[nodiscard]] QString fromBytes(QByteArrayView bytes);
// The bytes of `name`: for a name from fromBytes(), exactly those it came from.
[[nodiscard]] QByteArray toBytes(QStringView name);
// `name` for the eye: each byte that is not UTF-8 shows as U+FFFD.
[[nodiscard]] QString shown(const QString& name);
// The file that the absolute `path`, as a listing showed it (U+FFFD for each
// byte that is not UTF-8, as Qt's file dialog shows names), names on disk,
// found name by name among its directories' own. A path that names a file as
// it is, or whose shown name matches no entry or more than one, comes back
// unchanged.
[[nodiscard]] QString onDisk(const QString& path);
// Whether `path` is absolute: only a leading '/' makes it so. Qt's
// QDir::isAbsolutePath also takes a path beginning with ':' for one of its
// resources, so a file or directory named ":x" would never be found.
[[nodiscard]] inline bool isAbsolute(QStringView path)
{
    return path.startsWith(u'/');
}

} // namespace FileNames
