// SPDX-License-Identifier: MIT
#include "catalogue/application_entry.h"

#include "platform/program_info.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <optional>

// Each entry follows the fixed table's order; only a tool marked besideProgram gets a full path
// into the program directory as its target, and the rest keep a bare name.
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
    // The program directory may hold thousands of files (/usr/bin), so it is
    // listed at most once for the six look-ups, and only when a name is not
    // there as written.
    const QDir dir(program.directory);
    // Stays empty until an icon is not found under its exact name; it is then filled once and
    // reused by the remaining look-ups.
    std::optional<QHash<QString, QString>> byFoldedName;
    const auto iconBeside = [&](const QString& name) -> std::optional<QString> {
        // With no program directory, nothing is looked up, so every tool's icon falls back to
        // InternIcon.
        if (program.directory.isEmpty())
            return std::nullopt;
        // A hit under the exact name costs one file check and never lists the directory.
        if (const QFileInfo exact(dir.filePath(name)); exact.isFile())
            return QDir::toNativeSeparators(exact.absoluteFilePath());
        if (!byFoldedName) {
            byFoldedName.emplace();
            const auto files = dir.entryInfoList(QDir::Files);
            for (const QFileInfo& file : files) {
                const QString folded = file.fileName().toLower();
                // Where two files fold to the same lowercase name, such as "Tav.ico" and
                // "TAV.ICO", the one listed first is kept.
                if (!byFoldedName->contains(folded))
                    byFoldedName->insert(folded, QDir::toNativeSeparators(file.absoluteFilePath()));
            }
        }
        const auto found = byFoldedName->constFind(name.toLower());
        return found == byFoldedName->cend() ? std::nullopt : std::optional(*found);
    };
    QList<ApplicationEntry> entries;
    for (const Tool& tool : tools) {
        ApplicationEntry entry;
        entry.Name = QLatin1String(tool.name);
        entry.Target = tool.besideProgram
                           ? program.directory + QDir::separator() + QLatin1String(tool.target)
                           : QLatin1String(tool.target);
        // A miss in both look-ups yields nullopt, which turns into InternIcon.
        entry.Icon = iconBeside(QLatin1String(tool.iconFile)).value_or(QLatin1String(InternIcon));
        entries << entry;
    }
    return entries;
}
