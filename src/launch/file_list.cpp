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

// Rows `removed` from `row` go, then `inserted` come in at `row`.
struct NameEdit {
    int row = 0;
    int removed = 0;
    QStringList inserted;
};
using NameEdits = std::vector<NameEdit>;

// The edits, in order, that turn the sorted names `from` into the sorted
// names `to`; none when a reset is cheaper. Walking both side by side, a
// mismatch is a name that has gone (it sorts first) or one that has come.
// Only mismatches are ordered, so one file added to a long directory costs
// one pass of plain comparisons.
std::optional<NameEdits> editsBetween(const QStringList& from, const QStringList& to)
{
    NameEdits edits;
    bool open = false;
    const auto edit = [&](qsizetype row) -> NameEdit& {
        if (!open)
            edits.push_back({int(row), 0, {}});
        open = true;
        return edits.back();
    };
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < from.size() || j < to.size()) {
        if (i < from.size() && j < to.size() && from.at(i) == to.at(j)) {
            ++i;
            ++j;
            open = false;
            continue;
        }
        if (j == to.size() ||
            (i < from.size() && DirectoryScan::sortsBefore(from.at(i), to.at(j)))) {
            ++edit(j).removed;
            ++i;
        } else {
            edit(j).inserted << to.at(j);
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
        row += int(edit.inserted.size()) - edit.removed;
    }
    return false;
}

} // namespace

struct FileList::Listing {
    QStringList names;
    // How the names shown become `names`; none: reset the list to them.
    std::optional<NameEdits> edits;
};

class FileNameModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_names.size());
    }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_names.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return FileNames::shown(m_names.at(index.row()));
        return {};
    }
    [[nodiscard]] const QStringList& names() const { return m_names; }
    [[nodiscard]] QString name(int row) const { return m_names.value(row); }
    [[nodiscard]] int rowOf(const QString& name) const { return int(m_names.indexOf(name)); }
    // Returns the names shown before.
    QStringList setNames(QStringList names)
    {
        beginResetModel();
        std::swap(m_names, names);
        endResetModel();
        return names;
    }
    // Row by row, so that the view keeps its selection and scroll position.
    void apply(const NameEdits& edits)
    {
        for (const NameEdit& edit : edits) {
            if (edit.removed > 0) {
                beginRemoveRows({}, edit.row, edit.row + edit.removed - 1);
                m_names.remove(edit.row, edit.removed);
                endRemoveRows();
            }
            if (!edit.inserted.isEmpty()) {
                beginInsertRows({}, edit.row, edit.row + int(edit.inserted.size()) - 1);
                m_names.insert(edit.row, edit.inserted.size(), QString());
                std::copy(edit.inserted.cbegin(), edit.inserted.cend(), m_names.begin() + edit.row);
                endInsertRows();
            }
        }
    }

private:
    QStringList m_names;
};

FileList::FileList(QWidget* parent) : QListView(parent), m_model(new FileNameModel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one size lay 100,000 names out in a few milliseconds, in one
    // pass that keeps the scroll position when rows come and go.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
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
    emit readStarted();
    // Names of another directory must never stand beside this path.
    if (kind == Read::Anew && count() > 0)
        m_pool.start([old = m_model->setNames({})] {});
    QStringList shown = m_model->names();
    auto scan = std::make_shared<DirectoryScan>(QDir::fromNativeSeparators(m_path),
                                                FileNamePatterns(m_pattern));
    if (kind != Read::Changed && scan->read(EntriesReadAtOnce)) {
        QStringList names = scan->takeNames();
        DirectoryScan::sortNames(names);
        std::optional<NameEdits> edits;
        if (kind == Read::Again)
            edits = editsBetween(shown, names);
        showListing(generation, {std::move(names), std::move(edits)});
        return;
    }
    m_reading = true;
    m_pool.start([this, scan, generation, shown, kind]() mutable {
        const auto wanted = [&] {
            return m_generation.load() == generation;
        };
        while (wanted() && !scan->read(EntriesPerStep)) {
        }
        if (!wanted())
            return;
        Listing listing{scan->takeNames(), std::nullopt};
        DirectoryScan::sortNames(listing.names);
        if (kind != Read::Anew)
            listing.edits = editsBetween(shown, listing.names);
        // The window's names are let go before the edits reach them, or
        // editing would copy them all. The edits carry what the window
        // needs; the names are freed here, where their 100,000 pieces of
        // memory keep no one waiting.
        shown = {};
        if (listing.edits)
            listing.names = {};
        if (!wanted())
            return;
        // The window waits for this object's worker before it goes, so
        // `this` outlives the call; a delivery it no longer wants is dropped.
        QMetaObject::invokeMethod(
            this,
            [this, generation, listing = std::move(listing)]() mutable {
                showListing(generation, std::move(listing));
            },
            Qt::QueuedConnection);
    });
}

void FileList::showListing(quint64 generation, Listing listing)
{
    if (generation != m_generation.load())
        return;
    m_reading = false;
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
        m_model->apply(*listing.edits);
        if (top.isValid() && top.row() != topRow)
            scrollTo(top, QAbstractItemView::PositionAtTop);
    } else {
        // Reset: the highlighted file, and the file at the top of a
        // scrolled view, are found again by name.
        const QString keepName = fileName();
        const bool scrolled = verticalScrollBar()->value() > 0;
        const QString topName = scrolled ? m_model->name(indexAt(QPoint(1, 1)).row()) : QString();
        QStringList old = m_model->setNames(std::move(listing.names));
        if (!keepName.isEmpty())
            select(m_model->rowOf(keepName), false);
        if (const int top = m_model->rowOf(topName); top >= 0)
            scrollTo(m_model->index(top, 0), QAbstractItemView::PositionAtTop);
        else
            scrollToTop();
        // Freeing 100,000 names takes a while: the worker does it.
        m_pool.start([old = std::move(old)] {});
    }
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
