// SPDX-License-Identifier: MIT
// The inputs kept from fuzzing the readers of outside bytes (fuzz/corpus),
// each run as its fuzz target runs it.
#include "entries.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// A row per kept input of `target`.
void corpusRows(const QString& target)
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(FUZZ_CORPUS "/") + target);
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty())
        qFatal("no kept inputs in %s", qPrintable(corpus.path()));
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

const std::uint8_t* bytesOf(const QByteArray& data)
{
    return reinterpret_cast<const std::uint8_t*>(data.constData());
}

} // namespace

class TestFuzzCorpus : public QObject {
    Q_OBJECT
private slots:
    void iconGivesAPictureOrNone_data() { corpusRows(QStringLiteral("file_icons")); }
    void iconGivesAPictureOrNone();
    void patternsMatchTheNameBothWays_data() { corpusRows(QStringLiteral("file_name_patterns")); }
    void patternsMatchTheNameBothWays();
};

void TestFuzzCorpus::iconGivesAPictureOrNone()
{
    QFETCH(QString, path);
    const QByteArray data = contents(path);
    const QImage image = Fuzz::readIcon(bytesOf(data), std::size_t(data.size()));
    if (image.isNull())
        return;
    QVERIFY(image.width() > 0 && image.width() <= 65535);
    QVERIFY(image.height() > 0 && image.height() <= 65535);
    // Of an icon whose first frame says an impossible size, the good one.
    if (path.endsWith(QLatin1String("/width-height-min-int.ico")))
        QCOMPARE(image.size(), QSize(32, 32));
}

void TestFuzzCorpus::patternsMatchTheNameBothWays()
{
    QFETCH(QString, path);
    // What the seeds written by hand give; inputs the fuzzer found have no
    // answer of their own, only agreement between the two ways.
    static const QHash<QString, bool> expected{
        {"suite-kinds", true},
        {"programs", true},
        {"star", true},
        {"separators-only", false},
        {"spaces-and-empty-parts", true},
        {"wildcards", true},
        {"not-utf8-name", true},
        {"not-utf8-pattern", false},
        {"suffix-longer-than-name", false},
        {"empty-name", true},
        {"long", true},
    };
    // A list with a pattern that is no wildcard still matches quietly: a
    // warning here would come once for every name of a long directory.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const QByteArray data = contents(path);
    const Fuzz::PatternMatch match = Fuzz::matchPatterns(bytesOf(data), std::size_t(data.size()));
    QCOMPARE(match.asText, match.asBytes);
    const auto known = expected.constFind(QFileInfo(path).fileName());
    if (known != expected.cend())
        QCOMPARE(match.asBytes, *known);
}

QTEST_MAIN(TestFuzzCorpus)
#include "test_fuzz_corpus.moc"
