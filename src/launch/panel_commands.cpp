// SPDX-License-Identifier: MIT
#include "launch/panel_commands.h"

#include "language/language.h"
#include "launch/directory_list.h"
#include "launch/file_list.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/file_system_worker.h"
#include "platform/message_boxes.h"
#include "platform/process_starter.h"
#include "shell/working_directory.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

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
                             FileSystemWorker& fileSystem, MessageBoxes& messages,
                             const Language& language, const Widgets& widgets, QObject* parent)
    : QObject(parent), m_desktop(desktop), m_processes(processes), m_fileSystem(fileSystem),
      m_messages(messages), m_language(language), m_widgets(widgets)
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
    const QString directory = m_widgets.directories.path();
    const QString path = withTrailingSeparator(directory) + name;
    // GIO reads the file for its type.
    openWith(directory, path, Text::NoProgramForFile, [&desktop = m_desktop, path] {
        const std::optional<DesktopApplication> program = desktop.registeredFor(path);
        return program ? program : desktop.textEditor();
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
    const QString directory = highlightedDirectory();
    openWith(directory, directory, Text::NoFileManager,
             [&desktop = m_desktop] { return desktop.fileManager(); });
}

void PanelCommands::mnuOpenTerminal_Click()
{
    const QString directory = highlightedDirectory();
    // The texts are taken here: the language is the GUI thread's.
    const QString noTerminal = m_language.text(Text::NoTerminal);
    const QString unavailable = m_language.text(Text::DesktopServicesUnavailable);
    const QString failed = m_language.text(Text::TerminalFailed);
    // The work holds what outlives the window: it may answer after it.
    inLane(directory,
           [&desktop = m_desktop, &processes = m_processes, directory, noTerminal, unavailable,
            failed]() -> std::optional<QString> {
               std::optional<DesktopApplication> terminal;
               try {
                   terminal = desktop.terminal();
               } catch (const Failure& failure) {
                   // Not "no terminal": the desktop could not be asked.
                   return unavailable.arg(FileNames::shown(directory), failure.description);
               }
               if (!terminal)
                   return noTerminal.arg(FileNames::shown(directory));
               // The directory is the terminal's working directory, never a word of
               // a command line: no name can be read as an option or a command.
               try {
                   if (terminal->desktopFile.isEmpty())
                       processes.startProgram(terminal->executable, {}, directory);
                   else
                       processes.start(terminal->desktopFile, directory);
               } catch (const Failure& failure) {
                   return failed.arg(FileNames::shown(terminal->executable),
                                     FileNames::shown(directory), failure.description);
               }
               return std::nullopt;
           });
}

void PanelCommands::openWith(const QString& lane, const QString& path, Text::Offset noProgram,
                             std::function<std::optional<DesktopApplication>()> question)
{
    const QString none = m_language.text(noProgram);
    const QString unavailable = m_language.text(Text::DesktopServicesUnavailable);
    const QString failed = m_language.text(Text::OpenFailed);
    inLane(lane,
           [&desktop = m_desktop, path, question = std::move(question), none, unavailable,
            failed]() -> std::optional<QString> {
               std::optional<DesktopApplication> program;
               try {
                   program = question();
               } catch (const Failure& failure) {
                   // Not "no program": the desktop could not be asked.
                   return unavailable.arg(FileNames::shown(path), failure.description);
               }
               if (!program)
                   return none.arg(FileNames::shown(path));
               try {
                   desktop.open(*program, path);
               } catch (const Failure& failure) {
                   return failed.arg(program->executable + QLatin1Char(' ') +
                                         FileNames::shown(path),
                                     failure.description);
               }
               return std::nullopt;
           });
}

void PanelCommands::inLane(const QString& lane, std::function<std::optional<QString>()> work)
{
    // Every opening asked for is wanted: none replaces another. What goes
    // wrong is said on the GUI thread, once the lane answers.
    m_fileSystem.ask(lane, FileSystemWorker::Each,
                     [work = std::move(work), self = QPointer(this)](
                         const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
                         std::optional<QString> problem = work();
                         if (!problem)
                             return {};
                         return [self, problem = std::move(*problem)] {
                             if (self)
                                 self->warn(problem);
                         };
                     });
}

void PanelCommands::mnuRefresh_Click()
{
    m_widgets.files.refresh();
}

void PanelCommands::warn(const QString& text)
{
    m_messages.show(text, MessageBoxes::Exclamation);
}
