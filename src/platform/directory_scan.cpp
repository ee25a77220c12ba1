// SPDX-License-Identifier: MIT
#include "platform/directory_scan.h"

#include "platform/file_names.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

// Hidden files are skipped, since m_hidden keeps its default false.
DirectoryScan::DirectoryScan(const QString& path, FileNamePatterns patterns, qsizetype firstRows)
    : DirectoryScan(path, std::optional<FileNamePatterns>(std::move(patterns)), firstRows)
{
}

// Having no patterns is what marks the scan as listing subdirectories.
DirectoryScan::DirectoryScan(const QString& path, Subdirectories kind, qsizetype firstRows)
    : DirectoryScan(path, std::optional<FileNamePatterns>(), firstRows)
{
    m_hidden = kind.hidden;
}

// The path is turned into bytes once, and firstRows goes to the name table.
DirectoryScan::DirectoryScan(const QString& path, std::optional<FileNamePatterns> patterns,
                             qsizetype firstRows)
    : m_path(FileNames::toBytes(path)), m_patterns(std::move(patterns)), m_names(firstRows)
{
}

void DirectoryScan::open()
{
    // Marked opened even when opendir fails, so done() turns true and reads end at once.
    m_opened = true;
    if (!m_path.isEmpty())
        m_dir = ::opendir(m_path.constData());
    // Room for as many names as the directory's size allows, so that a long
    // directory's names are not copied as they grow; room never used costs
    // address space only.
    struct stat info {};
    if (m_dir && ::fstat(::dirfd(m_dir), &info) == 0 && info.st_size > 0) {
        // A 4096-byte directory hands reserve 256 and 4096; sizes are capped at 2^26 bytes.
        const auto size = std::min<qsizetype>(info.st_size, qsizetype(1) << 26);
        m_names.reserve(size / 16, size);
    }
}

DirectoryScan::~DirectoryScan()
{
    if (m_dir)
        ::closedir(m_dir);
}

bool DirectoryScan::read(int entries)
{
    if (!m_opened)
        open();
    // A directory that could not be opened counts as fully read, with no names.
    if (!m_dir)
        return true;
    // Each entry read counts towards `entries`, the skipped ones too.
    for (int i = 0; i < entries; ++i) {
        const dirent* entry = ::readdir(m_dir);
        if (!entry) {
            ::closedir(m_dir);
            m_dir = nullptr;
            return true;
        }
        const char* name = entry->d_name;
        if (skipped(name))
            continue;
        const auto length = qsizetype(std::strlen(name));
        if (m_patterns && !m_patterns->matches(name, length))
            continue;
        const bool directories = !m_patterns;
        // Only the entry type matching the scan's kind is kept: directories for a subdirectory
        // scan, plain files otherwise.
        bool wanted = entry->d_type == (directories ? DT_DIR : DT_REG);
        // Some file systems report no type, so those entries are looked up as links are.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // A link lists as what it leads to, as in any file dialog.
            struct stat info {};
            // Flags 0 follow the link; a dangling link fails stat and is left out.
            wanted = ::fstatat(::dirfd(m_dir), name, &info, 0) == 0 &&
                     (directories ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode));
        }
        if (wanted)
            m_names.append(QByteArrayView(name, length));
    }
    return false;
}

bool DirectoryScan::skipped(const char* name) const
{
    // Names not starting with a dot are never skipped.
    if (name[0] != '.')
        return false;
    const bool dots = name[1] == '\0' || (name[1] == '.' && name[2] == '\0');
    // "." and ".." are always skipped; ".git" only when hidden ones are not wanted.
    return !m_hidden || dots;
}

bool DirectoryScan::sortsBefore(const QString& a, const QString& b)
{
    // Both names are compared in their byte form, the order sortNames gives.
    return FileNameTable::compare(FileNames::toBytes(a), FileNames::toBytes(b)) < 0;
}

void DirectoryScan::sortNames(QStringList& names)
{
    FileNameSort sort;
    for (const QString& name : std::as_const(names))
        sort.append(FileNames::toBytes(name));
    // The list is replaced with the same names in sorted order.
    names = sort.sorted().toStringList();
}
