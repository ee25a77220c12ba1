// SPDX-License-Identifier: MIT
#include "language/language.h"
#include "language/string_table.h"

#include <QTest>

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void everyOffsetHasAllFourLanguages();
    void noSpanishOrItalian();
    void unknownBasesFallBackToEnglish_data();
    void unknownBasesFallBackToEnglish();
    void menuIndexes();
};

// Ids are base plus offset: 1001 is English (1000) offset 1, 38 is French (0) offset 38. Trailing
// blanks and texts without a mnemonic are kept exactly as stored.
void TestLanguage::texts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("en file") << 1001 << "&File";
    QTest::newRow("fr add") << 38 << "&A&jouter une application";
    QTest::newRow("de german") << 3035 << "&Deutch";
    QTest::newRow("nl label") << 5121 << "Werk-directory";
    QTest::newRow("en italian, no mnemonic") << 1036 << "Italian";
    QTest::newRow("fr ini") << 128 << "Une erreur est survenue en lisant le fichier INI";
    QTest::newRow("de help, trailing blank") << 3150 << "Hilfe-Datei nicht vorhanden ";
    QTest::newRow("nl title, trailing blank") << 5120 << "DURovoz ";
    QTest::newRow("en path, trailing blank") << 1125 << "Actual PATH is: ";
    QTest::newRow("de path, none") << 3125 << "Aktueller Pfad:";
    QTest::newRow("en unavailable") << 1122 << "Feature unavailable in this version";
    QTest::newRow("fr explorer") << 151 << "Ouvrir dans l'explorateur";
    QTest::newRow("en launch")
        << 1124
        << "In order to have a successfull launch, applications access path must be contained in "
           "the PATH environment variable.";
}

void TestLanguage::texts()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(StringTable::text(id).value_or("<none>"), text);
}

// Each of the 36 offsets must exist under all four bases 0, 1000, 3000 and 5000; a failure names
// the missing id, such as 3150.
void TestLanguage::everyOffsetHasAllFourLanguages()
{
    const int offsets[] = {1,   2,   30,  31,  32,  33,  34,  35,  36,  37,  38,  40,
                           41,  42,  50,  51,  52,  53,  120, 121, 122, 123, 124, 125,
                           126, 127, 128, 129, 135, 136, 137, 138, 139, 140, 150, 151};
    // Guards the list itself, so a dropped or extra offset fails here.
    QCOMPARE(std::size(offsets), std::size_t(36));
    for (int offset : offsets) {
        for (int base : {0, 1000, 3000, 5000})
            QVERIFY2(StringTable::text(base + offset).has_value(),
                     qPrintable(QString::number(base + offset)));
    }
}

void TestLanguage::noSpanishOrItalian()
{
    // Ids in the 2000 and 4000 ranges have no texts, and 1003 is absent because offset 3 is not in
    // the table.
    QVERIFY(!StringTable::text(2001).has_value());
    QVERIFY(!StringTable::text(4121).has_value());
    QVERIFY(!StringTable::text(1003).has_value());
}

// Bases 0 and 5000 are kept; 2000, 1234, -1000 and 32700 all come back as 1000.
void TestLanguage::unknownBasesFallBackToEnglish_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("base");
    QTest::newRow("french") << 0 << 0;
    QTest::newRow("dutch") << 5000 << 5000;
    QTest::newRow("spanish range") << 2000 << 1000;
    QTest::newRow("odd") << 1234 << 1000;
    QTest::newRow("negative") << -1000 << 1000;
    QTest::newRow("near overflow") << 32700 << 1000;
}

void TestLanguage::unknownBasesFallBackToEnglish()
{
    QFETCH(int, stored);
    QFETCH(int, base);
    Language language;
    language.setBase(qint16(stored));
    QCOMPARE(int(language.base()), base);
    // The fallback base must actually have texts, so the File menu caption is not empty.
    QVERIFY(!language.text(Text::FileMenu).isEmpty());
}

void TestLanguage::menuIndexes()
{
    QCOMPARE(Language::baseForMenuIndex(0), std::optional<qint16>(0));
    QCOMPARE(Language::baseForMenuIndex(1), std::optional<qint16>(1000));
    QCOMPARE(Language::baseForMenuIndex(3), std::optional<qint16>(3000));
    QCOMPARE(Language::baseForMenuIndex(5), std::optional<qint16>(5000));
    // Menu items 2, 4 and 6 have no base, matching the bases that have no texts.
    QVERIFY(!Language::baseForMenuIndex(2));
    QVERIFY(!Language::baseForMenuIndex(4));
    QVERIFY(!Language::baseForMenuIndex(6));
}

// QTEST_GUILESS_MAIN creates only a core application, because no widgets are built here.
QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
