// SPDX-License-Identifier: MIT
#include "catalogue/application_records.h"

#include "catalogue/application_record.h"
#include "shell/persisted_values.h"

QStringList ApplicationRecords::values() const
{
    QStringList result;
    const SettingsStore::Pairs pairs = Persisted::readAll(m_store, Persisted::Applications);
    result.reserve(pairs.size());
    for (const auto& pair : pairs)
        result << pair.second;
    return result;
}

std::optional<qint16> ApplicationRecords::firstFreeNumber() const
{
    for (int i = 1; i <= HighestNumber; ++i) {
        if (Persisted::read(m_store, Persisted::Applications, ApplicationRecord::key(i)).isEmpty())
            return qint16(i);
    }
    return std::nullopt;
}

void ApplicationRecords::write(const ApplicationEntry& entry)
{
    Persisted::write(m_store, Persisted::Applications, ApplicationRecord::key(entry.Number),
                     ApplicationRecord::format(entry));
}

void ApplicationRecords::remove(int number)
{
    Persisted::remove(m_store, Persisted::Applications, ApplicationRecord::key(number));
}
