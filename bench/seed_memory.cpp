// SPDX-License-Identifier: MIT
// bench_seed_memory <store file> <working directory>
// Writes what a user's launches leave in the settings store at <store file>:
// the memory of 500 directories (the working directory among them, whose
// entry and file the start then highlights) and ten recent files for each
// of ten entries (100), for bench/startup.sh and bench_directory_change.
#include "shell/launch_memory.h"
#include "shell/settings_store.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_seed_memory <store file> <working directory>\n");
        return 64;
    }
    SettingsStore store(QString::fromLocal8Bit(argv[1]));
    const QString working = QString::fromLocal8Bit(argv[2]);
    store.transact([&](SettingsStore::Transaction& transaction) {
        // Ten entries, each started on ten files of its own.
        for (int entry = 1; entry <= 10; ++entry) {
            const LaunchMemory::Entry remembered{entry <= 6 ? LaunchMemory::builtinId(entry)
                                                            : QStringLiteral("APP%1").arg(entry),
                                                 QStringLiteral("/opt/tool%1").arg(entry)};
            for (int file = 1; file <= 10; ++file)
                LaunchMemory::recordLaunch(
                    transaction, QStringLiteral("/srv/projects/p%1").arg(entry * 10 + file),
                    remembered, QStringLiteral("data%1.prn").arg(file));
        }
        for (int directory = 101; directory < LaunchMemory::MaxDirectories; ++directory)
            LaunchMemory::recordLaunch(transaction,
                                       QStringLiteral("/srv/projects/p%1").arg(directory),
                                       {LaunchMemory::builtinId(1), QStringLiteral("TAV.EXE")}, {});
        LaunchMemory::recordLaunch(transaction, working,
                                   {LaunchMemory::builtinId(4), QStringLiteral("TAVConv.exe")},
                                   QStringLiteral("sample.prn"));
    });
    return 0;
}
