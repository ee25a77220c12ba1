// SPDX-License-Identifier: MIT
#include "window/session.h"

#include "platform/failure.h"
#include "platform/logging.h"
#include "platform/message_boxes.h"
#include "shell/persisted_values.h"
#include "shell/settings_store.h"
#include "shell/stored_number.h"
#include "window/outer_geometry.h"

#include <memory>

namespace {

// Whether the user has moved, resized, maximised or minimised the window
// since it was given `requested`: what the exit would save is no longer it.
bool changedByUser(const ShownGeometry& shown, const OuterGeometry& requested)
{
    if (shown.state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return true;
    const auto differs = [&](int pixels, float twips) {
        return keptTwips(pixels, twips, shown.dpi) != twips;
    };
    const QRect& frame = shown.frame;
    return differs(frame.width(), requested.width) || differs(frame.height(), requested.height) ||
           (shown.placed &&
            (differs(frame.x(), requested.left) || differs(frame.y(), requested.top)));
}

} // namespace

Session::Session(SettingsStore& store, const Volumes& volumes, FileSystemWorker& fileSystem,
                 MessageBoxes& messages, StoreRetry::Schedule retries)
    : m_store(store), m_messages(messages), m_workingDirectory(store, volumes, fileSystem),
      m_geometry(store), m_launchRecord(store, m_workingDirectory, retries),
      // Read again until it answers: the user's options are worth the wait,
      // and the window does not wait for them.
      m_storedRead(store, {retries.intervalMs, 0})
{
    connect(&m_workingDirectory, &WorkingDirectory::changed, this, [this] {
        // The stored directory, chosen as it answers, is no choice of the user's.
        if (!m_watchChoices || m_workingDirectory.restoring())
            return;
        m_directoryChosen = true;
        // The user's own directory may be recorded, read or not.
        m_launchRecord.setRecording(true);
    });
    connect(&m_launchRecord, &LaunchRecord::notRecorded, this, [this] {
        // Once: the next launch would only say the same.
        if (m_notRecordedTold)
            return;
        m_notRecordedTold = true;
        setNote(Note::DirectoryNotRecorded);
    });
    connect(&m_storedRead, &StoreRetry::succeeded, this, &Session::storedRead);
    connect(&m_storedRead, &StoreRetry::failed, this, [this](const Failure& failure) {
        qCDebug(lcSettings) << "settings not read:" << failure.description;
    });
}

void Session::restore()
{
    using namespace Persisted;
    {
        const SettingsStore::BriefWait briefly(m_store, StartWaitMs);
        attempt([this] { m_language.setBase(toInteger16(read(m_store, LanguageCode))); });
        m_workingDirectory.restore([this](const Failure& failure) { report(failure); });
        for (const Failure& failure : m_geometry.restore())
            report(failure);
    }
    const QString storeError = m_store.openError();
    if (!storeError.isEmpty()) {
        m_messages.show(m_language.text(Text::SettingsUnreadable).arg(m_store.path(), storeError),
                        MessageBoxes::Exclamation);
    }
    m_watchChoices = true;
    if (!m_storeBusy)
        return;
    // A launch in the default directory must not replace the user's.
    m_launchRecord.setRecording(false);
    setNote(Note::StoreBusy);
    m_storedRead.runLater([this] { readStored(); });
}

void Session::readStored()
{
    using namespace Persisted;
    m_storedFailures.clear();
    const auto storeFailure = [](const QList<Failure>& failures) {
        for (const Failure& failure : failures) {
            if (failure.number == Failure::PathFileAccessError)
                throw failure;
        }
    };
    const QString code = read(m_store, LanguageCode);
    WindowGeometry stored(m_store);
    const QList<Failure> geometryFailures = stored.restore();
    storeFailure(geometryFailures);
    // Last, as it applies what it reads: a retry never finds it half done.
    if (!m_directoryChosen) {
        // Not a choice of the user's.
        m_watchChoices = false;
        // The store's failures come at once; the directory's may come as it
        // answers, when they are said as the start says them.
        auto failures = std::make_shared<QList<Failure>>();
        auto atOnce = std::make_shared<bool>(true);
        m_workingDirectory.restore([this, failures, atOnce](const Failure& failure) {
            if (*atOnce)
                *failures << failure;
            else
                report(failure);
        });
        *atOnce = false;
        m_watchChoices = true;
        storeFailure(*failures);
        m_storedFailures << *failures;
    }
    m_storedFailures << geometryFailures;
    try {
        m_storedLanguage = toInteger16(code);
    } catch (const Failure& failure) {
        m_storedLanguage.reset();
        m_storedFailures.prepend(failure);
    }
    m_storedGeometry.emplace(stored);
}

bool Session::applyStored(const ShownGeometry& shown)
{
    if (!m_storedGeometry)
        return false;
    bool kept = m_directoryChosen;
    if (m_storedLanguage && *m_storedLanguage != m_language.base()) {
        if (m_languageChosen)
            kept = true;
        else
            m_language.setBase(*m_storedLanguage);
    }
    bool geometryTaken = false;
    if (changedByUser(shown, m_geometry.requested())) {
        kept = true;
    } else {
        m_geometry.setRequested(m_storedGeometry->requested());
        m_geometry.layout().DirList.height = m_storedGeometry->layout().DirList.height;
        m_geometry.layout().File1.height = m_storedGeometry->layout().File1.height;
        geometryTaken = true;
    }
    m_storedGeometry.reset();
    m_optionsUnread = false;
    m_storeBusy = false;
    m_launchRecord.setRecording(true);
    setNote(kept ? Note::ChangesKept : Note::None);
    // Said as the start says a value it cannot use.
    for (const Failure& failure : std::as_const(m_storedFailures))
        report(failure);
    m_storedFailures.clear();
    return geometryTaken;
}

void Session::attempt(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Failure& failure) {
        report(failure);
    }
}

void Session::report(const Failure& failure)
{
    // The store's own failure (PathFileAccessError: busy, input or output)
    // is the same for every value it was asked for: said once, and when
    // another program holds the store, not said at all but read again.
    if (failure.number == Failure::PathFileAccessError) {
        if (m_store.busy())
            m_storeBusy = true;
        const bool told = m_optionsUnread;
        m_optionsUnread = true;
        if (told || m_storeBusy)
            return;
    }
    m_messages.show(m_language.text(Text::ReadOptionsError), MessageBoxes::OkOnly);
}

bool Session::chooseLanguage(int menuIndex)
{
    const std::optional<qint16> base = Language::baseForMenuIndex(menuIndex);
    if (!base) {
        m_messages.show(m_language.text(Text::FeatureUnavailable), MessageBoxes::OkOnly);
        return false;
    }
    m_language.setBase(*base);
    m_languageChosen = true;
    return true;
}

void Session::save(const ShownGeometry& shown)
{
    m_storedRead.cancel();
    try {
        if (!m_optionsUnread || m_languageChosen)
            Persisted::write(m_store, Persisted::LanguageCode, QString::number(m_language.base()));
        if (!m_optionsUnread) {
            m_workingDirectory.save();
            m_geometry.save(shown);
        } else if (m_directoryChosen) {
            // The user's own, not a default.
            m_workingDirectory.save();
        } else {
            // A launch in a directory the user chose records it itself; one
            // still waiting for the store has its last chance.
            m_launchRecord.finish();
        }
    } catch (const Failure& failure) {
        if (m_store.openError().isEmpty())
            m_messages.show(failure.description, MessageBoxes::Critical);
    }
}

QString Session::note() const
{
    switch (m_note) {
    case Note::None:
        return {};
    case Note::StoreBusy:
        return m_language.text(Text::SettingsBusyNote);
    case Note::ChangesKept:
        return m_language.text(Text::SettingsChangesKept);
    case Note::DirectoryNotRecorded:
        return m_language.text(Text::DirectoryNotRecorded);
    }
    return {};
}

void Session::setNote(Note note)
{
    if (note == m_note)
        return;
    m_note = note;
    emit noteChanged();
}
