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
    return m_store.transact(
        [&](SettingsStore::Transaction& transaction) -> std::optional<ApplicationEntry> {
            for (int number = 1; number <= HighestNumber; ++number) {
                const QString key = ApplicationRecord::key(number);
                // An empty record is a number given back.
                if (!Persisted::read(transaction, Persisted::Applications, key).isEmpty())
                    continue;
                entry.Number = qint16(number);
                entry.Key = key;
                entry.Stored = ApplicationRecord::format(entry);
                Persisted::write(transaction, Persisted::Applications, key, entry.Stored);
                return entry;
            }
            return std::nullopt;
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
