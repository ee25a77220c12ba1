// SPDX-License-Identifier: MIT
#pragma once

#include "platform/desktop_help_viewer.h"
#include "platform/file_system_worker.h"
#include "platform/gio_services.h"
#include "platform/program_info.h"
#include "platform/qt_common_dialog.h"
#include "platform/qt_message_boxes.h"
#include "platform/spawn_process_starter.h"
#include "platform/volumes.h"
#include "shell/settings_store.h"
#include "window/form1.h"

// The real desktop services and the user's settings store, built in one
// place for the program and for the benchmarks that measure it.
struct DesktopServices {
    DesktopServices() : store(SettingsStore::defaultPath()) {}

    // What the main window is handed; all of it lives as long as this object.
    [[nodiscard]] Form1::Services forWindow()
    {
        return {store,     messages, volumes,   program, helpViewer,
                processes, desktop,  fileIcons, CMDialog};
    }
    // Message boxes and the file dialog are modal to `window`.
    void attachTo(QWidget* window)
    {
        messages.setParentWindow(window);
        CMDialog.setParentWindow(window);
    }

    const ProgramInfo program = ProgramInfo::current();
    // Every question to the file system about a directory the user can
    // reach: none is asked on the GUI thread.
    FileSystemWorker fileSystem;
    SettingsStore store;
    QtMessageBoxes messages;
    MountedVolumes volumes{fileSystem};
    SpawnProcessStarter processes;
    DesktopApplicationsOnUse desktop;
    DesktopHelpViewer helpViewer{desktop};
    FileIconsOnUse fileIcons;
    QtCommonDialog CMDialog;
};
