// SPDX-License-Identifier: MIT
#include "language/string_table.h"

#include "language/interface_languages.h"
#include "language/text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Each language of the program has its column in the texts file.
constexpr bool everyLanguageHasAColumn()
{
    return std::all_of(InterfaceLanguages.begin(), InterfaceLanguages.end(), [](const auto& l) {
        return std::find(Text::Columns.begin(), Text::Columns.end(), l.code) != Text::Columns.end();
    });
}
static_assert(everyLanguageHasAColumn(), "texts.json lacks a column for a language");

struct Row {
    int offset;
    std::array<QString, Text::Columns.size()> texts;
};

// The interface texts, exactly as the program shows them (mnemonics and
// trailing blanks included), from src/language/texts.json.
const std::array<Row, Text::Count>& rows()
{
    static const std::array<Row, Text::Count> table{{
#include "language/text_rows.inc"
    }};
    return table;
}

} // namespace

std::optional<QString> StringTable::text(int id)
{
    if (id <= 0)
        return std::nullopt;
    const InterfaceLanguage* language = interfaceLanguageOf(id / 1000 * 1000);
    if (!language)
        return std::nullopt;
    const auto column =
        std::size_t(std::find(Text::Columns.begin(), Text::Columns.end(), language->code) -
                    Text::Columns.begin());
    const int offset = id % 1000;
    for (const Row& row : rows()) {
        if (row.offset == offset)
            return row.texts[column];
    }
    return std::nullopt;
}
