// SPDX-License-Identifier: MIT
#include "catalogue/application_list.h"

#include "catalogue/catalogue.h"
#include "catalogue/file_kind.h"
#include "platform/desktop_entry.h"
#include "platform/file_names.h"
#include "platform/file_system_worker.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <array>

namespace {

// The path a local file's URL names, in FileNames' form: the bytes the URL
// spells, so that a name that is not UTF-8 names its own file.
QString pathOf(const QUrl& url)
{
    return FileNames::fromBytes(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString directoryOf(const QString& path)
{
    return path.left(std::max<qsizetype>(1, path.lastIndexOf(QLatin1Char('/'))));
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

ApplicationList::ApplicationList(QListView& view, Catalogue& catalogue,
                                 FileSystemWorker& fileSystem, QObject* parent)
    : QObject(parent), m_view(view), m_catalogue(catalogue), m_fileSystem(fileSystem)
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

void ApplicationList::activateAt(int position)
{
    const QModelIndex index = m_catalogue.indexAt(position);
    if (index.isValid() && m_editors == 0)
        activate(index);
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

bool ApplicationList::openPopup(const QPoint& point)
{
    const int position = Catalogue::positionOf(m_view.indexAt(point));
    if (position == 0 || m_editors > 0)
        return false;
    select(position);
    // The commands follow the entry, as a click on it has them do.
    emit itemClick(position);
    const QRect cell = m_view.visualRect(m_catalogue.indexAt(position));
    m_popup->popup(m_view.viewport()->mapToGlobal(QPoint(point.x(), cell.bottom())));
    return true;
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
    if (watched == m_viewObject && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keys that move an entry (the entry commands' shortcuts) reach
        // the list only where there is no move to make: they never move
        // the selection instead, onto a built-in tool least of all.
        if (key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
            (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
             key->key() == Qt::Key_Up || key->key() == Qt::Key_Down))
            return true;
        // Shift+F10 opens the pop-up as the Menu key does, as on the directory list.
        const QModelIndex current = m_view.selectionModel()->currentIndex();
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier && m_popup &&
            current.isValid() && openPopup(m_view.visualRect(current).center()))
            return true;
        keyPressed(*key);
    }
    // The right button reaches the viewport, the Menu key the view.
    if ((watched == m_viewport || watched == m_viewObject) &&
        event->type() == QEvent::ContextMenu && m_popup) {
        const auto* request = static_cast<QContextMenuEvent*>(event);
        const QModelIndex current = m_view.selectionModel()->currentIndex();
        const bool byMouse = request->reason() == QContextMenuEvent::Mouse;
        if ((byMouse || current.isValid()) &&
            openPopup(byMouse ? request->pos() : m_view.visualRect(current).center()))
            return true;
    }
    if (watched == m_viewport && event->type() == QEvent::MouseButtonDblClick)
        m_doubleClickButton = static_cast<QMouseEvent*>(event)->button();
    if (watched != m_viewport)
        return QObject::eventFilter(watched, event);
    // The list's own drags of an entry are told by their type first, and
    // never reach the files' path below.
    if (const QEvent::Type type = event->type();
        type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData() &&
            drop->mimeData()->hasFormat(QLatin1String(Catalogue::EntryMimeType))) {
            entryDragged(*drop, type == QEvent::Drop);
            return true;
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        const int position = Catalogue::positionOf(m_view.indexAt(press->position().toPoint()));
        m_pressed =
            press->button() == Qt::LeftButton && Catalogue::isCustom(position) ? position : 0;
        m_pressedAt = press->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (m_pressed > 0 && (move->buttons() & Qt::LeftButton) && m_editors == 0 &&
            (move->position().toPoint() - m_pressedAt).manhattanLength() >=
                QApplication::startDragDistance()) {
            startMove();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = 0;
        break;
    case QEvent::Paint:
        // A palette or screen change repaints the list: the surface follows.
        updateSurface();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // A move answers from what the enter found: no file is read here.
        if (event->type() == QEvent::DragEnter || !m_dragged || drag->mimeData() != m_dragged->data)
            dragEntered(drag->mimeData());
        const QPoint point = drag->position().toPoint();
        m_dragged->point = point;
        const Take found = takeAt(point);
        if (!answer(*drag, found)) {
            setDropTarget(0);
            return false;
        }
        setDropTarget(found == Take::Open ? Catalogue::positionOf(m_view.indexAt(point)) : 0);
        return true;
    }
    case QEvent::DragLeave:
        m_dragged = nullptr;
        setDropTarget(0);
        break;
    case QEvent::Drop: {
        auto* dropEvent = static_cast<QDropEvent*>(event);
        setDropTarget(0);
        if (!m_dragged || dropEvent->mimeData() != m_dragged->data)
            dragEntered(dropEvent->mimeData());
        const QPoint point = dropEvent->position().toPoint();
        const Take found = takeAt(point);
        const std::shared_ptr<Dragged> dragged = std::exchange(m_dragged, nullptr);
        if (!answer(*dropEvent, found))
            return false;
        // The drop is answered first, and taken after: a message shown from
        // inside it would keep the program the files came from waiting for
        // its end. Dropped before its files were found, it is taken once
        // they are.
        dragged->droppedOn = Catalogue::positionOf(m_view.indexAt(point));
        m_dropped.push_back(dragged);
        if (dragged->files)
            QMetaObject::invokeMethod(this, &ApplicationList::takeFound, Qt::QueuedConnection);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ApplicationList::startMove()
{
    const QModelIndex index = m_catalogue.indexAt(std::exchange(m_pressed, 0));
    QMimeData* data = m_catalogue.mimeData({index});
    if (!data)
        return;
    auto* drag = new QDrag(&m_view);
    drag->setMimeData(data);
    const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width(), picture.height()) / (2 * picture.devicePixelRatio()));
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void ApplicationList::entryDragged(QDropEvent& event, bool dropped)
{
    const int from = m_catalogue.draggedPosition(*event.mimeData());
    const int to = from > 0 ? moveTarget(event.position().toPoint(), from) : 0;
    const Qt::DropActions offered = event.possibleActions();
    const Qt::DropAction action = offered & Qt::MoveAction   ? Qt::MoveAction
                                  : offered & Qt::CopyAction ? Qt::CopyAction
                                                             : Qt::IgnoreAction;
    // An enter is taken wherever the pointer is, the entry's own place
    // too, or the list would hear nothing more of the drag.
    const bool entering = event.type() == QEvent::DragEnter && from > 0;
    if (action == Qt::IgnoreAction || ((to == 0 || to == from) && !entering)) {
        setDropTarget(0);
        event.ignore();
        return;
    }
    event.setDropAction(action);
    event.accept();
    if (!dropped) {
        setDropTarget(to == from ? 0 : to);
        return;
    }
    setDropTarget(0);
    // Moved once the drop has ended, as dropped files are taken; and only
    // if the list still holds the entry where the drag found it.
    const ApplicationEntry& entry = *m_catalogue.entryAt(from);
    QMetaObject::invokeMethod(
        this,
        [this, from, to, key = entry.Key, stored = entry.Stored] {
            if (m_catalogue.positionOfRecord(key, stored) == from)
                emit entryMoved(from, to);
        },
        Qt::QueuedConnection);
}

int ApplicationList::entryNear(const QPoint& point) const
{
    for (const int dy : {0, -GapReach, GapReach}) {
        if (const QModelIndex index = m_view.indexAt(point + QPoint(0, dy)); index.isValid())
            return Catalogue::positionOf(index);
    }
    return 0;
}

int ApplicationList::moveTarget(const QPoint& point, int from) const
{
    const int count = m_catalogue.rowCount();
    int to = entryNear(point);
    if (to == 0) {
        // Between two entries of a row, the place between them: the
        // earlier one's for an entry coming from before it, the later
        // one's for one coming from after.
        const int half = m_view.gridSize().width() / 2;
        const int before = entryNear(point - QPoint(half, 0));
        const int after = entryNear(point + QPoint(half, 0));
        if (before > 0 || after > 0) {
            const int next = before > 0 ? before + 1 : after;
            to = from < next ? next - 1 : next;
        } else {
            to = count;
        }
    }
    return Catalogue::isCustom(to) && to <= count ? to : 0;
}

ApplicationList::Drop ApplicationList::dropOf(const Files& files, int position)
{
    Drop drop;
    drop.position = position;
    for (const File& file : files) {
        if (position > 0 && file.kind == FileKind::Data)
            drop.open << file.path;
        else
            drop.add << DroppedFile{file.path, file.name};
    }
    return drop;
}

ApplicationList::Files ApplicationList::localFiles(const QList<QUrl>& urls)
{
    Files files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = pathOf(url);
        const FileKind kind = fileKindOf(path);
        if (kind == FileKind::NotAFile)
            continue;
        // A desktop entry is added under its own name, which is in the file.
        std::optional<QString> name;
        if (path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
            name = desktopEntryName(path);
        files.append({path, kind, std::move(name)});
    }
    return files;
}

void ApplicationList::dragEntered(const QMimeData* data)
{
    m_dragged = std::make_shared<Dragged>();
    m_dragged->data = data;
    if (!data || !data->hasUrls())
        return;
    QList<QUrl> urls = data->urls();
    const auto local =
        std::find_if(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
    m_dragged->hasLocalFiles = local != urls.cend();
    if (!m_dragged->hasLocalFiles)
        return;
    // Read in the lane of the first file's directory, as the panel reads
    // it: a directory that does not answer holds one thread however often
    // files are dragged from it. Each drag is a kind of its own, so that a
    // read waiting there is never dropped for a later one: its drag may have
    // been dropped already.
    const QString lane = directoryOf(pathOf(*local));
    const auto kind = quintptr(m_dragged.get());
    m_fileSystem.ask(
        lane, kind,
        [urls = std::move(urls), dragged = m_dragged,
         self = QPointer(this)](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
            Files files = localFiles(urls);
            return [self, dragged, files = std::move(files)]() mutable {
                dragged->files = std::move(files);
                if (self)
                    self->filesFound(dragged);
            };
        },
        FileSystemWorker::Wait::No);
}

void ApplicationList::filesFound(const std::shared_ptr<Dragged>& dragged)
{
    if (dragged == m_dragged) {
        // The pointer may rest where it is: the entry shown follows what was found.
        const Take found = takeAt(dragged->point);
        setDropTarget(found == Take::Open ? Catalogue::positionOf(m_view.indexAt(dragged->point))
                                          : 0);
    }
    if (dragged->droppedOn)
        takeFound();
}

void ApplicationList::takeFound()
{
    // What a drop sets off may show a message, whose event loop may bring
    // the next drop's files: that drop waits for this loop.
    if (m_taking)
        return;
    const QScopedValueRollback taking(m_taking, true);
    while (!m_dropped.empty() && m_dropped.front()->files) {
        const std::shared_ptr<Dragged> dragged = m_dropped.front();
        m_dropped.pop_front();
        take(*dragged);
    }
}

ApplicationList::Take ApplicationList::takeAt(const QPoint& point) const
{
    if (!m_dragged || !m_dragged->hasLocalFiles)
        return Take::Nothing;
    const int position = Catalogue::positionOf(m_view.indexAt(point));
    if (!m_dragged->files)
        return position > 0 ? Take::Open : Take::Add;
    const Drop drop = dropOf(*m_dragged->files, position);
    return !drop.open.isEmpty() ? Take::Open : !drop.add.isEmpty() ? Take::Add : Take::Nothing;
}

void ApplicationList::take(const Dragged& dragged)
{
    // The files open with the entry they were dropped on before anything
    // added can change the list.
    const Drop drop = dropOf(*dragged.files, *dragged.droppedOn);
    if (!drop.open.isEmpty())
        emit filesDroppedOn(drop.position, drop.open);
    if (!drop.add.isEmpty())
        emit filesDropped(drop.add);
}

bool ApplicationList::answer(QDropEvent& event, Take taken)
{
    if (taken == Take::Nothing) {
        event.ignore();
        return false;
    }
    // Opening hands the entry the file (a copy, as far as the source can
    // tell); adding lists a reference to it (a link). Never a move: the
    // source would delete the file once it has been "moved" here.
    const std::array<Qt::DropAction, 2> preferred =
        taken == Take::Add ? std::array{Qt::LinkAction, Qt::CopyAction}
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
