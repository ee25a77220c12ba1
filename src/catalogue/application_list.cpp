// SPDX-License-Identifier: MIT
#include "catalogue/application_list.h"

#include "catalogue/catalogue.h"
#include "catalogue/file_kind.h"
#include "platform/file_names.h"

#include <QApplication>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <array>

namespace {

// The local files of a drag, as full paths in FileNames' form: the bytes a
// URL spells, so that a name that is not UTF-8 names its own file.
QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = FileNames::fromBytes(
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
        if (fileKindOf(path) != FileKind::NotAFile)
            files << path;
    }
    return files;
}

} // namespace

// Asks for each row's picture as it is painted, so that only rows that are
// shown are decoded; and hands the end of an in-place edit to the list.
class ApplicationList::Delegate final : public QStyledItemDelegate {
public:
    Delegate(ApplicationList& list) : QStyledItemDelegate(&list.view()), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const int position = Catalogue::positionOf(index);
        m_list.catalogue().want(position);
        if (position == m_list.dropTarget()) {
            // The entry that dragged files would open with: a frame of the
            // selection's colour, which the selection itself does not draw.
            QColor fill = option.palette.color(QPalette::Highlight);
            fill.setAlpha(60);
            painter->fillRect(option.rect, fill);
            QStyledItemDelegate::paint(painter, option, index);
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter->restore();
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

    // A name longer than its cell keeps its start and its end: an added
    // entry is often a path, and its end is what tells it from the others.
    // The style elides only the last line it shows, which would lose the end.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if ((option->features & QStyleOptionViewItem::HasDisplay) && !option->rect.isEmpty())
            option->text = fitted(*option);
    }

    // Every entry fills its cell, so that its name has the cell's width.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize cell = m_list.view().gridSize();
        if (!cell.isValid())
            return QStyledItemDelegate::sizeHint(option, index);
        return cell - QSize(CellMargin, CellMargin);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) {
            editor->setAccessibleName(QStringLiteral("Application name"));
            ++m_list.m_editors;
        }
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        --m_list.m_editors;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // A row's picture may arrive while its name is being edited; the view
    // then hands the editor the row's data again, which must not undo what
    // the user has typed.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (const auto* line = qobject_cast<QLineEdit*>(editor); line && line->isModified())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // The catalogue changes the entry itself once its record is written;
    // the view never writes into the model.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line || !m_list.m_afterLabelEdit)
            return;
        // An edit that changes nothing writes nothing: the text shown may
        // be the prefix of a very long name.
        if (line->text() == index.data(Qt::EditRole).toString())
            return;
        m_list.m_afterLabelEdit(Catalogue::positionOf(index), line->text());
    }

private:
    static constexpr int CellMargin = 4;
    // The text of `option` as it fits its place: whole, or elided in the
    // middle. Laying a long name out several times to find its elision
    // costs a screenful of them more than a frame, so the answers are kept
    // for the next paints.
    QString fitted(const QStyleOptionViewItem& option) const
    {
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect place = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget)
                                .adjusted(margin, 0, -margin, 0);
        if (place.width() <= 0)
            return option.text;
        const bool wrap = option.features & QStyleOptionViewItem::WrapText;
        const QString key = option.font.key() + QLatin1Char('|') + QString::number(place.width()) +
                            QLatin1Char('x') + QString::number(place.height()) +
                            QLatin1Char(wrap ? 'w' : 'n') + option.text;
        if (const auto kept = m_fitted.constFind(key); kept != m_fitted.cend())
            return *kept;
        if (m_fitted.size() >= FittedKept)
            m_fitted.clear();
        return *m_fitted.insert(key, elidedToFit(option.text, option.font, place.size(), wrap));
    }

    // `text` whole if it fits `place`, else the longest elision in its middle
    // that does: laid out as the style lays it out, no line overflows and no
    // line falls below the place.
    static QString elidedToFit(const QString& text, const QFont& font, QSize place, bool wrap)
    {
        QTextOption layoutOption;
        layoutOption.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
        const auto fits = [&](const QString& candidate) {
            QTextLayout layout(candidate, font);
            layout.setTextOption(layoutOption);
            layout.beginLayout();
            qreal height = 0;
            bool fit = true;
            for (QTextLine line = layout.createLine(); line.isValid() && fit;
                 line = layout.createLine()) {
                line.setLineWidth(place.width());
                height += line.height();
                fit = line.naturalTextWidth() <= place.width() && height <= place.height();
            }
            layout.endLayout();
            return fit;
        };
        if (fits(text))
            return text;
        // As wide as every line together at most, since wrapping leaves some
        // of each line unused.
        const QFontMetrics metrics(font);
        const int lines = std::max(1, place.height() / std::max(1, metrics.lineSpacing()));
        QString best = metrics.elidedText(text, Qt::ElideMiddle, 0);
        for (int low = 0, high = lines * place.width(); low <= high;) {
            const int width = (low + high) / 2;
            const QString candidate = metrics.elidedText(text, Qt::ElideMiddle, width);
            if (fits(candidate)) {
                best = candidate;
                low = width + 1;
            } else {
                high = width - 1;
            }
        }
        return best;
    }

    static constexpr int FittedKept = 1024;
    mutable QHash<QString, QString> m_fitted; // text and its place -> the text drawn
    ApplicationList& m_list;
};

ApplicationList::ApplicationList(QListView& view, Catalogue& catalogue, QObject* parent)
    : QObject(parent), m_view(view), m_catalogue(catalogue)
{
    m_view.setModel(&m_catalogue);
    m_view.setItemDelegate(new Delegate(*this));
    m_view.setSelectionMode(QAbstractItemView::SingleSelection);
    m_view.setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Every entry in a cell of the same size, as in a large-icon view: the
    // list is laid out without measuring each name, so a rebuild of a long
    // list costs little; a name longer than the cell is elided in its
    // middle (by the delegate, which keeps the end the style's would drop).
    m_view.setUniformItemSizes(true);
    m_view.setTextElideMode(Qt::ElideMiddle);
    fitGrid();

    // An entry starts on a left double-click and on Enter only. The view's
    // own activation also fires on one click where the desktop asks for
    // single-click activation, and for any button; it is not used.
    connect(&m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_doubleClickButton == Qt::LeftButton)
            activate(index);
    });
    connect(&m_view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit itemClick(Catalogue::positionOf(index)); });
    connect(m_view.selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ApplicationList::followCurrent);
    connect(m_view.selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // An entry deselected (Ctrl+click) is no longer current either, so
        // that Enter never starts an entry that is not selected.
        QItemSelectionModel* selection = m_view.selectionModel();
        if (!selection->hasSelection() && selection->currentIndex().isValid())
            selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    });

    m_viewObject = &m_view;
    m_view.installEventFilter(this);
    m_viewport = m_view.viewport();
    m_view.viewport()->installEventFilter(this);
    m_view.viewport()->setAcceptDrops(true);
    updateSurface();
}

void ApplicationList::fitGrid()
{
    const QFontMetrics metrics(m_view.font());
    const int side = m_view.iconSize().height();
    const int width =
        std::max(IconSpacing, metrics.horizontalAdvance(QStringLiteral("ZAVerodu")) + 12);
    // The picture, two lines of name and their margins.
    const int height = side + 2 * metrics.lineSpacing() + 12;
    m_view.setGridSize(QSize(width, height));
}

void ApplicationList::followCurrent()
{
    // The keyboard (Tab into the list, the arrows) moves the current entry;
    // it is selected with it, so that the two never part.
    QItemSelectionModel* selection = m_view.selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid())
        return;
    if (!selection->isSelected(current))
        selection->select(current, QItemSelectionModel::ClearAndSelect);
    emit itemClick(Catalogue::positionOf(current));
}

int ApplicationList::selectedPosition() const
{
    const QModelIndexList selected = m_view.selectionModel()->selectedIndexes();
    return selected.isEmpty() ? 0 : Catalogue::positionOf(selected.first());
}

void ApplicationList::select(int position)
{
    QItemSelectionModel* selection = m_view.selectionModel();
    const QModelIndex index = m_catalogue.indexAt(position);
    if (!index.isValid()) {
        selection->clear();
        return;
    }
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view.scrollTo(index);
}

void ApplicationList::StartLabelEdit(int position)
{
    const QModelIndex index = m_catalogue.indexAt(position);
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable))
        return;
    select(position);
    m_view.edit(index);
}

void ApplicationList::activate(const QModelIndex& index)
{
    select(Catalogue::positionOf(index));
    emit activated();
}

void ApplicationList::keyPressed(const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return;
    // The Return that ends an in-place edit comes on to the list from the
    // editor, which has the focus: it only ends the edit.
    if (m_editors > 0 && !m_view.hasFocus())
        return;
    const QModelIndex current = m_view.selectionModel()->currentIndex();
    if (current.isValid())
        activate(current);
}

bool ApplicationList::isEditing() const
{
    return m_editors > 0;
}

void ApplicationList::updateSurface()
{
    // The pictures are drawn on what shows behind them: the list's own
    // background, at the pixel ratio of the screen the list is on.
    m_catalogue.setSurface(m_view.viewport()->devicePixelRatioF(),
                           m_view.palette().color(QPalette::Base));
}

bool ApplicationList::eventFilter(QObject* watched, QEvent* event)
{
    // Compared by address only: the view may be part-way through its
    // destruction when its last events arrive.
    if (watched == m_viewObject && event->type() == QEvent::FontChange)
        fitGrid();
    if (watched == m_viewObject && event->type() == QEvent::KeyPress)
        keyPressed(*static_cast<QKeyEvent*>(event));
    if (watched == m_viewport && event->type() == QEvent::MouseButtonDblClick)
        m_doubleClickButton = static_cast<QMouseEvent*>(event)->button();
    if (watched != m_viewport)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        // A palette or screen change repaints the list: the surface follows.
        updateSurface();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const Drop drop = dropAt(drag->mimeData(), drag->position().toPoint());
        if (!answer(*drag, drop)) {
            setDropTarget(0);
            return false;
        }
        setDropTarget(drop.open.isEmpty() ? 0 : drop.position);
        return true;
    }
    case QEvent::DragLeave:
        setDropTarget(0);
        break;
    case QEvent::Drop: {
        auto* dropEvent = static_cast<QDropEvent*>(event);
        setDropTarget(0);
        const Drop drop = dropAt(dropEvent->mimeData(), dropEvent->position().toPoint());
        if (!answer(*dropEvent, drop))
            return false;
        // The drop is answered first: a message shown from inside it would
        // keep the program the files came from waiting for its end. The
        // files open with the entry they were dropped on before anything
        // added can change the list.
        QMetaObject::invokeMethod(
            this,
            [this, drop] {
                if (!drop.open.isEmpty())
                    emit filesDroppedOn(drop.position, drop.open);
                if (!drop.add.isEmpty())
                    emit filesDropped(drop.add);
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

ApplicationList::Drop ApplicationList::dropAt(const QMimeData* data, const QPoint& point) const
{
    Drop drop;
    drop.position = Catalogue::positionOf(m_view.indexAt(point));
    const QStringList files = localFiles(data);
    for (const QString& file : files) {
        if (drop.position > 0 && fileKindOf(file) == FileKind::Data)
            drop.open << file;
        else
            drop.add << file;
    }
    return drop;
}

bool ApplicationList::answer(QDropEvent& event, const Drop& drop)
{
    if (drop.open.isEmpty() && drop.add.isEmpty())
        return false;
    // Opening hands the entry the file (a copy, as far as the source can
    // tell); adding lists a reference to it (a link). Never a move: the
    // source would delete the file once it has been "moved" here.
    const std::array<Qt::DropAction, 2> preferred =
        drop.open.isEmpty() ? std::array{Qt::LinkAction, Qt::CopyAction}
                            : std::array{Qt::CopyAction, Qt::LinkAction};
    for (const Qt::DropAction action : preferred) {
        if (event.possibleActions() & action) {
            event.setDropAction(action);
            event.accept();
            return true;
        }
    }
    event.ignore();
    return false;
}

void ApplicationList::setDropTarget(int position)
{
    if (position == m_dropTarget)
        return;
    for (const int changed : {m_dropTarget, position}) {
        if (changed > 0)
            m_view.viewport()->update(m_view.visualRect(m_catalogue.indexAt(changed)));
    }
    m_dropTarget = position;
}
