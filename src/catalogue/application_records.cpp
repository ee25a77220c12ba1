// SPDX-License-Identifier: MIT
#include "catalogue/application_records.h"

#include "catalogue/application_record.h"
#include "shell/persisted_values.h"

QList<std::pair<QString, QString>> ApplicationRecords::pairs() const
{
    return Persisted::readAll(m_store, Persisted::Applications);
}

std::optional<ApplicationEntry> ApplicationRecords::add(ApplicationEntry entry)
{
    const auto number =
        Persisted::claimFirstFree(m_store, Persisted::Applications, HighestNumber, [&](int n) {
            entry.Number = qint16(n);
            return ApplicationRecord::format(entry);
        });
    if (!number)
        return std::nullopt;
    entry.Number = qint16(*number);
    entry.Key = ApplicationRecord::key(*number);
    entry.Stored = ApplicationRecord::format(entry);
    return entry;
}

bool ApplicationRecords::replace(const ApplicationEntry& entry, const QString& value)
{
    return Persisted::replaceIf(m_store, Persisted::Applications, entry.Key, entry.Stored, value);
}

bool ApplicationRecords::remove(const ApplicationEntry& entry)
{
    return Persisted::removeIf(m_store, Persisted::Applications, entry.Key, entry.Stored);
}
