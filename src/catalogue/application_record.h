// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/application_entry.h"

#include <QString>

// The stored form of a custom application: Number;Target;Name;Icon. The
// fields are not escaped, so a field holding the separator cannot be stored.
namespace ApplicationRecord {
inline constexpr QChar Separator = QLatin1Char(';');

// The entry a stored value describes; parts after the fourth are ignored.
// Throws Failure when the value has fewer than four parts or its first part
// is not a 16-bit number.
[[nodiscard]] ApplicationEntry parse(const QString& value);
// The value that stores `entry`; the number in plain decimal.
[[nodiscard]] QString format(const ApplicationEntry& entry);
// The fields that an edit changes, by their part in the stored value.
enum class Field { Target = 1, Name = 2, Icon = 3 };
// `value` with one field replaced by `text`; every other part, the number's
// own spelling and any part after the fourth included, is kept as it is.
// `value` is a record that parse() reads.
[[nodiscard]] QString withField(const QString& value, Field field, const QString& text);
// Whether a field can be stored and read back unchanged.
[[nodiscard]] bool canHold(const QString& field);
// The store key of the record numbered `number`: "APP" and at least two digits.
[[nodiscard]] QString key(int number);
} // namespace ApplicationRecord
