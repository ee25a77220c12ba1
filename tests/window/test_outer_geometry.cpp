// SPDX-License-Identifier: MIT
#include "window/outer_geometry.h"

#include <QTest>

#include <limits>

namespace {
// Screens in device-independent pixels, the primary one first: a top panel of
// 27 pixels on the first; a larger screen to its right; a screen that does not
// start at the origin, with a bottom panel of 40 pixels.
QList<ScreenArea> screenLayout(const QString& name)
{
    // Each ScreenArea holds the full geometry and then the available one; the laptop's available
    // area starts 27 pixels down, and the offset screen's is 40 pixels shorter than its 1024.
    const ScreenArea laptop{{0, 0, 1280, 800}, {0, 27, 1280, 773}};
    const ScreenArea monitor{{1280, 0, 1920, 1080}, {1280, 0, 1920, 1080}};
    const ScreenArea offset{{-1280, 200, 1280, 1024}, {-1280, 200, 1280, 984}};
    if (name == QLatin1String("one"))
        return {laptop};
    if (name == QLatin1String("two"))
        return {laptop, monitor};
    if (name == QLatin1String("offset"))
        return {offset};
    // Any other name, such as "none", gives no screens at all.
    return {};
}

constexpr float Infinite = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

class TestOuterGeometry : public QObject {
    Q_OBJECT
private slots:
    void usableOuterGeometry_data();
    void usableOuterGeometry();
};

void TestOuterGeometry::usableOuterGeometry_data()
{
    // Geometries are left, top, width, height in twips; 15 twips a pixel at 96 dpi.
    QTest::addColumn<QString>("screens");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<bool>("canPlace");
    QTest::addColumn<QRectF>("requested");
    QTest::addColumn<QRectF>("expected");

    // Usable geometries are kept to the twip.
    QTest::newRow("first start") << "one" << 96.0 << true << QRectF(0, 0, 6900, 5800)
                                 << QRectF(0, 0, 6900, 5800);
    QTest::newRow("saved") << "one" << 96.0 << true << QRectF(300, 150, 9000, 6000)
                           << QRectF(300, 150, 9000, 6000);
    // 21000 twips is 1400 pixels, inside the second screen's span from 1280 to 3200.
    QTest::newRow("on the second screen")
        << "two" << 96.0 << true << QRectF(21000, 1500, 9000, 6000)
        << QRectF(21000, 1500, 9000, 6000);
    // -4500 twips is -300 pixels, so 160 of the window's 460 pixels stay on the screen.
    QTest::newRow("title bar partly off the left edge")
        << "one" << 96.0 << true << QRectF(-4500, 150, 6900, 5800)
        << QRectF(-4500, 150, 6900, 5800);
    QTest::newRow("title bar partly above the top")
        << "one" << 96.0 << true << QRectF(300, -150, 6900, 5800) << QRectF(300, -150, 6900, 5800);
    QTest::newRow("smallest usable size")
        << "one" << 96.0 << true << QRectF(0, 0, 5000, 3300) << QRectF(0, 0, 5000, 3300);
    // 405 = 27 x 15, 19200 = 1280 x 15 and 11595 = 773 x 15: exactly the laptop's available area.
    QTest::newRow("the whole available area")
        << "one" << 96.0 << true << QRectF(0, 405, 19200, 11595) << QRectF(0, 405, 19200, 11595);
    // 12000 twips is 800 pixels, more than the laptop's 773 available but within the second
    // screen's 1080; with one screen the same height falls back to 5800.
    QTest::newRow("taller than the first screen, not the second")
        << "two" << 96.0 << true << QRectF(300, 150, 9000, 12000) << QRectF(300, 150, 9000, 12000);
    QTest::newRow("on a screen off the origin")
        << "offset" << 96.0 << true << QRectF(-15000, 4500, 6900, 5800)
        << QRectF(-15000, 4500, 6900, 5800);

    // A size that is not usable falls back to the default, each dimension on its own.
    QTest::newRow("width 1e12") << "one" << 96.0 << true << QRectF(300, 150, 1e12, 6000)
                                << QRectF(300, 150, 6900, 6000);
    QTest::newRow("width -1e6") << "one" << 96.0 << true << QRectF(300, 150, -1e6, 6000)
                                << QRectF(300, 150, 6900, 6000);
    QTest::newRow("height -1e6") << "one" << 96.0 << true << QRectF(300, 150, 9000, -1e6)
                                 << QRectF(300, 150, 9000, 5800);
    QTest::newRow("zero size") << "one" << 96.0 << true << QRectF(300, 150, 0, 0)
                               << QRectF(300, 150, 6900, 5800);
    // Both dimensions are one twip under the 5000 x 3300 minimum, so both fall back.
    QTest::newRow("below the minimum")
        << "one" << 96.0 << true << QRectF(300, 150, 4999, 3299) << QRectF(300, 150, 6900, 5800);
    QTest::newRow("not a number") << "one" << 96.0 << true << QRectF(300, 150, NaN, Infinite)
                                  << QRectF(300, 150, 6900, 5800);
    QTest::newRow("taller than the available area")
        << "one" << 96.0 << true << QRectF(300, 150, 9000, 12000) << QRectF(300, 150, 9000, 5800);
    // 28815 twips is 1921 pixels, one more than the widest screen's 1920.
    QTest::newRow("wider than every screen")
        << "two" << 96.0 << true << QRectF(300, 150, 28815, 6000) << QRectF(300, 150, 6900, 6000);

    // A title bar on no screen is moved into the nearest screen's available
    // area, as little as it takes: below the first screen's top panel.
    QTest::newRow("left 200000") << "one" << 96.0 << true << QRectF(200000, 150, 6900, 5800)
                                 << QRectF(12300, 405, 6900, 5800);
    // In the row above, 12300 twips is 820 = 1280 - 460 pixels, so the window's right edge meets
    // the laptop's, and the top goes from 10 pixels to the available area's 27, 405 twips. With
    // two screens 41100 twips is 2740 = 3200 - 460 pixels, and the second screen has no top panel,
    // so the top stays.
    QTest::newRow("left 200000, two screens")
        << "two" << 96.0 << true << QRectF(200000, 150, 6900, 5800)
        << QRectF(41100, 150, 6900, 5800);
    // 6195 twips is 413 pixels: the window's 5800 twips round to 387 pixels, and 800 - 387 = 413
    // puts its bottom at the available area's bottom, so the placement here works in whole pixels.
    QTest::newRow("below the screen") << "one" << 96.0 << true << QRectF(300, 100000, 6900, 5800)
                                      << QRectF(300, 6195, 6900, 5800);
    // A top far above the screen moves down to the available top, 405 twips.
    QTest::newRow("far above the screen")
        << "one" << 96.0 << true << QRectF(300, -1e6, 6900, 5800) << QRectF(300, 405, 6900, 5800);
    // Left 1500 is 100 pixels, inside the laptop's span only, so the laptop is the nearest screen
    // even though the second screen reaches 1080 pixels down.
    QTest::newRow("below the smaller of two screens")
        << "two" << 96.0 << true << QRectF(1500, 13500, 6900, 5800)
        << QRectF(1500, 6195, 6900, 5800);
    // The offset screen spans -1280 to 0 pixels; -6900 twips, -460 pixels, puts the window's right
    // edge at 0.
    QTest::newRow("right of a screen off the origin")
        << "offset" << 96.0 << true << QRectF(15000, 4500, 6900, 5800)
        << QRectF(-6900, 4500, 6900, 5800);
    // The origin is on no screen: the left becomes -6900, right edge at 0, and the top 3000 twips,
    // 200 pixels, the offset screen's top.
    QTest::newRow("origin, screen elsewhere")
        << "offset" << 96.0 << true << QRectF(0, 0, 6900, 5800) << QRectF(-6900, 3000, 6900, 5800);
    // The width falls back to 6900 first and the placement then uses that width, giving the same
    // 12300 as the left 200000 row.
    QTest::newRow("bad size, off the screen")
        << "one" << 96.0 << true << QRectF(200000, 150, 1e12, 6000)
        << QRectF(12300, 405, 6900, 6000);
    // An infinite left becomes 0, and the top of 150 is kept.
    QTest::newRow("left not a number")
        << "two" << 96.0 << true << QRectF(Infinite, 150, 6900, 5800) << QRectF(0, 150, 6900, 5800);
    // At 192 dpi a pixel is 7.5 twips: 6900 twips is 920 pixels, 1280 - 920 = 360 pixels gives
    // 2700 twips, and the 27-pixel panel gives 202.5.
    QTest::newRow("192 dpi") << "one" << 192.0 << true << QRectF(200000, 150, 6900, 5800)
                             << QRectF(2700, 202.5, 6900, 5800);

    // Where the desktop places windows, only the size is restored.
    QTest::newRow("size only") << "one" << 96.0 << false << QRectF(200000, 150, 1e12, -1e6)
                               << QRectF(200000, 150, 6900, 5800);

    // No screen known: only what no window can take is replaced.
    QTest::newRow("no screen") << "none" << 96.0 << true << QRectF(300, 150, 1e12, 6000)
                               << QRectF(300, 150, 6900, 6000);
    // Without screens only what no window can take is replaced: a left of 1e12 becomes 0 while a
    // top of 200000 is kept, as the 300, 150 position was in the row above.
    QTest::newRow("no screen, left 1e12")
        << "none" << 96.0 << true << QRectF(1e12, 200000, 6900, 5800)
        << QRectF(0, 200000, 6900, 5800);
}

void TestOuterGeometry::usableOuterGeometry()
{
    QFETCH(QString, screens);
    QFETCH(double, dpi);
    QFETCH(bool, canPlace);
    QFETCH(QRectF, requested);
    QFETCH(QRectF, expected);
    // The test data holds doubles in QRectF; the function takes floats, and the comparisons below
    // convert the expectations the same way.
    const OuterGeometry asked{float(requested.x()), float(requested.y()), float(requested.width()),
                              float(requested.height())};
    // The global qualifier is needed because the slot of the same name hides the free function
    // inside this class.
    const OuterGeometry usable = ::usableOuterGeometry(asked, dpi, screenLayout(screens), canPlace);
    QCOMPARE(usable.left, float(expected.x()));
    QCOMPARE(usable.top, float(expected.y()));
    QCOMPARE(usable.width, float(expected.width()));
    QCOMPARE(usable.height, float(expected.height()));
}

QTEST_GUILESS_MAIN(TestOuterGeometry)
#include "test_outer_geometry.moc"
