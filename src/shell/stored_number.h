// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

// Numbers read back from their stored decimal text. Both throw Failure: a
// text that is not a number is a type mismatch, one out of range overflows.

// Rounded to the nearest integer, halves to even, as the store's readers always did.
[[nodiscard]] qint16 toInteger16(const QString& text);
[[nodiscard]] float toSingle(const QString& text);
// The decimal text a number is stored as ("5800", "1234.5").
[[nodiscard]] QString storedText(double value);
