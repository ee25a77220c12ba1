// SPDX-License-Identifier: MIT
#include "platform/gio_services.h"

#include "durovoz_gio_module.h"
#include "platform/failure.h"
#include "platform/logging.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>
#include <mutex>

namespace {

struct Loaded {
    GioServices* services = nullptr;
    QString why;
};

// The module sits where it is installed, relative to the program's own
// directory; the build tree keeps the same layout.
Loaded load()
{
    // Before the application object there is no directory to start from,
    // and "/" is no place to look.
    const QString programDirectory = QCoreApplication::applicationDirPath();
    if (programDirectory.isEmpty())
        return {nullptr, QStringLiteral("the program's directory is not known yet")};
    const QString path =
        programDirectory + QLatin1Char('/') + QLatin1String(DurovozGioModuleFromProgram);
    // Local: the module's copies of the program's own code stay its own.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return {nullptr, QString::fromLocal8Bit(::dlerror())};
    using Entry = GioServices* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, DurovozGioModuleEntry));
    if (!entry)
        return {nullptr, QString::fromLocal8Bit(::dlerror())};
    // Never unloaded: what it made lives as long as the process.
    return {entry(), {}};
}

[[noreturn]] void throwUnavailable(const QString& why)
{
    throw Failure{Failure::InvalidProcedureCall,
                  QStringLiteral("The desktop's services cannot be loaded: %1").arg(why)};
}

} // namespace

GioServices* gioServices(QString* why)
{
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] {
        loaded = load();
        if (!loaded.services)
            qCDebug(lcIcons) << "desktop services not loaded:" << loaded.why;
    });
    if (!loaded.services && why)
        *why = loaded.why;
    return loaded.services;
}

std::optional<DesktopApplication> DesktopApplicationsOnUse::registeredFor(const QString& path) const
{
    GioServices* gio = gioServices();
    return gio ? gio->desktopApplications().registeredFor(path) : std::nullopt;
}

std::optional<DesktopApplication> DesktopApplicationsOnUse::textEditor() const
{
    GioServices* gio = gioServices();
    return gio ? gio->desktopApplications().textEditor() : std::nullopt;
}

std::optional<DesktopApplication> DesktopApplicationsOnUse::fileManager() const
{
    GioServices* gio = gioServices();
    return gio ? gio->desktopApplications().fileManager() : std::nullopt;
}

std::optional<DesktopApplication> DesktopApplicationsOnUse::terminal() const
{
    GioServices* gio = gioServices();
    return gio ? gio->desktopApplications().terminal() : std::nullopt;
}

void DesktopApplicationsOnUse::open(const DesktopApplication& application, const QString& path)
{
    QString why;
    GioServices* gio = gioServices(&why);
    if (!gio)
        throwUnavailable(why);
    gio->desktopApplications().open(application, path);
}

FileIcons::Picture FileIconsOnUse::ExtractIcon(const QString& file, int side) const
{
    const GioServices* gio = gioServices();
    return gio ? gio->fileIcons().ExtractIcon(file, side) : Picture{};
}
