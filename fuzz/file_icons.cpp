// SPDX-License-Identifier: MIT
// libFuzzer target: the picture reader over any bytes.
#include "entries.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt's readers warn at every broken file: a million warnings would be
    // most of the time spent. A fatal message still ends the run.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type == QtFatalMsg)
            std::abort();
    });
    // Image plugins (the icon and SVG readers) are found through the application.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QImage image = Fuzz::readIcon(data, size);
    // A picture read is one that can be drawn.
    if (!image.isNull())
        (void)paintOver(image, Qt::white, 1.0);
    return 0;
}
