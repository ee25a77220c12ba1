// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The writes of the crash test, known alike to the writer and to the test
// that kills it: write i gives key keyOf(i) the value valueOf(i).
namespace CrashWrites {
inline constexpr int Count = 1000;
inline constexpr int Keys = 53;

inline QString application()
{
    return QStringLiteral("DURovoz");
}
inline QString section()
{
    return QStringLiteral("Crash");
}
// The first 53 writes add the keys in a shuffled order; the rest replace them.
inline QString keyOf(int i)
{
    return QStringLiteral("K%1").arg((i * 7) % Keys);
}
// Every fifth value spans several pages of the database.
inline QString valueOf(int i)
{
    return QStringLiteral("%1:").arg(i) +
           QString(i % 5 == 0 ? 6000 : 16, QLatin1Char(char('a' + i % 26)));
}
} // namespace CrashWrites
