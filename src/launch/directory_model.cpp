// SPDX-License-Identifier: MIT
#include "launch/directory_model.h"

#include "platform/directory_scan.h"
#include "platform/file_names.h"
#include "shell/working_directory.h"

#include <QDir>

#include <limits>

namespace {
// A directory's subdirectories are few enough to read on the spot when it
// is opened, and each change is shown row by row, so that the highlighted
// entry stays.
constexpr DirectoryReader::Pace SubdirectoryPace{std::numeric_limits<int>::max(), 0,
                                                 std::numeric_limits<std::size_t>::max()};

std::unique_ptr<DirectoryScan> subdirectories(const QString& path, qsizetype firstRows)
{
    return std::make_unique<DirectoryScan>(path, DirectoryScan::Subdirectories{}, firstRows);
}
} // namespace

DirectoryModel::DirectoryModel(WorkingDirectory& workingDirectory, QObject* parent)
    : DirectoryNamesModel(workingDirectory.fileSystem(), subdirectories, SubdirectoryPace, parent),
      m_workingDirectory(workingDirectory)
{
    // Every change of the chosen directory rebuilds the ancestors and reads the subdirectories
    // anew.
    connect(&m_workingDirectory, &WorkingDirectory::changed, this, &DirectoryModel::show);
    connect(&reader(), &DirectoryReader::gone, this, &DirectoryModel::vanished);
}

QString DirectoryModel::path() const
{
    return m_workingDirectory.chosen();
}

void DirectoryModel::open(const QString& path, WorkingDirectory::Answer answer)
{
    m_workingDirectory.choose(path, std::move(answer));
}

void DirectoryModel::show()
{
    const QString path = QDir::fromNativeSeparators(m_workingDirectory.chosen());
    QStringList ancestors;
    // Walks up one '/' at a time. "/usr/local/lib" gives "/", "/usr", "/usr/local",
    // "/usr/local/lib". At "/", the slash is at 0 and the size is 1, so the loop stops. A path
    // with no '/' is its own only ancestor.
    for (QString up = path;;) {
        ancestors.prepend(up);
        const qsizetype slash = up.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || up.size() == 1)
            break;
        up = slash == 0 ? QStringLiteral("/") : up.left(slash);
    }
    // Ancestors and names change inside one reset, so a view never sees the old names under the
    // new ancestors.
    beginResetModel();
    m_ancestors = std::move(ancestors);
    forgetNames();
    endResetModel();
    // Watched before it is read, so that no change falls between.
    reader().setPath(path);
    // Names read within the pace show on return; the rest come through listed later.
    read(DirectoryReader::Read::Anew);
    emit changed();
}

QString DirectoryModel::entry(int listIndex) const
{
    const int row = rowOf(listIndex);
    if (row < 0 || row >= rowCount())
        return {};
    // List index -1 maps to the last ancestor row, which is the chosen directory itself.
    if (row < ancestorCount())
        return QDir::toNativeSeparators(m_ancestors.at(row));
    return QDir::toNativeSeparators(withTrailingSeparator(m_ancestors.constLast()) +
                                    nameAt(listIndex));
}

QVariant DirectoryModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row >= rowCount())
        return {};
    const bool ancestor = row < ancestorCount();
    switch (role) {
    case Qt::DisplayRole: {
        if (!ancestor)
            return FileNames::shown(nameAt(listIndexOf(row)));
        const QString& path = m_ancestors.at(row);
        // The root row shows its whole path; every other ancestor shows only its last component.
        return FileNames::shown(row == 0 ? path : path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    }
    case Qt::DecorationRole:
        // Ancestors, the chosen directory included, get the open folder; subdirectories get the
        // closed one.
        return folderIcon(ancestor);
    case DepthRole:
        // Ancestor depth is its row. Subdirectories sit one below the chosen directory, at depth
        // ancestorCount().
        return ancestor ? row : ancestorCount();
    default:
        return {};
    }
}

QIcon DirectoryModel::folderIcon(bool open) const
{
    // The theme name is compared on each call, so the icons are fetched again only after the theme
    // changes.
    if (!m_iconTheme || *m_iconTheme != QIcon::themeName()) {
        m_iconTheme = QIcon::themeName();
        m_folderIcons[0] = QIcon::fromTheme(QStringLiteral("folder"));
        // Falls back to the closed folder when the theme has no open one.
        m_folderIcons[1] = QIcon::fromTheme(QStringLiteral("folder-open"), m_folderIcons[0]);
    }
    return m_folderIcons[open ? 1 : 0];
}
