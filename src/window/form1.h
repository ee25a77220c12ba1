// SPDX-License-Identifier: MIT
#pragma once

// How the pieces meet. main.cpp builds the services (DesktopServices) and the
// Session, which keeps the language, the working directory and the window's
// geometry, and hands both to Form1. Form1 builds its widgets (Form1Ui) and,
// as members, the classes that own the behaviour, wires each event to its
// owner and runs Form_Load: the application list, the session's restore, the
// captions, the frame (WindowFrame). The panel's lists show the session's
// WorkingDirectory, the Launcher enters it and starts entries (launch/);
// Catalogue and CatalogueCommands keep the application list (catalogue/).
// Closing the window in any way runs MnuFileExit_Click: the session saves
// what it keeps, under its exit policy, and the program ends.

#include "catalogue/application_list.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_commands.h"
#include "language/qt_translations.h"
#include "launch/directory_commands.h"
#include "launch/launch_recall.h"
#include "launch/launcher.h"
#include "launch/panel_commands.h"
#include "launch/recent_files_menu.h"
#include "launch/working_directory_panel.h"
#include "shell/working_directory.h"
#include "window/form1_ui.h"
#include "window/help_commands.h"
#include "window/splitter_handlers.h"
#include "window/window_frame.h"

#include <QMainWindow>

#include <optional>

class CommonDialog;
class DesktopApplications;
class FileIcons;
class HelpViewer;
class MessageBoxes;
class ProcessStarter;
class Session;
class SettingsStore;
class Volumes;
struct Failure;
struct ProgramInfo;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // What the window needs from outside; all of it outlives the window.
    struct Services {
        SettingsStore& store;
        MessageBoxes& messages;
        const Volumes& volumes;
        const ProgramInfo& program;
        HelpViewer& helpViewer;
        ProcessStarter& processes;
        DesktopApplications& desktop;
        const FileIcons& fileIcons;
        CommonDialog& CMDialog;
    };

    // `session` outlives the window too.
    Form1(const Services& services, Session& session, QWidget* parent = nullptr);
    ~Form1() override;

    [[nodiscard]] const Form1Ui& ui() const { return m_ui; }
    [[nodiscard]] const Catalogue& catalogue() const { return m_catalogue; }
    [[nodiscard]] ApplicationList& applicationList() { return m_applicationList; }
    [[nodiscard]] const ContextHelp& help() const { return m_helpCommands.help(); }

    // Opens the panel on `directory` (FileNames' form) as if the user had
    // chosen it there; given after start-up, it wins over the saved one. A
    // directory that cannot be opened changes nothing and answers why.
    void chooseDirectory(const QString& directory, WorkingDirectory::Answer answer);
    // Saves what the session keeps and ends the program, once.
    void MnuFileExit_Click();

signals:
    // The program has saved its options and is ending.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The frame follows showing, moving, resizing and drawing; a new size
    // or state lays the panes out again; activation catches up with the store.
    bool event(QEvent* event) override;

private:
    void Form_Load();
    // Every text in the session's language.
    void InitShell();
    // The session's note, if any, after the window's title.
    void showNote();
    // The store, busy at start, has answered: what it holds replaces the
    // defaults the user has not changed.
    void takeStored();
    void Form_Resize();
    void placeWidgets();

    // Built in this order, each from those above it; the frame first, as it
    // follows the window's events from the start.
    Services m_services;
    Session& m_session;
    WindowFrame m_frame;
    Form1Ui m_ui;
    WorkingDirectoryPanel m_panel;
    Catalogue m_catalogue;
    ApplicationList m_applicationList;
    Launcher m_launcher;
    PanelCommands m_panelCommands;
    DirectoryCommands m_directoryCommands;
    LaunchRecall m_launchRecall; // after the panel, which lists the directory first
    RecentFilesMenu m_recentFiles;
    CatalogueCommands m_catalogueCommands;
    SplitterHandlers m_splitters;
    HelpCommands m_helpCommands;
    QtTranslations m_qtTexts; // Qt's own texts follow the session's language
    QString m_title;          // without a note
    bool m_ended = false;
};
