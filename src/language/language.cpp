// SPDX-License-Identifier: MIT
#include "language/language.h"

#include "language/string_table.h"
#include "platform/failure.h"

#include <limits>

void Language::setBase(qint16 base)
{
    m_base = isLanguageBase(base) ? base : English;
}

bool Language::isLanguageBase(int base)
{
    return base == French || base == English || base == German || base == Dutch;
}

QString Language::text(int offset) const
{
    const int id = int(m_base) + offset;
    if (id > std::numeric_limits<qint16>::max() || id < std::numeric_limits<qint16>::min())
        throw Failure{Failure::Overflow, QStringLiteral("Overflow")};
    return StringTable::text(id).value_or(QString());
}

std::optional<qint16> Language::baseForMenuIndex(int index)
{
    switch (index) {
    case 0:
        return French;
    case 1:
        return English;
    case 3:
        return German;
    case 5:
        return Dutch;
    default:
        return std::nullopt;
    }
}
