// SPDX-License-Identifier: MIT
#include "catalogue/application_records.h"

#include "catalogue/application_record.h"
#include "shell/persisted_values.h"

namespace {
// The entry's record is still the one it was read from: no other copy of the
// program has changed or removed it since.
bool isAsRead(const SettingsStore::Transaction& transaction, const ApplicationEntry& entry)
{
    const QString stored = Persisted::read(transaction, Persisted::Applications, entry.Key);
    return !stored.isEmpty() && stored == entry.Stored;
}
} // namespace

QList<std::pair<QString, QString>> ApplicationRecords::pairs() const
{
    return Persisted::readAll(m_store, Persisted::Applications);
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
        return isAsRead(transaction, entry) &&
               Persisted::remove(transaction, Persisted::Applications, entry.Key);
    });
}
