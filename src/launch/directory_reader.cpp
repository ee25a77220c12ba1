// SPDX-License-Identifier: MIT
#include "launch/directory_reader.h"

#include "platform/directory_scan.h"
#include "platform/file_system_worker.h"

#include <QPointer>

namespace {
// Entries the worker reads between checks that its read is still wanted.
constexpr int EntriesPerStep = 4096;
} // namespace

std::optional<NameEdits> editsBetween(const FileNameTable& from, const FileNameTable& to,
                                      std::size_t most)
{
    // Walking both side by side, a mismatch is a name that has gone (it
    // sorts first) or one that has come. Only mismatches are ordered, so
    // one file added to a long directory costs one pass of byte comparisons.
    NameEdits edits;
    bool open = false;
    const auto edit = [&](qsizetype row) -> NameEdit& {
        if (!open)
            edits.push_back({int(row), 0, 0});
        open = true;
        return edits.back();
    };
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < from.size() || j < to.size()) {
        if (i < from.size() && j < to.size() && from.bytes(i) == to.bytes(j)) {
            ++i;
            ++j;
            open = false;
            continue;
        }
        if (j == to.size() ||
            (i < from.size() && FileNameTable::compare(from.bytes(i), to.bytes(j)) < 0)) {
            ++edit(j).removed;
            ++i;
        } else {
            ++edit(j).inserted;
            ++j;
        }
        if (edits.size() > most)
            return std::nullopt;
    }
    return edits;
}

namespace {
// The names read: as the edits from the names `shown`, or a reset when
// there is nothing to edit or too much.
DirectoryReader::Listing listingOf(DirectoryReader::Names names,
                                   const DirectoryReader::Names& shown, std::size_t mostEdits)
{
    using Listing = DirectoryReader::Listing;
    std::optional<NameEdits> edits;
    if (shown)
        edits = editsBetween(*shown, *names, mostEdits);
    return edits ? Listing{Listing::Change::Edits, std::move(names), std::move(*edits)}
                 : Listing{Listing::Change::Reset, std::move(names), {}};
}
} // namespace

DirectoryReader::DirectoryReader(FileSystemWorker& fileSystem, Scanner scanner, Pace pace,
                                 QObject* parent)
    : QObject(parent), m_fileSystem(fileSystem), m_scanner(std::move(scanner)), m_pace(pace),
      m_shown(std::make_shared<const FileNameTable>()),
      m_generation(std::make_shared<std::atomic<quint64>>(0))
{
    connect(&m_watch, &DirectoryWatch::changed, this, &DirectoryReader::readChanges);
    connect(&m_watch, &DirectoryWatch::gone, this, &DirectoryReader::gone);
}

DirectoryReader::~DirectoryReader()
{
    // A read under way stops at its next step; one blocked in the file
    // system ends unseen whenever it can.
    ++*m_generation;
}

void DirectoryReader::setPath(const QString& path)
{
    m_path = path;
    // What was watched says nothing of the new path; its watch comes with
    // its first read.
    m_watch.adopt({});
    m_watched = false;
}

void DirectoryReader::readChanges()
{
    // One read at a time follows the directory: a read that is under way
    // is not given up for the next change, or a directory that keeps
    // changing would never be shown.
    if (m_reading) {
        m_changedSince = true;
        return;
    }
    std::ignore = read(Read::Changed);
}

std::optional<DirectoryReader::Listing> DirectoryReader::read(Read kind)
{
    const quint64 generation = ++*m_generation;
    m_changedSince = false;
    m_firstShown = false;
    emit readStarted();
    if (kind == Read::Anew)
        m_shown = std::make_shared<const FileNameTable>();
    std::shared_ptr<DirectoryScan> scan =
        m_scanner(m_path, kind == Read::Anew ? m_pace.firstScreenful : 0);
    // A read anew has nothing to edit.
    Names shown = kind == Read::Anew ? Names() : m_shown;
    DirectoryWatch::Adder watch = m_watched ? DirectoryWatch::Adder() : m_watch.adder(m_path);
    m_reading = true;
    const auto work = [scan, generation, counter = m_generation, shown = std::move(shown), kind,
                       watch = std::move(watch), pace = m_pace, self = QPointer(this)](
                          const FileSystemWorker::Post& post) mutable -> FileSystemWorker::Deliver {
        const auto wanted = [&] {
            return counter->load() == generation;
        };
        // Watched before it is read, so that no change falls between.
        std::optional<DirectoryWatch::Added> watches;
        if (watch)
            watches = watch();
        const auto delivery = [&](Listing listing) -> FileSystemWorker::Deliver {
            return [self, generation, listing = std::move(listing), watches] {
                if (self)
                    self->deliver(generation, listing, watches);
            };
        };
        if (kind != Read::Changed && scan->read(pace.atOnce))
            return delivery(
                listingOf(std::make_shared<const FileNameTable>(scan->takeNames().sorted()), shown,
                          pace.mostEdits));
        while (wanted() && !scan->read(EntriesPerStep)) {
        }
        if (!wanted())
            return {};
        FileNameSort sort = scan->takeNames();
        // An empty list shows its first screenful while the rest is sorted.
        const qsizetype first = pace.firstScreenful;
        if (kind == Read::Anew && first > 0 && sort.size() > first)
            post(delivery({Listing::Change::First,
                           std::make_shared<const FileNameTable>(sort.first(first)),
                           {}}));
        // What was not read on the spot is never taken there: it comes as a
        // worker's read does, after its first screenful.
        post(delivery(listingOf(std::make_shared<const FileNameTable>(sort.sorted()), shown,
                                pace.mostEdits)));
        return {};
    };
    std::optional<Listing> onTheSpot;
    m_onTheSpot = &onTheSpot;
    m_fileSystem.ask(m_path, quintptr(this), work,
                     kind == Read::Changed ? FileSystemWorker::Wait::No
                                           : FileSystemWorker::Wait::Briefly);
    m_onTheSpot = nullptr;
    return onTheSpot;
}

void DirectoryReader::deliver(quint64 generation, Listing listing,
                              const std::optional<DirectoryWatch::Added>& watches)
{
    // A read no longer wanted is dropped with its watches: they may be
    // shared with those of the latest read, made since on another thread,
    // and go when the next watches are adopted or the reader does.
    if (generation != m_generation->load())
        return;
    if (watches) {
        m_watch.adopt(*watches);
        m_watched = true;
    }
    if (listing.change == Listing::Change::First) {
        // It stays a read under way; the complete names go in below these.
        m_firstShown = true;
    } else {
        m_reading = false;
        if (std::exchange(m_firstShown, false))
            listing.change = Listing::Change::Rest;
    }
    // A read's edits start from the names shown when it began, and only the
    // latest read changes them, so they still apply.
    m_shown = listing.names;
    if (m_onTheSpot && listing.change != Listing::Change::First) {
        // Answered within the pace: the caller of read() takes it.
        *m_onTheSpot = std::move(listing);
        return;
    }
    emit listed(listing);
    if (!m_reading && m_changedSince)
        std::ignore = read(Read::Changed);
}
