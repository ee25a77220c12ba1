// SPDX-License-Identifier: MIT
#include "platform/gio_services.h"

#include "durovoz_gio_module.h"
#include "platform/failure.h"
#include "platform/logging.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

GioModule::GioModule(std::optional<QString> path) : m_path(std::move(path)) {}

GioServices* GioModule::services(QString* why)
{
    // call_once makes threads that arrive together wait for a single attempt, whose outcome is
    // kept and never retried. Returning early still completes the once, so asking before the
    // application object exists fails for the rest of the process.
    std::call_once(m_once, [this] {
        QString path;
        if (m_path) {
            path = *m_path;
        } else {
            // Before the application object there is no directory to start
            // from, and "/" is no place to look.
            const QString programDirectory = QCoreApplication::applicationDirPath();
            if (programDirectory.isEmpty()) {
                m_why = QStringLiteral("the program's directory is not known yet");
                return;
            }
            path = programDirectory + QLatin1Char('/') + QLatin1String(DurovozGioModuleFromProgram);
        }
        // Local: the module's copies of the program's own code stay its own.
        void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        using Entry = GioServices* (*)();
        const auto entry =
            handle ? reinterpret_cast<Entry>(::dlsym(handle, DurovozGioModuleEntry)) : nullptr;
        // dlerror describes whichever of dlopen or dlsym failed; an entry that returns nullptr
        // leaves m_why empty.
        if (entry)
            m_services = entry();
        else
            m_why = QString::fromLocal8Bit(::dlerror());
        if (!m_services)
            qCDebug(lcIcons) << "desktop services not loaded:" << m_why;
    });
    // Read without a lock: call_once makes the writes inside it visible to every caller that
    // returns from it.
    if (!m_services && why)
        *why = m_why;
    return m_services;
}

GioServices& GioModule::required()
{
    QString why;
    GioServices* loaded = services(&why);
    if (!loaded)
        throw Failure{Failure::LibraryNotLoaded, why};
    return *loaded;
}

GioModule& programGioModule()
{
    // Made on first call, with the default path; the language makes that first construction
    // thread-safe.
    static GioModule module;
    return module;
}

GioServices* gioServices(QString* why)
{
    return programGioModule().services(why);
}

FileIcons::Picture FileIconsOnUse::ExtractIcon(const QString& file, int side) const
{
    const GioServices* gio = gioServices();
    // With no module, every file gets an empty Picture and no error is raised.
    return gio ? gio->fileIcons().ExtractIcon(file, side) : Picture{};
}
