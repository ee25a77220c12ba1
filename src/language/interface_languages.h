// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <array>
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

// The table's language of `base`; none for a base it does not hold.
constexpr const InterfaceLanguage* interfaceLanguageOf(int base)
{
    for (const InterfaceLanguage& language : InterfaceLanguages) {
        if (language.base == base)
            return &language;
    }
    return nullptr;
}
