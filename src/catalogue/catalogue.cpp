// SPDX-License-Identifier: MIT
#include "catalogue/catalogue.h"

#include "catalogue/application_record.h"
#include "platform/failure.h"
#include "platform/logging.h"
#include "shell/settings_store.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

Catalogue::Catalogue(SettingsStore& store, const FileIcons& icons, const ProgramInfo& program,
                     QObject* parent)
    : QAbstractListModel(parent), m_records(store), m_store(store), m_program(program),
      m_pictures(icons)
{
    // Each redrawn picture key is routed to its rows through m_rowsByPicture in pictureReady().
    connect(&m_pictures, &ApplicationPictures::ready, this, &Catalogue::pictureReady);
}

int Catalogue::rowCount(const QModelIndex& parent) const
{
    // Built-in tools come first, then custom applications. The list is flat, so any valid parent
    // has no rows.
    return parent.isValid() ? 0 : int(m_builtinTools.size() + m_customApplications.size());
}

QVariant Catalogue::data(const QModelIndex& index, int role) const
{
    // An index that maps to no entry gives null here, and every role then returns an empty
    // variant.
    const ApplicationEntry* entry = entryAt(positionOf(index));
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return shownName(entry->Name);
    case Qt::DecorationRole:
        // A row without a drawn picture shows the blank surface. data() starts no decode; only
        // want() does.
        return m_pictures.find(sourceOf(index.row())).value_or(m_pictures.blank());
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        // An added entry's name is often a path, which the list may show
        // elided: the whole of it on demand.
        if (isCustom(positionOf(index)))
            return shownName(entry->Name);
        // Built-in tools carry no tooltip.
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags Catalogue::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only custom entries can be renamed in place.
    if (isCustom(positionOf(index)))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QStringList Catalogue::mimeTypes() const
{
    return {QLatin1String(EntryMimeType)};
}

QMimeData* Catalogue::mimeData(const QModelIndexList& indexes) const
{
    // Built-in rows are skipped, and only the first custom entry among the indexes is packed. A
    // selection of built-ins alone gives null, so nothing is dragged.
    for (const QModelIndex& index : indexes) {
        const int position = positionOf(index);
        if (!isCustom(position) || !entryAt(position))
            continue;
        const ApplicationEntry& entry = *entryAt(position);
        // The process too: another copy's list holds other entries, read
        // at another time, and its drag moves nothing here.
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // draggedPosition() reads these back in the same order: process id, key, stored value.
        stream << QCoreApplication::applicationPid() << entry.Key << entry.Stored;
        auto* data = new QMimeData;
        data->setData(QLatin1String(EntryMimeType), bytes);
        return data;
    }
    return nullptr;
}

int Catalogue::draggedPosition(const QMimeData& data) const
{
    QDataStream stream(data.data(QLatin1String(EntryMimeType)));
    qint64 process = 0;
    QString key;
    QString stored;
    stream >> process >> key >> stored;
    // Unreadable data, or data dragged from another process, gives position 0, which entryAt()
    // maps to null.
    if (stream.status() != QDataStream::Ok || process != QCoreApplication::applicationPid())
        return 0;
    // Both the key and the stored text must match, so an entry changed since the drag began is not
    // found.
    return positionOfRecord(key, stored);
}

QString Catalogue::shownName(const QString& name)
{
    // A longer name is cut to ShownNameLength characters plus an ellipsis. With a length of 3,
    // "abcdef" would show as "abc…".
    if (name.size() <= ShownNameLength)
        return name;
    return name.left(ShownNameLength) + QChar(0x2026);
}

void Catalogue::RedrawAll()
{
    // Everything is read before the list changes, so that a store that
    // cannot be read now leaves the list as it is. The first rebuild lists
    // the built-in tools all the same.
    std::optional<qint64> changes;
    QList<std::pair<QString, QString>> records;
    try {
        // The change count is read before the records. A change made between the two reads leaves
        // the stored count behind the store's, so refreshIfChanged() rebuilds again.
        changes = m_store.changeCount();
        records = m_records.pairs();
    } catch (const Failure&) {
        // Only a first build fills the list when reading fails: the built-in tools, with no custom
        // entries. Later failures keep whatever is shown. The failure is rethrown either way.
        if (!m_built) {
            beginResetModel();
            m_builtinTools = builtinTools(m_program);
            m_customApplications.clear();
            indexPictures();
            endResetModel();
        }
        throw;
    }
    QList<ApplicationEntry> custom;
    custom.reserve(records.size());
    for (const auto& [key, value] : records) {
        ApplicationEntry entry;
        try {
            entry = ApplicationRecord::parse(value);
        } catch (const Failure& failure) {
            // An unreadable record stays in the store as it is, and the
            // records after it are still listed.
            qCDebug(lcCatalogue) << "record" << key << "skipped:" << failure.description << value;
            continue;
        }
        entry.Key = key;
        entry.Stored = value;
        custom.append(std::move(entry));
    }
    beginResetModel();
    m_builtinTools = builtinTools(m_program);
    m_customApplications = std::move(custom);
    indexPictures();
    // Pictures are kept, but each is checked against its file again when shown.
    m_pictures.ResetImageList();
    endResetModel();
    // These are set only after a successful read, so after a failure refreshIfChanged() tries
    // again.
    m_seenChanges = changes;
    m_built = true;
    emit rebuilt();
}

bool Catalogue::refreshIfChanged()
{
    // Until one build has succeeded this always rebuilds. changeCount() can throw here just as it
    // can in RedrawAll().
    if (m_built && m_store.changeCount() == m_seenChanges)
        return false;
    RedrawAll();
    return true;
}

const ApplicationEntry* Catalogue::entryAt(int position) const
{
    if (position >= 1 && position <= int(m_builtinTools.size()))
        return &m_builtinTools.at(position - 1);
    const int slot = position - BuiltinCount;
    // Custom positions are counted from BuiltinCount. With BuiltinCount 6, position 7 gives slot
    // 1, the first custom entry.
    if (position > BuiltinCount && slot <= int(m_customApplications.size()))
        return &m_customApplications.at(slot - 1);
    return nullptr;
}

int Catalogue::positionOfRecord(const QString& key, const QString& stored) const
{
    for (int i = 0; i < int(m_customApplications.size()); ++i) {
        const ApplicationEntry& entry = m_customApplications.at(i);
        if (entry.Key == key && entry.Stored == stored)
            return BuiltinCount + i + 1;
    }
    return 0;
}

void Catalogue::appendCustom(const ApplicationEntry& entry)
{
    appendCustom(QList<ApplicationEntry>{entry});
}

void Catalogue::appendCustom(const QList<ApplicationEntry>& entries)
{
    if (entries.isEmpty())
        return;
    const int first = rowCount();
    // The new rows follow all existing ones: two entries added after 8 rows become rows 8 and 9.
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    for (const ApplicationEntry& entry : entries) {
        // The row is taken before the append, when it equals the new entry's own row. sourceOf()
        // then finds the entry, and pictureReady() can reach it.
        const int row = rowCount();
        m_customApplications.append(entry);
        m_rowsByPicture[ApplicationPictures::keyOf(sourceOf(row))].append(row);
    }
    endInsertRows();
}

void Catalogue::setTarget(int position, const QString& target, const QString& stored)
{
    if (!isCustom(position) || !entryAt(position))
        return;
    // Position 7 with BuiltinCount 6 gives index 0.
    ApplicationEntry& entry = m_customApplications[position - BuiltinCount - 1];
    entry.Target = target;
    // No dataChanged is emitted, since data() does not show the target.
    entry.Stored = stored;
}

void Catalogue::setName(int position, const QString& name, const QString& stored)
{
    if (!isCustom(position) || !entryAt(position))
        return;
    ApplicationEntry& entry = m_customApplications[position - BuiltinCount - 1];
    entry.Name = name;
    entry.Stored = stored;
    const QModelIndex changed = indexAt(position);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void Catalogue::want(int position)
{
    // Positions count from 1 and rows from 0, hence position - 1.
    if (entryAt(position))
        m_pictures.want(sourceOf(position - 1));
}

bool Catalogue::hasPicture(int position) const
{
    return entryAt(position) && m_pictures.find(sourceOf(position - 1)).has_value();
}

void Catalogue::setSurface(qreal ratio, const QColor& background)
{
    // The ratio is clamped as ApplicationPictures::setSurface clamps it, so an unchanged surface
    // emits nothing.
    if (qFuzzyCompare(m_pictures.ratio(), std::max<qreal>(1.0, ratio)) &&
        m_pictures.background() == background)
        return;
    m_pictures.setSurface(ratio, background);
    // Every row's decoration is invalidated at once, since the new surface has cleared all
    // pictures.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

ApplicationPictures::Source Catalogue::sourceOf(int row) const
{
    if (row < int(m_builtinTools.size())) {
        const ApplicationEntry& tool = m_builtinTools.at(row);
        // A tool whose icon is InternIcon gets an empty file, so draw() goes straight to the
        // suite's picture. Its row doubles as its built-in index.
        return {tool.Icon == QLatin1String(InternIcon) ? QString() : tool.Icon, row};
    }
    // Custom entries pass -1, so their key is the icon path alone.
    return {m_customApplications.at(row - int(m_builtinTools.size())).Icon, -1};
}

void Catalogue::indexPictures()
{
    // The map is rebuilt from scratch, because a reset can move every row.
    m_rowsByPicture.clear();
    for (int row = 0; row < rowCount(); ++row)
        m_rowsByPicture[ApplicationPictures::keyOf(sourceOf(row))].append(row);
}

void Catalogue::pictureReady(const QString& key)
{
    // A key that no current row shows is ignored.
    const auto rows = m_rowsByPicture.constFind(key);
    if (rows == m_rowsByPicture.cend())
        return;
    // Several rows can share a key, for instance two entries with the same icon file, and each row
    // gets its own dataChanged.
    for (const int row : *rows)
        emit dataChanged(index(row), index(row), {Qt::DecorationRole});
}
