// SPDX-License-Identifier: MIT
#pragma once

#include "platform/process_starter.h"

// Starts processes with posix_spawn, each in its own session; a .desktop
// target is launched through GIO.
class SpawnProcessStarter final : public ProcessStarter {
public:
    void start(const QString& target, const QString& workingDirectory) override;
    void startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override;
};
