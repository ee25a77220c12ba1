// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

struct ProgramInfo;

// One entry of the application list.
struct ApplicationEntry {
    QString Name;      // the list text
    QString Target;    // what is started
    QString Icon;      // the file whose icon is shown, or "intern" for a built-in picture
    qint16 Number = 0; // the number in a custom entry's stored key; 0 for the built-in tools
    // A custom entry's record as it was read: the key it is stored under and
    // its value then. An edit writes under that key, and only while the
    // value there is still the same. Empty for the built-in tools.
    QString Key;
    QString Stored;

    friend bool operator==(const ApplicationEntry&, const ApplicationEntry&) = default;
};

inline constexpr const char* InternIcon = "intern";

// The suite's six tools, in list order. A tool's icon is its icon file
// beside the program when one is there (any letter case), else "intern".
[[nodiscard]] QList<ApplicationEntry> builtinTools(const ProgramInfo& program);
