// SPDX-License-Identifier: MIT
#pragma once

#include "language/text.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <string_view>

// One language the interface speaks.
struct InterfaceLanguage {
    qint16 base;           // the string table's language base: text id = base + offset
    int menuIndex;         // its item in Options > Language
    char helpSuffix;       // the help files' letter before ".hlp": 'f' French, 'e' English
    std::string_view code; // ISO 639-1, naming its column of the string table
};

// Every place that tells languages apart reads this table. Spanish (menu
// item 2) and Italian (4) have no texts, so they are not in it.
inline constexpr std::array<InterfaceLanguage, 4> InterfaceLanguages{{
    {0, 0, 'f', "fr"},
    {1000, 1, 'e', "en"},
    {3000, 3, 'e', "de"},
    {5000, 5, 'e', "nl"},
}};

// The base of the table's language `code`; a code it lacks does not compile.
constexpr qint16 languageBase(std::string_view code)
{
    for (const InterfaceLanguage& language : InterfaceLanguages) {
        if (language.code == code)
            return language.base;
    }
    throw "no such interface language";
}

// The current interface language, held as the string table's language base.
class Language {
public:
    static constexpr qint16 French = languageBase("fr");
    static constexpr qint16 English = languageBase("en");
    static constexpr qint16 German = languageBase("de");
    static constexpr qint16 Dutch = languageBase("nl");

    [[nodiscard]] qint16 base() const { return m_base; }
    // A base that names no language of the table falls back to English, so
    // the captions never come up empty.
    void setBase(qint16 base);
    // The table's language of `base`; none for a base it does not hold.
    [[nodiscard]] static const InterfaceLanguage* find(int base);
    [[nodiscard]] static bool isLanguageBase(int base) { return find(base) != nullptr; }

    // The text at base + offset in 16-bit arithmetic; throws Failure on
    // overflow, gives empty text for an id without a text.
    [[nodiscard]] QString text(Text::Offset offset) const;

    // The base the Language menu's item `index` selects; none for the
    // languages without texts (Spanish, Italian) and unknown items.
    [[nodiscard]] static std::optional<qint16> baseForMenuIndex(int index);

private:
    qint16 m_base = French; // until the saved options are read
};
