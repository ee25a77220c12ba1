// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Catalogue;
class FileSystemWorker;
enum class FileKind;
class QDropEvent;
class QKeyEvent;
class QListView;
class QMenu;
class QMimeData;
class QModelIndex;

// A file dropped on the application list to be added: its full path in
// FileNames' form and, for a desktop entry, the name it gives itself (read
// with the file, off the GUI thread; none when it gives none).
struct DroppedFile {
    QString path;
    std::optional<QString> name;
};

// The application list as the user works it: the view over the catalogue,
// and the one owner of the view's events. Activation is a left double-click
// or Enter, whatever the desktop's click setting, and the Return that ends
// an in-place edit never reaches it; F2 and the editor's commit and cancel,
// drops (data files on an entry open with it, anything else is added; the
// entry under the pointer is highlighted while they are dragged), a custom
// entry dragged to another place, the click that enables the entry
// commands, and the surface the pictures are drawn on (the list's background and pixel ratio) are
// all handled here. The current entry is always the selected one.
class ApplicationList : public QObject {
    Q_OBJECT
public:
    // Given the position of the renamed entry and the new text; true rejects
    // the edit, and the entry keeps its name.
    using AfterLabelEdit = std::function<bool(int position, const QString& newString)>;

    // The dragged files are read through `fileSystem`, which outlives the list.
    ApplicationList(QListView& view, Catalogue& catalogue, FileSystemWorker& fileSystem,
                    QObject* parent = nullptr);

    void setAfterLabelEdit(AfterLabelEdit afterLabelEdit)
    {
        m_afterLabelEdit = std::move(afterLabelEdit);
    }

    // The pop-up of an entry's commands, opened over an entry by the right
    // button or the Menu key; none by default.
    void setPopup(QMenu* popup) { m_popup = popup; }

    // The selected entry's position; 0 when none is selected.
    [[nodiscard]] int selectedPosition() const;
    // Selects the entry at `position` (and makes it current); 0 selects none.
    void select(int position);
    // Selects the entry at `position` and raises activated(), as Enter on it
    // does; nothing when there is no such entry, or while an in-place
    // editor is open (the keys are the editor's).
    void activateAt(int position);
    // Opens the in-place editor on the entry at `position` if it can be renamed.
    void StartLabelEdit(int position);
    [[nodiscard]] bool isEditing() const;
    // The entry that files dragged over the list would open now; 0 when none.
    [[nodiscard]] int dropTarget() const { return m_dropTarget; }

    [[nodiscard]] QListView& view() const { return m_view; }
    [[nodiscard]] Catalogue& catalogue() const { return m_catalogue; }

signals:
    // An entry was activated (and is selected): double-click or Enter.
    void activated();
    // An entry was clicked, or the keyboard moved to it.
    void itemClick(int position);
    // Programs were dropped on the list, or data files on empty space: the
    // list adds them.
    void filesDropped(const QList<DroppedFile>& files);
    // Data files were dropped on the entry at `position`, to open with it.
    void filesDroppedOn(int position, const QStringList& paths);
    // The custom entry at `position` was dragged to position `to`, whose
    // entry it is to take the place of.
    void entryMoved(int position, int to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Delegate;

    // The width of a cell, as a large-icon view spaces its icons, in pixels.
    static constexpr int IconSpacing = 75;
    // How far above and below a point an entry is looked for, in pixels:
    // across the gap between two rows of cells.
    static constexpr int GapReach = 3;

    // A local file of a drag: its path, its kind and a desktop entry's name.
    struct File {
        QString path;
        FileKind kind;
        std::optional<QString> name;
    };
    // The local files of a drag, in their order.
    using Files = QList<File>;
    // What a drop of files on the entry at `position` (0: empty space) does.
    struct Drop {
        int position = 0;       // the entry that opens `open`
        QStringList open;       // data files, for the entry
        QList<DroppedFile> add; // programs, and data files dropped on empty space
    };
    [[nodiscard]] static Files localFiles(const QList<QUrl>& urls);
    [[nodiscard]] static Drop dropOf(const Files& files, int position);
    // What a drag or a drop does, as far as is known: files are read only
    // by a worker, so until it has answered the list takes any local file
    // and guesses that data files are dragged.
    enum class Take { Nothing, Add, Open };
    // A drag, from its enter to its leave or drop, and the drop it ended in
    // until its files are found. Touched on the GUI thread only.
    struct Dragged {
        const QMimeData* data = nullptr; // compared by address only
        bool hasLocalFiles = false;
        std::optional<Files> files;   // once a worker has found them
        QPoint point;                 // where the pointer last was
        std::optional<int> droppedOn; // the entry (0: empty space) once dropped
    };
    void dragEntered(const QMimeData* data);
    [[nodiscard]] Take takeAt(const QPoint& point) const;
    // Answers a drag or a drop with the action that `taken` asks for; false
    // when it takes none that the source allows.
    [[nodiscard]] bool answer(QDropEvent& event, Take taken);
    // The drag's files, found: the entry they would open is shown, and the
    // drops whose files are all found are taken.
    void filesFound(const std::shared_ptr<Dragged>& dragged);
    // Takes the drops in their order, as far as their files are found.
    void takeFound();
    void take(const Dragged& dragged);
    void setDropTarget(int position);

    // The list's own drag of an entry: where it would go, answered and,
    // once dropped, raised as entryMoved() after the drop has ended.
    // Always taken here, so that it never reaches the files' path.
    void entryDragged(QDropEvent& event, bool dropped);
    // The position a dragged entry from `from` takes when dropped at
    // `point`: the entry's there, between two entries the place between
    // them, below the last the last; 0 where it cannot go.
    [[nodiscard]] int moveTarget(const QPoint& point, int from) const;
    // The entry at `point`, or just above or below it (in the gap between rows); 0 when none.
    [[nodiscard]] int entryNear(const QPoint& point) const;
    // Starts dragging the entry pressed, once the pointer has gone far enough.
    void startMove();

    // Selects the entry at `index` and raises activated().
    void activate(const QModelIndex& index);
    // Opens the pop-up over the entry at `point` (in the viewport), made
    // the selected one; whether there was one.
    bool openPopup(const QPoint& point);
    // Enter and Return on the list activate its current entry.
    void keyPressed(const QKeyEvent& event);
    void followCurrent();
    // Fits the cells to the list's font: the picture and two lines of name.
    void fitGrid();
    void updateSurface();

    QListView& m_view;
    Catalogue& m_catalogue;
    AfterLabelEdit m_afterLabelEdit;
    QObject* m_viewObject = nullptr; // the view and its viewport, compared by
    QObject* m_viewport = nullptr;   // address only, see eventFilter
    int m_editors = 0;               // in-place editors open
    int m_dropTarget = 0;
    QMenu* m_popup = nullptr;
    std::shared_ptr<Dragged> m_dragged; // the drag in hand; none between drags
    // Reads the dragged files, which may sit on a slow or dead mount: a read
    // that never ends is never waited for, not even at the exit.
    FileSystemWorker& m_fileSystem;
    // The drops made and not yet taken, in their order: a drop whose files
    // are found waits for those dropped before it.
    std::deque<std::shared_ptr<Dragged>> m_dropped;
    bool m_taking = false; // in takeFound
    // The custom entry the left button went down on, and where; 0 when none.
    int m_pressed = 0;
    QPoint m_pressedAt;
    // The button of the last double-click on the list: only the left one starts an entry.
    Qt::MouseButton m_doubleClickButton = Qt::NoButton;
};
