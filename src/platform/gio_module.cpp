// SPDX-License-Identifier: MIT
// The desktop services' module: the one function the program looks up.
#include "durovoz_gio_module.h"
#include "platform/gio_desktop_applications.h"
#include "platform/gio_desktop_entry.h"
#include "platform/gio_file_icons.h"
#include "platform/gio_services.h"

namespace {

class Services final : public GioServices {
public:
    DesktopApplications& desktopApplications() override { return m_applications; }
    [[nodiscard]] const FileIcons& fileIcons() const override { return m_icons; }
    [[nodiscard]] std::optional<QString> desktopEntryName(const QString& path) const override
    {
        return gioDesktopEntryName(path);
    }
    void startDesktopEntry(const QString& path, const QStringList& files,
                           const QString& workingDirectory) override
    {
        gioStartDesktopEntry(path, files, workingDirectory);
    }

private:
    GioDesktopApplications m_applications;
    GioFileIcons m_icons;
};

} // namespace

extern "C" Q_DECL_EXPORT GioServices* durovoz_gio_services_1()
{
    // Made once, kept for the life of the process: the module is never unloaded.
    static Services services;
    return &services;
}
