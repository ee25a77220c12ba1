// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"
#include "shell/working_directory.h"

#include <QListView>

#include <optional>

class DirectoryModel;

// A classic directory list, a view over a DirectoryModel: the chosen
// working directory's ancestors from the root down, then its
// subdirectories one level deeper. A click only highlights an entry;
// double-click or Enter chooses it, and the list shows what is chosen. List
// indexes: -1 the chosen directory, -2, -3 ... its ancestors, 0 and up its
// subdirectories.
class DirectoryList : public QListView {
    Q_OBJECT
public:
    explicit DirectoryList(WorkingDirectory& workingDirectory, QWidget* parent = nullptr);

    // The directory shown, native form, no trailing separator but at "/".
    [[nodiscard]] QString path() const;
    // Chooses `path` as the working directory, which the list then shows
    // (raising changed()), and answers. When it is not a directory that can
    // be read (it may have gone), answers why and the list stays as it was.
    void open(const QString& path, WorkingDirectory::Answer answer = {});
    // The highlighted entry's list index.
    [[nodiscard]] int listIndex() const;
    // The full path of the entry at a list index; empty when there is none.
    [[nodiscard]] QString entry(int listIndex) const;
    // The rows shown, and the highlighted one (-1: none); highlighting a row
    // opens nothing.
    [[nodiscard]] int count() const;
    [[nodiscard]] int currentRow() const { return currentIndex().row(); }
    void setCurrentRow(int row);
    // The highlighted entry's rectangle on the screen, from where its name
    // starts, scrolled into view first: where a pop-up asked for from the
    // keyboard belongs.
    [[nodiscard]] QRect highlightedEntryOnScreen();

signals:
    // Another directory is shown, or the same one anew.
    void changed();
    // The directory shown is gone: removed, renamed (or a directory above
    // it), or its volume unmounted. The list still shows it as it was.
    void vanished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void openEntry(const QModelIndex& index);
    void shown();

    DirectoryModel* m_model = nullptr;
};
