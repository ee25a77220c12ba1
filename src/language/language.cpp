// SPDX-License-Identifier: MIT
#include "language/language.h"

#include "language/string_table.h"
#include "platform/failure.h"

#include <limits>

// Keeps the current base valid and maps it to texts, a locale and menu items, all through the
// InterfaceLanguages table. m_base starts French and setBase stores only a base the table holds,
// so locale() always finds it there.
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
    // The sum is made in int so that the range check can see an overflow: base 5000 with offset
    // 30000 makes 35000, which throws.
    const int id = int(m_base) + offset;
    if (id > std::numeric_limits<qint16>::max() || id < std::numeric_limits<qint16>::min())
        throw Failure{Failure::Overflow, QStringLiteral("Overflow")};
    return StringTable::text(id).value_or(QString());
}

QLocale Language::locale(const QLocale& user) const
{
    const std::string_view code = interfaceLanguageOf(m_base)->code;
    const QLocale::Language language =
        QLocale::codeToLanguage(QString::fromLatin1(code.data(), qsizetype(code.size())));
    if (user.language() == language)
        return user;
    // Qt gives the language's main country for a pair it does not know.
    const QLocale there(language, user.territory());
    // When Qt moved the pair to the language's main country, the user's country cannot be kept, so
    // the language alone is used.
    if (there.territory() == user.territory())
        return there;
    return QLocale(language);
}

std::optional<qint16> Language::baseForMenuIndex(int index)
{
    for (const InterfaceLanguage& language : InterfaceLanguages) {
        if (language.menuIndex == index)
            return language.base;
    }
    return std::nullopt;
}
