// SPDX-License-Identifier: MIT
#pragma once

#include "platform/file_name_patterns.h"
#include "platform/file_name_table.h"

#include <QStringList>

#include <dirent.h>
#include <optional>

// Reads the names of a directory's non-hidden entries of one kind: its plain
// files that match a pattern list, or its subdirectories (hidden ones too,
// when asked). A bounded number of entries is read at a time, so that a
// long directory can be read on a worker thread and given up half-way. The
// directory is opened by the first read, so a scan can be made where the
// file system must not be waited for and read where it may. One thread at
// a time may use a scan. Paths and names are in FileNames' form, so a name
// that is not UTF-8 keeps its bytes.
class DirectoryScan {
public:
    // Lists `path`'s plain files (links to files too) that match
    // `patterns`; a directory that cannot be read yields no names. The
    // first `firstRows` names in order are picked out as they are read.
    DirectoryScan(const QString& path, FileNamePatterns patterns, qsizetype firstRows = 0);
    // Lists `path`'s subdirectories (links to directories too); the hidden
    // ones as well when asked, never "." and "..".
    struct Subdirectories {
        bool hidden = false;
    };
    DirectoryScan(const QString& path, Subdirectories, qsizetype firstRows = 0);
    ~DirectoryScan();
    DirectoryScan(const DirectoryScan&) = delete;
    DirectoryScan& operator=(const DirectoryScan&) = delete;

    // Reads up to `entries` more directory entries; true once all are read.
    bool read(int entries);
    [[nodiscard]] bool done() const { return m_opened && m_dir == nullptr; }
    // The matching names found so far, to be sorted.
    [[nodiscard]] FileNameSort takeNames() { return std::exchange(m_names, FileNameSort()); }

    // Sorts names in FileNames' form without regard to case; names equal
    // but for case keep a fixed order (FileNameTable::compare's).
    static void sortNames(QStringList& names);
    // Whether `a` comes before `b` in the order of sortNames().
    [[nodiscard]] static bool sortsBefore(const QString& a, const QString& b);

private:
    DirectoryScan(const QString& path, std::optional<FileNamePatterns> patterns,
                  qsizetype firstRows);
    [[nodiscard]] bool skipped(const char* name) const;

    void open();

    QByteArray m_path;
    bool m_opened = false;
    DIR* m_dir = nullptr;
    // The files' patterns; none: the scan lists subdirectories.
    std::optional<FileNamePatterns> m_patterns;
    FileNameSort m_names;
    bool m_hidden = false;
};
