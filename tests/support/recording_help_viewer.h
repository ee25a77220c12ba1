// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"
#include "platform/help_viewer.h"

#include <QStringList>

#include <optional>

// Remembers every help file it is asked to show; can be told to fail.
class RecordingHelpViewer final : public HelpViewer {
public:
    void showHelp(const QString& path) override
    {
        if (failure)
            throw *failure;
        shown.append(path);
    }

    QStringList shown;
    std::optional<Failure> failure;
};
