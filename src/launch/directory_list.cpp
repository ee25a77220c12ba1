// SPDX-License-Identifier: MIT
#include "launch/directory_list.h"

#include "launch/directory_model.h"
#include "launch/focus_frame.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <tuple>

namespace {

constexpr int IndentPixels = 14;

// Indents each row by its depth in the tree.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(option.rect.left() +
                              index.data(DirectoryModel::DepthRole).toInt() * IndentPixels);
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(DirectoryModel::DepthRole).toInt() * IndentPixels;
        return size;
    }
};

} // namespace

DirectoryList::DirectoryList(WorkingDirectory& workingDirectory, QWidget* parent)
    : QListView(parent), m_model(new DirectoryModel(workingDirectory, this))
{
    setModel(m_model);
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QAbstractItemView::doubleClicked, this, &DirectoryList::openEntry);
    connect(m_model, &DirectoryModel::changed, this, &DirectoryList::shown);
    connect(m_model, &DirectoryModel::vanished, this, &DirectoryList::vanished);
}

QString DirectoryList::path() const
{
    return m_model->path();
}

void DirectoryList::open(const QString& path, WorkingDirectory::Answer answer)
{
    m_model->open(path, std::move(answer));
}

void DirectoryList::shown()
{
    // The directory shown is the highlighted entry until another is highlighted.
    setCurrentRow(m_model->rowOf(-1));
    emit changed();
}

int DirectoryList::listIndex() const
{
    const int row = currentRow();
    return row < 0 ? -1 : m_model->listIndexOf(row);
}

QString DirectoryList::entry(int listIndex) const
{
    return m_model->entry(listIndex);
}

int DirectoryList::count() const
{
    return m_model->rowCount();
}

void DirectoryList::setCurrentRow(int row)
{
    selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

void DirectoryList::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // An entry that goes hands the highlight back to the directory shown,
    // as opening it would.
    const int current = currentRow();
    if (!parent.isValid() && start <= current && current <= end)
        setCurrentRow(m_model->rowOf(-1));
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void DirectoryList::openEntry(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // A directory that went away or cannot be read is not opened; the list
    // shows what is there now, as far as its own directory is still there.
    open(m_model->entry(m_model->listIndexOf(index.row())),
         [this](const std::optional<Failure>& failure) {
             if (failure)
                 open(path());
         });
}

QRect DirectoryList::highlightedEntryOnScreen()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return {viewport()->mapToGlobal(QPoint(0, 0)), QSize(0, 0)};
    scrollTo(current);
    // Where its name is drawn, indented by its depth.
    QRect rect = visualRect(current).intersected(viewport()->rect());
    rect.setLeft(
        std::min(rect.right(),
                 rect.left() + current.data(DirectoryModel::DepthRole).toInt() * IndentPixels));
    return {viewport()->mapToGlobal(rect.topLeft()), rect.size()};
}

void DirectoryList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openEntry(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

// Styles mark the focus in a list by a frame round its current entry, which
// Fusion draws in a shade of the highlight; the current entry here is
// always highlighted (the opened directory at least), so the frame cannot
// be seen. The focused list draws its own frame round its whole surface.
void DirectoryList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (hasFocus())
        paintFocusFrame(*viewport());
}

void DirectoryList::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    viewport()->update();
}

void DirectoryList::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

void DirectoryList::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    // Scrolling moves what is drawn, the frame with it: drawn afresh.
    if (hasFocus())
        viewport()->update();
}
