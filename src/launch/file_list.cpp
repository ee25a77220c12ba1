// SPDX-License-Identifier: MIT
#include "launch/file_list.h"

#include "launch/file_name_model.h"
#include "launch/filtered_file_names.h"
#include "launch/focus_frame.h"

#include <QScrollBar>

namespace {
// Rows the view lays out between two turns of the event loop: a few
// milliseconds' work.
constexpr int RowsLaidOutAtOnce = 25000;
} // namespace

FileList::FileList(FileSystemWorker& fileSystem, QWidget* parent)
    : QListView(parent), m_names(new FileNameModel(fileSystem, this)),
      m_model(new FilteredFileNames(*m_names, this))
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
    connect(m_model, &FilteredFileNames::listed, this, [this] {
        highlightWanted();
        emit listed();
    });
    connect(m_model, &FilteredFileNames::readStarted, this, &FileList::readStarted);
    connect(m_model, &FilteredFileNames::rowsAboutToBeEdited, this, &FileList::keepPlace);
    connect(m_model, &FilteredFileNames::rowsEdited, this, &FileList::keptPlace);
    connect(m_model, &FilteredFileNames::modelAboutToBeReset, this, &FileList::keepNames);
    connect(m_model, &FilteredFileNames::modelReset, this, &FileList::foundNames);
    // Another filter text: the highlighted file, if still shown, comes into view.
    connect(m_model, &FilteredFileNames::filtered, this, [this] {
        if (const QModelIndex current = currentIndex(); current.isValid())
            scrollTo(current);
    });
}

void FileList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (hasFocus() && m_model->rowCount() == 0)
        paintFocusFrame(*viewport());
}

void FileList::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    viewport()->update();
}

void FileList::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

QString FileList::path() const
{
    return m_names->path();
}

void FileList::setPath(const QString& path)
{
    m_wantedName.clear();
    m_names->setPath(path);
}

void FileList::highlightWhenListed(const QString& name)
{
    m_wantedName = name;
    highlightWanted();
}

void FileList::mousePressEvent(QMouseEvent* event)
{
    m_wantedName.clear();
    QListView::mousePressEvent(event);
}

void FileList::keyPressEvent(QKeyEvent* event)
{
    m_wantedName.clear();
    QListView::keyPressEvent(event);
}

void FileList::highlightWanted()
{
    if (m_wantedName.isEmpty())
        return;
    const int row = m_model->rowOf(m_wantedName);
    if (row < 0 && isReading())
        return; // perhaps in what is still to come
    m_wantedName.clear();
    if (row >= 0)
        select(row, true);
}

QString FileList::pattern() const
{
    return m_names->pattern();
}

void FileList::setPattern(const QString& pattern)
{
    m_names->setPattern(pattern);
}

void FileList::refresh()
{
    m_names->refresh();
}

void FileList::setFilter(const QString& filter)
{
    m_model->setFilter(filter);
}

QString FileList::filter() const
{
    return m_model->filter();
}

bool FileList::isFiltering() const
{
    return m_model->isFiltering();
}

bool FileList::isReading() const
{
    return m_names->isReading();
}

void FileList::keepPlace()
{
    // The view keeps its scroll offset in rows: rows that come or go above
    // the top one would slide the list under the user's eyes. At the very
    // top, new names show where they come.
    m_top = verticalScrollBar()->value() > 0 ? indexAt(QPoint(1, 1)) : QModelIndex();
    m_topRow = m_top.row();
}

void FileList::keptPlace()
{
    if (m_top.isValid() && m_top.row() != m_topRow)
        scrollTo(m_top, QAbstractItemView::PositionAtTop);
    m_top = QPersistentModelIndex();
}

void FileList::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // The view would highlight a neighbour of a highlighted file that goes,
    // and the editor would be handed a file the user never chose.
    const int current = currentIndex().row();
    if (!parent.isValid() && start <= current && current <= end && !fileName().isEmpty())
        select(-1, false);
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void FileList::keepNames()
{
    // A reset: the highlighted file, and the file at the top of a scrolled
    // view, are found again by name.
    m_keptName = fileName();
    const bool scrolled = verticalScrollBar()->value() > 0;
    m_keptTopName = scrolled ? m_model->name(indexAt(QPoint(1, 1)).row()) : QString();
}

void FileList::foundNames()
{
    if (!m_keptName.isEmpty())
        select(m_model->rowOf(std::exchange(m_keptName, {})), false);
    if (const int top = m_model->rowOf(std::exchange(m_keptTopName, {})); top >= 0)
        scrollTo(m_model->index(top, 0), QAbstractItemView::PositionAtTop);
    else
        scrollToTop();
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
