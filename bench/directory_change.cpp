// SPDX-License-Identifier: MIT
// How long a change of working directory takes, from the directory list's
// open() until the data-file list is complete and idle, for directories
// whose last launch is remembered (the entry and the data file are then
// highlighted again) beside directories with no memory, in the same rounds
// of one run: the baseline is the change as it was before launches were
// remembered. The real window over a store holding 500 directories'
// memories and 100 recent files; each directory holds `files` data files.
//
//   bench_directory_change [files] [rounds]
//
// Offscreen unless QT_QPA_PLATFORM says otherwise; in a private temporary home.
#include "catalogue/application_list.h"
#include "common.h"
#include "counted_messages.h"
#include "launch/directory_list.h"
#include "launch/file_list.h"
#include "shell/launch_memory.h"
#include "window/desktop_services.h"
#include "window/form1.h"
#include "window/session.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

QString makeDirectory(const Bench::PrivateHome& home, const QString& name, int files)
{
    const QString path = home.path(name);
    QDir().mkpath(path);
    for (int i = 0; i < files; ++i)
        QFile(path + QLatin1Char('/') + Bench::dataName(i)).open(QIODevice::WriteOnly);
    return path;
}

// Runs events until `done` holds; the time it took, in milliseconds.
double timeUntil(const std::function<void()>& act, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    act();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::offscreenUnlessAsked();
    const Bench::PrivateHome home;
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;

    const QString remembered[] = {makeDirectory(home, QStringLiteral("a"), files),
                                  makeDirectory(home, QStringLiteral("b"), files)};
    const QString plain[] = {makeDirectory(home, QStringLiteral("c"), files),
                             makeDirectory(home, QStringLiteral("d"), files)};
    const QString file = Bench::dataName(files / 2);

    DesktopServices services;
    services.store.transact([&](SettingsStore::Transaction& transaction) {
        for (int entry = 1; entry <= 10; ++entry) {
            for (int i = 1; i <= 10; ++i)
                LaunchMemory::recordLaunch(
                    transaction, QStringLiteral("/srv/p%1").arg(entry * 10 + i),
                    {LaunchMemory::builtinId(entry <= 6 ? entry : 1), QStringLiteral("/opt/t")},
                    QStringLiteral("d%1.prn").arg(i));
        }
        for (int i = 101; i < LaunchMemory::MaxDirectories - 2; ++i)
            LaunchMemory::recordLaunch(transaction, QStringLiteral("/srv/p%1").arg(i),
                                       {LaunchMemory::builtinId(1), QStringLiteral("/opt/t")}, {});
        for (const QString& directory : remembered)
            LaunchMemory::recordLaunch(transaction, directory,
                                       {LaunchMemory::builtinId(4), QStringLiteral("TAVConv.exe")},
                                       file);
    });
    Bench::CountedMessages messages;
    const Form1::Services quiet = Bench::quietServices(services, messages);
    Session session(services.store, services.volumes, services.fileSystem, messages);
    Form1 window(quiet, session);
    window.show();
    Bench::idle(300);
    DirectoryList& directories = *window.ui().DirList;
    FileList& list = *window.ui().File1;

    const auto change = [&](const QString& directory, bool highlighted) {
        return timeUntil([&] { directories.open(directory); },
                         [&] {
                             return list.path().startsWith(directory) && !list.isReading() &&
                                    list.count() == files &&
                                    (!highlighted || list.fileName() == file);
                         });
    };
    std::vector<double> withMemory;
    std::vector<double> without;
    for (int round = 0; round < rounds + 1; ++round) {
        // Each kind in turn, so that both meet the same load.
        const double a = change(remembered[round % 2], true);
        const double b = change(plain[round % 2], false);
        if (round == 0)
            continue; // the first reads of each directory warm the caches
        withMemory.push_back(a);
        without.push_back(b);
    }
    if (window.applicationList().selectedPosition() != 4)
        std::fprintf(stderr, "the remembered entry was not highlighted\n");
    const double remember = Bench::median(withMemory);
    const double plainMs = Bench::median(without);
    std::printf("a change of working directory, %d data files each, 500 directories remembered "
                "in the store, platform %s; medians of %d rounds\n",
                files, qPrintable(QGuiApplication::platformName()), rounds);
    std::printf("  no memory (as before):             %8.2f ms\n", plainMs);
    std::printf("  memory applied (entry and file):   %8.2f ms\n", remember);
    std::printf("  ratio: %.3f (target 1.05)\n", remember / plainMs);
    return messages.count == 0 ? 0 : 1;
}
