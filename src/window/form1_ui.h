// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/catalogue_commands.h"
#include "window/captions.h"

#include <QString>

#include <array>

class DirectoryList;
class DriveList;
class FileFilterField;
class FileList;
class QAction;
class QLabel;
class QListView;
class QMainWindow;
class QMenu;
class PathField;
class SplitterBar;
class Volumes;
class WorkingDirectory;
struct FormLayout;

// The main window's widgets and menus as the window was designed, each
// named after its role so that every other piece can refer to it. All of
// them are built with it, over the window.
struct Form1Ui {
    Form1Ui(QMainWindow* window, const Volumes& volumes, WorkingDirectory& workingDirectory)
    {
        setupUi(window, volumes, workingDirectory);
    }

    QLabel* Label1 = nullptr;
    DriveList* DrvList = nullptr;
    DirectoryList* DirList = nullptr;
    FileList* File1 = nullptr;
    SplitterBar* Separator1 = nullptr;
    SplitterBar* SeparatorV = nullptr;
    QListView* LVApplications = nullptr;
    QLabel* Label2 = nullptr;
    // Over the data-file list: a directory asked for that is not answering.
    QLabel* notAnswering = nullptr;
    PathField* pathField = nullptr; // Ctrl+L: over Label1 and DrvList while open
    // Ctrl+F: over File1, in its place, while in use.
    FileFilterField* filterField = nullptr;

    QMenu* MnuFile = nullptr;
    QAction* mnuGoTo = nullptr; // opens the path field
    QMenu* mnuRecent = nullptr; // the recent working directories
    QAction* MnuFileExit = nullptr;
    QMenu* MnuOption = nullptr;
    QAction* mnuSetAppl = nullptr;
    QMenu* MnuOptLang = nullptr;
    std::array<QAction*, 6> MnuLang{};
    QAction* mnuSepar = nullptr;
    CatalogueCommands::PropertyActions mnuProp{}; // as CatalogueCommands::Property
    QMenu* mnuView = nullptr;
    QAction* mnuRefresh = nullptr;
    QMenu* mnuH = nullptr;
    std::array<QAction*, 2> MnuHelp{};
    QMenu* mnuHidden = nullptr; // never on the menu bar: the directory list's pop-up
    QMenu* mnuEntry = nullptr;  // never on the menu bar: an application's pop-up, of mnuProp
    QAction* mnuLaunchExplorer = nullptr;
    QAction* mnuOpenTerminal = nullptr;
    // On no menu, reached from anywhere in the window: Ctrl+F opens the
    // filter field; Ctrl+1 ... Ctrl+9 start the first nine applications.
    QAction* mnuFilter = nullptr;
    std::array<QAction*, 9> mnuStartEntry{};

    // The captions that follow the interface language, bound as the
    // widgets above are built.
    Captions captions;

    // Puts the widgets where the layout model says, at `dpi`.
    void place(const FormLayout& layout, double dpi) const;

private:
    void setupUi(QMainWindow* window, const Volumes& volumes, WorkingDirectory& workingDirectory);
};
