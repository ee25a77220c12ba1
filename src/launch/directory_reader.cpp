// SPDX-License-Identifier: MIT
#include "launch/directory_reader.h"

#include "platform/directory_scan.h"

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

DirectoryReader::DirectoryReader(Scanner scanner, Pace pace, QObject* parent)
    : QObject(parent), m_scanner(std::move(scanner)), m_pace(pace),
      m_shown(std::make_shared<const FileNameTable>())
{
    m_pool.setMaxThreadCount(1);
    connect(&m_watch, &DirectoryWatch::changed, this, &DirectoryReader::readChanges);
    connect(&m_watch, &DirectoryWatch::gone, this, &DirectoryReader::gone);
}

DirectoryReader::~DirectoryReader()
{
    ++m_generation;
    m_pool.waitForDone();
}

void DirectoryReader::setPath(const QString& path)
{
    m_path = path;
    m_watch.watch(path);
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
    const quint64 generation = ++m_generation;
    m_changedSince = false;
    m_firstShown = false;
    emit readStarted();
    if (kind == Read::Anew)
        m_shown = std::make_shared<const FileNameTable>();
    std::shared_ptr<DirectoryScan> scan =
        m_scanner(m_path, kind == Read::Anew ? m_pace.firstScreenful : 0);
    if (kind != Read::Changed && scan->read(m_pace.atOnce)) {
        m_reading = false;
        auto names = std::make_shared<const FileNameTable>(scan->takeNames().sorted());
        const Names before = std::exchange(m_shown, names);
        return listingOf(std::move(names), kind == Read::Anew ? Names() : before, m_pace.mostEdits);
    }
    m_reading = true;
    // A read anew has nothing to edit.
    Names shown = kind == Read::Anew ? Names() : m_shown;
    m_pool.start([this, scan, generation, shown = std::move(shown), kind]() mutable {
        const auto wanted = [&] {
            return m_generation.load() == generation;
        };
        // The reader waits for its worker before it goes, so `this` outlives
        // the calls; a delivery it no longer wants is dropped.
        const auto post = [&](Listing listing) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, listing = std::move(listing)]() mutable {
                    deliver(generation, std::move(listing));
                },
                Qt::QueuedConnection);
        };
        while (wanted() && !scan->read(EntriesPerStep)) {
        }
        if (!wanted())
            return;
        FileNameSort sort = scan->takeNames();
        // An empty list shows its first screenful while the rest is sorted.
        const qsizetype first = m_pace.firstScreenful;
        if (kind == Read::Anew && first > 0 && sort.size() > first)
            post({Listing::Change::First,
                  std::make_shared<const FileNameTable>(sort.first(first)),
                  {}});
        Listing listing = listingOf(std::make_shared<const FileNameTable>(sort.sorted()), shown,
                                    m_pace.mostEdits);
        shown = {};
        if (wanted())
            post(std::move(listing));
    });
    return std::nullopt;
}

void DirectoryReader::deliver(quint64 generation, Listing listing)
{
    if (generation != m_generation.load())
        return;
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
    emit listed(listing);
    if (!m_reading && m_changedSince)
        std::ignore = read(Read::Changed);
}
