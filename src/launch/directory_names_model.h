// SPDX-License-Identifier: MIT
#pragma once

#include "launch/directory_reader.h"

#include <QAbstractListModel>

// A list model whose rows, from namesRow() on, are the sorted names a
// DirectoryReader reads from one directory: what the data-file model and
// the directory model share. A QString is made only for a row that is
// asked for, so a million names cost the window nothing until shown, and
// row edits go in without copying the names.
class DirectoryNamesModel : public QAbstractListModel {
    Q_OBJECT
public:
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    // Whether a read on the worker is under way (or sorting past its first screenful).
    [[nodiscard]] bool isReading() const { return m_reader.isReading(); }
    // The names as one table, which may be read on any thread; complete
    // except while edits go in (between rowsAboutToBeEdited and rowsEdited).
    [[nodiscard]] const DirectoryReader::Names& names() const { return m_names; }

signals:
    // A read of the directory begins: another directory, a refresh, changes seen in it.
    void readStarted();
    // The changes a read found are about to go in as row edits, and went
    // in: a view keeps its place across them.
    void rowsAboutToBeEdited();
    void rowsEdited();
    // A listing is complete and shown.
    void listed();

protected:
    DirectoryNamesModel(FileSystemWorker& fileSystem, DirectoryReader::Scanner scanner,
                        DirectoryReader::Pace pace, QObject* parent);

    // The rows above the names.
    [[nodiscard]] virtual int namesRow() const { return 0; }

    [[nodiscard]] DirectoryReader& reader() { return m_reader; }
    // The name at `index` among the names, in FileNames' form; empty when none.
    [[nodiscard]] QString nameAt(int index) const;
    // The index of `name` among the names; -1 when it is not there.
    [[nodiscard]] int indexOfName(const QString& name) const;
    // Reads the directory; what is read on the spot is shown at once. A read
    // anew lets what was shown go first: names of another directory never
    // stand beside this one's.
    void read(DirectoryReader::Read kind);
    // Lets the names go without telling a view: inside a reset of the model.
    void forgetNames();

private:
    using Names = DirectoryReader::Names;
    void take(const DirectoryReader::Listing& listing);
    void reset(Names names);
    void extend(Names names);
    void apply(const NameEdits& edits, Names names);
    [[nodiscard]] QByteArrayView bytes(int index) const;

    DirectoryReader m_reader;
    Names m_names;
    int m_count = 0;
    // While edits go in: the names shown before, and where their rows are.
    Names m_old;
    qsizetype m_boundary = 0;
    qsizetype m_oldNext = 0;
};
