// SPDX-License-Identifier: MIT
#include "catalogue/file_kind.h"

#include "platform/file_name_patterns.h"
#include "platform/file_names.h"

#include <sys/stat.h>
#include <unistd.h>

// Sorts a path into NotAFile, Program or Data: stat, which follows links, must find a regular
// file; then a name matching the program patterns, or the user's execute permission, makes it a
// program.
FileKind fileKindOf(const QString& path)
{
    static const FileNamePatterns programNames{QLatin1String(ProgramNamePatterns)};
    const QByteArray file = FileNames::toBytes(path);
    struct stat info {};
    if (::stat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return FileKind::NotAFile;
    const QByteArray name = file.mid(file.lastIndexOf('/') + 1);
    if (programNames.matches(name.constData(), name.size()) ||
        ::access(file.constData(), X_OK) == 0)
        return FileKind::Program;
    return FileKind::Data;
}
