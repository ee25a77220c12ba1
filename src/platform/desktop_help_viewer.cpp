// SPDX-License-Identifier: MIT
#include "platform/desktop_help_viewer.h"

#include "platform/desktop_applications.h"
#include "platform/failure.h"
#include "platform/logging.h"

#include <QFileInfo>

void DesktopHelpViewer::showHelp(const QString& path)
{
    const QFileInfo file(path);
    // A missing path or a directory fails here, before the desktop is asked.
    if (!file.isFile())
        throw Failure{Failure::FileNotFound, QStringLiteral("File not found: %1").arg(path)};
    const std::optional<DesktopApplication> application = m_desktop.registeredFor(path);
    // Having no program is reported as FileNotFound too, naming only the file, not its directory.
    if (!application) {
        qCDebug(lcHelp) << "no program is registered for" << path;
        throw Failure{
            Failure::FileNotFound,
            QStringLiteral("No program is registered for files like %1").arg(file.fileName())};
    }
    // Any Failure that open throws passes to the caller.
    m_desktop.open(*application, path);
}
