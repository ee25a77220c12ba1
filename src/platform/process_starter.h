// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Starts programs. Nothing goes through a shell: no text given here is ever
// interpreted. A started program runs on its own and is not waited for.
// Programs, arguments and directories are in FileNames' form, so a file
// name that is not UTF-8 reaches the program as its own bytes.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;

    // Starts `target` in `workingDirectory`. A target that names an existing
    // file is that one program, blanks and all (a .desktop file is started as
    // its desktop entry); any other target is a program followed by its
    // arguments, split into words as a shell splits them. A bare program name
    // is searched on PATH. Throws Failure: number 53 when the program does
    // not exist or is not on PATH, others with the system's description.
    virtual void start(const QString& target, const QString& workingDirectory) = 0;
    // Starts `target` as start() does, given `arguments` after its own words,
    // each one word as given; a desktop entry is handed them as its files.
    // Failures as for start().
    virtual void startWith(const QString& target, const QStringList& arguments,
                           const QString& workingDirectory) = 0;
    // Starts `program` with exactly `arguments`, each one word as given.
    // Failures as for start().
    virtual void startProgram(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory) = 0;
};
