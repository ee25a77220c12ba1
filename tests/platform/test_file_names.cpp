// SPDX-License-Identifier: MIT
#include "platform/file_names.h"
#include "test_environment.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

#include <iterator>

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void bytesComeBackUnchanged_data();
    void bytesComeBackUnchanged();
    void anyBytesComeBack();
    void shownPathsFindTheFileOnDisk_data();
    void shownPathsFindTheFileOnDisk();
};

void TestFileNames::bytesComeBackUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // What the user sees; for valid UTF-8, the very text the bytes encode.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("utf8");
    const QString r(QChar::ReplacementCharacter);
    const QString bom(QChar(0xFEFF));
    QTest::newRow("ASCII") << QByteArray("sample.deg") << "sample.deg" << true;
    QTest::newRow("two, three and four bytes") << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e")
                                               << QStringView(u"é€𝄞").toString() << true;
    QTest::newRow("above the BMP only, to U+10FFFF")
        << QByteArray("\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf") << QStringView(u"😀\U0010FFFF").toString()
        << true;

    // Bytes EF BB BF are U+FEFF wherever they stand: a byte order mark is
    // a character of the name, not a mark to drop.
    QTest::newRow("byte order mark first") << QByteArray("\xef\xbb\xbf"
                                                         "a.deg")
                                           << bom + "a.deg" << true;
    QTest::newRow("byte order mark alone") << QByteArray("\xef\xbb\xbf") << bom << true;
    QTest::newRow("two byte order marks first")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbfx") << bom + bom + "x" << true;
    QTest::newRow("byte order mark inside and last") << QByteArray("a\xef\xbb\xbf"
                                                                   "b\xef\xbb\xbf")
                                                     << "a" + bom + "b" + bom << true;
    QTest::newRow("byte order mark after a byte that is not UTF-8")
        << QByteArray("\xff\xef\xbb\xbfx") << r + bom + "x" << false;
    QTest::newRow("byte order mark after a sequence cut short")
        << QByteArray("a\xe2\x82\xef\xbb\xbf") << "a" + r + r + bom << false;
    QTest::newRow("byte order marks between bytes that are not UTF-8")
        << QByteArray("\xfe\xef\xbb\xbf\xef\xbb\xbf\xff") << r + bom + bom + r << false;
    QTest::newRow("byte order mark cut short") << QByteArray("\xef\xbb"
                                                             "A")
                                               << r + r + "A" << false;
    QTest::newRow("UTF-16 byte order marks")
        << QByteArray("\xff\xfe\xfe\xff") << r + r + r + r << false;

    QTest::newRow("not UTF-8 inside") << QByteArray("a\xff\xfe"
                                                    "DEG.deg")
                                      << "a" + r + r + "DEG.deg" << false;
    QTest::newRow("lone continuation byte") << QByteArray("\x80") << r << false;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << r + r << false;
    QTest::newRow("overlong NUL") << QByteArray("\xc0\x80") << r + r << false;
    QTest::newRow("overlong in three bytes") << QByteArray("\xe0\x80\xaf") << r + r + r << false;
    QTest::newRow("overlong in four bytes")
        << QByteArray("\xf0\x80\x80\xaf") << r + r + r + r << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << r + r + r << false;
    // U+DC80, written as UTF-8 would write it, is no stand-in for byte 80.
    QTest::newRow("encoded stand-in") << QByteArray("\xed\xb2\x80") << r + r + r << false;
    QTest::newRow("encoded surrogate pair")
        << QByteArray("\xed\xa0\xbd\xed\xb8\x80") << r + r + r + r + r + r << false;
    QTest::newRow("cut short at the end") << QByteArray("x\xe2\x82") << "x" + r + r << false;
    QTest::newRow("four bytes cut short, then ASCII") << QByteArray("\xf0\x9f\x98"
                                                                    "a")
                                                      << r + r + r + "a" << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << r + r + r + r << false;
    QTest::newRow("lead bytes that lead nothing")
        << QByteArray("\xf5\x80\xf8\xfc") << r + r + r + r << false;
    // U+10080 is written with the surrogate pair D800 DC80, whose low half
    // lies among the stand-ins for bytes; the byte after it is one.
    QTest::newRow("four bytes, then a stray byte")
        << QByteArray("\xf0\x90\x82\x80\xff") << QString::fromUtf8("\xf0\x90\x82\x80") + r << false;
    QTest::newRow("replacement character itself")
        << QByteArray("\xef\xbf\xbd\xff") << r + r << false;
    // Every byte a name can hold, in order: the high half leads nothing
    // that follows it.
    QByteArray every;
    for (int byte = 1; byte < 0x100; ++byte)
        every += char(byte);
    QString everyShown;
    for (int byte = 1; byte < 0x80; ++byte)
        everyShown += QChar(byte);
    QTest::newRow("every byte but NUL") << every << everyShown + r.repeated(0x80) << false;
}

void TestFileNames::bytesComeBackUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, utf8);
    const QString name = FileNames::fromBytes(bytes);
    QCOMPARE(FileNames::toBytes(name), bytes);
    QCOMPARE(FileNames::shown(name), shown);
    // A valid name is the very text its bytes encode, and that text, from
    // wherever it comes, goes back as these bytes.
    QCOMPARE(name == shown, utf8);
    if (utf8)
        QCOMPARE(FileNames::toBytes(shown), bytes);
}

void TestFileNames::anyBytesComeBack()
{
    // Names mixed from the bytes that begin, continue and break sequences,
    // the same ones every run.
    const QByteArray parts[] = {"a",
                                "\x80",
                                "\xbf",
                                "\xc2",
                                "\xc3\xa9",
                                "\xe0",
                                "\xed",
                                "\xed\xa0\x80",
                                "\xef\xbb\xbf",
                                "\xef\xbf\xbd",
                                "\xf0",
                                "\xf0\x9f\x98\x80",
                                "\xf4\x90",
                                "\xfe",
                                "\xff",
                                "/"};
    QRandomGenerator random(20);
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes;
        for (int n = random.bounded(1, 12); n > 0; --n)
            bytes += parts[random.bounded(int(std::size(parts)))];
        const QString name = FileNames::fromBytes(bytes);
        const QByteArray hex = bytes.toHex(' ');
        QVERIFY2(FileNames::toBytes(name) == bytes, hex.constData());
        // Valid UTF-8 reads as Qt's decoder reads it when told to keep U+FEFF.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                        QStringConverter::Flag::ConvertInitialBom);
        const QString text = utf8.decode(bytes);
        QVERIFY2((name == text) != utf8.hasError(), hex.constData());
    }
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
