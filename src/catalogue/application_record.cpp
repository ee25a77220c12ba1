// SPDX-License-Identifier: MIT
#include "catalogue/application_record.h"

#include "platform/failure.h"
#include "shell/stored_number.h"

#include <QStringList>

ApplicationEntry ApplicationRecord::parse(const QString& value)
{
    const QStringList parts = value.split(Separator);
    // Fewer than four parts, as in "3;prog;Name", fails before any field is read. Parts after the
    // fourth are split off but never read.
    if (parts.size() < 4)
        throw Failure{Failure::SubscriptOutOfRange, QStringLiteral("Subscript out of range")};
    ApplicationEntry entry;
    entry.Number = toInteger16(parts.at(0));
    entry.Target = parts.at(1);
    entry.Name = parts.at(2);
    entry.Icon = parts.at(3);
    return entry;
}

QString ApplicationRecord::format(const ApplicationEntry& entry)
{
    return QString::number(entry.Number) + Separator + entry.Target + Separator + entry.Name +
           Separator + entry.Icon;
}

QString ApplicationRecord::withField(const QString& value, Field field, const QString& text)
{
    QStringList parts = value.split(Separator);
    // The field's enum value is its index among the parts, so Name (2) replaces the third part;
    // the others are joined back as they were.
    parts[qsizetype(field)] = text;
    return parts.join(Separator);
}

bool ApplicationRecord::canHold(const QString& field)
{
    return !field.contains(Separator);
}

QString ApplicationRecord::key(int number)
{
    // Numbers below 10 are zero-padded: 7 gives "APP07", and 123 gives "APP123".
    return QStringLiteral("APP%1").arg(number, 2, 10, QLatin1Char('0'));
}
