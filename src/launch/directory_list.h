// SPDX-License-Identifier: MIT
#pragma once

#include "platform/directory_watch.h"
#include "platform/failure.h"

#include <QIcon>
#include <QListWidget>

#include <QThreadPool>
#include <array>

#include <optional>

// A classic directory list: the opened directory's ancestors from the root
// down, then its subdirectories one level deeper. A click only highlights an
// entry; double-click or Enter opens it. List indexes: -1 the opened
// directory, -2, -3 ... its ancestors, 0 and up its subdirectories. The
// list follows the opened directory: subdirectories created, removed or
// renamed there come and go after a re-read on a worker thread. Paths are
// in FileNames' form: a name that is not UTF-8 keeps its bytes and shows
// with replacement characters.
class DirectoryList : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);
    ~DirectoryList() override;

    // The opened directory, native form, no trailing separator but at "/".
    [[nodiscard]] QString path() const { return m_path; }
    // Opens `path` and raises changed(). When it is not a directory that
    // can be read (it may have gone), says why and the list stays as it was.
    [[nodiscard]] std::optional<Failure> open(const QString& path);
    // As open(), for a caller that hands the failure on: throws it.
    void setPath(const QString& path);
    // The highlighted entry's list index.
    [[nodiscard]] int listIndex() const;
    // The full path of the entry at a list index; empty when there is none.
    [[nodiscard]] QString entry(int listIndex) const;
    // The highlighted entry's rectangle on the screen, from where its name
    // starts, scrolled into view first: where a pop-up asked for from the
    // keyboard belongs.
    [[nodiscard]] QRect highlightedEntryOnScreen();

signals:
    void changed();
    // The opened directory is gone: removed, renamed (or a directory above
    // it), or its volume unmounted. The list still shows it as it was.
    void vanished();
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);
    // `button` is the released button: 1 left, 2 right, 4 middle.
    void mouseReleased(int button, Qt::KeyboardModifiers modifiers, const QPoint& position);
    // The keyboard asked for the pop-up menu: the Menu key or Shift+F10.
    void menuKeyPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void openEntry(QListWidgetItem* item);
    void insertSubdirectory(int index, const QString& parent, const QString& name);
    void directoryChanged();
    void reread();
    void showSubdirectories(quint64 generation, const QStringList& names);

    QString m_path;
    QStringList m_entries;        // full paths, row order
    QStringList m_subdirectories; // their names, below the ancestors
    int m_ancestorRows = 0;       // rows from the root to the opened directory
    DirectoryWatch m_watch;
    QThreadPool m_pool;
    // Each read has a number; only the latest one's names are shown.
    quint64 m_generation = 0;
    bool m_reading = false;
    // Changes were seen while a re-read was under way: read once more after it.
    bool m_changedSince = false;
    // The theme's folder pictures, closed and open, and the theme they are of.
    QIcon folderIcon(bool open);
    std::optional<QString> m_iconTheme;
    std::array<QIcon, 2> m_folderIcons;
};
