// SPDX-License-Identifier: MIT
#include "language/language.h"
#include "language/qt_translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The standard Cancel button, as the file dialog shows it.
QString cancelText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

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
};

void TestQtTranslations::initTestCase()
{
    // Qt's catalogues come from Debian's qt6-translations-l10n.
    const QString french = QtTranslations::defaultDirectory() + QStringLiteral("/qtbase_fr.qm");
    QVERIFY2(QFileInfo::exists(french),
             qPrintable(french + QStringLiteral(" missing: install qt6-translations-l10n")));
}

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

void TestQtTranslations::switchingBackToEnglishRemovesTheCatalogue()
{
    QtTranslations translations;
    translations.follow(inLanguage(Language::French));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Annuler"));
    translations.follow(inLanguage(Language::English));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
    QCOMPARE(cancelText(), QStringLiteral("Cancel"));
}

void TestQtTranslations::aMissingCatalogueLeavesQtEnglish()
{
    QTemporaryDir empty;
    QtTranslations translations(empty.path());
    translations.follow(inLanguage(Language::German));
    QCOMPARE(translations.installed(), QString());
    QCOMPARE(cancelText(), QStringLiteral("Cancel"));
}

void TestQtTranslations::endingRemovesTheCatalogue()
{
    {
        QtTranslations translations;
        translations.follow(inLanguage(Language::Dutch));
        QCOMPARE(cancelText(), QStringLiteral("Annuleren"));
    }
    QCOMPARE(cancelText(), QStringLiteral("Cancel"));
}

QTEST_GUILESS_MAIN(TestQtTranslations)
#include "test_qt_translations.moc"
