// SPDX-License-Identifier: MIT
#include "platform/artwork.h"
#include "platform/file_icons.h"

#include <QImageReader>
#include <QTest>

namespace {

// The vector art drawn `side` pixels square, as it was before any bitmap.
QImage fromVector(const QString& name, int side)
{
    QImageReader reader(QStringLiteral(":/artwork/%1.svg").arg(name), "svg");
    reader.setScaledSize(QSize(side, side));
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestArtwork : public QObject {
    Q_OBJECT
private slots:
    void pictureAtEverySize_data();
    void pictureAtEverySize();
    void iconIsScalable();
};

void TestArtwork::pictureAtEverySize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("bitmap");
    const auto rows = [](const char* name, std::initializer_list<int> bitmaps,
                         std::initializer_list<int> others) {
        for (int side : bitmaps)
            QTest::addRow("%s %d", name, side) << QString::fromLatin1(name) << side << true;
        for (int side : others)
            QTest::addRow("%s %d", name, side) << QString::fromLatin1(name) << side << false;
    };
    // A list icon is 32 pixels a ratio; ratios 1.25 and 1.5 are drawn from vectors.
    for (const char* tool : {"tool_tav", "tool_dareziv", "tool_tavgri", "tool_tavconv",
                             "tool_tavtabl", "tool_zaverodu"})
        rows(tool, {32, 64, 96}, {40, 48});
    // A window icon is given at 16, 32, 64 and 128 pixels a ratio; About shows 32 a ratio.
    rows("durovoz", {16, 32, 48, 64, 96, 128, 192, 256, 384}, {20, 24, 40});
}

void TestArtwork::pictureAtEverySize()
{
    QFETCH(QString, name);
    QFETCH(int, side);
    QFETCH(bool, bitmap);
    const QString file = Artwork::file(name, side);
    // The sizes that the ratios 1, 2 and 3 show are ready made: nothing to
    // draw from vectors before the first frame.
    QCOMPARE(file.endsWith(QLatin1String(".png")), bitmap);
    const QImage expected = fromVector(name, side);
    QCOMPARE(expected.size(), QSize(side, side));
    // Made at build time as the vector art is drawn now: the same pixels.
    QCOMPARE(readPicture(file, side).convertToFormat(QImage::Format_ARGB32), expected);
    QCOMPARE(Artwork::icon(name)
                 .pixmap(QSize(side, side), 1.0)
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32),
             expected);
}

void TestArtwork::iconIsScalable()
{
    // Without sizes of its own, a window icon is given at the sizes the
    // platform chooses for scalable art, as the vector icon was.
    const QIcon icon = Artwork::icon(QStringLiteral("durovoz"));
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().isEmpty());
    const QPixmap sharp = icon.pixmap(QSize(32, 32), 2.0);
    QCOMPARE(sharp.size(), QSize(64, 64));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QImage drawn = sharp.toImage().convertToFormat(QImage::Format_ARGB32);
    drawn.setDevicePixelRatio(1.0);
    QCOMPARE(drawn, fromVector(QStringLiteral("durovoz"), 64));
}

QTEST_MAIN(TestArtwork)
#include "test_artwork.moc"
