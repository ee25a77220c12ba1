// SPDX-License-Identifier: MIT
#include "shell/working_directory.h"

#include "platform/file_names.h"
#include "platform/logging.h"
#include "platform/process_directory.h"
#include "platform/volumes.h"
#include "shell/persisted_values.h"

#include <QDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString withTrailingSeparator(const QString& directory)
{
    return directory.endsWith(QDir::separator()) ? directory : directory + QDir::separator();
}

WorkingDirectory::WorkingDirectory(SettingsStore& store, const Volumes& volumes, QObject* parent)
    : QObject(parent), m_store(store), m_volumes(volumes), m_recent(store)
{
}

std::optional<Failure> WorkingDirectory::choose(const QString& directory)
{
    // The file system is asked through the path's bytes: a directory whose
    // name is not UTF-8 is chosen like any other.
    QString absolute = QDir::fromNativeSeparators(directory);
    if (!absolute.isEmpty() && !FileNames::isAbsolute(absolute))
        absolute = QDir::currentPath() + QLatin1Char('/') + absolute;
    absolute = QDir::cleanPath(absolute);
    const QByteArray bytes = FileNames::toBytes(absolute);
    const auto failure = [&](int number, const char* what) {
        return Failure{number, QLatin1String(what) + FileNames::shown(directory)};
    };
    struct stat info {};
    if (directory.isEmpty() || ::stat(bytes.constData(), &info) != 0)
        return failure(Failure::PathNotFound, "Path not found: ");
    if (!S_ISDIR(info.st_mode))
        return Failure::fromErrno(ENOTDIR);
    if (::access(bytes.constData(), R_OK | X_OK) != 0)
        return failure(Failure::PermissionDenied, "Permission denied: ");
    m_chosen = QDir::toNativeSeparators(absolute);
    m_lastChosenOn.insert(m_volumes.volumeOf(m_chosen), m_chosen);
    emit changed();
    return std::nullopt;
}

std::optional<Failure> WorkingDirectory::chooseVolume(const QString& root)
{
    // The remembered directory may be gone: then the volume's root.
    const QString remembered = m_lastChosenOn.value(root, root);
    std::optional<Failure> failure = choose(remembered);
    if (failure && remembered != root) {
        qCDebug(lcPanel) << "cannot open" << remembered << "-" << failure->description;
        failure = choose(root);
    }
    if (failure)
        qCDebug(lcPanel) << "cannot open" << root << "-" << failure->description;
    return failure;
}

QList<Failure> WorkingDirectory::restore()
{
    QString saved;
    try {
        saved = Persisted::read(m_store, Persisted::WorkingDir);
    } catch (const Failure& failure) {
        return {failure};
    }
    m_path = saved.isEmpty() ? m_chosen : saved;
    QList<Failure> failures;
    if (saved.isEmpty())
        return failures;
    const QString volume = m_volumes.volumeOf(saved);
    const auto step = [&](auto&& body) {
        try {
            body();
        } catch (const Failure& failure) {
            failures << failure;
        }
    };
    // The saved directory's volume first, as the drive selector would
    // choose it: a volume that cannot be read is given up quietly.
    step([&] {
        if (volume.isEmpty())
            throw Failure{Failure::DeviceUnavailable, QStringLiteral("Device unavailable")};
        if (volume != m_volumes.volumeOf(m_chosen))
            std::ignore = chooseVolume(volume);
    });
    step([&] {
        if (std::optional<Failure> failure = choose(saved))
            throw *std::move(failure);
    });
    step([&] { changeDrive(volume); });
    step([&] { changeDirectory(saved); });
    return failures;
}

void WorkingDirectory::enter()
{
    m_path = withTrailingSeparator(m_chosen);
    changeDrive(m_volumes.volumeOf(m_path));
    changeDirectory(m_path);
}

void WorkingDirectory::record(const QString& directory)
{
    Persisted::write(m_store, Persisted::WorkingDir, directory);
    remember(directory);
}

void WorkingDirectory::remember(const QString& directory)
{
    // A convenience: the working directory itself is saved, and a store that
    // just took that write failing on this one must not fail the launch or
    // the exit over it. The next save records the directory again.
    try {
        m_recent.add(directory);
    } catch (const Failure& failure) {
        qCDebug(lcSettings) << "recent directory not kept:" << failure.description;
    }
}
