// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// Facts about the running program: where it lives and which version it is.
struct ProgramInfo {
    QString directory; // the executable's directory, no trailing separator
    int major = 0;
    int minor = 0;
    int revision = 0;

    static constexpr const char* Title = "Durovoz";

    // The installed program: its directory and the build's version.
    [[nodiscard]] static ProgramInfo current();
    // A file beside the program, its name matched without regard to case.
    [[nodiscard]] std::optional<QString> fileBeside(const QString& name) const;
};

// The entry of `directory` named `name` without regard to case, as a full
// path; an exact match wins over a case-folded one.
[[nodiscard]] std::optional<QString> findFileNoCase(const QString& directory, const QString& name);
