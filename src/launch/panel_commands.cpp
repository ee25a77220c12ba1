// SPDX-License-Identifier: MIT
#include "launch/panel_commands.h"

#include "language/language.h"
#include "launch/directory_list.h"
#include "launch/file_list.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/message_boxes.h"
#include "shell/working_directory.h"

#include <QCursor>
#include <QMenu>

namespace {
constexpr int RightButton = 2;
}

PanelCommands::PanelCommands(DesktopApplications& desktop, MessageBoxes& messages,
                             const Language& language, const Widgets& widgets, QObject* parent)
    : QObject(parent), m_desktop(desktop), m_messages(messages), m_language(language),
      m_widgets(widgets)
{
    connect(&m_widgets.directories, &DirectoryList::mouseReleased, this,
            &PanelCommands::DirList_MouseUp);
    connect(&m_widgets.files, &FileList::doubleClicked, this, &PanelCommands::File1_DblClick);
}

void PanelCommands::DirList_MouseUp(int button, Qt::KeyboardModifiers, const QPoint&)
{
    if (button == RightButton)
        m_widgets.mnuHidden.popup(QCursor::pos());
}

void PanelCommands::File1_DblClick()
{
    const QString name = m_widgets.files.fileName();
    if (name.isEmpty())
        return;
    // The full path: the registered program may start anywhere, and the
    // process's current directory need not be the panel's.
    const QString path = withTrailingSeparator(m_widgets.directories.path()) + name;
    std::optional<DesktopApplication> program = m_desktop.registeredFor(path);
    if (!program)
        program = m_desktop.textEditor();
    openWith(program, path, Text::NoProgramForFile);
}

void PanelCommands::mnuLaunchExplorer_Click()
{
    const DirectoryList& list = m_widgets.directories;
    QString directory = list.entry(list.listIndex());
    if (directory.isEmpty())
        directory = list.path();
    openWith(m_desktop.fileManager(), directory, Text::NoFileManager);
}

void PanelCommands::openWith(const std::optional<DesktopApplication>& program, const QString& path,
                             Text::Offset noProgram)
{
    if (!program) {
        warn(m_language.text(noProgram).arg(FileNames::shown(path)));
        return;
    }
    try {
        m_desktop.open(*program, path);
    } catch (const Failure& failure) {
        warn(m_language.text(Text::OpenFailed)
                 .arg(program->executable + QLatin1Char(' ') + FileNames::shown(path),
                      failure.description));
    }
}

void PanelCommands::mnuRefresh_Click()
{
    m_widgets.files.refresh();
}

void PanelCommands::warn(const QString& text)
{
    m_messages.show(text, MessageBoxes::Exclamation);
}
