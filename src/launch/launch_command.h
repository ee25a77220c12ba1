// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct ApplicationEntry;
struct ProgramInfo;

// What one launch starts. `commandLine` is what the user is shown; where the
// program and its argument are known apart (the editor handed a data file),
// `program` and `arguments` say so, so that neither is ever re-split.
// Without `program`, the entry's Target is split into its words and
// `arguments` follow them whole.
struct LaunchCommand {
    QString commandLine;
    std::optional<QString> program;
    QStringList arguments;

    friend bool operator==(const LaunchCommand&, const LaunchCommand&) = default;
};

// The editor's list position and its program file beside ours.
inline constexpr int EditorPosition = 2;
inline constexpr const char* EditorProgram = "DAREZIV.EXE";
// The mark in a data file's name that the editor is handed the file for.
inline constexpr const char* EditorDataMark = "DEG";

// The command of list position `position` whose entry is `entry`. The
// editor takes the data file `selectedFile` of `directory` when its name
// holds "DEG" in any case; the other entries start their Target unchanged.
[[nodiscard]] LaunchCommand composeCommand(int position, const ApplicationEntry& entry,
                                           const ProgramInfo& program, const QString& directory,
                                           const QString& selectedFile);

// The command that hands `files` (full paths) to list position `position`,
// whose entry is `entry`: the editor takes them whatever their names, any
// other entry its Target with the files after it. An empty Target has no
// command line: nothing is started.
[[nodiscard]] LaunchCommand composeCommandWithFiles(int position, const ApplicationEntry& entry,
                                                    const ProgramInfo& program,
                                                    const QStringList& files);
