// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// Modal message boxes. Texts break lines with a single carriage return.
class MessageBoxes {
public:
    // The flag values the program uses.
    enum Flags : int { OkOnly = 0, Critical = 16, Exclamation = 48, Information = 64 };

    virtual ~MessageBoxes() = default;
    // Shows the message and returns once the user has closed it; without a
    // title the program's title "Durovoz" is shown.
    virtual void show(const QString& text, int flags,
                      const std::optional<QString>& title = std::nullopt) = 0;
};
