// SPDX-License-Identifier: MIT
#include "language/language.h"
#include "language/qt_translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The standard Cancel button, as the file dialog shows it.
QString cancelText()
{
    // Looks the caption up through the application's installed translators, so the result shows
    // which Qt catalogue, if any, is active.
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

// Goes through setBase, so an unknown base gets the same English fallback that setBase applies.
Language inLanguage(qint16 base)
{
    Language language;
    language.setBase(base);
    return language;
}

} // namespace

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void followsTheLanguage_data();
    void followsTheLanguage();
    void switchingBackToEnglishRemovesTheCatalogue();
    void aMissingCatalogueLeavesQtEnglish();
    void endingRemovesTheCatalogue();
    void localeOfTheLanguage_data();
    void localeOfTheLanguage();
    void theLanguagesLocaleIsTheDefault();
};

// Runs once before every other slot, so a missing French catalogue in the default directory fails
// once with a clear message instead of in many later comparisons.
void TestQtTranslations::initTestCase()
{
    // Qt's catalogues come from Debian's qt6-translations-l10n.
    const QString french = QtTranslations::defaultDirectory() + QStringLiteral("/qtbase_fr.qm");
    QVERIFY2(QFileInfo::exists(french),
             qPrintable(french + QStringLiteral(" missing: install qt6-translations-l10n")));
}

// Bases are followed in list order; "installed" is the code left afterwards, empty for English.
// French then German leaves only "de"; base 2000 after German falls back to English and removes
// the catalogue.
void TestQtTranslations::followsTheLanguage_data()
{
    QTest::addColumn<QList<int>>("bases");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("french") << QList<int>{Language::French} << "fr"
                            << "Annuler";
    QTest::newRow("english") << QList<int>{Language::English} << ""
                             << "Cancel";
    QTest::newRow("german") << QList<int>{Language::German} << "de"
                            << "Abbrechen";
    QTest::newRow("dutch") << QList<int>{Language::Dutch} << "nl"
                           << "Annuleren";
    QTest::newRow("french, then german") << QList<int>{Language::French, Language::German} << "de"
                                         << "Abbrechen";
    QTest::newRow("dutch twice") << QList<int>{Language::Dutch, Language::Dutch} << "nl"
                                 << "Annuleren";
    // A base without a language is taken as English, as the captions are.
    QTest::newRow("german, then an unknown base") << QList<int>{Language::German, 2000} << ""
                                                  << "Cancel";
}

// Checks both the reported code and the text Qt actually translates, so a catalogue that is
// reported but not loaded still fails.
void TestQtTranslations::followsTheLanguage()
{
    QFETCH(QList<int>, bases);
    QFETCH(QString, installed);
    QFETCH(QString, cancel);
    QtTranslations translations;
    for (int base : bases)
        translations.follow(inLanguage(qint16(base)));
    QCOMPARE(translations.installed(), installed);
    QCOMPARE(cancelText(), cancel);
}

// After French, QLineEdit's "&Undo" is "&Annuler"; following English must remove the catalogue,
// bringing both that text and Cancel back to English.
void TestQtTranslations::switchingBackToEnglishRemovesTheCatalogue()
{
    QtTranslations translations;
    translations.follow(inLanguage(Language::French));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Annuler"));
    translations.follow(inLanguage(Language::English));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
    QCOMPARE(cancelText(), QStringLiteral("Cancel"));
}

// The directory is empty, so the German catalogue cannot load; nothing is reported installed and
// Qt keeps its English texts.
void TestQtTranslations::aMissingCatalogueLeavesQtEnglish()
{
    QTemporaryDir empty;
    QtTranslations translations(empty.path());
    translations.follow(inLanguage(Language::German));
    QCOMPARE(translations.installed(), QString());
    QCOMPARE(cancelText(), QStringLiteral("Cancel"));
}

// The inner scope ends the object's lifetime; its destructor must remove the Dutch catalogue, so
// Cancel is English again afterwards.
void TestQtTranslations::endingRemovesTheCatalogue()
{
    {
        QtTranslations translations;
        translations.follow(inLanguage(Language::Dutch));
        QCOMPARE(cancelText(), QStringLiteral("Annuleren"));
    }
    QCOMPARE(cancelText(), QStringLiteral("Cancel"));
}

// The user's country is kept when the language is spoken there (fr_BE with Dutch gives nl_BE);
// otherwise the language's own default applies (en_US with German gives de_DE), and "C" has no
// country, so French gives fr_FR.
void TestQtTranslations::localeOfTheLanguage_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("locale");
    QTest::newRow("the user's own language") << "fr_BE" << int(Language::French) << "fr_BE";
    QTest::newRow("the user's own English") << "en_GB" << int(Language::English) << "en_GB";
    QTest::newRow("spoken in the user's country") << "fr_BE" << int(Language::Dutch) << "nl_BE";
    QTest::newRow("spoken in the user's country too")
        << "de_CH" << int(Language::French) << "fr_CH";
    QTest::newRow("not spoken there") << "en_US" << int(Language::German) << "de_DE";
    QTest::newRow("nor there") << "ja_JP" << int(Language::Dutch) << "nl_NL";
    QTest::newRow("no country: French") << "C" << int(Language::French) << "fr_FR";
    QTest::newRow("no country: English") << "C" << int(Language::English) << "en_US";
}

void TestQtTranslations::localeOfTheLanguage()
{
    QFETCH(QString, user);
    QFETCH(int, base);
    QFETCH(QString, locale);
    QCOMPARE(inLanguage(qint16(base)).locale(QLocale(user)).name(), locale);
}

// Built with fr_BE as the user's locale, following German makes de_BE the default, which writes
// 1234.5 as "1.234,5"; once the object ends, the earlier default comes back.
void TestQtTranslations::theLanguagesLocaleIsTheDefault()
{
    const QLocale before = QLocale();
    {
        QtTranslations translations(QtTranslations::defaultDirectory(), QLocale("fr_BE"));
        translations.follow(inLanguage(Language::German));
        QCOMPARE(QLocale().name(), QStringLiteral("de_BE"));
        QCOMPARE(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1.234,5"));
        translations.follow(inLanguage(Language::French));
        QCOMPARE(QLocale().name(), QStringLiteral("fr_BE"));
    }
    // Ended, it leaves the default as it found it.
    QCOMPARE(QLocale(), before);
}

QTEST_GUILESS_MAIN(TestQtTranslations)
#include "test_qt_translations.moc"
