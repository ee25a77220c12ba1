// SPDX-License-Identifier: MIT
#pragma once

#include "platform/directory_watch.h"
#include "platform/file_name_table.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DirectoryScan;
class FileSystemWorker;

// Rows `removed` from `row` go, then `inserted` rows of the new names come
// in at `row`.
struct NameEdit {
    int row = 0;
    int removed = 0;
    int inserted = 0;
    friend bool operator==(const NameEdit&, const NameEdit&) = default;
};
using NameEdits = std::vector<NameEdit>;

// The edits, in order, that turn the sorted names `from` into the sorted
// names `to`; none when there would be more than `most`, as one reset then
// costs a view less.
[[nodiscard]] std::optional<NameEdits> editsBetween(const FileNameTable& from,
                                                    const FileNameTable& to, std::size_t most);

// Reads the names of one directory for a list that shows them and follows
// the directory. Every read, and the watch, is made in the directory's lane
// of the file-system worker, never on the GUI thread: a read answered
// within the worker's pace is shown on the spot, a later one when it
// comes, and one that never comes leaves the window answering. The
// directory is watched from before it is read, so no change falls between;
// a burst of changes makes one read on the worker thread, and a change
// seen while a read is under way makes one more read after it, never a
// cancelled one. Each read has a number: only the latest one's names reach
// the list, and a worker's read that is no longer the latest stops. A read
// of the directory already shown brings the changes since the last read as
// row edits, so a view keeps its place.
class DirectoryReader : public QObject {
    Q_OBJECT
public:
    using Names = std::shared_ptr<const FileNameTable>;
    // What a read brings the list.
    struct Listing {
        enum class Change {
            Reset, // the list shows `names` instead of what it showed
            Edits, // `edits` turn what the list shows into `names`, row by row
            First, // the first screenful of a directory read anew: a reset; the read goes on
            Rest,  // `names` begin with the first screenful shown: the rest come in below
        };
        Change change = Change::Reset;
        Names names;
        NameEdits edits;
    };
    enum class Read {
        Anew,   // another directory, or other names in it: nothing shown is kept
        Again,  // the same directory, asked for: what is shown stays until the new names come
        Changed // as Again, after changes seen in the directory: on the worker alone
    };
    struct Pace {
        // Entries read on the spot when a read is asked for, before the rest
        // goes to the worker.
        int atOnce = 0;
        // Names shown first of a directory read anew on the worker; 0: none.
        qsizetype firstScreenful = 0;
        // Past this many separate edits, a reset.
        std::size_t mostEdits = 0;
    };
    // Makes one read's scan of `path`, which picks out its first
    // `firstRows` names as it reads. Called on the GUI thread; the scan
    // opens the directory on its first read, on the worker.
    using Scanner =
        std::function<std::unique_ptr<DirectoryScan>(const QString& path, qsizetype firstRows)>;

    DirectoryReader(FileSystemWorker& fileSystem, Scanner scanner, Pace pace,
                    QObject* parent = nullptr);
    // Gives up the read under way without waiting for it: its directory
    // may not be answering.
    ~DirectoryReader() override;
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    // The directory read (absolute, FileNames' form); empty: none.
    [[nodiscard]] QString path() const { return m_path; }
    // Reads `path` from now on, watched from its next read on.
    void setPath(const QString& path);
    // Starts a read and raises readStarted(). A listing read on the spot is
    // returned, for the list to take now; otherwise listed() brings it. A
    // read of changes is never waited for.
    std::optional<Listing> read(Read kind);
    // A change was seen in the directory: reads it again on the worker, or
    // once more after the read under way.
    void readChanges();
    // Whether a read on the worker is under way (or past its first screenful).
    [[nodiscard]] bool isReading() const { return m_reading; }

signals:
    void readStarted();
    // A listing read on the worker; the list takes it before this returns.
    void listed(const DirectoryReader::Listing& listing);
    // The path names the watched directory no more: it, or a directory
    // above it, was removed or renamed, or its volume unmounted. The watch
    // stays silent until setPath().
    void gone();

private:
    void deliver(quint64 generation, Listing listing,
                 const std::optional<DirectoryWatch::Added>& watches);

    FileSystemWorker& m_fileSystem;
    Scanner m_scanner;
    Pace m_pace;
    QString m_path;
    // The names the list shows, as the latest listing left them: the
    // changes since the last read start from these.
    Names m_shown;
    bool m_reading = false;
    // The list shows the first screenful of the read under way.
    bool m_firstShown = false;
    // Changes were seen while a read was under way: read once more after it.
    bool m_changedSince = false;
    // The path is watched once a read there has answered.
    bool m_watched = false;
    // The number of the latest read, which the worker's reads check.
    std::shared_ptr<std::atomic<quint64>> m_generation;
    // While a read waits for its answer on the spot: where that answer goes.
    std::optional<Listing>* m_onTheSpot = nullptr;
    DirectoryWatch m_watch;
};
