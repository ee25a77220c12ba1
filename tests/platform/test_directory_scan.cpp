// SPDX-License-Identifier: MIT
#include "platform/directory_scan.h"
#include "platform/file_name_table.h"
#include "platform/file_names.h"

#include <QTest>

#include <algorithm>

namespace {

// The rule the lists have always followed, stated plainly: names compare
// by their case-folded forms, and names equal but for case as they are.
bool referenceBefore(const QString& a, const QString& b)
{
    const QString foldedA = a.toCaseFolded();
    const QString foldedB = b.toCaseFolded();
    return foldedA != foldedB ? foldedA < foldedB : a < b;
}

QString bytes(const char* name)
{
    return FileNames::fromBytes(QByteArrayView(name));
}

} // namespace

class TestDirectoryScan : public QObject {
    Q_OBJECT
private slots:
    void sortNames_data();
    void sortNames();
    void firstRowsAndFind_data() { sortNames_data(); }
    void firstRowsAndFind();
    void namesLongerThanAnyFileSystemGives();
};

void TestDirectoryScan::sortNames_data()
{
    QTest::addColumn<QStringList>("names");

    QTest::newRow("letter case") << QStringList{"b.deg",   "B.deg",   "a.DEG",   "A.deg",  "a.deg",
                                                "ABC.eps", "abc.eps", "Abc.eps", "aBc.eps"};
    QTest::newRow("digits") << QStringList{"plot10.prn",  "plot9.prn", "plot1.prn", "Plot01.prn",
                                           "plot001.prn", "9.deg",     "10.deg"};
    // '_' lies between the upper and the lower letters, so folding to upper
    // case would put it elsewhere.
    QTest::newRow("punctuation") << QStringList{"a_b.deg", "aB.deg",  "ab.deg",  "a-b.deg",
                                                "a b.deg", "a~b.deg", "a[b.deg", "A^b.deg",
                                                "a`b.deg", "a{b.deg", "a.deg",   "a..deg"};
    // Names alike in their first eight letters differ after them.
    QTest::newRow("one long beginning")
        << QStringList{"data000001.deg", "DATA000001.deg", "data00000.deg", "data0000",
                       "Data0000",       "data0000A.deg",  "data0000a.deg", "data0000_.deg",
                       "data0000Z.deg",  "DATA0000z.deg",  "data00001",     "data0000.deg"};
    QTest::newRow("shorter than the beginning")
        << QStringList{"a", "A", "ab", "aB", "Ab", "abcdefg", "ABCDEFG", "abcdefgh", "abcdefgH"};
    QTest::newRow("accented letters") << QStringList{
        "é.deg",    "É.deg",     "e.deg",     "E.deg",    "f.deg",       "ébauche", "Ébauche",
        "ebauche",  "Zèbre.eps", "zèbre.eps", "straße",   "STRASSE",     "strasse", "Ærø.prn",
        "ærø.prn",  "abcdefgé",  "abcdefgÉ",  "abcdefgz", "abcdefgZ",    "Ωmega",   "ωmega",
        "дата.deg", "Дата.deg",  "数据.deg",  "😀.deg",    "\u212Aelvin", "kelvin",  "Kelvin",
        "\u017Fun", "sun",       "Sun"};
    QTest::newRow("bytes that are not UTF-8") << QStringList{bytes("\xff.deg"),
                                                             bytes("\xe9t\xe9.deg"),
                                                             bytes("\xc9t\xe9.deg"),
                                                             bytes("ab\xe9.deg"),
                                                             bytes("AB\xe9.deg"),
                                                             "abé.deg",
                                                             "ab😀.deg",
                                                             "abz.deg",
                                                             bytes("abcdefg\xff"),
                                                             bytes("ABCDEFG\xff"),
                                                             "abcdefgé",
                                                             bytes("\x80")};
    // The sort compares the first sixteen bytes of each folded name at once
    // and the rest one by one; a name that is not ASCII has its folded form
    // kept as three bytes a unit, some of them zero.
    QTest::newRow("alike past the beginning")
        << QStringList{"abcdefghijklmnop",      "ABCDEFGHIJKLMNOP",     "abcdefghijklmnopq",
                       "abcdefghijklmnopQ",     "abcdefghijklmnopé",    "ABCDEFGHIJKLMNOPÉ",
                       "abcdefghijklmnop_",     "abcdefghijklmnopé_",   "abcdefghijklmnoé",
                       "abcdefghijklmnoÉp",     "abcdefghijklmnoz",     "abcdefghijklmno",
                       "data000000000001.deg",  "DATA000000000001.deg", "data000000000001.DEG",
                       "data0000000000010.deg", "data00000000000.deg"};
    QTest::newRow("ASCII and not, one beginning")
        << QStringList{"x\u0080", "x\u0080a", "x",       "x\u0100",       "x\u0101", "X\u0100a",
                       "x\u00ff", "xa",       "x\u4e00", "x\u0100\u0080", "x\u00a0", "\u0080",
                       "x\u2c00", "x\u2c30",  "xz",      "x\u017f",       "xs",      "xS"};
    QTest::newRow("folds longer than the name")
        << QStringList{"ßßßßßßßßß",
                       "ssssssssssssssssss",
                       "SSSSSSSSSSSSSSSSSS",
                       "ßßßßßßßßßa",
                       "ssssssssssssssssssa",
                       "ßßßßßßßß",
                       "\uFB00\uFB00\uFB00\uFB00\uFB00ffffff",
                       "ffffffffffffffff"};
    QTest::newRow("bytes that are not UTF-8, long")
        << QStringList{bytes("abcdefghijklmnop\xff"),
                       bytes("ABCDEFGHIJKLMNOP\xfe"),
                       bytes("abcdefghijklmnop\xc3"),
                       "abcdefghijklmnopé",
                       "abcdefghijklmnop",
                       bytes("abcdefghijklmnop\xe9t\xe9"),
                       bytes("\xed\xb2\x80"),
                       bytes("\xed\xb2\x80\xed\xb2\x80\xed\xb2\x80\xed\xb2\x80\xed\xb2\x80\xed"),
                       "\U0001F600",
                       "\U00010428",
                       "\U00010400"};
    QStringList many;
    for (int i = 0; i < 500; ++i) {
        const QString name =
            QStringLiteral("data%1.deg").arg(i * 7919 % 1000, 6, 10, QLatin1Char('0'));
        many << (i % 3 == 0 ? name.toUpper() : name);
        if (i % 11 == 0)
            many << name.left(6) + QStringLiteral("é") + name.mid(6);
    }
    QTest::newRow("many alike") << many;
}

void TestDirectoryScan::sortNames()
{
    QFETCH(QStringList, names);
    QStringList expected = names;
    std::sort(expected.begin(), expected.end(), referenceBefore);

    // From more than one starting order: a sort may be right by chance.
    QStringList reversed = names;
    std::reverse(reversed.begin(), reversed.end());
    for (QStringList sorted : {names, reversed, expected}) {
        DirectoryScan::sortNames(sorted);
        QCOMPARE(sorted, expected);
    }
    for (qsizetype i = 1; i < expected.size(); ++i)
        QVERIFY2(DirectoryScan::sortsBefore(expected.at(i - 1), expected.at(i)),
                 qPrintable(expected.at(i - 1) + QStringLiteral(" / ") + expected.at(i)));
}

// The first rows can be had before the rest are sorted; a sorted table
// finds each of its names.
void TestDirectoryScan::firstRowsAndFind()
{
    QFETCH(QStringList, names);
    QStringList expected = names;
    std::sort(expected.begin(), expected.end(), referenceBefore);
    const auto sortOf = [&](qsizetype firstRows) {
        FileNameSort sort(firstRows);
        for (const QString& name : std::as_const(names))
            sort.append(FileNames::toBytes(name));
        return sort;
    };

    const qsizetype size = names.size();
    for (const qsizetype rows : {qsizetype(0), qsizetype(1), size / 3, size / 2, size - 1}) {
        if (rows < 0)
            continue;
        // Picked out as the names came, or apart from the rest afterwards.
        FileNameSort asTheyCome = sortOf(rows);
        QCOMPARE(asTheyCome.first(rows).toStringList(), expected.first(rows));
        QCOMPARE(asTheyCome.sorted().toStringList(), expected);
        FileNameSort afterwards = sortOf(0);
        QCOMPARE(afterwards.first(rows).toStringList(), expected.first(rows));
        QCOMPARE(afterwards.sorted().toStringList(), expected);
    }
    QCOMPARE(sortOf(0).first(size + 1).toStringList(), expected);

    const FileNameTable sorted = sortOf(0).sorted();
    for (qsizetype row = 0; row < sorted.size(); ++row)
        QCOMPARE(sorted.find(FileNames::toBytes(expected.at(row))), row);
    for (const char* missing : {"", "!", "~~~~", "zzzzzzzzzzzzzzzzzzzz", "abcdefghijklmnop~"}) {
        if (!names.contains(QLatin1String(missing)))
            QCOMPARE(sorted.find(missing), qsizetype(-1));
    }
}

void TestDirectoryScan::namesLongerThanAnyFileSystemGives()
{
    // The longest names kept come back whole, ASCII or not (a name that is
    // not ASCII has a folded key three times its length); a longer one is
    // left out rather than cut or mixed up with its neighbours, however long.
    const QByteArray longest(FileNameSort::LongestName, 'a');
    const QByteArray accented = QByteArray("\xc3\xa9").repeated(FileNameSort::LongestName / 2);
    const QByteArray notUtf8(FileNameSort::LongestName, '\xff');
    FileNameSort sort;
    for (const QByteArray& name :
         {QByteArray("b.deg"), longest + 'a', longest, accented, notUtf8, accented + "\xc3\xa9",
          QByteArray(30000, '\xff'), QByteArray("a.deg")})
        sort.append(name);
    QStringList expected{QStringLiteral("a.deg"), FileNames::fromBytes(longest),
                         QStringLiteral("b.deg"), FileNames::fromBytes(accented),
                         FileNames::fromBytes(notUtf8)};
    std::sort(expected.begin(), expected.end(), referenceBefore);
    QCOMPARE(sort.sorted().toStringList(), expected);
}

QTEST_GUILESS_MAIN(TestDirectoryScan)
#include "test_directory_scan.moc"
