// SPDX-License-Identifier: MIT
#pragma once

#include "platform/desktop_applications.h"
#include "platform/file_icons.h"

#include <QStringList>

#include <mutex>
#include <optional>

// The desktop services that GIO gives, built as a module of their own. GIO
// and the libraries it brings, linked, cost a start a twentieth of its
// instructions before the first frame and a megabyte of memory, and no
// frame needs them: the program loads the module the first time one of
// them is used.
class GioServices {
public:
    virtual ~GioServices() = default;
    [[nodiscard]] virtual DesktopApplications& desktopApplications() = 0;
    [[nodiscard]] virtual const FileIcons& fileIcons() const = 0;
    // The Name of the desktop entry at `path` in the session's language;
    // none when the file is not a readable desktop entry.
    [[nodiscard]] virtual std::optional<QString> desktopEntryName(const QString& path) const = 0;
    // Starts the desktop entry at `path` with `files`, in `workingDirectory`
    // unless the entry names its own. Throws Failure.
    virtual void startDesktopEntry(const QString& path, const QStringList& files,
                                   const QString& workingDirectory) = 0;
};

// The module at one path, loaded by its first use, from any thread, and
// never unloaded: what it made lives as long as the process.
class GioModule {
public:
    // The module at `path`; with none, where it is installed relative to
    // the program's own directory (the build tree keeps the same layout).
    explicit GioModule(std::optional<QString> path = std::nullopt);
    // Its services; nullptr when it cannot be loaded, and then `why` (when
    // given) says why.
    [[nodiscard]] GioServices* services(QString* why = nullptr);
    // Its services. Throws Failure (LibraryNotLoaded, dlerror's text) when
    // it cannot be loaded.
    [[nodiscard]] GioServices& required();

private:
    const std::optional<QString> m_path;
    std::once_flag m_once;
    GioServices* m_services = nullptr;
    QString m_why;
};

// The program's own module: the one thing in the process that is
// process-wide, as the module itself is.
[[nodiscard]] GioModule& programGioModule();
// The program's module's services: programGioModule().services(why).
[[nodiscard]] GioServices* gioServices(QString* why = nullptr);

// The desktop's applications through a module, loaded by the first
// question: where it cannot be loaded, every question and open() throw
// the Failure that says why, since "no program" would be untrue.
class DesktopApplicationsOnUse final : public DesktopApplications {
public:
    explicit DesktopApplicationsOnUse(GioModule& module = programGioModule()) : m_module(module) {}

    [[nodiscard]] std::optional<DesktopApplication>
    registeredFor(const QString& path) const override
    {
        return loaded().registeredFor(path);
    }
    [[nodiscard]] std::optional<DesktopApplication> textEditor() const override
    {
        return loaded().textEditor();
    }
    [[nodiscard]] std::optional<DesktopApplication> fileManager() const override
    {
        return loaded().fileManager();
    }
    [[nodiscard]] std::optional<DesktopApplication> terminal() const override
    {
        return loaded().terminal();
    }
    void open(const DesktopApplication& application, const QString& path) override
    {
        loaded().open(application, path);
    }

private:
    [[nodiscard]] DesktopApplications& loaded() const
    {
        return m_module.required().desktopApplications();
    }

    GioModule& m_module;
};

// File icons through the program's module, loaded by the first picture
// asked for: with no module a file shows no picture of its own.
class FileIconsOnUse final : public FileIcons {
public:
    [[nodiscard]] Picture ExtractIcon(const QString& file, int side) const override;
};
