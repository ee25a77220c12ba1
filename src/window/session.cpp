// SPDX-License-Identifier: MIT
#include "window/session.h"

#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "shell/persisted_values.h"
#include "shell/settings_store.h"
#include "shell/stored_number.h"

Session::Session(SettingsStore& store, const Volumes& volumes, FileSystemWorker& fileSystem,
                 MessageBoxes& messages)
    : m_store(store), m_messages(messages), m_workingDirectory(store, volumes, fileSystem),
      m_geometry(store)
{
}

void Session::restore()
{
    using namespace Persisted;
    attempt([this] { m_language.setBase(toInteger16(read(m_store, LanguageCode))); });
    m_workingDirectory.restore([this](const Failure& failure) { report(failure); });
    for (const Failure& failure : m_geometry.restore())
        report(failure);
    const QString storeError = m_store.openError();
    if (!storeError.isEmpty()) {
        m_messages.show(m_language.text(Text::SettingsUnreadable).arg(m_store.path(), storeError),
                        MessageBoxes::Exclamation);
    }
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
    // The store's own failure (PathFileAccessError: busy past the wait, input
    // or output) is the same for every value it was asked for: said once.
    if (failure.number == Failure::PathFileAccessError) {
        if (m_optionsUnread)
            return;
        m_optionsUnread = true;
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
    try {
        // A launch has saved its working directory itself.
        if (!m_optionsUnread || m_languageChosen)
            Persisted::write(m_store, Persisted::LanguageCode, QString::number(m_language.base()));
        if (!m_optionsUnread) {
            m_workingDirectory.save();
            m_geometry.save(shown);
        }
    } catch (const Failure& failure) {
        if (m_store.openError().isEmpty())
            m_messages.show(failure.description, MessageBoxes::Critical);
    }
}
