// SPDX-License-Identifier: MIT
#include "launch/file_list.h"

#include "platform/directory_scan.h"
#include "platform/file_names.h"

#include <QAbstractListModel>
#include <QDir>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Entries read on the spot before the rest goes to the worker: enough for
// any ordinary directory, little enough to keep the window responsive.
constexpr int EntriesReadAtOnce = 2048;
// Entries the worker reads between checks that its read is still wanted.
constexpr int EntriesPerStep = 4096;
// Past this many separate edits one reset of the model costs the window less.
constexpr std::size_t MostEdits = 64;
// Rows the view lays out between two turns of the event loop: a few
// milliseconds' work.
constexpr int RowsLaidOutAtOnce = 25000;
// Names sorted and shown before the rest of a long directory: more rows
// than the tallest view shows.
constexpr qsizetype FirstScreenful = 512;

using Names = std::shared_ptr<const FileNameTable>;

// Rows `removed` from `row` go, then `inserted` rows of the new names come
// in at `row`.
struct NameEdit {
    int row = 0;
    int removed = 0;
    int inserted = 0;
};
using NameEdits = std::vector<NameEdit>;

// The edits, in order, that turn the sorted names `from` into the sorted
// names `to`; none when a reset is cheaper. Walking both side by side, a
// mismatch is a name that has gone (it sorts first) or one that has come.
// Only mismatches are ordered, so one file added to a long directory costs
// one pass of byte comparisons.
std::optional<NameEdits> editsBetween(const FileNameTable& from, const FileNameTable& to)
{
    NameEdits edits;
    bool open = false;
    const auto edit = [&](qsizetype row) -> NameEdit& {
        if (!open)
            edits.push_back({int(row), 0, 0});
        open = true;
        return edits.back();
    };
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < from.size() || j < to.size()) {
        if (i < from.size() && j < to.size() && from.bytes(i) == to.bytes(j)) {
            ++i;
            ++j;
            open = false;
            continue;
        }
        if (j == to.size() ||
            (i < from.size() && FileNameTable::compare(from.bytes(i), to.bytes(j)) < 0)) {
            ++edit(j).removed;
            ++i;
        } else {
            ++edit(j).inserted;
            ++j;
        }
        if (edits.size() > MostEdits)
            return std::nullopt;
    }
    return edits;
}

// Whether the edits remove the row `row`.
bool goes(const NameEdits& edits, int row)
{
    for (const NameEdit& edit : edits) {
        if (row < edit.row)
            return false;
        if (row < edit.row + edit.removed)
            return true;
        row += edit.inserted - edit.removed;
    }
    return false;
}

} // namespace

struct FileList::Listing {
    Names names;
    // How the names shown become `names`; none: reset the list to them.
    std::optional<NameEdits> edits;
    // Only the first names of a long directory, in order; the rest follow.
    bool first = false;
};

// The names shown, as a sorted table. A QString is made only for a row that
// is asked for, so a million names cost the window nothing until shown.
class FileNameModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_count;
    }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_count)
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return FileNames::shown(name(index.row()));
        return {};
    }
    [[nodiscard]] const Names& names() const { return m_names; }
    [[nodiscard]] QString name(int row) const
    {
        return row >= 0 && row < m_count ? FileNames::fromBytes(bytes(row)) : QString();
    }
    [[nodiscard]] int rowOf(const QString& name) const
    {
        return name.isEmpty() ? -1 : int(m_names->find(FileNames::toBytes(name)));
    }
    // Returns the names shown before.
    Names setNames(Names names)
    {
        beginResetModel();
        std::swap(m_names, names);
        m_count = int(m_names->size());
        endResetModel();
        return names;
    }
    // To names that begin with those shown: the rest come in below them,
    // so the view keeps its selection and scroll position.
    Names extend(Names names)
    {
        Q_ASSERT(names->size() >= m_count);
        if (names->size() > m_count)
            beginInsertRows({}, m_count, int(names->size()) - 1);
        const int before = std::exchange(m_count, int(names->size()));
        std::swap(m_names, names);
        if (m_count > before)
            endInsertRows();
        return names;
    }
    // Row by row, so that the view keeps its selection and scroll position.
    // Nothing is copied: while the edits go in, the rows above the latest
    // are the new names' and the rest the old names', found past the rows
    // that went. Returns the names shown before.
    Names apply(const NameEdits& edits, Names names)
    {
        m_old = std::exchange(m_names, std::move(names));
        m_boundary = 0;
        m_oldNext = 0;
        for (const NameEdit& edit : edits) {
            // The rows up to the edit are alike in both.
            m_oldNext += edit.row - m_boundary;
            m_boundary = edit.row;
            if (edit.removed > 0) {
                beginRemoveRows({}, edit.row, edit.row + edit.removed - 1);
                m_oldNext += edit.removed;
                m_count -= edit.removed;
                endRemoveRows();
            }
            if (edit.inserted > 0) {
                beginInsertRows({}, edit.row, edit.row + edit.inserted - 1);
                m_boundary += edit.inserted;
                m_count += edit.inserted;
                endInsertRows();
            }
        }
        Q_ASSERT(m_count == m_names->size());
        return std::exchange(m_old, {});
    }

private:
    [[nodiscard]] QByteArrayView bytes(int row) const
    {
        if (!m_old || row < m_boundary)
            return m_names->bytes(row);
        return m_old->bytes(m_oldNext + row - m_boundary);
    }

    Names m_names = std::make_shared<const FileNameTable>();
    int m_count = 0;
    // While edits go in: the names shown before, and where their rows are.
    Names m_old;
    qsizetype m_boundary = 0;
    qsizetype m_oldNext = 0;
};

FileList::FileList(QWidget* parent) : QListView(parent), m_model(new FileNameModel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one size lay 100,000 names out in a few milliseconds. A
    // million would keep the window waiting, so they are laid out a batch
    // at a time; meanwhile the view keeps its scroll range and what it
    // shows, and takes the new layout once it is complete.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(RowsLaidOutAtOnce);
    m_pool.setMaxThreadCount(1);
    connect(&m_watch, &DirectoryWatch::changed, this, &FileList::directoryChanged);
    connect(&m_watch, &DirectoryWatch::gone, this, [this] {
        // Whatever the path names now (another directory, or nothing) is
        // what the list shows.
        m_watch.watch(QDir::fromNativeSeparators(m_path));
        directoryChanged();
    });
}

FileList::~FileList()
{
    ++m_generation;
    m_pool.waitForDone();
}

void FileList::setPath(const QString& path)
{
    const bool same = path == m_path;
    m_path = path;
    m_watch.watch(QDir::fromNativeSeparators(m_path));
    read(same ? Read::Again : Read::Anew);
}

void FileList::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    read(Read::Anew);
}

void FileList::refresh()
{
    read(Read::Again);
}

void FileList::directoryChanged()
{
    // One read at a time follows the directory: a read that is under way
    // is not given up for the next change, or a directory that keeps
    // changing would never be shown.
    if (m_reading) {
        m_changedSince = true;
        return;
    }
    read(Read::Changed);
}

void FileList::read(Read kind)
{
    const quint64 generation = ++m_generation;
    m_changedSince = false;
    m_firstShown = false;
    emit readStarted();
    // Names of another directory must never stand beside this path.
    if (kind == Read::Anew && count() > 0)
        m_model->setNames(std::make_shared<const FileNameTable>());
    Names shown = m_model->names();
    auto scan = std::make_shared<DirectoryScan>(QDir::fromNativeSeparators(m_path),
                                                FileNamePatterns(m_pattern),
                                                kind == Read::Anew ? FirstScreenful : 0);
    if (kind != Read::Changed && scan->read(EntriesReadAtOnce)) {
        auto names = std::make_shared<const FileNameTable>(scan->takeNames().sorted());
        std::optional<NameEdits> edits;
        if (kind == Read::Again)
            edits = editsBetween(*shown, *names);
        showListing(generation, {std::move(names), std::move(edits)});
        return;
    }
    m_reading = true;
    m_pool.start([this, scan, generation, shown, kind]() mutable {
        const auto wanted = [&] {
            return m_generation.load() == generation;
        };
        // The window waits for this object's worker before it goes, so
        // `this` outlives the calls; a delivery it no longer wants is dropped.
        const auto deliver = [&](Listing listing) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, listing = std::move(listing)]() mutable {
                    showListing(generation, std::move(listing));
                },
                Qt::QueuedConnection);
        };
        while (wanted() && !scan->read(EntriesPerStep)) {
        }
        if (!wanted())
            return;
        FileNameSort sort = scan->takeNames();
        // An empty list shows its first screenful while the rest is sorted.
        if (kind == Read::Anew && sort.size() > FirstScreenful)
            deliver({std::make_shared<const FileNameTable>(sort.first(FirstScreenful)),
                     std::nullopt, true});
        Listing listing{std::make_shared<const FileNameTable>(sort.sorted()), std::nullopt};
        if (kind != Read::Anew)
            listing.edits = editsBetween(*shown, *listing.names);
        shown = {};
        if (wanted())
            deliver(std::move(listing));
    });
}

void FileList::showListing(quint64 generation, Listing listing)
{
    if (generation != m_generation.load())
        return;
    if (listing.first) {
        // The read began with an empty list. It stays a read under way, and
        // the complete names go in below these.
        m_model->setNames(std::move(listing.names));
        m_firstShown = true;
        return;
    }
    m_reading = false;
    Names old;
    // A read's edits start from the names shown when it began, and only
    // the latest read changes them, so they still apply.
    if (listing.edits) {
        // The view would highlight a neighbour of a highlighted file that
        // goes, and the editor would be handed a file the user never chose.
        if (!fileName().isEmpty() && goes(*listing.edits, currentIndex().row()))
            select(-1, false);
        // The view keeps its scroll offset in rows: rows that come or go
        // above the top one would slide the list under the user's eyes. At
        // the very top, new names show where they come.
        const QPersistentModelIndex top(verticalScrollBar()->value() > 0 ? indexAt(QPoint(1, 1))
                                                                         : QModelIndex());
        const int topRow = top.row();
        old = m_model->apply(*listing.edits, std::move(listing.names));
        if (top.isValid() && top.row() != topRow)
            scrollTo(top, QAbstractItemView::PositionAtTop);
    } else if (m_firstShown) {
        // The first screenful is the complete list's beginning: rows only
        // come below it, and what the user highlighted there stays.
        old = m_model->extend(std::move(listing.names));
    } else {
        // Reset: the highlighted file, and the file at the top of a
        // scrolled view, are found again by name.
        const QString keepName = fileName();
        const bool scrolled = verticalScrollBar()->value() > 0;
        const QString topName = scrolled ? m_model->name(indexAt(QPoint(1, 1)).row()) : QString();
        old = m_model->setNames(std::move(listing.names));
        if (!keepName.isEmpty())
            select(m_model->rowOf(keepName), false);
        if (const int top = m_model->rowOf(topName); top >= 0)
            scrollTo(m_model->index(top, 0), QAbstractItemView::PositionAtTop);
        else
            scrollToTop();
    }
    // The names shown before are two blocks of memory, let go at once.
    old.reset();
    m_firstShown = false;
    emit listed();
    if (m_changedSince)
        read(Read::Changed);
}

QString FileList::fileName() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return {};
    return m_model->name(current.row());
}

int FileList::count() const
{
    return m_model->rowCount();
}

QString FileList::name(int row) const
{
    return m_model->name(row);
}

void FileList::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (index.isValid() && !rectForIndex(index).isValid()) {
        m_pendingScroll = index;
        m_pendingHint = hint;
        return;
    }
    m_pendingScroll = QPersistentModelIndex();
    QListView::scrollTo(index, hint);
}

void FileList::doItemsLayout()
{
    QListView::doItemsLayout();
    layoutProgressed();
}

void FileList::updateGeometries()
{
    // Part of the rows laid out would give the scroll bar a shorter range
    // and move what the view shows; it waits for the rest.
    if (!laidOut()) {
        viewport()->setUpdatesEnabled(false);
        return;
    }
    QListView::updateGeometries();
}

void FileList::timerEvent(QTimerEvent* event)
{
    QListView::timerEvent(event);
    layoutProgressed();
}

bool FileList::laidOut() const
{
    // A row the view has not laid out yet has no place.
    const int rows = count();
    return rows == 0 || rectForIndex(m_model->index(rows - 1, 0)).isValid();
}

void FileList::layoutProgressed()
{
    if (viewport()->updatesEnabled() && !m_pendingScroll.isValid())
        return;
    if (!laidOut())
        return;
    // The view took the complete layout's scroll range as it finished.
    viewport()->setUpdatesEnabled(true);
    if (m_pendingScroll.isValid())
        QListView::scrollTo(std::exchange(m_pendingScroll, QPersistentModelIndex()), m_pendingHint);
}

void FileList::setCurrentRow(int row)
{
    select(row, true);
}

void FileList::select(int row, bool scroll)
{
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid()) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (scroll)
        scrollTo(index);
}
