// SPDX-License-Identifier: MIT
#include "shell/working_directory.h"

#include "platform/failure.h"
#include "platform/logging.h"
#include "platform/process_directory.h"
#include "platform/volumes.h"
#include "shell/persisted_values.h"

#include <QDir>

QString withTrailingSeparator(const QString& directory)
{
    return directory.endsWith(QDir::separator()) ? directory : directory + QDir::separator();
}

QString WorkingDirectory::restore()
{
    const QString saved = Persisted::read(m_store, Persisted::WorkingDir);
    m_path = saved.isEmpty() ? m_chosen : saved;
    return saved;
}

void WorkingDirectory::enter()
{
    // Saved on every attempt, before anything can fail on the entry. A store
    // found unusable at start was reported then and takes no writes: the
    // launch goes on without it, as the exit does.
    if (m_store.openError().isEmpty()) {
        Persisted::write(m_store, Persisted::WorkingDir, m_chosen);
        remember();
    }
    m_path = withTrailingSeparator(m_chosen);
    changeDrive(m_volumes.volumeOf(m_path));
    changeDirectory(m_path);
}

void WorkingDirectory::save()
{
    Persisted::write(m_store, Persisted::WorkingDir, m_chosen);
    remember();
}

void WorkingDirectory::remember()
{
    // A convenience: the working directory itself is saved, and a store that
    // just took that write failing on this one must not fail the launch or
    // the exit over it. The next save records the directory again.
    try {
        m_recent.add(m_chosen);
    } catch (const Failure& failure) {
        qCDebug(lcSettings) << "recent directory not kept:" << failure.description;
    }
}
