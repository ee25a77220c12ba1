// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct ApplicationEntry;
struct LaunchCommand;
struct Failure;
class FileList;
class Language;
class LaunchRecord;
class MessageBoxes;
class ProcessStarter;
class WorkingDirectory;
struct ProgramInfo;

// Starts the application list's selected entry, or the entry that files were
// dropped on, in the working directory chosen in the panel, and explains a
// start that fails.
class Launcher : public QObject {
    Q_OBJECT
public:
    // The entry at a 1-based list position; nullptr when there is none.
    using EntryLookup = std::function<const ApplicationEntry*(int position)>;
    // The position of the list's selected entry; 0 when none is selected.
    using Selection = std::function<int()>;

    struct Services {
        ProcessStarter& processes;
        MessageBoxes& messages;
        const ProgramInfo& program;
    };
    // Every launch attempt enters `workingDirectory`, the directory chosen
    // in the panel, and has `record` record it; the editor is handed the
    // data file selected in `files`.
    Launcher(const Services& services, FileList& files, EntryLookup entryAt, Selection selected,
             const Language& language, WorkingDirectory& workingDirectory, LaunchRecord& record,
             QObject* parent = nullptr);

    // Records the working directory (never waiting for the store, never
    // failing over it), makes it current and starts the selected entry
    // there once the directory answers; any other failure ends in a message
    // and nothing is undone. A directory that answers only after it was
    // said to be not answering starts nothing. The list's activation
    // (double-click, Enter) calls it.
    void LanceApplic();
    // Files dropped on an entry: as LanceApplic, but starts the entry at
    // `position` with `files` (full paths, each one argument, in order).
    void startWithFiles(int position, const QStringList& files);
    // As LanceApplic, but the entry at `position` is started as if `file`
    // (a name in the working directory) were the highlighted data file.
    void startOn(int position, const QString& file);

private:
    using Compose = std::function<LaunchCommand(const ApplicationEntry& entry)>;
    // Enters the working directory, then starts what `compose` makes of the
    // entry at `position`; any failure ends in a message. A start is
    // remembered for the directory with `file`, or with the data file
    // highlighted then when there is none.
    void launch(int position, const Compose& compose,
                const std::optional<QString>& file = std::nullopt);
    // Starts what `compose` makes of the entry at `position` in the
    // working directory entered.
    void start(int position, const Compose& compose, const std::optional<QString>& file);
    void report(const QString& commandLine, const Failure& failure);

    Services m_services;
    FileList& m_files;
    EntryLookup m_entryAt;
    Selection m_selected;
    const Language& m_language;
    WorkingDirectory& m_workingDirectory;
    LaunchRecord& m_record;
};
