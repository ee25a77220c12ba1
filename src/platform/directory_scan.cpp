// SPDX-License-Identifier: MIT
#include "platform/directory_scan.h"

#include "platform/file_names.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <sys/stat.h>
#include <vector>

namespace {

// The order of names: by their case-folded keys, then as they are.
bool before(QStringView keyA, QStringView keyB, const QString& a, const QString& b)
{
    const int byKey = keyA.compare(keyB);
    return byKey != 0 ? byKey < 0 : a < b;
}

} // namespace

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
            m_names << FileNames::fromBytes(QByteArrayView(name, length));
    }
    return false;
}

QStringList DirectoryScan::subdirectoryNames(const QString& path)
{
    QStringList names;
    DIR* dir = ::opendir(FileNames::toBytes(path).constData());
    if (!dir)
        return names;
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
            names << FileNames::fromBytes(QByteArrayView(name, qsizetype(std::strlen(name))));
    }
    ::closedir(dir);
    sortNames(names);
    return names;
}

bool DirectoryScan::sortsBefore(const QString& a, const QString& b)
{
    return before(a.toCaseFolded(), b.toCaseFolded(), a, b);
}

void DirectoryScan::sortNames(QStringList& names)
{
    // Folding each name once is much cheaper than folding in every comparison.
    std::vector<QString> keys;
    keys.reserve(std::size_t(names.size()));
    for (const QString& name : std::as_const(names))
        keys.push_back(name.toCaseFolded());
    std::vector<qsizetype> order(std::size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return before(keys[std::size_t(a)], keys[std::size_t(b)], names.at(a), names.at(b));
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (qsizetype i : order)
        sorted << names.at(i);
    names = std::move(sorted);
}
