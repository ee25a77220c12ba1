// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the command line asks for, read before any window exists so that
// --help and --version work without a display.
struct CommandLine {
    enum class Outcome {
        Start,   // open the window, on `directory` when one was given
        Help,    // print `text` to standard output and end
        Version, // print `text` to standard output and end
        Refused, // print `text` to standard error and end with status 2
    };
    static constexpr int RefusedStatus = 2;
    // The help or the version could not be written to standard output.
    static constexpr int UnwrittenStatus = 1;

    Outcome outcome = Outcome::Start;
    // Start: the directory given, absolute and clean, in FileNames' form;
    // empty when none was given.
    QString directory;
    // Help and Version: the text to print; Refused: the one line saying why,
    // naming the argument with its control characters and bytes that are not
    // UTF-8 written as \xNN, so that it stays one readable line.
    QString text;
    // Start: Qt's own options with their values, as given, for QApplication.
    QList<QByteArray> qtArguments;
};

// Whether a path (FileNames' form) is a directory that can be listed and
// entered: nothing when it is, otherwise why not.
using DirectoryCheck = std::function<std::optional<Failure>(const QString& path)>;

// Reads `arguments` (the program's, without its own name, as bytes):
// -h or --help, --version, Qt's own options (-platform xcb, -style=fusion,
// ...), "--" ending the options, and one optional directory, which a path
// not beginning with '/' names from `currentDirectory` (FileNames' form;
// empty when it cannot be known). Anything else, an option without its
// value, a second directory or a directory that `check` refuses, gives
// Refused.
[[nodiscard]] CommandLine parseCommandLine(const QList<QByteArray>& arguments,
                                           const QString& currentDirectory,
                                           const DirectoryCheck& check);

// The line that refuses the directory `given` (as typed) for `failure`.
[[nodiscard]] QString cannotOpenDirectory(const QByteArray& given, const Failure& failure);
