// SPDX-License-Identifier: MIT
#pragma once

#include "platform/help_viewer.h"

class DesktopApplications;

// Opens help files with the desktop's program for their type.
class DesktopHelpViewer final : public HelpViewer {
public:
    explicit DesktopHelpViewer(DesktopApplications& desktop) : m_desktop(desktop) {}
    void showHelp(const QString& path) override;

private:
    DesktopApplications& m_desktop;
};
