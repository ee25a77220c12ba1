// SPDX-License-Identifier: MIT
#include "launch/panel_commands.h"

#include "language/language.h"
#include "launch/directory_list.h"
#include "launch/file_list.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/message_boxes.h"
#include "platform/process_starter.h"
#include "shell/working_directory.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {
constexpr int RightButton = 2;

// The design's number of a mouse button: 1 left, 2 right, 4 middle.
int buttonValue(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return RightButton;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

bool isMenuKey(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Menu ||
           (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}
} // namespace

PanelCommands::PanelCommands(DesktopApplications& desktop, ProcessStarter& processes,
                             MessageBoxes& messages, const Language& language,
                             const Widgets& widgets, QObject* parent)
    : QObject(parent), m_desktop(desktop), m_processes(processes), m_messages(messages),
      m_language(language), m_widgets(widgets)
{
    connect(&m_widgets.files, &FileList::doubleClicked, this, &PanelCommands::File1_DblClick);
    // The lists stay plain views: their keys and buttons that run commands
    // are taken here. A button is released over the directory list's surface.
    m_widgets.files.installEventFilter(this);
    m_widgets.directories.installEventFilter(this);
    m_directoriesViewport = m_widgets.directories.viewport();
    m_directoriesViewport->installEventFilter(this);
}

void PanelCommands::DirList_MouseUp(int button, Qt::KeyboardModifiers, const QPoint&)
{
    if (button == RightButton)
        m_widgets.mnuHidden.popup(QCursor::pos());
}

void PanelCommands::DirList_MenuKey()
{
    // The X11 Menu key is both a key and a context-menu request: one pop-up.
    if (m_widgets.mnuHidden.isVisible())
        return;
    // Just below the entry, so that the pop-up does not hide what it acts on.
    const QRect entry = m_widgets.directories.highlightedEntryOnScreen();
    m_widgets.mnuHidden.popup(QPoint(entry.left(), entry.top() + entry.height()));
}

bool PanelCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_directoriesViewport && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        DirList_MouseUp(buttonValue(mouse->button()), mouse->modifiers(),
                        mouse->position().toPoint());
    }
    if (watched == &m_widgets.directories) {
        // The X11 Menu key arrives as a context-menu request as well as a
        // key: taken as the key. The right button has its handler on release.
        const bool menuKey =
            (event->type() == QEvent::KeyPress && isMenuKey(*static_cast<QKeyEvent*>(event))) ||
            (event->type() == QEvent::ContextMenu &&
             static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard);
        if (menuKey) {
            DirList_MenuKey();
            return true;
        }
    }
    if (watched == &m_widgets.files && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            modifiers == Qt::NoModifier) {
            File1_Enter();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PanelCommands::File1_Enter()
{
    FileList& files = m_widgets.files;
    const QModelIndex current = files.currentIndex();
    if (!current.isValid())
        return;
    // The focus frame may stand on a file that is not highlighted yet: Enter
    // takes the file the user sees it on, as a double-click takes the one clicked.
    files.setCurrentRow(current.row());
    File1_DblClick();
}

void PanelCommands::File1_DblClick()
{
    const QString name = m_widgets.files.fileName();
    if (name.isEmpty())
        return;
    // The full path: the registered program may start anywhere, and the
    // process's current directory need not be the panel's.
    const QString path = withTrailingSeparator(m_widgets.directories.path()) + name;
    openWith(path, Text::NoProgramForFile, [this, &path] {
        const std::optional<DesktopApplication> program = m_desktop.registeredFor(path);
        return program ? program : m_desktop.textEditor();
    });
}

QString PanelCommands::highlightedDirectory() const
{
    const DirectoryList& list = m_widgets.directories;
    const QString directory = list.entry(list.listIndex());
    return directory.isEmpty() ? list.path() : directory;
}

void PanelCommands::mnuLaunchExplorer_Click()
{
    openWith(highlightedDirectory(), Text::NoFileManager,
             [this] { return m_desktop.fileManager(); });
}

void PanelCommands::mnuOpenTerminal_Click()
{
    const QString directory = highlightedDirectory();
    const std::optional<DesktopApplication> terminal =
        programFor(directory, Text::NoTerminal, [this] { return m_desktop.terminal(); });
    if (!terminal)
        return;
    // The directory is the terminal's working directory, never a word of a
    // command line: no name can be read as an option or a command.
    try {
        if (terminal->desktopFile.isEmpty())
            m_processes.startProgram(terminal->executable, {}, directory);
        else
            m_processes.start(terminal->desktopFile, directory);
    } catch (const Failure& failure) {
        warn(m_language.text(Text::TerminalFailed)
                 .arg(FileNames::shown(terminal->executable), FileNames::shown(directory),
                      failure.description));
    }
}

std::optional<DesktopApplication>
PanelCommands::programFor(const QString& path, Text::Offset noProgram,
                          const std::function<std::optional<DesktopApplication>()>& question)
{
    try {
        std::optional<DesktopApplication> program = question();
        if (!program)
            warn(m_language.text(noProgram).arg(FileNames::shown(path)));
        return program;
    } catch (const Failure& failure) {
        // Not "no program": the desktop could not be asked.
        warn(m_language.text(Text::DesktopServicesUnavailable)
                 .arg(FileNames::shown(path), failure.description));
        return std::nullopt;
    }
}

void PanelCommands::openWith(const QString& path, Text::Offset noProgram,
                             const std::function<std::optional<DesktopApplication>()>& question)
{
    const std::optional<DesktopApplication> program = programFor(path, noProgram, question);
    if (!program)
        return;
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
