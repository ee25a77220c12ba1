// SPDX-License-Identifier: MIT
#include "platform/failure.h"
#include "shell/stored_number.h"

#include <QTest>

// Qt Test fixture for turning stored text into numbers with toInteger16 and toSingle, and numbers
// into stored text with storedText; the _data slots supply rows for the slots of the same name.
class TestStoredNumber : public QObject {
    Q_OBJECT
private slots:
    void integers_data();
    void integers();
    void singles_data();
    void singles();
    void storedTextRoundTrips();
};

void TestStoredNumber::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // meaningful when failure is 0
    QTest::addColumn<int>("failure");
    QTest::newRow("english") << "1000" << 1000 << 0;
    QTest::newRow("french") << "0" << 0 << 0;
    QTest::newRow("blanks") << " 3000 " << 3000 << 0;
    // Rounded half to even, so 2.5 gives 2 rather than 3.
    QTest::newRow("half to even") << "2.5" << 2 << 0;
    QTest::newRow("letters") << "abc" << 0 << Failure::TypeMismatch;
    QTest::newRow("empty") << "" << 0 << Failure::TypeMismatch;
    // The result is a qint16, so only -32768 to 32767 is accepted, as the next rows show; 40000
    // gives Overflow rather than a wrapped value.
    QTest::newRow("too large") << "40000" << 0 << Failure::Overflow;
    QTest::newRow("largest") << "32767" << 32767 << 0;
    QTest::newRow("smallest") << "-32768" << -32768 << 0;
    QTest::newRow("too small") << "-32769" << 0 << Failure::Overflow;
    QTest::newRow("plus sign") << "+12" << 12 << 0;
    QTest::newRow("leading zeros") << "007" << 7 << 0;
    QTest::newRow("minus zero") << "-0" << 0 << 0;
    QTest::newRow("tab and newline") << "\t42\n" << 42 << 0;
    // An exponent is accepted: 1e3 gives 1000.
    QTest::newRow("exponent") << "1e3" << 1000 << 0;
    QTest::newRow("decimal point") << "12." << 12 << 0;
    QTest::newRow("twenty digits") << "99999999999999999999" << 0 << Failure::Overflow;
    QTest::newRow("hexadecimal") << "0x10" << 0 << Failure::TypeMismatch;
    // A group separator is accepted and dropped, while a blank inside the number is refused.
    QTest::newRow("group separator") << "1,000" << 1000 << 0;
    QTest::newRow("blank inside") << "1 000" << 0 << Failure::TypeMismatch;
    QTest::newRow("sign alone") << "-" << 0 << Failure::TypeMismatch;
    // Only ASCII digits count; other digit characters are a type mismatch.
    QTest::newRow("arabic-indic digits") << "\u0661\u0662" << 0 << Failure::TypeMismatch;
}

void TestStoredNumber::integers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, failure);
    // A row expecting a failure that returns normally fails the comparison with 0, and a row
    // expecting a value that throws fails the comparison of f.number with 0.
    try {
        const qint16 got = toInteger16(text);
        QCOMPARE(failure, 0);
        QCOMPARE(int(got), value);
    } catch (const Failure& f) {
        QCOMPARE(f.number, failure);
    }
}

void TestStoredNumber::singles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("fails");
    QTest::newRow("height") << "5800" << 5800.0f << false;
    QTest::newRow("fraction") << "1234.5" << 1234.5f << false;
    QTest::newRow("negative") << "-120" << -120.0f << false;
    QTest::newRow("letters") << "wide" << 0.0f << true;
    // Infinity is refused, even though "inf" is text a float parser can read.
    QTest::newRow("infinite") << "inf" << 0.0f << true;
}

void TestStoredNumber::singles()
{
    QFETCH(QString, text);
    QFETCH(float, value);
    QFETCH(bool, fails);
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(Failure, (void)toSingle(text));
        return;
    }
    QCOMPARE(toSingle(text), value);
}

void TestStoredNumber::storedTextRoundTrips()
{
    QCOMPARE(storedText(5800), QStringLiteral("5800"));
    QCOMPARE(storedText(1234.5), QStringLiteral("1234.5"));
    // A float widened to double and written by storedText must read back as exactly the same
    // float, so storedText keeps enough digits.
    QCOMPARE(toSingle(storedText(double(6913.333f))), 6913.333f);
}

QTEST_GUILESS_MAIN(TestStoredNumber)
#include "test_stored_number.moc"
