// SPDX-License-Identifier: MIT
#pragma once

#include "platform/directory_watch.h"

#include <QListView>
#include <QThreadPool>

#include <atomic>

class FileNameModel;

// The data files of one directory: the plain, non-hidden files whose names
// match any pattern of a ";"-separated list, without regard to case, sorted
// without regard to case. A short directory is read at once; a long one is
// read on a worker thread, so the window never waits on it: listed anew,
// it shows its first screenful in order as soon as it is read, and the
// rest when sorted. The list follows its directory: files created, removed
// or renamed there are shown after a re-read on the worker, which keeps the
// highlighted file and the scroll position. Paths and names are in
// FileNames' form: a name that is not UTF-8 keeps its bytes and shows with
// replacement characters.
class FileList : public QListView {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
    ~FileList() override;

    [[nodiscard]] QString path() const { return m_path; }
    // Lists the files of `path`; what the previous directory listed goes at
    // once. A directory that cannot be read lists nothing.
    void setPath(const QString& path);
    [[nodiscard]] QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // Re-reads the directory; the highlighted file stays highlighted while it is there.
    void refresh();
    // The highlighted file's name, no directory; empty when none.
    [[nodiscard]] QString fileName() const;

    // The names listed now, and one of them by row. While a long directory
    // is read, these may be the first screenful alone.
    [[nodiscard]] int count() const;
    [[nodiscard]] QString name(int row) const;
    // Highlights the name at `row`; -1 highlights none.
    void setCurrentRow(int row);
    // Whether a listing is still being read (or sorted past its first screenful).
    [[nodiscard]] bool isReading() const { return m_reading; }

    // A row not laid out yet is scrolled to once it is.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void doItemsLayout() override;
    void updateGeometries() override;
    void timerEvent(QTimerEvent* event) override;

signals:
    // A listing is complete and shown.
    void listed();
    // A read of the directory begins: a new path or pattern, a refresh, or
    // changes seen in the directory.
    void readStarted();

private:
    struct Listing;
    enum class Read {
        Anew,   // another directory or pattern: what was shown goes at once
        Again,  // the same one: what is shown stays until the new names come
        Changed // as Again, after changes seen in the directory, on the worker alone
    };
    void read(Read kind);
    void directoryChanged();
    void showListing(quint64 generation, Listing listing);
    void select(int row, bool scroll);
    [[nodiscard]] bool laidOut() const;
    void layoutProgressed();

    FileNameModel* m_model = nullptr;
    QString m_path;
    QString m_pattern;
    bool m_reading = false;
    // The list shows the first screenful of the read under way.
    bool m_firstShown = false;
    // Changes were seen while a read was under way: read once more after it.
    bool m_changedSince = false;
    // Each read has a number; a read that is no longer the latest stops and
    // its names are dropped.
    std::atomic<quint64> m_generation{0};
    // Where to scroll once the rows are laid out.
    QPersistentModelIndex m_pendingScroll;
    ScrollHint m_pendingHint = EnsureVisible;
    QThreadPool m_pool;
    DirectoryWatch m_watch;
};
