// SPDX-License-Identifier: MIT
#include "language/language.h"

#include "language/string_table.h"
#include "platform/failure.h"

#include <limits>

void Language::setBase(qint16 base)
{
    m_base = isLanguageBase(base) ? base : English;
}

const InterfaceLanguage* Language::find(int base)
{
    return interfaceLanguageOf(base);
}

QString Language::text(Text::Offset offset) const
{
    const int id = int(m_base) + offset;
    if (id > std::numeric_limits<qint16>::max() || id < std::numeric_limits<qint16>::min())
        throw Failure{Failure::Overflow, QStringLiteral("Overflow")};
    return StringTable::text(id).value_or(QString());
}

std::optional<qint16> Language::baseForMenuIndex(int index)
{
    for (const InterfaceLanguage& language : InterfaceLanguages) {
        if (language.menuIndex == index)
            return language.base;
    }
    return std::nullopt;
}
