// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

class Language;
class QTranslator;

// Qt's own texts (the file dialog, a line edit's context menu, the standard
// buttons) in the interface language, from the catalogues Qt ships.
class QtTranslations {
public:
    // Qt's catalogues are looked for in `directory`.
    explicit QtTranslations(QString directory = defaultDirectory());
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Qt's installed translations.
    [[nodiscard]] static QString defaultDirectory();

    // Installs Qt's catalogue for `language` in the application, replacing
    // the one before; English needs none. A language whose catalogue is
    // missing leaves Qt's texts English. Does nothing without an application.
    void follow(const Language& language);

    // The language code whose catalogue is installed; empty when none is.
    [[nodiscard]] QString installed() const { return m_installed; }

private:
    void remove();

    QString m_directory;
    std::unique_ptr<QTranslator> m_translator;
    QString m_installed;
    QString m_followed; // the language last followed, loaded or not
};
