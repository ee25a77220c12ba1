// SPDX-License-Identifier: MIT
#pragma once

#include "platform/desktop_applications.h"
#include "platform/file_icons.h"

#include <QStringList>

#include <optional>

// The desktop services that GIO gives, built as a module of their own. GIO
// and the libraries it brings cost a start a tenth of its time before the
// first frame, and no frame needs them: the program loads the module the
// first time one of them is used.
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

// The module's services, loaded by the first call, from any thread. When it
// cannot be loaded: nullptr, and `why` (when given) says why.
[[nodiscard]] GioServices* gioServices(QString* why = nullptr);

// The desktop's applications through the module, loaded when first asked:
// with no module every question has no answer and open() fails.
class DesktopApplicationsOnUse final : public DesktopApplications {
public:
    [[nodiscard]] std::optional<DesktopApplication>
    registeredFor(const QString& path) const override;
    [[nodiscard]] std::optional<DesktopApplication> textEditor() const override;
    [[nodiscard]] std::optional<DesktopApplication> fileManager() const override;
    [[nodiscard]] std::optional<DesktopApplication> terminal() const override;
    void open(const DesktopApplication& application, const QString& path) override;
};

// File icons through the module, loaded by the first picture asked for:
// with no module a file shows no picture of its own.
class FileIconsOnUse final : public FileIcons {
public:
    [[nodiscard]] Picture ExtractIcon(const QString& file, int side) const override;
};
