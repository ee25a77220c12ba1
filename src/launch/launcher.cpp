// SPDX-License-Identifier: MIT
#include "launch/launcher.h"

#include "catalogue/application_entry.h"
#include "language/language.h"
#include "launch/file_list.h"
#include "launch/launch_command.h"
#include "launch/launch_recall.h"
#include "platform/busy_pointer.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/file_system_worker.h"
#include "platform/message_boxes.h"
#include "platform/process_starter.h"
#include "platform/recently_used.h"
#include "shell/launch_record.h"
#include "shell/working_directory.h"

#include <QPointer>

namespace {

// The suite's installation directory that the report names.
constexpr const char* InstallationPath = "C:\\VURUVI\\DEMOBASE";

} // namespace

Launcher::Launcher(const Services& services, FileList& files, EntryLookup entryAt,
                   Selection selected, const Language& language, WorkingDirectory& workingDirectory,
                   LaunchRecord& record, QObject* parent)
    : QObject(parent), m_services(services), m_files(files), m_entryAt(std::move(entryAt)),
      m_selected(std::move(selected)), m_language(language), m_workingDirectory(workingDirectory),
      m_record(record)
{
}

void Launcher::LanceApplic()
{
    const int position = m_selected();
    launch(position, [this, position](const ApplicationEntry& entry) {
        return composeCommand(position, entry, m_services.program, m_workingDirectory.chosen(),
                              m_files.fileName());
    });
}

void Launcher::startWithFiles(int position, const QStringList& files)
{
    // The files come from anywhere: the directory remembers the entry alone.
    launch(
        position,
        [this, position, files](const ApplicationEntry& entry) {
            return composeCommandWithFiles(position, entry, m_services.program, files);
        },
        QString());
}

void Launcher::startOn(int position, const QString& file)
{
    launch(
        position,
        [this, position, file](const ApplicationEntry& entry) {
            return composeCommand(position, entry, m_services.program, m_workingDirectory.chosen(),
                                  file);
        },
        file);
}

void Launcher::launch(int position, const Compose& compose, const std::optional<QString>& file)
{
    // Recorded on every attempt, before anything can fail on the entry,
    // when the store answers at once; else after the start, so that no
    // launch waits for the store or fails over it.
    m_record.record();
    // A directory that answers only after it was said to be not answering
    // is not entered, and starts nothing.
    m_workingDirectory.enter(
        [this, position, compose, file](const std::optional<Failure>& failure) {
            if (failure)
                report(QString(), *failure);
            else
                start(position, compose, file);
        });
}

void Launcher::start(int position, const Compose& compose, const std::optional<QString>& given)
{
    LaunchCommand command;
    QString target; // the entry's, started when the command names no program
    LaunchMemory::Entry remembered;
    const QString file = given.value_or(m_files.fileName());
    try {
        const ApplicationEntry* entry = position > 0 ? m_entryAt(position) : nullptr;
        if (!entry)
            throw Failure{Failure::SubscriptOutOfRange, QStringLiteral("Subscript out of range")};
        // Composed only now: the editor's data file is named from the
        // directory just entered.
        command = compose(*entry);
        if (command.commandLine.isEmpty())
            return;
        target = entry->Target;
        remembered = LaunchRecall::entryOf(position, *entry);
    } catch (const Failure& failure) {
        report(command.commandLine, failure);
        return;
    }
    // The start reads the target and enters the directory (the child's
    // change of directory holds the spawn until it is done): in the
    // directory's lane, so that a mount that stopped answering since it was
    // entered holds that lane, not the window. A start answers within a
    // frame; one that does not reports its failure when it comes. Every
    // launch is wanted, so none replaces another waiting behind a busy lane.
    const QString directory = m_workingDirectory.path();
    const QString chosen = m_workingDirectory.chosen();
    ProcessStarter& processes = m_services.processes;
    // A failure answered within the wait is reported once the busy pointer
    // is gone, as one found on the spot; a later one when it comes.
    struct Answer {
        bool late = false;
        std::optional<Failure> failure;
    };
    const auto answer = std::make_shared<Answer>();
    {
        const BusyPointer busy;
        m_workingDirectory.fileSystem().ask(
            directory, FileSystemWorker::Each,
            [&processes, command, target, directory, answer, chosen, remembered, file,
             self = QPointer(this)](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
                try {
                    if (command.program)
                        processes.startProgram(*command.program, command.arguments, directory);
                    else
                        processes.startWith(target, command.arguments, directory);
                    return [self, chosen, remembered, file, directory] {
                        if (!self)
                            return;
                        self->m_record.started(chosen, remembered, file);
                        if (!file.isEmpty())
                            RecentlyUsed::add(self->m_workingDirectory.fileSystem(),
                                              withTrailingSeparator(directory) + file);
                    };
                } catch (const Failure& failure) {
                    return [self, commandLine = command.commandLine, failure, answer] {
                        if (!answer->late)
                            answer->failure = failure;
                        else if (self)
                            self->report(commandLine, failure);
                    };
                }
            });
    }
    answer->late = true;
    if (answer->failure)
        report(command.commandLine, *answer->failure);
}

void Launcher::report(const QString& commandLine, const Failure& failure)
{
    const QChar lineBreak(u'\r');
    m_services.messages.show(m_language.text(Text::LaunchError) + lineBreak +
                                 FileNames::shown(commandLine) + QStringLiteral("  (") +
                                 failure.description + QLatin1Char(')') + lineBreak +
                                 m_language.text(Text::CheckPath),
                             MessageBoxes::Exclamation, QString());
    if (failure.number != Failure::FileNotFound)
        return;
    m_services.messages.show(
        m_language.text(Text::PathNeeded) + lineBreak + m_language.text(Text::ActualPath) +
            qEnvironmentVariable("PATH") + lineBreak + m_language.text(Text::InstallPath) +
            QLatin1String(InstallationPath) + lineBreak + m_language.text(Text::UpdatePath),
        MessageBoxes::Information);
}
