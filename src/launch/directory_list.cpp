// SPDX-License-Identifier: MIT
#include "launch/directory_list.h"

#include "platform/directory_scan.h"
#include "platform/file_names.h"
#include "platform/icon_theme.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

constexpr int DepthRole = Qt::UserRole + 1;
constexpr int IndentPixels = 14;
constexpr int FocusFrameWidth = 2;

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

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double contrastRatio(const QColor& first, const QColor& second)
{
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
               0.0722 * channel(colour.blueF());
    };
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The desktop's highlight marks the focus, unless it is too close to the
// list's background to be seen; then the text colour does.
QColor focusFrameColour(const QPalette& palette)
{
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    return contrastRatio(highlight, palette.color(QPalette::Active, QPalette::Base)) >= 3.0
               ? highlight
               : palette.color(QPalette::Active, QPalette::Text);
}

} // namespace

QIcon DirectoryList::folderIcon(bool open)
{
    // Made once per theme, not twice for every row of a long list; looked up
    // in the theme when first drawn.
    if (!m_iconTheme || *m_iconTheme != QIcon::themeName()) {
        m_iconTheme = QIcon::themeName();
        const int side = iconSize().isValid() ? iconSize().height()
                                              : style()->pixelMetric(QStyle::PM_SmallIconSize);
        const QString folder = QStringLiteral("folder");
        const QList<QIcon> icons =
            themeIcons({{folder}, {QStringLiteral("folder-open"), folder}}, side);
        m_folderIcons[0] = icons[0];
        m_folderIcons[1] = icons[1];
    }
    return m_folderIcons[open ? 1 : 0];
}

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryList::openEntry);
    m_pool.setMaxThreadCount(1);
    connect(&m_watch, &DirectoryWatch::changed, this, &DirectoryList::directoryChanged);
    connect(&m_watch, &DirectoryWatch::gone, this, &DirectoryList::vanished);
}

DirectoryList::~DirectoryList()
{
    // The worker's delivery is queued to this list: let it finish first.
    m_pool.waitForDone();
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
    // Watched before it is read, so that no change falls between.
    m_watch.watch(absolute);
    ++m_generation; // a re-read under way was of what this replaces
    m_reading = false;
    m_changedSince = false;
    const QStringList names = DirectoryScan::subdirectoryNames(absolute);

    clear();
    m_entries.clear();
    m_subdirectories.clear();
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
    for (const QString& name : names)
        insertSubdirectory(int(m_subdirectories.size()), parent, name);
    setCurrentRow(m_ancestorRows - 1);
    emit changed();
    return std::nullopt;
}

void DirectoryList::insertSubdirectory(int index, const QString& parent, const QString& name)
{
    auto* item = new QListWidgetItem(folderIcon(false), FileNames::shown(name));
    item->setData(DepthRole, m_ancestorRows);
    insertItem(m_ancestorRows + index, item);
    m_entries.insert(m_ancestorRows + index, QDir::toNativeSeparators(parent + name));
    m_subdirectories.insert(index, name);
}

void DirectoryList::directoryChanged()
{
    // One re-read at a time: a directory that keeps changing is still shown.
    if (m_reading) {
        m_changedSince = true;
        return;
    }
    reread();
}

void DirectoryList::reread()
{
    const quint64 generation = ++m_generation;
    m_reading = true;
    m_changedSince = false;
    // A long directory takes a while to read through, even for its few
    // subdirectories: the window does not wait for it.
    const QString path = QDir::fromNativeSeparators(m_path);
    m_pool.start([this, generation, path] {
        const QStringList names = DirectoryScan::subdirectoryNames(path);
        QMetaObject::invokeMethod(
            this, [this, generation, names] { showSubdirectories(generation, names); },
            Qt::QueuedConnection);
    });
}

void DirectoryList::showSubdirectories(quint64 generation, const QStringList& names)
{
    if (generation != m_generation)
        return;
    m_reading = false;
    if (names != m_subdirectories) {
        // Row by row, so that the highlighted entry and the scroll position
        // stay; an entry that goes hands the highlight back to the opened
        // directory, as opening it would.
        const QSet<QString> kept(names.cbegin(), names.cend());
        for (qsizetype i = m_subdirectories.size() - 1; i >= 0; --i) {
            if (kept.contains(m_subdirectories.at(i)))
                continue;
            const int row = m_ancestorRows + int(i);
            if (currentRow() == row)
                setCurrentRow(m_ancestorRows - 1);
            delete takeItem(row);
            m_entries.removeAt(row);
            m_subdirectories.removeAt(i);
        }
        // Both are sorted alike, and what is left of the old names is in
        // the new ones in the same order: a mismatch is a name that came.
        const QString path = QDir::fromNativeSeparators(m_path);
        const QString parent = path.endsWith(QLatin1Char('/')) ? path : path + u'/';
        for (qsizetype j = 0; j < names.size(); ++j) {
            if (j >= m_subdirectories.size() || m_subdirectories.at(j) != names.at(j))
                insertSubdirectory(int(j), parent, names.at(j));
        }
    }
    if (m_changedSince)
        reread();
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

QRect DirectoryList::highlightedEntryOnScreen()
{
    QListWidgetItem* item = currentItem();
    if (!item)
        return {viewport()->mapToGlobal(QPoint(0, 0)), QSize(0, 0)};
    scrollToItem(item);
    // Where its name is drawn, indented by its depth.
    QRect rect = visualItemRect(item).intersected(viewport()->rect());
    rect.setLeft(
        std::min(rect.right(), rect.left() + item->data(DepthRole).toInt() * IndentPixels));
    return {viewport()->mapToGlobal(rect.topLeft()), rect.size()};
}

void DirectoryList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openEntry(currentItem());
        return;
    }
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        emit menuKeyPressed();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryList::contextMenuEvent(QContextMenuEvent* event)
{
    // The X11 Menu key arrives as a context-menu request as well as a key:
    // taken as the key. The right button has its own handler, on release.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        emit menuKeyPressed();
        return;
    }
    event->ignore();
}

// Styles mark the focus in a list by a frame round its current entry, which
// Fusion draws in a shade of the highlight; the current entry here is
// always highlighted (the opened directory at least), so the frame cannot
// be seen. The focused list draws its own frame round its whole surface.
void DirectoryList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(focusFrameColour(palette()), FocusFrameWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = FocusFrameWidth / 2.0;
    painter.drawRect(QRectF(viewport()->rect()).adjusted(inset, inset, -inset, -inset));
}

void DirectoryList::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void DirectoryList::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

void DirectoryList::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    // Scrolling moves what is drawn, the frame with it: drawn afresh.
    if (hasFocus())
        viewport()->update();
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
