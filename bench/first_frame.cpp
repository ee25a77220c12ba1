// SPDX-License-Identifier: MIT
// DURovoz's start as main.cpp makes it, ended at its first frame: what a
// start costs up to the window on the screen, for bench/startup_instructions.sh.
// It runs in the home and settings the environment gives.
#include "first_frame.h"
#include "platform/icon_theme_name.h"
#include "window/desktop_services.h"
#include "window/form1.h"
#include "window/session.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    (void)argc;
    QApplication::setApplicationName(QStringLiteral("durovoz"));
    QApplication::setDesktopFileName(QStringLiteral("durovoz"));
    ensureIconTheme();

    DesktopServices services;
    Session session(services.store, services.volumes, services.fileSystem, services.messages);
    Form1 window(services.forWindow(), session);
    services.attachTo(&window);
    endAtFirstFrame(window);
    window.show();
    return QApplication::exec();
}
