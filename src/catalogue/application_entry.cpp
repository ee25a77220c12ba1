// SPDX-License-Identifier: MIT
#include "catalogue/application_entry.h"

#include "platform/program_info.h"

#include <QDir>

QList<ApplicationEntry> builtinTools(const ProgramInfo& program)
{
    struct Tool {
        const char* name;
        const char* target; // a bare name is found on PATH
        bool besideProgram;
        const char* iconFile;
    };
    static constexpr Tool tools[] = {
        {"TAV", "TAV.EXE", false, "tav.ico"},
        {"DAReziv", "DAReziv.exe", true, "DAReziv.ico"},
        {"TAVGri", "TAVGri.exe", false, "TAVgri.ico"},
        {"TAVConv", "TAVConv.exe", false, "TAVconv.ico"},
        {"TAVTabl", "TAVTabl.exe", false, "TAVtabl.ico"},
        {"ZAVerodu", "ZAVerodu.exe", false, "ZAVerodu.ico"},
    };
    QList<ApplicationEntry> entries;
    for (const Tool& tool : tools) {
        ApplicationEntry entry;
        entry.Name = QLatin1String(tool.name);
        entry.Target = tool.besideProgram
                           ? program.directory + QDir::separator() + QLatin1String(tool.target)
                           : QLatin1String(tool.target);
        entry.Icon =
            program.fileBeside(QLatin1String(tool.iconFile)).value_or(QLatin1String(InternIcon));
        entries << entry;
    }
    return entries;
}
