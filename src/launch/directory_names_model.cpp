// SPDX-License-Identifier: MIT
#include "launch/directory_names_model.h"

#include "platform/file_names.h"

DirectoryNamesModel::DirectoryNamesModel(FileSystemWorker& fileSystem,
                                         DirectoryReader::Scanner scanner,
                                         DirectoryReader::Pace pace, QObject* parent)
    : QAbstractListModel(parent), m_reader(fileSystem, std::move(scanner), pace),
      m_names(std::make_shared<const FileNameTable>())
{
    connect(&m_reader, &DirectoryReader::readStarted, this, &DirectoryNamesModel::readStarted);
    connect(&m_reader, &DirectoryReader::listed, this, &DirectoryNamesModel::take);
}

int DirectoryNamesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : namesRow() + m_count;
}

QString DirectoryNamesModel::nameAt(int index) const
{
    return index >= 0 && index < m_count ? FileNames::fromBytes(bytes(index)) : QString();
}

int DirectoryNamesModel::indexOfName(const QString& name) const
{
    return name.isEmpty() ? -1 : int(m_names->find(FileNames::toBytes(name)));
}

void DirectoryNamesModel::read(DirectoryReader::Read kind)
{
    if (kind == DirectoryReader::Read::Anew && m_count > 0)
        reset(std::make_shared<const FileNameTable>());
    if (std::optional<DirectoryReader::Listing> listing = m_reader.read(kind))
        take(*listing);
}

void DirectoryNamesModel::forgetNames()
{
    m_names = std::make_shared<const FileNameTable>();
    m_count = 0;
}

void DirectoryNamesModel::take(const DirectoryReader::Listing& listing)
{
    using Change = DirectoryReader::Listing::Change;
    switch (listing.change) {
    case Change::First:
        reset(listing.names);
        return; // the read goes on
    case Change::Rest:
        extend(listing.names);
        break;
    case Change::Reset:
        reset(listing.names);
        break;
    case Change::Edits:
        emit rowsAboutToBeEdited();
        apply(listing.edits, listing.names);
        emit rowsEdited();
        break;
    }
    emit listed();
}

void DirectoryNamesModel::reset(Names names)
{
    beginResetModel();
    m_names = std::move(names);
    m_count = int(m_names->size());
    endResetModel();
}

void DirectoryNamesModel::extend(Names names)
{
    // The names shown are the first of these: the rest come in below them,
    // so a view keeps its selection and scroll position.
    Q_ASSERT(names->size() >= m_count);
    const int first = namesRow() + m_count;
    const int count = int(names->size());
    if (count > m_count)
        beginInsertRows({}, first, namesRow() + count - 1);
    const int before = std::exchange(m_count, count);
    m_names = std::move(names);
    if (m_count > before)
        endInsertRows();
}

void DirectoryNamesModel::apply(const NameEdits& edits, Names names)
{
    // Row by row, so that a view keeps its selection and scroll position.
    // Nothing is copied: while the edits go in, the names above the latest
    // edit are the new names' and the rest the old names', found past the
    // names that went.
    m_old = std::exchange(m_names, std::move(names));
    m_boundary = 0;
    m_oldNext = 0;
    const int top = namesRow();
    for (const NameEdit& edit : edits) {
        // The names up to the edit are alike in both.
        m_oldNext += edit.row - m_boundary;
        m_boundary = edit.row;
        if (edit.removed > 0) {
            beginRemoveRows({}, top + edit.row, top + edit.row + edit.removed - 1);
            m_oldNext += edit.removed;
            m_count -= edit.removed;
            endRemoveRows();
        }
        if (edit.inserted > 0) {
            beginInsertRows({}, top + edit.row, top + edit.row + edit.inserted - 1);
            m_boundary += edit.inserted;
            m_count += edit.inserted;
            endInsertRows();
        }
    }
    Q_ASSERT(m_count == m_names->size());
    m_old.reset();
}

QByteArrayView DirectoryNamesModel::bytes(int index) const
{
    if (!m_old || index < m_boundary)
        return m_names->bytes(index);
    return m_old->bytes(m_oldNext + index - m_boundary);
}
