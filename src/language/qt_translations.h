// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>

#include <memory>

class Language;
class QTranslator;

// Qt's own texts (the file dialog, a line edit's context menu, the standard
// buttons) in the interface language, from the catalogues Qt ships, and
// the numbers, sizes, dates and file types they show written for it: the
// language's locale is the default one.
class QtTranslations {
public:
    // Qt's catalogues are looked for in `directory`; `user` is the user's
    // own locale, which the language's locale keeps what it can of.
    explicit QtTranslations(QString directory = defaultDirectory(),
                            QLocale user = QLocale::system());
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Qt's installed translations.
    [[nodiscard]] static QString defaultDirectory();

    // Makes `language`'s locale (Language::locale) the default one, and
    // installs Qt's catalogue for it in the application, replacing the one
    // before; English needs none. A language whose catalogue is missing
    // leaves Qt's texts English. Does nothing without an application. The
    // default locale goes back to what it was when this ends.
    void follow(const Language& language);

    // The language code whose catalogue is installed; empty when none is.
    [[nodiscard]] QString installed() const { return m_installed; }

private:
    void remove();

    QString m_directory;
    QLocale m_user;
    QLocale m_defaultBefore; // the default locale before the first follow
    std::unique_ptr<QTranslator> m_translator;
    QString m_installed;
    QString m_followed; // the language last followed, loaded or not
};
