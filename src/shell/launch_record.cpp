// SPDX-License-Identifier: MIT
#include "shell/launch_record.h"

#include "platform/logging.h"
#include "shell/settings_store.h"
#include "shell/working_directory.h"

LaunchRecord::LaunchRecord(SettingsStore& store, WorkingDirectory& workingDirectory,
                           StoreRetry::Schedule schedule, QObject* parent)
    : QObject(parent), m_store(store), m_workingDirectory(workingDirectory),
      m_retry(store, schedule)
{
    // Each failure StoreRetry gives up on is traced, then passed on to listeners as notRecorded.
    connect(&m_retry, &StoreRetry::failed, this, [this](const Failure& failure) {
        qCDebug(lcSettings) << "working directory not recorded:" << failure.description;
        emit notRecorded(failure);
    });
}

void LaunchRecord::record()
{
    // A store found unusable at start was already reported; trying it again would only fail.
    if (!m_recording || !m_store.openError().isEmpty())
        return;
    // The directory of this launch, not whatever is chosen when a retry gets through.
    m_retry.run(
        [this, directory = m_workingDirectory.chosen()] { m_workingDirectory.record(directory); });
}

void LaunchRecord::started(const QString& directory, const LaunchMemory::Entry& entry,
                           const QString& file)
{
    if (!m_recording || !m_store.openError().isEmpty())
        return;
    // Copies of the arguments are captured, so a retry writes this launch's values even after the
    // caller's are gone.
    m_retry.run([this, directory, entry, file] {
        // The launch memory goes into the same transaction as the directory, so the two are
        // written together.
        m_workingDirectory.record(directory, [&](SettingsStore::Transaction& transaction) {
            LaunchMemory::recordLaunch(transaction, directory, entry, file);
        });
    });
}
