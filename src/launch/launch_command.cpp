// SPDX-License-Identifier: MIT
#include "launch/launch_command.h"

#include "catalogue/application_entry.h"
#include "platform/program_info.h"
#include "shell/working_directory.h"

#include <QDir>

namespace {

QString editorOf(const ProgramInfo& program)
{
    // The editor's file found beside the program in any spelling of its case; failing that, the
    // program's directory with the name as written.
    const QString editorName = QLatin1String(EditorProgram);
    // The editor's file may be spelt in any case beside the program.
    return program.fileBeside(editorName)
        .value_or(withTrailingSeparator(program.directory) + editorName);
}

} // namespace

LaunchCommand composeCommand(int position, const ApplicationEntry& entry,
                             const ProgramInfo& program, const QString& directory,
                             const QString& selectedFile)
{
    // Any entry but the editor starts its Target as the whole command line, with no program, so
    // the Target is split into words.
    if (position != EditorPosition)
        return {entry.Target, std::nullopt, {}};
    const QString editor = editorOf(program);
    // With no file highlighted, or a name without the mark, the editor starts alone. toUpper makes
    // "plan.deg" match as well as "PLAN.DEG".
    if (selectedFile.isEmpty() || !selectedFile.toUpper().contains(QLatin1String(EditorDataMark)))
        return {editor, editor, {}};
    // One separator also at a root, where the directory already ends in one.
    const QString dataFile = withTrailingSeparator(directory) + selectedFile;
    // The program and the path stay apart, so a path with spaces is still one argument.
    return {editor + QLatin1Char(' ') + dataFile, editor, {dataFile}};
}

LaunchCommand composeCommandWithFiles(int position, const ApplicationEntry& entry,
                                      const ProgramInfo& program, const QStringList& files)
{
    // This joined text is only for display; the arguments carry each path whole.
    const QString shownFiles = files.join(QLatin1Char(' '));
    if (position == EditorPosition) {
        const QString editor = editorOf(program);
        return {editor + QLatin1Char(' ') + shownFiles, editor, files};
    }
    // An empty command line makes Launcher::start return before anything is started.
    if (entry.Target.isEmpty())
        return {};
    return {entry.Target + QLatin1Char(' ') + shownFiles, std::nullopt, files};
}
