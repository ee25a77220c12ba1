// SPDX-License-Identifier: MIT
#pragma once

#include "platform/desktop_applications.h"

// GIO's default applications: mimeapps.list and the desktop entries of the
// XDG data directories.
class GioDesktopApplications final : public DesktopApplications {
public:
    [[nodiscard]] std::optional<DesktopApplication>
    registeredFor(const QString& path) const override;
    [[nodiscard]] std::optional<DesktopApplication> textEditor() const override;
    [[nodiscard]] std::optional<DesktopApplication> fileManager() const override;
    [[nodiscard]] std::optional<DesktopApplication> terminal() const override;
    void open(const DesktopApplication& application, const QString& path) override;
};
