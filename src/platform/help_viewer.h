// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The help engine: shows a help file.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Opens the help file at `path` with the desktop's program for its type
    // and returns once that program has been started, without waiting for it.
    // Throws Failure when the file cannot be read, no program is registered
    // for its type, or the program does not start.
    virtual void showHelp(const QString& path) = 0;
};
