// SPDX-License-Identifier: MIT
#pragma once

#include "fixed_volumes.h"
#include "launch/directory_list.h"
#include "launch/drive_list.h"
#include "launch/file_list.h"
#include "launch/working_directory_panel.h"
#include "shell/settings_store.h"
#include "shell/working_directory.h"
#include "test_environment.h"

// The working-directory panel over real lists, as the window wires it: the
// volumes "/", the test's root and `moreRoots`, and a private store for the
// working directory it keeps.
struct PanelFixture {
    explicit PanelFixture(const TestEnvironment& env, const QStringList& moreRoots = {})
        : volumes(QStringList{QStringLiteral("/"), env.root()} + moreRoots),
          store(env.settingsPath())
    {
    }

    FixedVolumes volumes;
    SettingsStore store;
    DriveList drives{volumes};
    DirectoryList directories;
    FileList files;
    WorkingDirectory workingDirectory{store, volumes};
    WorkingDirectoryPanel panel{drives, directories, files, volumes, workingDirectory};
};
