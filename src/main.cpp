// SPDX-License-Identifier: MIT
// The composition root: builds the services and the window, then runs.
#include "platform/desktop_help_viewer.h"
#include "platform/gio_desktop_applications.h"
#include "platform/gio_file_icons.h"
#include "platform/icon_theme.h"
#include "platform/program_info.h"
#include "platform/qt_common_dialog.h"
#include "platform/qt_message_boxes.h"
#include "platform/spawn_process_starter.h"
#include "platform/volumes.h"
#include "shell/settings_store.h"
#include "window/form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("durovoz"));
    QApplication::setDesktopFileName(QStringLiteral("durovoz"));
    ensureIconTheme();

    const ProgramInfo program = ProgramInfo::current();
    SettingsStore store(SettingsStore::defaultPath());
    QtMessageBoxes messages;
    MountedVolumes volumes;
    SpawnProcessStarter processes;
    GioDesktopApplications desktop;
    DesktopHelpViewer helpViewer(desktop);
    GioFileIcons fileIcons;
    QtCommonDialog CMDialog;

    Form1 window(
        {store, messages, volumes, program, helpViewer, processes, desktop, fileIcons, CMDialog});
    messages.setParentWindow(&window);
    CMDialog.setParentWindow(&window);
    QObject::connect(&window, &Form1::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
