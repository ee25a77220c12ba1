// SPDX-License-Identifier: MIT
#include "platform/program_info.h"

#include "durovoz_version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

ProgramInfo ProgramInfo::current()
{
    ProgramInfo info;
    // Kept with native separators, the same form that findFileNoCase returns its paths in.
    info.directory = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    info.major = DurovozVersionMajor;
    info.minor = DurovozVersionMinor;
    info.revision = DurovozVersionRevision;
    return info;
}

std::optional<QString> ProgramInfo::fileBeside(const QString& name) const
{
    return findFileNoCase(directory, name);
}

std::optional<QString> findFileNoCase(const QString& directory, const QString& name)
{
    // An empty directory would make QDir use the current directory, so it finds nothing instead.
    if (directory.isEmpty() || name.isEmpty())
        return std::nullopt;
    const QDir dir(directory);
    const QFileInfo exact(dir.filePath(name));
    // Only a regular file counts; a directory of that name falls through to the scan, which lists
    // files only.
    if (exact.isFile())
        return QDir::toNativeSeparators(exact.absoluteFilePath());
    const auto entries = dir.entryInfoList(QDir::Files);
    for (const QFileInfo& entry : entries) {
        // When several names differ only in case, such as readme.txt and README.TXT looked up as
        // Readme.txt, whichever the listing gives first is returned.
        if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return QDir::toNativeSeparators(entry.absoluteFilePath());
    }
    return std::nullopt;
}
