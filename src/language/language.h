// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The current interface language, held as the string table's language base.
class Language {
public:
    static constexpr qint16 French = 0;
    static constexpr qint16 English = 1000;
    static constexpr qint16 German = 3000;
    static constexpr qint16 Dutch = 5000;

    // Message offsets other procedures quote.
    enum Offset : int {
        FeatureUnavailable = 122,
        LaunchError = 123,
        PathNeeded = 124,
        ActualPath = 125,
        InstallPath = 126,
        UpdatePath = 127,
        ReadOptionsError = 128,
        CheckPath = 129,
        HelpUnavailable = 150,
        SettingsUnreadable = 160,
        AllNumbersTaken = 161,
        NameHasSeparator = 162,
        PathHasSeparator = 163,
        NoEntrySelected = 164,
        BuiltinToolUnchangeable = 165,
        NoProgramForFile = 170,
        OpenFailed = 171,
        NoFileManager = 172,
        HelpCannotOpen = 180,
    };

    [[nodiscard]] qint16 base() const { return m_base; }
    // A base that names no language of the table falls back to English, so
    // the captions never come up empty.
    void setBase(qint16 base);
    [[nodiscard]] static bool isLanguageBase(int base);

    // The text at base + offset in 16-bit arithmetic; throws Failure on
    // overflow, gives empty text for an id without a text.
    [[nodiscard]] QString text(int offset) const;

    // The base the Language menu's item `index` selects; none for the
    // languages without texts (Spanish, Italian) and unknown items.
    [[nodiscard]] static std::optional<qint16> baseForMenuIndex(int index);

private:
    qint16 m_base = French; // until the saved options are read
};
