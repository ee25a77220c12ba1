// SPDX-License-Identifier: MIT
// The concurrency test's launcher: launch_recorder <store> <count> <directory>
// records <count> launches of the converter in <directory>/1, <directory>/2,
// ..., each with the data file f<i>.prn, as a launch whose child started
// does, and exits 0 once all are stored.
#include "platform/failure.h"
#include "shell/launch_memory.h"
#include "shell/settings_store.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: launch_recorder <store> <count> <directory>\n");
        return 64;
    }
    const int count = std::atoi(argv[2]);
    const QString base = QString::fromLocal8Bit(argv[3]);
    SettingsStore store(QString::fromLocal8Bit(argv[1]));
    const LaunchMemory::Entry converter{LaunchMemory::builtinId(4), QStringLiteral("TAVConv.exe")};
    for (int i = 1; i <= count; ++i) {
        try {
            store.transact([&](SettingsStore::Transaction& transaction) {
                LaunchMemory::recordLaunch(transaction,
                                           base + QLatin1Char('/') + QString::number(i), converter,
                                           QStringLiteral("f%1.prn").arg(i));
            });
        } catch (const Failure& failure) {
            std::fprintf(stderr, "launch %d not recorded: %s\n", i,
                         qPrintable(failure.description));
            return 1;
        }
    }
    return 0;
}
