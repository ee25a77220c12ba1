// SPDX-License-Identifier: MIT
#pragma once

#include "platform/process_starter.h"

// Starts processes with posix_spawn, each in its own session with only
// standard input, output and error open; GLib's child watch reaps them, so
// Qt's event loop (which runs GLib's) must run. A .desktop target is
// launched through GIO, which closes the other descriptors itself and leaves
// nothing to reap.
class SpawnProcessStarter final : public ProcessStarter {
public:
    void start(const QString& target, const QString& workingDirectory) override;
    void startWith(const QString& target, const QStringList& arguments,
                   const QString& workingDirectory) override;
    void startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override;
};
