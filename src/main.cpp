// SPDX-License-Identifier: MIT
// The composition root: builds the services and the window, then runs.
#include "platform/icon_theme.h"
#include "window/desktop_services.h"
#include "window/form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("durovoz"));
    QApplication::setDesktopFileName(QStringLiteral("durovoz"));
    ensureIconTheme();

    DesktopServices services;
    Form1 window(services.forWindow());
    services.attachTo(&window);
    QObject::connect(&window, &Form1::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
