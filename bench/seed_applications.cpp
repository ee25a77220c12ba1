// SPDX-License-Identifier: MIT
// bench_seed_applications <store file> <picture dir> [count]
// Writes `count` (1000) distinct pictures into the picture directory and
// one custom application per picture into the settings store at <store
// file>, for bench/startup.sh.
#include "bench_applications.h"
#include "platform/failure.h"
#include "shell/settings_store.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <store file> <picture dir> [count]\n", argv[0]);
        return 2;
    }
    // Writing .ico files needs the image plugins, which need an application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : BenchApplications::Count;
    try {
        SettingsStore store(QString::fromLocal8Bit(argv[1]));
        BenchApplications::seed(
            store, BenchApplications::makePictures(QString::fromLocal8Bit(argv[2]), count));
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", qPrintable(failure.description));
        return 1;
    }
    return 0;
}
