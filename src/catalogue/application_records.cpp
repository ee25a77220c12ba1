// SPDX-License-Identifier: MIT
#include "catalogue/application_records.h"

#include "catalogue/application_record.h"
#include "shell/settings_store.h"

namespace {
// The readers and the writers spell the names differently; the store
// compares them without regard to case.
const QString Application = QStringLiteral("DUROVOZ");
const QString ReadSection = QStringLiteral("APPLICATIONS");
const QString WriteSection = QStringLiteral("Applications");
} // namespace

QStringList ApplicationRecords::values() const
{
    QStringList result;
    const SettingsStore::Pairs pairs = m_store.getAllSettings(Application, ReadSection);
    result.reserve(pairs.size());
    for (const auto& pair : pairs)
        result << pair.second;
    return result;
}

std::optional<qint16> ApplicationRecords::firstFreeNumber() const
{
    for (int i = 1; i <= HighestNumber; ++i) {
        if (m_store.getSetting(Application, ReadSection, ApplicationRecord::key(i)).isEmpty())
            return qint16(i);
    }
    return std::nullopt;
}

void ApplicationRecords::write(const ApplicationEntry& entry)
{
    m_store.saveSetting(Application, WriteSection, ApplicationRecord::key(entry.Number),
                        ApplicationRecord::format(entry));
}

void ApplicationRecords::remove(int number)
{
    m_store.deleteSetting(Application, WriteSection, ApplicationRecord::key(number));
}
