// SPDX-License-Identifier: MIT
#include "window/form_layout.h"

#include <QTest>

#include <limits>

namespace {
// The window as it stands after start-up with the default options.
FormLayout started(float outerWidth, float outerHeight)
{
    // Only the two bars get their thickness here; every other rectangle keeps FormLayout's own
    // starting values, which the tests below treat as the state before a layout.
    FormLayout layout;
    layout.Separator1.height = FormLayout::BarThickness;
    layout.SeparatorV.width = FormLayout::BarThickness;
    layout.outerWidth = outerWidth;
    layout.outerHeight = outerHeight;
    // A frame of 4 pixels a side and a title and menu bar of 46 pixels.
    layout.clientWidth = outerWidth - 120;
    layout.clientHeight = outerHeight - 120 - 690;
    return layout;
}

bool sameGeometry(const FormLayout& a, const FormLayout& b)
{
    // Compares only the eight controls' rectangles, field by field, so outer and client sizes that
    // a test changes do not count as a move.
    const auto same = [](const TwipsRect& x, const TwipsRect& y) {
        return x.left == y.left && x.top == y.top && x.width == y.width && x.height == y.height;
    };
    return same(a.Label1, b.Label1) && same(a.DrvList, b.DrvList) && same(a.DirList, b.DirList) &&
           same(a.File1, b.File1) && same(a.Separator1, b.Separator1) &&
           same(a.SeparatorV, b.SeparatorV) && same(a.LVApplications, b.LVApplications) &&
           same(a.Label2, b.Label2);
}
} // namespace

class TestFormLayout : public QObject {
    Q_OBJECT
private slots:
    void defaultWindow();
    void belowTheLimitsNothingMoves_data();
    void belowTheLimitsNothingMoves();
    void maximisingStretchesOnlyTheWideParts();
    void negativeSizesAreSkipped();
    void pixelConversion_data();
    void pixelConversion();
};

void TestFormLayout::defaultWindow()
{
    // With the 4990-twip client height the application list runs from 1665 down to 4990 - 315 =
    // 4675, with Separator1 50 twips above it and the version line's 315 twips below; File1 takes
    // the client width less 4220, here 6780 - 4220 = 2560.
    FormLayout layout = started(6900, 5800);
    layout.Form_Resize();
    QCOMPARE(layout.LVApplications.top, 1665.0f);
    QCOMPARE(layout.Separator1.top, 1615.0f);
    QCOMPARE(layout.SeparatorV.left, 4155.0f);
    QCOMPARE(layout.SeparatorV.top, 600.0f);
    QCOMPARE(layout.SeparatorV.height, 790.0f);
    QCOMPARE(layout.File1.width, layout.clientWidth - 4220);
    QCOMPARE(layout.Separator1.width, 6800.0f);
    QCOMPARE(layout.Label2.top, layout.clientHeight - 315);
    QCOMPARE(layout.Label2.width, layout.clientWidth);
    QCOMPARE(layout.LVApplications.height, layout.clientHeight - 1665 - 315);
    // Nothing changes the working-directory panel's fixed parts.
    QCOMPARE(layout.DrvList.left, 2940.0f);
    QCOMPARE(layout.File1.left, 4200.0f);
    QCOMPARE(layout.Separator1.left, 120.0f);
}

void TestFormLayout::belowTheLimitsNothingMoves_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<bool>("minimized");
    // Each row sits one twip under a limit or is minimised.
    QTest::newRow("narrow") << 4999.0f << 5800.0f << false;
    QTest::newRow("low") << 6900.0f << 3299.0f << false;
    QTest::newRow("minimised") << 6900.0f << 5800.0f << true;
}

void TestFormLayout::belowTheLimitsNothingMoves()
{
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(bool, minimized);
    FormLayout layout = started(width, height);
    layout.minimized = minimized;
    // A copy taken before the call, so sameGeometry can show that Form_Resize left every control
    // where it was.
    const FormLayout before = layout;
    layout.Form_Resize();
    QVERIFY(sameGeometry(layout, before));
    // Past both limits everything is laid out at once.
    layout = started(5000, 3300);
    layout.Form_Resize();
    QCOMPARE(layout.LVApplications.top, 1665.0f);
}

void TestFormLayout::maximisingStretchesOnlyTheWideParts()
{
    FormLayout layout = started(6900, 5800);
    layout.Form_Resize();
    const FormLayout normal = layout;
    // The outer and client sizes are set directly, as a maximised window would report them;
    // nothing else changes before the call.
    layout.outerWidth = 19200;
    layout.outerHeight = 15000;
    layout.clientWidth = 19200;
    layout.clientHeight = 14300;
    layout.Form_Resize();
    QCOMPARE(layout.Label2.width, 19200.0f);
    QCOMPARE(layout.LVApplications.width, 19200.0f);
    QCOMPARE(layout.File1.width, 19200.0f - 4220);
    // The drive list, directory list and Label1 keep their widths however wide the window gets.
    QCOMPARE(layout.DirList.width, normal.DirList.width);
    QCOMPARE(layout.DrvList.width, normal.DrvList.width);
    QCOMPARE(layout.Label1.width, normal.Label1.width);
    // Restoring lays everything out again from the same lists.
    layout.outerWidth = 6900;
    layout.outerHeight = 5800;
    layout.clientWidth = normal.clientWidth;
    layout.clientHeight = normal.clientHeight;
    layout.Form_Resize();
    // Sizing back gives exactly the normal geometry, so nothing from the maximised layout carries
    // over.
    QVERIFY(sameGeometry(layout, normal));
}

void TestFormLayout::negativeSizesAreSkipped()
{
    // Just above the limits with tall saved lists: the application list's
    // height would come out negative and keeps its old value; the version
    // line still moves to the bottom.
    FormLayout layout = started(5000, 3300);
    // The client height here is 3300 - 810 = 2490; a File1 3000 twips tall puts the list's top at
    // 3600, so the list's height would be 2490 - 3600 - 315 = -1425.
    layout.File1.height = 3000;
    layout.DirList.height = 100; // the vertical bar's height too would be negative
    layout.Form_Resize();
    // 2055 and 350 are the values the fields held before Form_Resize, since started() does not set
    // them.
    QCOMPARE(layout.LVApplications.height, 2055.0f);
    QCOMPARE(layout.LVApplications.top, 3600.0f);
    QCOMPARE(layout.SeparatorV.height, 350.0f);
    QCOMPARE(layout.Label2.top, layout.clientHeight - 315);
}

void TestFormLayout::pixelConversion_data()
{
    QTest::addColumn<float>("twips");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("pixels");
    // 15 twips a pixel at 96 dpi: 6900 / 15 = 460, 5800 / 15 = 386.67 rounds to 387, and 50 / 15 =
    // 3.33 gives 3. At 192 dpi a pixel is 7.5 twips, so 6900 gives 920.
    QTest::newRow("96 dpi") << 6900.0f << 96.0 << 460;
    QTest::newRow("rounds") << 5800.0f << 96.0 << 387;
    QTest::newRow("bar") << 50.0f << 96.0 << 3;
    QTest::newRow("192 dpi") << 6900.0f << 192.0 << 920;
    // Any stored number converts without overflow, to what a widget can take.
    constexpr float Huge = std::numeric_limits<float>::max();
    constexpr float Infinite = std::numeric_limits<float>::infinity();
    // Values too large either way clamp to plus or minus MaximumPixels, infinity included, and NaN
    // gives 0.
    QTest::newRow("1e12") << 1e12f << 96.0 << MaximumPixels;
    QTest::newRow("-1e12") << -1e12f << 96.0 << -MaximumPixels;
    QTest::newRow("largest float") << Huge << 192.0 << MaximumPixels;
    QTest::newRow("-largest float") << -Huge << 96.0 << -MaximumPixels;
    QTest::newRow("infinite") << Infinite << 96.0 << MaximumPixels;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 96.0 << 0;
}

void TestFormLayout::pixelConversion()
{
    QFETCH(float, twips);
    QFETCH(double, dpi);
    QFETCH(int, pixels);
    QCOMPARE(twipsToPixels(twips, dpi), pixels);
    // The reverse conversion is checked on every row: 460 pixels at 96 dpi is 6900 twips again.
    QCOMPARE(pixelsToTwips(460, 96), 6900.0f);
}

QTEST_GUILESS_MAIN(TestFormLayout)
#include "test_form_layout.moc"
