// SPDX-License-Identifier: MIT
#include "launch/launch_recall.h"

#include "catalogue/application_entry.h"
#include "catalogue/application_list.h"
#include "catalogue/catalogue.h"
#include "launch/file_list.h"
#include "platform/failure.h"
#include "platform/logging.h"
#include "shell/settings_store.h"
#include "shell/working_directory.h"

LaunchRecall::LaunchRecall(SettingsStore& store, WorkingDirectory& workingDirectory,
                           FileList& files, ApplicationList& applications, QObject* parent)
    : QObject(parent), m_store(store), m_workingDirectory(workingDirectory), m_files(files),
      m_applications(applications)
{
    // Connected after the panel, which sets the file list's path first.
    connect(&m_workingDirectory, &WorkingDirectory::changed, this, &LaunchRecall::recall);
}

LaunchMemory::Entry LaunchRecall::entryOf(int position, const ApplicationEntry& entry)
{
    // An entry without a key is named by its built-in id for its position; a keyed entry is named
    // by its key.
    return {entry.Key.isEmpty() ? LaunchMemory::builtinId(position) : entry.Key, entry.Target};
}

int LaunchRecall::positionOf(const Catalogue& catalogue, const LaunchMemory::Entry& entry)
{
    // Built-in ids are tried first. A matching id ends the search at its position, or at 0 when
    // the catalogue has no entry there; it never falls through to a search by target.
    for (int position = 1; position <= Catalogue::BuiltinCount; ++position) {
        if (entry.id == LaunchMemory::builtinId(position))
            return catalogue.entryAt(position) ? position : 0;
    }
    // The first custom entry with the same target is kept as a fallback, used only when no key
    // matches. With the target at positions 5 and 7 and the key at 7, the result is 7; with no key
    // match, it is 5.
    int byTarget = 0;
    for (int position = Catalogue::BuiltinCount + 1; position <= catalogue.rowCount(); ++position) {
        const ApplicationEntry* custom = catalogue.entryAt(position);
        if (!custom || custom->Target != entry.target)
            continue;
        if (custom->Key.compare(entry.id, Qt::CaseInsensitive) == 0)
            return position;
        if (byTarget == 0)
            byTarget = position;
    }
    return byTarget;
}

void LaunchRecall::recall()
{
    std::optional<LaunchMemory::Remembered> remembered;
    try {
        // A Failure while reading, such as a busy store, is logged, and the selection and
        // highlight stay as they were.
        const SettingsStore::BriefWait noWait(m_store);
        remembered = LaunchMemory(m_store).recall(m_workingDirectory.chosen());
    } catch (const Failure& failure) {
        qCDebug(lcSettings) << "launch memory not read:" << failure.description;
        return;
    }
    if (!remembered)
        return;
    // A result of 0 means the entry is gone, so the list's selection is left as it is.
    if (const int position = positionOf(m_applications.catalogue(), remembered->entry))
        m_applications.select(position);
    // The highlight waits for the listing, because the file list may still be reading the
    // directory that was just entered.
    if (!remembered->file.isEmpty())
        m_files.highlightWhenListed(remembered->file);
}
