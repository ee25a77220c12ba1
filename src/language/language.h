// SPDX-License-Identifier: MIT
#pragma once

#include "language/interface_languages.h"
#include "language/text.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <optional>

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

    // The locale that writes numbers, sizes and dates for this language:
    // the user's own locale when it speaks the language, else the language
    // as spoken in the user's country where it is, else in its main
    // country (fr_FR, en_US, de_DE, nl_NL).
    [[nodiscard]] QLocale locale(const QLocale& user) const;

    // The base the Language menu's item `index` selects; none for the
    // languages without texts (Spanish, Italian) and unknown items.
    [[nodiscard]] static std::optional<qint16> baseForMenuIndex(int index);

private:
    qint16 m_base = French; // until the saved options are read
};
