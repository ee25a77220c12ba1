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
    PanelCommands(DesktopApplications& desktop, ProcessStarter& processes, MessageBoxes& messages,
                  const Language& language, const Widgets& widgets, QObject* parent = nullptr);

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
    // The desktop's answer to `question`, the program for `path`; none
    // when it has none, said with the text `noProgram`, or cannot be asked,
    // said with why.
    [[nodiscard]] std::optional<DesktopApplication>
    programFor(const QString& path, Text::Offset noProgram,
               const std::function<std::optional<DesktopApplication>()>& question);
    // Opens `path` with the program for it (programFor); says why when it
    // does not start.
    void openWith(const QString& path, Text::Offset noProgram,
                  const std::function<std::optional<DesktopApplication>()>& question);
    void warn(const QString& text);

    DesktopApplications& m_desktop;
    ProcessStarter& m_processes;
    MessageBoxes& m_messages;
    const Language& m_language;
    Widgets m_widgets;
    // The directory list's surface, compared by address only: it may be
    // part-way through its destruction when its last events arrive.
    QObject* m_directoriesViewport = nullptr;
};
