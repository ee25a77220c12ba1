// SPDX-License-Identifier: MIT
// The crash test's writer: settings_writer <store> <first> <end> makes the
// writes first to end - 1 through the program's own store, reporting each
// number on standard output once its write has returned, then waits to be
// killed (until its standard input ends).
#include "crash_writes.h"
#include "platform/failure.h"
#include "shell/settings_store.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: settings_writer <store> <first> <end>\n");
        return 64;
    }
    const int first = std::atoi(argv[2]);
    const int end = std::atoi(argv[3]);
    SettingsStore store(QString::fromLocal8Bit(argv[1]));
    for (int i = first; i < end; ++i) {
        try {
            store.saveSetting(CrashWrites::application(), CrashWrites::section(),
                              CrashWrites::keyOf(i), CrashWrites::valueOf(i));
        } catch (const Failure& failure) {
            std::fprintf(stderr, "write %d failed: %s\n", i, qPrintable(failure.description));
            return 1;
        }
        const QByteArray line = QByteArray::number(i) + '\n';
        if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size())
            return 1;
    }
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
