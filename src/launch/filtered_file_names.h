// SPDX-License-Identifier: MIT
#pragma once

#include "launch/file_name_model.h"

#include <QAbstractListModel>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

// The data files a FileNameModel lists, those whose shown names contain a
// filter text (letter case ignored): what the file list's view shows.
// Without a filter text it is the model's rows as they are, with every
// change of them. With one, it shows the matching rows of one table of
// names and is reset when they change: a new filter text, or new names in
// the model. The directory is never read again for a filter. A long table
// is filtered on a worker thread, so no keystroke keeps the window
// waiting: until the rows are found, what was shown stays (names of the
// same directory: a directory read anew starts with a short table,
// filtered on the spot).
class FilteredFileNames : public QAbstractListModel {
    Q_OBJECT
public:
    // Tables up to this many names are filtered on the spot: well under a
    // millisecond's work.
    static constexpr qsizetype FilteredAtOnce = 16384;

    // `filteredAtOnce`: the longest table filtered on the spot.
    explicit FilteredFileNames(FileNameModel& source, QObject* parent = nullptr,
                               qsizetype filteredAtOnce = FilteredAtOnce);
    ~FilteredFileNames() override;
    FilteredFileNames(const FilteredFileNames&) = delete;
    FilteredFileNames& operator=(const FilteredFileNames&) = delete;

    [[nodiscard]] FileNameModel& source() const { return m_source; }
    // The filter text asked for; empty: every name.
    [[nodiscard]] QString filter() const { return m_filter; }
    void setFilter(const QString& filter);
    // Whether the rows of the filter text asked for are still being found.
    [[nodiscard]] bool isFiltering() const { return m_pending; }

    // The name at `row` as shown, no directory; empty when there is none.
    [[nodiscard]] QString name(int row) const;
    // The row of `name`; -1 when it is not shown.
    [[nodiscard]] int rowOf(const QString& name) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    // Whether a file named `name` (FileNames' form) is shown under `filter`.
    [[nodiscard]] static bool matches(const QString& name, const QString& filter);

signals:
    // As the FileNameModel's: a read begins; row edits go in (with no
    // filter text only: under one, new names reset the rows); a listing is
    // complete and shown, filtered.
    void readStarted();
    void rowsAboutToBeEdited();
    void rowsEdited();
    void listed();
    // The rows of another filter text are shown.
    void filtered();

private:
    using Names = DirectoryReader::Names;
    [[nodiscard]] bool passing() const { return m_shownFilter.isEmpty(); }
    // The model's names changed: under a filter text, they are filtered again.
    void sourceChanged();
    // Finds the rows of the filter text asked for in the model's names.
    void find();
    void found(quint64 generation, const QString& filter, const Names& table,
               std::vector<int> rows);
    void show(const QString& filter, Names table, std::vector<int> rows);
    void pendingEnded();

    FileNameModel& m_source;
    qsizetype m_filteredAtOnce;
    QString m_filter;
    // What is shown: with a filter text, the rows of `m_table` kept.
    QString m_shownFilter;
    Names m_table;
    std::vector<int> m_rows;
    bool m_sourceEditing = false;
    bool m_pending = false;
    bool m_listedPending = false;
    // The latest search: a search on the worker that is no longer it stops.
    std::shared_ptr<std::atomic<quint64>> m_latest;
    // Last, so that it goes first: it waits for the search under way
    // (which stops at once) before the rest goes.
    QThreadPool m_worker;
};
