// SPDX-License-Identifier: MIT
#pragma once

#include "language/text.h"
#include "platform/desktop_applications.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class DirectoryList;
class FileList;
class FileSystemWorker;
class Language;
class MessageBoxes;
class ProcessStarter;
class QMenu;

// The working-directory panel's commands: opening a data file with its
// program, opening a directory in the file manager or a terminal, the
// directory list's pop-up and re-reading the file list.
class PanelCommands : public QObject {
    Q_OBJECT
public:
    struct Widgets {
        DirectoryList& directories;
        FileList& files;
        QMenu& mnuHidden; // the directory list's pop-up
    };

    // Double-clicking a data file or Enter on it, releasing a button over
    // the directory list and its menu key run their handlers from then on.
    // The desktop is asked and programs are started in `fileSystem`'s lane
    // of the file or directory opened: either may read it.
    PanelCommands(DesktopApplications& desktop, ProcessStarter& processes,
                  FileSystemWorker& fileSystem, MessageBoxes& messages, const Language& language,
                  const Widgets& widgets, QObject* parent = nullptr);

    // The right button alone (2) pops up mnuHidden at the pointer.
    void DirList_MouseUp(int button, Qt::KeyboardModifiers shift, const QPoint& position);
    // The Menu key or Shift+F10 pops up mnuHidden at the highlighted entry.
    void DirList_MenuKey();
    // Opens the highlighted data file with the program registered for its
    // type, else with the text editor; says so when neither can open it.
    void File1_DblClick();
    // Enter on the data file that has the focus: highlights it and opens it
    // as a double-click does.
    void File1_Enter();
    // Opens the directory list's highlighted entry in the file manager.
    void mnuLaunchExplorer_Click();
    // Opens the desktop's terminal in the directory list's highlighted
    // entry; says so when there is none or it does not start.
    void mnuOpenTerminal_Click();
    // Re-reads the file list; nothing else.
    void mnuRefresh_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The directory list's highlighted entry; the opened directory when
    // only that is highlighted.
    [[nodiscard]] QString highlightedDirectory() const;
    // Opens `path` with the program that `question` gives for it, in the
    // lane `lane`; says, once that answers, when there is none (the text
    // `noProgram`), when the desktop cannot be asked, or when it does not
    // start.
    void openWith(const QString& lane, const QString& path, Text::Offset noProgram,
                  std::function<std::optional<DesktopApplication>()> question);
    // Runs `work` in the lane `lane`; the problem it returns, if any, is
    // said once it answers.
    void inLane(const QString& lane, std::function<std::optional<QString>()> work);
    void warn(const QString& text);

    DesktopApplications& m_desktop;
    ProcessStarter& m_processes;
    FileSystemWorker& m_fileSystem;
    MessageBoxes& m_messages;
    const Language& m_language;
    Widgets m_widgets;
    // The directory list's surface, compared by address only: it may be
    // part-way through its destruction when its last events arrive.
    QObject* m_directoriesViewport = nullptr;
};
