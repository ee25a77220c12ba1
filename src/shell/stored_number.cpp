// SPDX-License-Identifier: MIT
#include "shell/stored_number.h"

#include "platform/failure.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
double toNumber(const QString& text)
{
    bool ok = false;
    // Stored numbers are written with a dot whatever the user's locale.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        throw Failure{Failure::TypeMismatch, QStringLiteral("Type mismatch")};
    return value;
}
} // namespace

qint16 toInteger16(const QString& text)
{
    // A plain decimal integer, as the program writes one, needs no general
    // number parser (the costly part of reading a long list of records);
    // anything else, fractions and exponents, goes through it.
    bool plain = false;
    if (const int value = text.toInt(&plain); plain) {
        if (value < std::numeric_limits<qint16>::min() ||
            value > std::numeric_limits<qint16>::max())
            throw Failure{Failure::Overflow, QStringLiteral("Overflow")};
        return qint16(value);
    }
    const double rounded = std::nearbyint(toNumber(text)); // default mode: halves to even
    if (rounded < std::numeric_limits<qint16>::min() ||
        rounded > std::numeric_limits<qint16>::max())
        throw Failure{Failure::Overflow, QStringLiteral("Overflow")};
    return qint16(rounded);
}

float toSingle(const QString& text)
{
    const double value = toNumber(text);
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw Failure{Failure::Overflow, QStringLiteral("Overflow")};
    return float(value);
}

QString storedText(double value)
{
    return QLocale::c().toString(value, 'g', 9);
}
