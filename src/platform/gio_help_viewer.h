// SPDX-License-Identifier: MIT
#pragma once

#include "platform/help_viewer.h"

// Opens a help file with GIO's default application for the file's content type.
class GioHelpViewer final : public HelpViewer {
public:
    void showHelp(const QString& path) override;
};
