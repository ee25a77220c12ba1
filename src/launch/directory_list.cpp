// SPDX-License-Identifier: MIT
#include "launch/directory_list.h"

#include "platform/directory_scan.h"
#include "platform/file_names.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <cerrno>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

constexpr int DepthRole = Qt::UserRole + 1;
constexpr int IndentPixels = 14;

// Indents each row by its depth in the tree.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(option.rect.left() + index.data(DepthRole).toInt() * IndentPixels);
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(DepthRole).toInt() * IndentPixels;
        return size;
    }
};

int buttonValue(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

QIcon folderIcon(bool open)
{
    return QIcon::fromTheme(open ? QStringLiteral("folder-open") : QStringLiteral("folder"),
                            QIcon::fromTheme(QStringLiteral("folder")));
}

} // namespace

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryList::openEntry);
}

void DirectoryList::setPath(const QString& path)
{
    if (std::optional<Failure> failure = open(path))
        throw *std::move(failure);
}

std::optional<Failure> DirectoryList::open(const QString& path)
{
    // Paths are in FileNames' form, and the file system is asked through its
    // bytes: a directory whose name is not UTF-8 opens like any other.
    const QString shownPath = FileNames::shown(path);
    QString absolute = QDir::fromNativeSeparators(path);
    if (!absolute.isEmpty() && QDir::isRelativePath(absolute))
        absolute = QDir::currentPath() + QLatin1Char('/') + absolute;
    absolute = QDir::cleanPath(absolute);
    const QByteArray local = FileNames::toBytes(absolute);
    struct stat info {};
    if (path.isEmpty() || ::stat(local.constData(), &info) != 0)
        return Failure{Failure::PathNotFound, QStringLiteral("Path not found: %1").arg(shownPath)};
    if (!S_ISDIR(info.st_mode))
        return Failure::fromErrno(ENOTDIR);
    if (::access(local.constData(), R_OK | X_OK) != 0)
        return Failure{Failure::PermissionDenied,
                       QStringLiteral("Permission denied: %1").arg(shownPath)};

    QStringList ancestors;
    for (QString up = absolute;;) {
        ancestors.prepend(up);
        const qsizetype slash = up.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || up.size() == 1)
            break;
        up = slash == 0 ? QStringLiteral("/") : up.left(slash);
    }
    const QStringList names = DirectoryScan::subdirectoryNames(absolute);

    clear();
    m_entries.clear();
    m_path = QDir::toNativeSeparators(absolute);
    m_ancestorRows = int(ancestors.size());
    int depth = 0;
    for (const QString& ancestor : std::as_const(ancestors)) {
        const QString name = depth == 0 ? ancestor : ancestor.mid(ancestor.lastIndexOf(u'/') + 1);
        auto* item = new QListWidgetItem(folderIcon(true), FileNames::shown(name), this);
        item->setData(DepthRole, depth++);
        m_entries << QDir::toNativeSeparators(ancestor);
    }
    const QString parent = absolute.endsWith(QLatin1Char('/')) ? absolute : absolute + u'/';
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(folderIcon(false), FileNames::shown(name), this);
        item->setData(DepthRole, depth);
        m_entries << QDir::toNativeSeparators(parent + name);
    }
    setCurrentRow(m_ancestorRows - 1);
    emit changed();
    return std::nullopt;
}

int DirectoryList::listIndex() const
{
    const int row = currentRow();
    return row < 0 ? -1 : row - m_ancestorRows;
}

QString DirectoryList::entry(int listIndex) const
{
    const int row = listIndex + m_ancestorRows;
    return row >= 0 && row < m_entries.size() ? m_entries.at(row) : QString();
}

void DirectoryList::openEntry(QListWidgetItem* item)
{
    if (!item)
        return;
    // A directory that went away or cannot be read is not opened; the list
    // shows what is there now, as far as its own directory is still there.
    if (open(m_entries.value(row(item))).has_value())
        std::ignore = open(m_path);
}

void DirectoryList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openEntry(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryList::keyReleaseEvent(QKeyEvent* event)
{
    QListWidget::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit keyReleased(event->key(), event->modifiers());
}

void DirectoryList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    emit mouseReleased(buttonValue(event->button()), event->modifiers(),
                       event->position().toPoint());
}
