// SPDX-License-Identifier: MIT
#pragma once

#include <QListView>

class FileNameModel;
class FileSystemWorker;
class FilteredFileNames;

// The data files of one directory, a view over a FileNameModel (which
// says what it lists, and how it follows the directory). When the names
// change, the view keeps the highlighted file and the scroll position; a
// highlighted file that goes leaves nothing highlighted. A million rows are
// laid out a batch at a time, the view keeping its scroll range and what
// it shows until the layout is complete. A filter text keeps the names
// that contain it (FilteredFileNames); everything the list says of its
// names and rows is of those it shows.
class FileList : public QListView {
    Q_OBJECT
public:
    explicit FileList(FileSystemWorker& fileSystem, QWidget* parent = nullptr);

    [[nodiscard]] QString path() const;
    // Lists the files of `path`; what the previous directory listed goes at
    // once. A directory that cannot be read lists nothing.
    void setPath(const QString& path);
    [[nodiscard]] QString pattern() const;
    void setPattern(const QString& pattern);
    // Re-reads the directory; the highlighted file stays highlighted while it is there.
    void refresh();
    // Shows only the names that contain `filter`, letter case ignored;
    // empty: every name. The highlighted file stays highlighted (and is
    // scrolled to) while it is shown. A new path keeps the filter text.
    void setFilter(const QString& filter);
    [[nodiscard]] QString filter() const;
    // Whether the names of the filter text asked for are still being found.
    [[nodiscard]] bool isFiltering() const;
    // The highlighted file's name, no directory; empty when none.
    [[nodiscard]] QString fileName() const;

    // The names shown now, and one of them by row. While a long directory
    // is read, these may be the first screenful alone.
    [[nodiscard]] int count() const;
    [[nodiscard]] QString name(int row) const;
    // Highlights the name at `row`; -1 highlights none.
    void setCurrentRow(int row);
    // Highlights `name` and scrolls to it once the listing of the path set
    // now holds it: at once if it does, else when the listing is complete.
    // Given up when another path is set or the user highlights a file first.
    void highlightWhenListed(const QString& name);
    // Whether a listing is still being read (or sorted past its first screenful).
    [[nodiscard]] bool isReading() const;

    // A row not laid out yet is scrolled to once it is.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // A listing is complete and shown.
    void listed();
    // A read of the directory begins: a new path or pattern, a refresh, or
    // changes seen in the directory.
    void readStarted();

protected:
    // An empty list draws no mark of the focus of its own (the style frames
    // the current entry): the focused empty list frames its surface.
    void paintEvent(QPaintEvent* event) override;
    // The user's own choice of a file wins over one still to be highlighted.
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void doItemsLayout() override;
    void updateGeometries() override;
    void timerEvent(QTimerEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void keepPlace();
    void keptPlace();
    void keepNames();
    void foundNames();
    void select(int row, bool scroll);
    void highlightWanted();
    [[nodiscard]] bool laidOut() const;
    void layoutProgressed();

    FileNameModel* m_names = nullptr;
    FilteredFileNames* m_model = nullptr; // what the view shows
    // The top row while row edits go in.
    QPersistentModelIndex m_top;
    int m_topRow = -1;
    // Across a reset: the highlighted file and the file at the top of a
    // scrolled view, found again by name.
    QString m_keptName;
    QString m_wantedName; // see highlightWhenListed()
    QString m_keptTopName;
    // Where to scroll once the rows are laid out.
    QPersistentModelIndex m_pendingScroll;
    ScrollHint m_pendingHint = EnsureVisible;
};
