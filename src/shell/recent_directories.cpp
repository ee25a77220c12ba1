// SPDX-License-Identifier: MIT
#include "shell/recent_directories.h"

#include "shell/persisted_values.h"

namespace {
// Attempts before an addition gives way to the copies that keep writing.
constexpr int Attempts = 8;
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

bool RecentDirectories::addTo(const QString& asRead, const QString& directory)
{
    const QStringList before = fromText(asRead);
    const QStringList after = withNewest(before, directory);
    if (after == before)
        return true;
    return Persisted::replaceIf(m_store, Persisted::RecentDirs, asRead, toText(after));
}

void RecentDirectories::add(const QString& directory)
{
    if (directory.isEmpty() || directory.contains(Separator))
        return;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        if (addTo(Persisted::read(m_store, Persisted::RecentDirs), directory))
            return;
    }
}
