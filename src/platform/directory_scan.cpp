// SPDX-License-Identifier: MIT
#include "platform/directory_scan.h"

#include "platform/file_names.h"

#include <cstring>
#include <sys/stat.h>

DirectoryScan::DirectoryScan(const QString& path, FileNamePatterns patterns)
    : m_patterns(std::move(patterns))
{
    if (!path.isEmpty())
        m_dir = ::opendir(FileNames::toBytes(path).constData());
}

DirectoryScan::~DirectoryScan()
{
    if (m_dir)
        ::closedir(m_dir);
}

bool DirectoryScan::read(int entries)
{
    if (!m_dir)
        return true;
    for (int i = 0; i < entries; ++i) {
        const dirent* entry = ::readdir(m_dir);
        if (!entry) {
            ::closedir(m_dir);
            m_dir = nullptr;
            return true;
        }
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue;
        const auto length = qsizetype(std::strlen(name));
        if (!m_patterns.matches(name, length))
            continue;
        bool plainFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // A link to a file lists as that file, as in any file dialog.
            struct stat info {};
            plainFile = ::fstatat(::dirfd(m_dir), name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (plainFile)
            m_names.append(QByteArrayView(name, length));
    }
    return false;
}

FileNameTable DirectoryScan::takeNames()
{
    m_names.squeeze();
    return std::exchange(m_names, {});
}

QStringList DirectoryScan::subdirectoryNames(const QString& path)
{
    FileNameTable names;
    DIR* dir = ::opendir(FileNames::toBytes(path).constData());
    if (!dir)
        return {};
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue;
        bool directory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // A link to a directory lists as that directory.
            struct stat info {};
            directory = ::fstatat(::dirfd(dir), name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (directory)
            names.append(QByteArrayView(name, qsizetype(std::strlen(name))));
    }
    ::closedir(dir);
    return FileNameSort(std::move(names)).sorted().toStringList();
}

bool DirectoryScan::sortsBefore(const QString& a, const QString& b)
{
    return FileNameTable::compare(FileNames::toBytes(a), FileNames::toBytes(b)) < 0;
}

void DirectoryScan::sortNames(QStringList& names)
{
    FileNameTable table;
    for (const QString& name : std::as_const(names))
        table.append(FileNames::toBytes(name));
    names = FileNameSort(std::move(table)).sorted().toStringList();
}
