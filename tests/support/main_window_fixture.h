// SPDX-License-Identifier: MIT
#pragma once

#include "fake_desktop_applications.h"
#include "fixed_volumes.h"
#include "platform/file_system_worker.h"
#include "platform/program_info.h"
#include "recording_file_icons.h"
#include "recording_help_viewer.h"
#include "recording_message_boxes.h"
#include "recording_process_starter.h"
#include "scripted_common_dialog.h"
#include "shell/settings_store.h"
#include "test_environment.h"
#include "window/form1.h"
#include "window/session.h"

#include <QTest>

// One run of the main window over a private store, with a recording or
// scripted fake for every desktop service, and the session it keeps. Tests
// derive their own run from it.
struct MainWindowFixture {
    // `retries`: how the session tries the store again while it is busy.
    explicit MainWindowFixture(const TestEnvironment& env, int revision = 3,
                               StoreRetry::Schedule retries = {})
        : store(env.settingsPath()),
          volumes({QStringLiteral("/"), env.root()}), program{env.makeDirectory(
                                                                  QStringLiteral("program")),
                                                              2, 1, revision},
          session(store, volumes, fileSystem, messages, retries),
          window({store, messages, volumes, program, helpViewer, processes, desktop, fileIcons,
                  dialog},
                 session)
    {
    }

    // The pictures are decoded on threads nobody waits for (a file on a
    // dead mount must not hold the exit); the test's icons, which they
    // read, go with the fixture, so their reads end first. Test files
    // always answer.
    ~MainWindowFixture() { window.catalogue().ImageList1().waitForDone(); }

    // Shows the window and waits until it is active, so that no late
    // activation takes the focus from what the test types into; whether it became so.
    [[nodiscard]] bool showActive()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // A stored value of the program, or "<absent>".
    [[nodiscard]] QString saved(const char* section, const char* key) const
    {
        return store.getSetting(QStringLiteral("DURovoz"), QLatin1String(section),
                                QLatin1String(key), QStringLiteral("<absent>"));
    }

    // Every answer on the spot, as a directory that answers at once gives it.
    FileSystemWorker fileSystem{FileSystemWorker::Forever};
    SettingsStore store;
    RecordingMessageBoxes messages;
    FixedVolumes volumes;
    ProgramInfo program;
    RecordingHelpViewer helpViewer;
    RecordingProcessStarter processes;
    FakeDesktopApplications desktop;
    RecordingFileIcons fileIcons;
    ScriptedCommonDialog dialog;
    Session session;
    Form1 window;
};
