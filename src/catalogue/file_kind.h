// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The name patterns of what the list has always taken as a program,
// besides any file the user may execute: the suite's own kinds of program
// file and desktop entries.
inline constexpr const char* ProgramNamePatterns = "*.exe;*.bat;*.com;*.desktop";

// What a file given to the list is: a program, which the list adds as an
// application, or data, which an entry opens.
enum class FileKind {
    NotAFile, // absent, or not a plain file (a directory, a device)
    Program,  // a plain file the user may execute, or named as ProgramNamePatterns says
    Data,     // any other plain file
};

// The kind of the file at `path`, in FileNames' form.
[[nodiscard]] FileKind fileKindOf(const QString& path);
