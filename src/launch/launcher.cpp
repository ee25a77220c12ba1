// SPDX-License-Identifier: MIT
#include "launch/launcher.h"

#include "catalogue/application_entry.h"
#include "catalogue/list_position.h"
#include "language/language.h"
#include "launch/file_list.h"
#include "launch/launch_command.h"
#include "platform/busy_pointer.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/message_boxes.h"
#include "platform/process_starter.h"
#include "shell/working_directory.h"

#include <QKeyEvent>
#include <QListWidget>

namespace {

constexpr int EnterKey = 13;
// The suite's installation directory that the report names.
constexpr const char* InstallationPath = "C:\\VURUVI\\DEMOBASE";

} // namespace

Launcher::Launcher(const Services& services, const Widgets& widgets, EntryLookup entryAt,
                   const Language& language, WorkingDirectory& workingDirectory, QObject* parent)
    : QObject(parent), m_services(services), m_widgets(widgets), m_entryAt(std::move(entryAt)),
      m_language(language), m_workingDirectory(workingDirectory)
{
    m_widgets.applications.installEventFilter(this);
    m_viewport = m_widgets.applications.viewport();
    m_viewport->installEventFilter(this);
}

bool Launcher::eventFilter(QObject* watched, QEvent* event)
{
    // Events also come while the list is being destroyed: only pointers are
    // compared here until the event is known to be one of ours.
    if (watched == m_viewport && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Anywhere in the list, on an entry or on empty space.
        LVApplications_DblClick();
    } else if (watched == &m_widgets.applications && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            LVApplications_KeyPress(EnterKey);
        else if (!key->text().isEmpty())
            LVApplications_KeyPress(key->text().front().unicode());
    }
    return QObject::eventFilter(watched, event);
}

void Launcher::LVApplications_DblClick()
{
    LanceApplic();
}

void Launcher::LVApplications_KeyPress(int keyAscii)
{
    if (keyAscii == EnterKey)
        LanceApplic();
}

void Launcher::LanceApplic()
{
    QString commandLine;
    try {
        const int position = selectedPosition(m_widgets.applications);
        m_workingDirectory.enter();

        const ApplicationEntry* entry = position > 0 ? m_entryAt(position) : nullptr;
        if (!entry)
            throw Failure{Failure::SubscriptOutOfRange, QStringLiteral("Subscript out of range")};
        const LaunchCommand command =
            composeCommand(position, *entry, m_services.program, m_workingDirectory.chosen(),
                           m_widgets.files.fileName());
        commandLine = command.commandLine;
        if (commandLine.isEmpty())
            return;
        const BusyPointer busy;
        if (command.program)
            m_services.processes.startProgram(*command.program, command.arguments,
                                              m_workingDirectory.path());
        else
            m_services.processes.start(commandLine, m_workingDirectory.path());
    } catch (const Failure& failure) {
        // The busy pointer is already gone with the scope that failed.
        report(commandLine, failure);
    }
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
