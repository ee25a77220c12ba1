// SPDX-License-Identifier: MIT
#include "catalogue/application_records.h"

#include "catalogue/application_record.h"
#include "platform/failure.h"
#include "shell/persisted_values.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {
// The entry's record is still the one it was read from: no other copy of the
// program has changed or removed it since.
bool isAsRead(const SettingsStore::Transaction& transaction, const ApplicationEntry& entry)
{
    const QString stored = Persisted::read(transaction, Persisted::Applications, entry.Key);
    return !stored.isEmpty() && stored == entry.Stored;
}

// The store compares keys without regard to ASCII case, and so does the order.
QString folded(QStringView key)
{
    QString result = key.toString();
    for (QChar& c : result) {
        if (c.unicode() < 0x80)
            c = c.toLower();
    }
    return result;
}

QStringList orderNames(const QString& order)
{
    return order.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A record the list shows: one that reads as an entry (Catalogue::RedrawAll
// passes over the others).
bool isListed(const QString& value)
{
    try {
        (void)ApplicationRecord::parse(value);
        return true;
    } catch (const Failure&) {
        return false;
    }
}

// Takes `keys` out of an order the user has given and, when `last`, puts
// them at its end: a record stored under a number given back must not take
// the place its removed namesake had.
void reorderKeys(SettingsStore::Transaction& transaction, const QStringList& keys, bool last)
{
    const QString order = Persisted::read(transaction, Persisted::ApplicationOrder);
    if (order.isEmpty() || keys.isEmpty())
        return;
    QSet<QString> taken;
    for (const QString& key : keys)
        taken.insert(folded(key));
    QStringList names;
    for (const QString& name : orderNames(order)) {
        if (!taken.contains(folded(name)))
            names << name;
    }
    if (last)
        names << keys;
    const QString changed = names.join(QLatin1Char('\n'));
    if (changed != order)
        Persisted::write(transaction, Persisted::ApplicationOrder, changed);
}
} // namespace

QList<std::pair<QString, QString>> ApplicationRecords::pairs() const
{
    // The records before their order: an order written in between names a
    // record after the rest at worst, and the store's change count, read
    // before both, has the list caught up with it.
    SettingsStore::Pairs records = Persisted::readAll(m_store, Persisted::Applications);
    return ordered(std::move(records), Persisted::read(m_store, Persisted::ApplicationOrder));
}

QList<std::pair<QString, QString>>
ApplicationRecords::ordered(QList<std::pair<QString, QString>> records, const QString& order)
{
    if (order.isEmpty())
        return records;
    QHash<QString, qsizetype> indexOf;
    for (qsizetype i = 0; i < records.size(); ++i)
        indexOf.insert(folded(records.at(i).first), i);
    QList<bool> placed(records.size(), false);
    QList<std::pair<QString, QString>> result;
    result.reserve(records.size());
    for (const QString& name : orderNames(order)) {
        const auto found = indexOf.constFind(folded(name));
        if (found == indexOf.cend() || placed.at(*found))
            continue;
        placed[*found] = true;
        result.append(records.at(*found));
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!placed.at(i))
            result.append(std::move(records[i]));
    }
    return result;
}

std::optional<ApplicationEntry> ApplicationRecords::add(ApplicationEntry entry)
{
    const QList<ApplicationEntry> added = addAll({std::move(entry)});
    return added.isEmpty() ? std::nullopt : std::optional(added.first());
}

QList<ApplicationEntry> ApplicationRecords::addAll(const QList<ApplicationEntry>& entries)
{
    // One transaction for all: each commit waits for the disk, and a drop
    // of hundreds of files would wait for it hundreds of times.
    return m_store.transact([&](SettingsStore::Transaction& transaction) {
        QList<ApplicationEntry> added;
        int number = 1;
        for (ApplicationEntry entry : entries) {
            // Numbers are taken in turn: those passed are taken already.
            // An empty record is a number given back.
            while (number <= HighestNumber && !Persisted::read(transaction, Persisted::Applications,
                                                               ApplicationRecord::key(number))
                                                   .isEmpty())
                ++number;
            if (number > HighestNumber)
                break;
            entry.Number = qint16(number);
            entry.Key = ApplicationRecord::key(number);
            entry.Stored = ApplicationRecord::format(entry);
            Persisted::write(transaction, Persisted::Applications, entry.Key, entry.Stored);
            added << std::move(entry);
            ++number;
        }
        QStringList keys;
        for (const ApplicationEntry& entry : added)
            keys << entry.Key;
        reorderKeys(transaction, keys, true);
        return added;
    });
}

bool ApplicationRecords::replace(const ApplicationEntry& entry, const QString& value)
{
    return m_store.transact([&](SettingsStore::Transaction& transaction) {
        if (!isAsRead(transaction, entry))
            return false;
        Persisted::write(transaction, Persisted::Applications, entry.Key, value);
        return true;
    });
}

bool ApplicationRecords::remove(const ApplicationEntry& entry)
{
    return m_store.transact([&](SettingsStore::Transaction& transaction) {
        if (!isAsRead(transaction, entry) ||
            !Persisted::remove(transaction, Persisted::Applications, entry.Key))
            return false;
        reorderKeys(transaction, {entry.Key}, false);
        return true;
    });
}

bool ApplicationRecords::move(const QList<ApplicationEntry>& shown, int from, int to)
{
    Q_ASSERT(from >= 0 && from < shown.size() && to >= 0 && to < shown.size());
    return m_store.transact([&](SettingsStore::Transaction& transaction) {
        // What the user moved is what the store lists now, or nothing is
        // written: an order made from a stale list would undo another
        // copy's move or place its new entry where nobody put it.
        const SettingsStore::Pairs listed =
            ordered(Persisted::readAll(transaction, Persisted::Applications),
                    Persisted::read(transaction, Persisted::ApplicationOrder));
        qsizetype seen = 0;
        for (const auto& [key, value] : listed) {
            if (!isListed(value))
                continue;
            if (seen == shown.size() || folded(shown.at(seen).Key) != folded(key) ||
                shown.at(seen).Stored != value)
                return false;
            ++seen;
        }
        if (seen != shown.size())
            return false;
        QStringList keys;
        for (const ApplicationEntry& entry : shown)
            keys << entry.Key;
        keys.move(from, to);
        Persisted::write(transaction, Persisted::ApplicationOrder, keys.join(QLatin1Char('\n')));
        return true;
    });
}
