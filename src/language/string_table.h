// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// The four-language table of interface texts, addressed by id = language
// base + offset (French 0, English 1000, German 3000, Dutch 5000).
namespace StringTable {
// The text with this id; none for an id the table does not hold.
[[nodiscard]] std::optional<QString> text(int id);
} // namespace StringTable
