// SPDX-License-Identifier: MIT
#include "shell/launch_memory.h"

#include "platform/file_names.h"
#include "shell/persisted_values.h"

#include <QCryptographicHash>
#include <QStringList>

#include <algorithm>

namespace {

// Each record is lines joined by this break; escaped() writes a newline inside a value as "\n", so
// values never change a record's line count.
constexpr QChar LineBreak = u'\n';
// The first character of a recent file's line: pinned or not.
constexpr QChar Pinned = u'P';
constexpr QChar Unpinned = u'-';

// A directory's record key. Keys compare without regard to case, and
// directories do not: a hash of the directory's bytes, in lower-case hex,
// tells apart what the file system does.
QString directoryKey(const QString& directory)
{
    // The key is 'D' followed by the 40 hex digits of the SHA-1 of the path's bytes, so "/data/A"
    // and "/data/a" get different keys even in a store that compares keys without regard to case.
    return QLatin1Char('D') +
           QString::fromLatin1(
               QCryptographicHash::hash(FileNames::toBytes(directory), QCryptographicHash::Sha1)
                   .toHex());
}

struct DirectoryRecord {
    QString directory;
    LaunchMemory::Remembered remembered;
    qint64 used = 0; // larger is more recent
};

// Expects exactly five lines (directory, entry id, target, file, use number); any other count, a
// use number that does not parse, or an empty id makes the record unreadable.
std::optional<DirectoryRecord> directoryRecordOf(const QString& text)
{
    const QStringList lines = text.split(LineBreak);
    if (lines.size() != 5)
        return std::nullopt;
    bool number = false;
    // The id is taken as it stands, because textOf writes it without escaping; the other three
    // text fields are unescaped.
    DirectoryRecord record{
        LaunchMemory::unescaped(lines[0]),
        {{lines[1], LaunchMemory::unescaped(lines[2])}, LaunchMemory::unescaped(lines[3])},
        lines[4].toLongLong(&number)};
    if (!number || record.remembered.entry.id.isEmpty())
        return std::nullopt;
    return record;
}

QString textOf(const DirectoryRecord& record)
{
    return QStringList{LaunchMemory::escaped(record.directory), record.remembered.entry.id,
                       LaunchMemory::escaped(record.remembered.entry.target),
                       LaunchMemory::escaped(record.remembered.file), QString::number(record.used)}
        .join(LineBreak);
}

// An entry's recent files as stored: its target, then one line per file.
struct FilesRecord {
    QString target;
    QList<LaunchMemory::RecentFile> files;
};

// Empty text gives an empty target and no files; a line shorter than two characters or without a
// P/- mark is skipped, so "P/a/b" reads as the pinned file "/a/b".
FilesRecord filesRecordOf(const QString& text)
{
    FilesRecord record;
    if (text.isEmpty())
        return record;
    const QStringList lines = text.split(LineBreak);
    record.target = LaunchMemory::unescaped(lines.first());
    for (const QString& line : lines.mid(1)) {
        if (line.size() < 2 || (line.front() != Pinned && line.front() != Unpinned))
            continue;
        record.files.append({LaunchMemory::unescaped(line.mid(1)), line.front() == Pinned});
    }
    return record;
}

QString textOf(const FilesRecord& record)
{
    QStringList lines{LaunchMemory::escaped(record.target)};
    for (const LaunchMemory::RecentFile& file : record.files)
        lines << (file.pinned ? Pinned : Unpinned) + LaunchMemory::escaped(file.path);
    return lines.join(LineBreak);
}

// The entry's files as stored, or none when its key now names another program.
QList<LaunchMemory::RecentFile> filesOf(const QString& text, const LaunchMemory::Entry& entry)
{
    // A record written for another target gives no files, so its stale list is never shown.
    FilesRecord record = filesRecordOf(text);
    return record.target == entry.target ? record.files : QList<LaunchMemory::RecentFile>{};
}

// Avoids a doubled slash: "/" and "x" give "/x", while "/home" and "x" give "/home/x".
QString joined(const QString& directory, const QString& file)
{
    return directory.endsWith(QLatin1Char('/')) ? directory + file
                                                : directory + QLatin1Char('/') + file;
}

} // namespace

QString LaunchMemory::builtinId(int position)
{
    return QStringLiteral("TOOL%1").arg(position);
}

// The backslash is doubled so that unescaped() can tell "\\n" (a backslash followed by n) apart
// from "\n" (a newline).
QString LaunchMemory::escaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            result += QLatin1String("\\\\");
        else if (c == u'\n')
            result += QLatin1String("\\n");
        else if (c == u'\r')
            result += QLatin1String("\\r");
        else
            result += c;
    }
    return result;
}

QString LaunchMemory::unescaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A trailing lone backslash is kept as it is, and any other escaped character stands for
        // itself, so "\x" reads as "x".
        if (c != u'\\' || i + 1 == text.size()) {
            result += c;
            continue;
        }
        const QChar next = text[++i];
        result += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
    }
    return result;
}

// Moves `path` to the front of the unpinned files. For example, [A pinned, B, C] with path C: C is
// removed, B stays after A, and C is inserted at index 1, giving [A, C, B].
QList<LaunchMemory::RecentFile> LaunchMemory::withNewest(QList<RecentFile> files,
                                                         const QString& path)
{
    const auto same = [&path](const RecentFile& file) {
        return file.path == path;
    };
    const auto found = std::find_if(files.begin(), files.end(), same);
    if (found != files.end() && found->pinned)
        return files; // a pinned file keeps its place
    files.removeIf(same);
    // stable_partition puts the pinned files first and keeps each group in its own order.
    const auto pinned = std::stable_partition(files.begin(), files.end(),
                                              [](const RecentFile& file) { return file.pinned; });
    const qsizetype pinnedCount = pinned - files.begin();
    files.insert(pinnedCount, {path, false});
    // The newest always shows, however many are pinned.
    const qsizetype kept = std::max<qsizetype>(pinnedCount + 1, MaxRecentFiles);
    if (files.size() > kept)
        files.resize(kept);
    return files;
}

void LaunchMemory::recordLaunch(SettingsStore::Transaction& transaction, const QString& directory,
                                const Entry& entry, const QString& file)
{
    // Without a directory or an entry id there is nothing to key the memory by, so the call does
    // nothing.
    if (directory.isEmpty() || entry.id.isEmpty())
        return;
    // The directory's memory, most recent by a number one past the largest
    // stored, so that clocks (of several machines sharing a home) play no part.
    const QString key = directoryKey(directory);
    qint64 newest = 0;
    std::optional<DirectoryRecord> before;
    QList<std::pair<qint64, QString>> byUse;
    const SettingsStore::Pairs records =
        Persisted::readAll(transaction, Persisted::DirectoryMemory);
    for (const auto& [recordKey, text] : records) {
        const std::optional<DirectoryRecord> record = directoryRecordOf(text);
        // An unreadable record counts as use 0, which makes it among the first to be removed.
        const qint64 used = record ? record->used : 0;
        newest = std::max(newest, used);
        if (recordKey.compare(key, Qt::CaseInsensitive) == 0)
            before = record ? record : DirectoryRecord{};
        byUse.append({used, recordKey});
    }
    // The same launch again in the most recently used directory changes
    // nothing: nothing is written, and no disk is waited for.
    const DirectoryRecord after{directory, {entry, file}, newest + 1};
    // Nothing is written only when the record is already the newest. A record with use 7 when the
    // largest is 7 counts as the same; one with use 5 beside a 7 is written again with use 8.
    const bool same = before && before->directory == directory &&
                      before->remembered == after.remembered && before->used == newest;
    if (!same)
        Persisted::write(transaction, Persisted::DirectoryMemory, key, textOf(after));
    // Removal happens only when a new key is added. byUse is sorted by use number and then by key,
    // and the oldest byUse.size() + 1 - MaxDirectories records are removed, so the count ends at
    // MaxDirectories.
    if (!before && byUse.size() + 1 > MaxDirectories) {
        std::sort(byUse.begin(), byUse.end());
        for (qsizetype i = 0; i < byUse.size() + 1 - MaxDirectories; ++i)
            (void)Persisted::remove(transaction, Persisted::DirectoryMemory, byUse[i].second);
    }
    if (file.isEmpty())
        return;
    const QString text = Persisted::read(transaction, Persisted::RecentFiles, entry.id);
    const QList<RecentFile> filesBefore = filesOf(text, entry);
    FilesRecord files{entry.target, withNewest(filesBefore, joined(directory, file))};
    // The files are written when the list changed, when nothing was stored, or when the stored
    // record belonged to another target, which then gets replaced.
    if (files.files != filesBefore || text.isEmpty() || filesRecordOf(text).target != entry.target)
        Persisted::write(transaction, Persisted::RecentFiles, entry.id, textOf(files));
}

std::optional<LaunchMemory::Remembered> LaunchMemory::recall(const QString& directory) const
{
    const std::optional<DirectoryRecord> record = directoryRecordOf(
        Persisted::read(m_store, Persisted::DirectoryMemory, directoryKey(directory)));
    // A hash shared by two directories is not taken for the other's.
    if (!record || record->directory != directory)
        return std::nullopt;
    return record->remembered;
}

QList<LaunchMemory::RecentFile> LaunchMemory::recentFiles(const Entry& entry) const
{
    return filesOf(Persisted::read(m_store, Persisted::RecentFiles, entry.id), entry);
}

bool LaunchMemory::setPinned(const Entry& entry, const QString& path, bool pinned)
{
    return m_store.transact([&](SettingsStore::Transaction& transaction) {
        FilesRecord record{
            entry.target,
            filesOf(Persisted::read(transaction, Persisted::RecentFiles, entry.id), entry)};
        const auto found =
            std::find_if(record.files.begin(), record.files.end(),
                         [&path](const RecentFile& file) { return file.path == path; });
        if (found == record.files.end())
            return false;
        // Already in the wanted state: true is returned without writing anything.
        if (found->pinned == pinned)
            return true;
        // Pinned goes last of the pinned; unpinned first of the rest.
        RecentFile file = *found;
        file.pinned = pinned;
        record.files.erase(found);
        // Once the file is erased, inserting before the first unpinned file puts a newly pinned
        // file last among the pinned and an unpinned one first among the rest; when every file is
        // pinned, this position is the end of the list.
        const auto firstUnpinned =
            std::find_if(record.files.begin(), record.files.end(),
                         [](const RecentFile& other) { return !other.pinned; });
        record.files.insert(firstUnpinned, file);
        Persisted::write(transaction, Persisted::RecentFiles, entry.id, textOf(record));
        return true;
    });
}

bool LaunchMemory::remove(const Entry& entry, const QString& path)
{
    return m_store.transact([&](SettingsStore::Transaction& transaction) {
        FilesRecord record{
            entry.target,
            filesOf(Persisted::read(transaction, Persisted::RecentFiles, entry.id), entry)};
        // No file matched `path`, so the record is left unwritten.
        if (record.files.removeIf([&path](const RecentFile& file) { return file.path == path; }) ==
            0)
            return false;
        Persisted::write(transaction, Persisted::RecentFiles, entry.id, textOf(record));
        return true;
    });
}
