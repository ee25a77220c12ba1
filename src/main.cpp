// SPDX-License-Identifier: MIT
// The composition root: reads the command line, builds the services, the
// session and the window, then runs.
#include "durovoz_version.h"
#include "platform/directory_check.h"
#include "platform/file_names.h"
#include "platform/file_system_worker.h"
#include "platform/icon_theme_name.h"
#include "platform/process_directory.h"
#include "shell/command_line.h"
#include "shell/working_directory.h"
#include "window/desktop_services.h"
#include "window/form1.h"
#include "window/session.h"

#include <QApplication>

#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    // Read before Qt starts: --help and --version need no display, and a
    // refused command line ends before the settings store is opened.
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    // The directory named is checked in its own lane, for as long as the
    // window would wait before saying it is not answering: one on a mount
    // that does not answer is taken as given, and the window says so.
    const CommandLine commandLine = [&] {
        FileSystemWorker fileSystem(WorkingDirectory::NotAnsweringMs);
        return parseCommandLine(arguments, currentDirectory(), [&](const QString& path) {
            std::optional<Failure> answer;
            fileSystem.ask(path, FileSystemWorker::Each,
                           [path, &answer](const FileSystemWorker::Post&) {
                               std::optional<Failure> failure = checkReadableDirectory(path);
                               return [&answer, failure] {
                                   answer = failure;
                               };
                           });
            return answer;
        });
    }();
    switch (commandLine.outcome) {
    case CommandLine::Outcome::Help:
    case CommandLine::Outcome::Version:
        // Text that could not be written is a failure, with nothing more to say.
        if (std::fputs(commandLine.text.toUtf8().constData(), stdout) < 0 ||
            std::fflush(stdout) != 0)
            return CommandLine::UnwrittenStatus;
        return 0;
    case CommandLine::Outcome::Refused:
        std::fputs(commandLine.text.toUtf8().constData(), stderr);
        return CommandLine::RefusedStatus;
    case CommandLine::Outcome::Start:
        break;
    }

    // Qt is handed its own options alone: all were read above, and a
    // directory named like one of them, given after "--", must not be taken
    // for it. Qt keeps the strings for the life of the application.
    QList<QByteArray> qtArguments = commandLine.qtArguments;
    std::vector<char*> qtArgv{argv[0]};
    for (QByteArray& argument : qtArguments)
        qtArgv.push_back(argument.data());
    int qtArgc = int(qtArgv.size());
    qtArgv.push_back(nullptr);
    QApplication app(qtArgc, qtArgv.data());
    QApplication::setApplicationName(QStringLiteral("durovoz"));
    // The Wayland app id, by which the desktop finds the entry and its icon.
    QApplication::setDesktopFileName(QString::fromLatin1(DurovozAppId));
    ensureIconTheme();

    DesktopServices services;
    // What the window keeps from one run to the next, read as the window is built.
    Session session(services.store, services.volumes, services.fileSystem, services.messages);
    Form1 window(services.forWindow(), session);
    services.attachTo(&window);
    bool refused = false;
    if (!commandLine.directory.isEmpty()) {
        // Gone since it was checked: refused as then, with nothing saved,
        // whether it answers at once or once the program runs.
        window.chooseDirectory(commandLine.directory, [&](const std::optional<Failure>& failure) {
            if (!failure)
                return;
            std::fputs(cannotOpenDirectory(FileNames::toBytes(commandLine.directory), *failure)
                           .toUtf8()
                           .constData(),
                       stderr);
            refused = true;
            QCoreApplication::exit(CommandLine::RefusedStatus);
        });
    }
    if (refused)
        return CommandLine::RefusedStatus;
    QObject::connect(&window, &Form1::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
