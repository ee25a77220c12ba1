// SPDX-License-Identifier: MIT
#include "shell/recent_directories.h"

#include "shell/persisted_values.h"

namespace {
constexpr QChar Separator = u'\n';
} // namespace

QStringList RecentDirectories::fromText(const QString& text)
{
    return text.split(Separator, Qt::SkipEmptyParts).mid(0, Kept);
}

QString RecentDirectories::toText(const QStringList& list)
{
    return list.join(Separator);
}

QStringList RecentDirectories::withNewest(const QStringList& list, const QString& directory)
{
    QStringList result{directory};
    for (const QString& entry : list) {
        if (entry != directory && result.size() < Kept)
            result << entry;
    }
    return result;
}

QStringList RecentDirectories::read() const
{
    return fromText(Persisted::read(m_store, Persisted::RecentDirs));
}

void RecentDirectories::add(const QString& directory)
{
    if (directory.isEmpty() || directory.contains(Separator))
        return;
    // Made from the list as it is when it is written, so that a directory
    // another copy of the program added meanwhile stays in it.
    m_store.transact([&](SettingsStore::Transaction& transaction) {
        const QStringList before = fromText(Persisted::read(transaction, Persisted::RecentDirs));
        const QStringList after = withNewest(before, directory);
        if (after != before)
            Persisted::write(transaction, Persisted::RecentDirs, toText(after));
    });
}
