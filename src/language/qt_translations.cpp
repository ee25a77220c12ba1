// SPDX-License-Identifier: MIT
#include "language/qt_translations.h"

#include "language/language.h"
#include "platform/logging.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's built-in texts are in this language, so it needs no catalogue; it is also followed when the
// base names no language of the table.
constexpr char16_t English[] = u"en";

} // namespace

QtTranslations::QtTranslations(QString directory, QLocale user)
    : m_directory(std::move(directory)), m_user(std::move(user))
{
}

QtTranslations::~QtTranslations()
{
    // The catalogue is taken out first; the default locale is put back only if a follow changed
    // it.
    remove();
    if (!m_followed.isEmpty())
        QLocale::setDefault(m_defaultBefore);
}

QString QtTranslations::defaultDirectory()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void QtTranslations::follow(const Language& language)
{
    if (!QCoreApplication::instance())
        return;
    const InterfaceLanguage* found = Language::find(language.base());
    const QString code =
        found ? QString::fromLatin1(found->code.data(), qsizetype(found->code.size()))
              : QString::fromUtf16(English);
    // Installing a catalogue makes every widget retranslate: only a change
    // of language is worth it.
    if (code == m_followed)
        return;
    // Saved only on the first follow, so the destructor restores the locale from before any
    // follow, not one an earlier language set.
    if (m_followed.isEmpty())
        m_defaultBefore = QLocale();
    // Set before loading, so a language whose catalogue is missing is not tried again when it is
    // followed once more.
    m_followed = code;
    // Qt's dialogs write sizes, dates and types in the default locale, and
    // widgets made from now on take it.
    QLocale::setDefault(language.locale(m_user));
    // The old catalogue goes even if the new one fails to load, so Qt's texts fall back to English
    // rather than staying in the previous language.
    remove();
    if (code == QStringView(English))
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("qtbase_") + code;
    if (!translator->load(name, m_directory)) {
        qCDebug(lcLanguage) << "no catalogue" << name << "in" << m_directory
                            << "- Qt's own texts stay English";
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    m_installed = code;
}

void QtTranslations::remove()
{
    if (m_translator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
    m_installed.clear();
}
