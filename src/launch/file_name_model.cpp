// SPDX-License-Identifier: MIT
#include "launch/file_name_model.h"

#include "platform/directory_scan.h"
#include "platform/file_names.h"

#include <QDir>

namespace {
// Entries read on the spot before the rest goes to the worker: enough for
// any ordinary directory, little enough to keep the window responsive.
// Names sorted and shown before the rest of a long directory: more rows
// than the tallest view shows. Past 64 separate edits one reset of the
// model costs a view less.
constexpr DirectoryReader::Pace DataFilePace{2048, 512, 64};
} // namespace

FileNameModel::FileNameModel(FileSystemWorker& fileSystem, QObject* parent)
    : DirectoryNamesModel(
          fileSystem,
          // The pattern a read starts with is the one it keeps.
          [this](const QString& path, qsizetype firstRows) {
              return std::make_unique<DirectoryScan>(path, FileNamePatterns(m_pattern), firstRows);
          },
          DataFilePace, parent)
{
    connect(&reader(), &DirectoryReader::gone, this, [this] {
        // Whatever the path names now (another directory, or nothing) is
        // what the list shows.
        reader().setPath(reader().path());
        reader().readChanges();
    });
}

void FileNameModel::setPath(const QString& path)
{
    const bool same = path == m_path;
    m_path = path;
    reader().setPath(QDir::fromNativeSeparators(path));
    read(same ? DirectoryReader::Read::Again : DirectoryReader::Read::Anew);
}

void FileNameModel::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    read(DirectoryReader::Read::Anew);
}

void FileNameModel::refresh()
{
    read(DirectoryReader::Read::Again);
}

QVariant FileNameModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    return dataOf(name(index.row()), role);
}

QVariant FileNameModel::dataOf(const QString& name, int role)
{
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return FileNames::shown(name);
    return {};
}
