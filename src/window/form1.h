// SPDX-License-Identifier: MIT
#pragma once

// How the pieces meet. main.cpp builds the services (DesktopServices) and
// hands them to Form1, which builds its widgets (Form1Ui, binding each caption
// to its widget) and runs Form_Load: the application list, the saved options,
// the captions. Each event goes to the class that owns it: the WorkingDirectory
// holds the directory chosen, which the panel's drive, directory and file
// lists show, and the Launcher enters it and starts the selected entry
// (launch/); Catalogue and CatalogueCommands keep and edit the application
// list (catalogue/); FormLayout, SplitterHandlers and About are window/'s;
// Language and ContextHelp language/'s. Closing the window in any way runs
// MnuFileExit_Click, which saves the options and ends the program.

#include "catalogue/application_entry.h"
#include "language/context_help.h"
#include "language/language.h"
#include "language/qt_translations.h"
#include "shell/working_directory.h"
#include "window/form1_ui.h"
#include "window/form_layout.h"
#include "window/outer_geometry.h"

#include <QMainWindow>

#include <optional>

class DesktopApplications;
class ApplicationList;
class Catalogue;
class CatalogueCommands;
class CommonDialog;
class DirectoryCommands;
class FileIcons;
class HelpViewer;
class Launcher;
class MessageBoxes;
class PanelCommands;
class ProcessStarter;
class SettingsStore;
class SplitterHandlers;
class Volumes;
class WorkingDirectoryPanel;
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

    explicit Form1(const Services& services, QWidget* parent = nullptr);
    ~Form1() override;

    [[nodiscard]] const Form1Ui& ui() const { return m_ui; }
    [[nodiscard]] const Language& language() const { return m_language; }
    [[nodiscard]] const FormLayout& layoutModel() const { return m_layout; }
    [[nodiscard]] QString workingDirectory() const { return m_workingDirectory.path(); }
    [[nodiscard]] const QList<ApplicationEntry>& BuiltinTools() const;
    [[nodiscard]] const Catalogue& catalogue() const { return *m_catalogue; }
    [[nodiscard]] ApplicationList& applicationList() const { return *m_applicationList; }
    // The entry at list position `position` (from 1): the built-in tools
    // first, then the custom applications; nullptr when none.
    [[nodiscard]] const ApplicationEntry* entryAt(int position) const;

    // Opens the panel on `directory` (FileNames' form) as if the user had
    // chosen it there; given after start-up, it wins over the saved one. A
    // directory that cannot be opened changes nothing and says why.
    [[nodiscard]] std::optional<Failure> chooseDirectory(const QString& directory);

    void RedrawAll();
    void InitShell();
    void MnuLang_Click(int index);
    void MnuFileExit_Click();
    void Form_Resize();
    void UpdateCurrentHelp(const qint16& index);
    void MnuHelp_Click(int index);
    [[nodiscard]] const ContextHelp& help() const { return m_help; }

signals:
    // The program has saved its options and is ending.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Showing, moving, resizing and a change of state: the frame is fitted
    // to the outer size asked for, and the panes are laid out again.
    bool event(QEvent* event) override;

private:
    void Form_Load();
    void RecupOptions();
    // A start-up step failed: the read error, once for all of the store's own failures.
    void reportReadError(const Failure& failure);
    void placeWidgets();
    void applyOuterGeometry();
    void fitFrame();
    void readWindowSize();
    [[nodiscard]] float outerTwips(int pixels, float requested) const;
    [[nodiscard]] QRect savedFrame() const;

    Services m_services;
    Form1Ui m_ui;
    WorkingDirectoryPanel* m_panel = nullptr;
    Launcher* m_launcher = nullptr;
    PanelCommands* m_panelCommands = nullptr;
    DirectoryCommands* m_directoryCommands = nullptr;
    Language m_language;
    QtTranslations m_qtTexts; // Qt's own texts follow m_language
    FormLayout m_layout;
    WorkingDirectory m_workingDirectory{m_services.store, m_services.volumes};
    Catalogue* m_catalogue = nullptr;
    ApplicationList* m_applicationList = nullptr;
    CatalogueCommands* m_catalogueCommands = nullptr;

    // The outer geometry asked for, in twips. It is given to the window once
    // the desktop has framed it, since only then is the frame's size known.
    // A stored value that cannot be read leaves the default in place.
    OuterGeometry m_requested = DefaultOuterGeometry;
    // Where the desktop places windows itself, only the size is given.
    bool m_canPlace = true;
    bool m_framePending = false;
    bool m_ended = false;
    bool m_iconGiven = false;
    // The store itself failed while the options were read (busy past the
    // wait, input or output): what shows are defaults, not the user's values.
    bool m_optionsUnread = false;
    bool m_languageChosen = false; // through the Language menu, in this run

    // Selecting an entry chooses whose help F1 opens.
    void helpForPosition(int position);
    ContextHelp m_help{m_services.program};
    SplitterHandlers* m_splitters = nullptr;
};
