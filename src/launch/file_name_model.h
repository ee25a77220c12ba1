// SPDX-License-Identifier: MIT
#pragma once

#include "launch/directory_names_model.h"

// The data files of one directory: the plain, non-hidden files whose names
// match any pattern of a ";"-separated list, without regard to case, sorted
// without regard to case. A short directory is read at once; a long one is
// read on a worker thread: listed anew, its first screenful in order is
// shown as soon as it is read, and the rest when sorted. The model follows
// its directory: files created, removed or renamed there are shown after a
// re-read on the worker, as row edits. Paths and names are in FileNames'
// form: a name that is not UTF-8 keeps its bytes and shows with
// replacement characters.
class FileNameModel : public DirectoryNamesModel {
    Q_OBJECT
public:
    explicit FileNameModel(FileSystemWorker& fileSystem, QObject* parent = nullptr);

    [[nodiscard]] QString path() const { return m_path; }
    // Lists the files of `path`; what the previous directory listed goes at
    // once. The same path again is re-read. A directory that cannot be read
    // lists nothing.
    void setPath(const QString& path);
    [[nodiscard]] QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // Re-reads the directory; what is shown stays until the new names come.
    void refresh();

    // The name at `row`, no directory; empty when there is none.
    [[nodiscard]] QString name(int row) const { return nameAt(row); }
    // The row of `name`; -1 when it is not listed.
    [[nodiscard]] int rowOf(const QString& name) const { return indexOfName(name); }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    // What a row showing `name` gives for `role`.
    [[nodiscard]] static QVariant dataOf(const QString& name, int role);

private:
    QString m_path;
    QString m_pattern;
};
