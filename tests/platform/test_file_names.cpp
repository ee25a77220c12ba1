// SPDX-License-Identifier: MIT
#include "platform/file_names.h"
#include "test_environment.h"

#include <QTest>

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void bytesComeBackUnchanged_data();
    void bytesComeBackUnchanged();
    void shownPathsFindTheFileOnDisk_data();
    void shownPathsFindTheFileOnDisk();
};

void TestFileNames::bytesComeBackUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("utf8");
    const QString r(QChar::ReplacementCharacter);
    QTest::newRow("ASCII") << QByteArray("sample.deg") << "sample.deg" << true;
    QTest::newRow("two, three and four bytes")
        << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e") << QString::fromUtf8("é€𝄞") << true;
    QTest::newRow("not UTF-8 inside") << QByteArray("a\xff\xfe"
                                                    "DEG.deg")
                                      << "a" + r + r + "DEG.deg" << false;
    QTest::newRow("lone continuation byte") << QByteArray("\x80") << r << false;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << r + r << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << r + r + r << false;
    QTest::newRow("cut short at the end") << QByteArray("x\xe2\x82") << "x" + r + r << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << r + r + r + r << false;
    // U+10080 is written with the surrogate pair D800 DC80, whose low half
    // lies among the stand-ins for bytes; the byte after it is one.
    QTest::newRow("four bytes, then a stray byte")
        << QByteArray("\xf0\x90\x82\x80\xff") << QString::fromUtf8("\xf0\x90\x82\x80") + r << false;
    QTest::newRow("replacement character itself")
        << QByteArray("\xef\xbf\xbd\xff") << r + r << false;
}

void TestFileNames::bytesComeBackUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, utf8);
    const QString name = FileNames::fromBytes(bytes);
    QCOMPARE(FileNames::toBytes(name), bytes);
    QCOMPARE(FileNames::shown(name), shown);
    // A valid name is the very string Qt makes of it.
    QCOMPARE(name == QString::fromUtf8(bytes), utf8);
}

void TestFileNames::shownPathsFindTheFileOnDisk_data()
{
    // A path below the test's root as Qt's file dialog answers it, and the
    // bytes it should come back as (none: unchanged).
    QTest::addColumn<QString>("shownPath");
    QTest::addColumn<QByteArray>("onDisk");
    const QString r(QChar::ReplacementCharacter);
    QTest::newRow("file in a directory, both not UTF-8")
        << "/d" + r + "/a" + r + r + ".sh" << QByteArray("/d\xfe/a\xff\xfe.sh");
    QTest::newRow("a replacement character that is one") << "/r" + r << QByteArray();
    QTest::newRow("two names that show alike") << "/x" + r << QByteArray();
    QTest::newRow("nothing of that name") << "/n" + r << QByteArray();
    QTest::newRow("UTF-8 throughout") << QStringLiteral("/plain") << QByteArray();
}

void TestFileNames::shownPathsFindTheFileOnDisk()
{
    QFETCH(QString, shownPath);
    QFETCH(QByteArray, onDisk);
    TestEnvironment env;
    env.makeDirectoryBytes("d\xfe");
    env.writeFileBytes("d\xfe/a\xff\xfe.sh");
    env.writeFileBytes("r\xef\xbf\xbd");
    env.writeFileBytes("x\xff");
    env.writeFileBytes("x\xfe");
    const QString path = env.root() + shownPath;
    const QString expected =
        onDisk.isEmpty() ? path : FileNames::fromBytes(FileNames::toBytes(env.root()) + onDisk);
    QCOMPARE(FileNames::onDisk(path), expected);
}

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_file_names.moc"
