// SPDX-License-Identifier: MIT
#include "window/splitter_drag.h"

#include <QTest>

#include <limits>

using namespace SplitterDrag;

namespace {
// The default window (outer 6900 x 5800, client 6780 x 4990) once laid out:
// the application list spans 1665 to 4675, Separator1 stands at 1615.
// Separator1's limits are 1100 and 4175, SeparatorV's 1500 and 5780.
FormLayout laidOut(float dirListHeight = 990, float fileListHeight = 1065)
{
    // Sets what start-up gives for the default window, leaves the two list heights to the caller,
    // then lays out once; with the default 1065 the file list's bottom, 600 + 1065, is where the
    // application list starts.
    FormLayout layout;
    layout.Separator1.height = FormLayout::BarThickness;
    layout.SeparatorV.width = FormLayout::BarThickness;
    layout.outerWidth = 6900;
    layout.outerHeight = 5800;
    layout.clientWidth = 6780;
    layout.clientHeight = 4990;
    layout.DirList.height = dirListHeight;
    layout.File1.height = fileListHeight;
    layout.Form_Resize();
    return layout;
}
} // namespace

class TestSplitterDrag : public QObject {
    Q_OBJECT
private slots:
    void wholeTwipsRoundsHalvesToEven_data();
    void wholeTwipsRoundsHalvesToEven();
    void limitsAreWholeTwips_data();
    void limitsAreWholeTwips();
    void separator1Move_data();
    void separator1Move();
    void separatorVMove_data();
    void separatorVMove();
    void crossedLimitsFollowEachBarsTestOrder();
    void separator1ReleaseLaysOutAndFollowsTheBar();
    void clickWithoutMoveShrinksBothListsByTheBar();
    void repeatedClicksNeverApplyANegativeHeight();
    void releaseAfterTheWindowShrankSkipsTheNegativeHeight();
    void separatorVReleaseTradesWidth();
};

void TestSplitterDrag::wholeTwipsRoundsHalvesToEven_data()
{
    // wholeTwips rounds halves to the even neighbour (0.5 to 0, 1.5 and 2.5 to 2, -1.5 to -2) and
    // anything else to the nearest whole, saturating at qint32's limits.
    QTest::addColumn<double>("twips");
    QTest::addColumn<qint32>("whole");
    QTest::newRow("0.5 down") << 0.5 << 0;
    QTest::newRow("1.5 up") << 1.5 << 2;
    QTest::newRow("2.5 down") << 2.5 << 2;
    QTest::newRow("1100.5 down") << 1100.5 << 1100;
    QTest::newRow("1101.5 up") << 1101.5 << 1102;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("below half") << 2.49 << 2;
    QTest::newRow("above half") << 2.51 << 3;
    QTest::newRow("saturates high") << 1e12 << std::numeric_limits<qint32>::max();
    QTest::newRow("saturates low") << -1e12 << std::numeric_limits<qint32>::min();
}

void TestSplitterDrag::wholeTwipsRoundsHalvesToEven()
{
    QFETCH(double, twips);
    QFETCH(qint32, whole);
    QCOMPARE(wholeTwips(twips), whole);
}

void TestSplitterDrag::limitsAreWholeTwips_data()
{
    // Separator1's limits are the directory list's top plus 500 and the application list's bottom
    // minus 500, and SeparatorV's upper one is the client width minus 1000, each rounded as
    // wholeTwips rounds: 601.5 + 500 = 1101.5 gives 1102, 4675.5 - 500 = 4175.5 gives 4176, 6780.5
    // - 1000 = 5780.5 gives 5780.
    QTest::addColumn<float>("dirListTop");
    QTest::addColumn<float>("listBottom");
    QTest::addColumn<float>("clientWidth");
    QTest::addColumn<qint32>("lower1");
    QTest::addColumn<qint32>("upper1");
    QTest::addColumn<qint32>("upperV");
    QTest::newRow("whole") << 600.0f << 4675.0f << 6780.0f << 1100 << 4175 << 5780;
    QTest::newRow("halves to even, down") << 600.5f << 4674.5f << 6780.5f << 1100 << 4174 << 5780;
    QTest::newRow("halves to even, up") << 601.5f << 4675.5f << 6781.5f << 1102 << 4176 << 5782;
    QTest::newRow("nearest") << 600.25f << 4675.75f << 6780.75f << 1100 << 4176 << 5781;
}

void TestSplitterDrag::limitsAreWholeTwips()
{
    QFETCH(float, dirListTop);
    QFETCH(float, listBottom);
    QFETCH(float, clientWidth);
    FormLayout layout = laidOut();
    layout.DirList.top = dirListTop;
    // The list's bottom is its top plus its height, so the height is set to make the bottom equal
    // listBottom.
    layout.LVApplications.height = listBottom - layout.LVApplications.top;
    layout.clientWidth = clientWidth;
    QFETCH(qint32, lower1);
    QFETCH(qint32, upper1);
    QFETCH(qint32, upperV);
    QCOMPARE(separator1Limits(layout).lower, lower1);
    QCOMPARE(separator1Limits(layout).upper, upper1);
    // SeparatorV's lower limit is 1500 in every row, whatever the other values are.
    QCOMPARE(separatorVLimits(layout).lower, 1500);
    QCOMPARE(separatorVLimits(layout).upper, upperV);
}

void TestSplitterDrag::separator1Move_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<float>("pointer");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("left");
    // The bar stands at 1615, left 120; limits 1100 and 4175.
    QTest::newRow("within") << 1 << 300.0f << 1915.0f << 0.0f;
    QTest::newRow("fraction kept") << 1 << 300.25f << 1915.25f << 0.0f;
    QTest::newRow("on the lower limit") << 1 << -515.0f << 1100.0f << 0.0f;
    // 1615 - 516 = 1099 passes the lower limit 1100, and the bar stops 10 twips inside it, at
    // 1110; past the upper limit 4175 it stops at 4165. Landing on a limit keeps it.
    QTest::newRow("just above the lower limit") << 1 << -516.0f << 1110.0f << 0.0f;
    QTest::newRow("far above") << 1 << -5000.0f << 1110.0f << 0.0f;
    QTest::newRow("on the upper limit") << 1 << 2560.0f << 4175.0f << 0.0f;
    QTest::newRow("just below the upper limit") << 1 << 2560.5f << 4165.0f << 0.0f;
    QTest::newRow("far below") << 1 << 9000.0f << 4165.0f << 0.0f;
    // Only the left button alone moves the bar; every other value, left with right (3) or with
    // middle (5) included, leaves both top and left as they were.
    QTest::newRow("no button") << 0 << 300.0f << 1615.0f << 120.0f;
    QTest::newRow("right button") << 2 << 300.0f << 1615.0f << 120.0f;
    QTest::newRow("middle button") << 4 << 300.0f << 1615.0f << 120.0f;
    QTest::newRow("left and right") << 3 << 300.0f << 1615.0f << 120.0f;
    QTest::newRow("left and middle") << 5 << 300.0f << 1615.0f << 120.0f;
}

void TestSplitterDrag::separator1Move()
{
    QFETCH(int, buttons);
    QFETCH(float, pointer);
    QFETCH(float, top);
    QFETCH(float, left);
    FormLayout layout = laidOut();
    const FormLayout before = layout;
    moveSeparator1(layout, buttons, pointer);
    QCOMPARE(layout.Separator1.top, top);
    QCOMPARE(layout.Separator1.left, left);
    // A move changes nothing but the bar's place.
    QCOMPARE(layout.Separator1.height, before.Separator1.height);
    QCOMPARE(layout.Separator1.width, before.Separator1.width);
    QCOMPARE(layout.LVApplications.top, before.LVApplications.top);
    QCOMPARE(layout.DirList.height, before.DirList.height);
}

void TestSplitterDrag::separatorVMove_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<float>("pointer");
    QTest::addColumn<float>("left");
    // The bar stands at 4155; limits 1500 and 5780.
    QTest::newRow("within") << 1 << -1000.0f << 3155.0f;
    QTest::newRow("on the lower limit") << 1 << -2655.0f << 1500.0f;
    QTest::newRow("left of the lower limit") << 1 << -2656.0f << 1510.0f;
    QTest::newRow("on the upper limit") << 1 << 1625.0f << 5780.0f;
    QTest::newRow("right of the upper limit") << 1 << 1626.0f << 5770.0f;
    QTest::newRow("right button") << 2 << -1000.0f << 4155.0f;
    QTest::newRow("left and right") << 3 << -1000.0f << 4155.0f;
}

void TestSplitterDrag::separatorVMove()
{
    QFETCH(int, buttons);
    QFETCH(float, pointer);
    QFETCH(float, left);
    FormLayout layout = laidOut();
    layout.SeparatorV.top = 0; // shows whether the move set the top
    moveSeparatorV(layout, buttons, pointer);
    QCOMPARE(layout.SeparatorV.left, left);
    // A left-button move sets the top to 600, the directory list's top; other buttons leave the
    // zero set above.
    QCOMPARE(layout.SeparatorV.top, buttons == 1 ? 600.0f : 0.0f);
    QCOMPARE(layout.SeparatorV.width, FormLayout::BarThickness);
}

void TestSplitterDrag::crossedLimitsFollowEachBarsTestOrder()
{
    // A window so small that the limits cross: each bar tests its own
    // limit first and stops there.
    FormLayout layout = laidOut();
    layout.LVApplications.top = 1000;
    layout.LVApplications.height = 0; // upper limit 500, lower 1100
    // The lower limit is 600 + 500 = 1100 and the upper one 1000 - 500 = 500; 800 breaks both, and
    // Separator1 tests its lower limit first, so the bar stops at 1110.
    moveSeparator1(layout, 1, 800 - layout.Separator1.top);
    QCOMPARE(layout.Separator1.top, 1110.0f);

    layout.clientWidth = 2000; // upper limit 1000 < lower 1500
    // 1200 breaks both SeparatorV limits, and this bar tests its upper one first, so it stops at
    // 1000 - 10 = 990.
    moveSeparatorV(layout, 1, 1200 - layout.SeparatorV.left);
    QCOMPARE(layout.SeparatorV.left, 990.0f);
}

void TestSplitterDrag::separator1ReleaseLaysOutAndFollowsTheBar()
{
    FormLayout layout = laidOut();
    // 1615 + 385 = 2000.
    moveSeparator1(layout, 1, 385); // to 2000
    // The release puts the application list 50 twips below the bar, at 2050, with a height of 4990
    // - 2050 - 315 = 2625, and gives both lists and the vertical bar the distance from 600 down to
    // the bar, 1400.
    releaseSeparator1(layout);
    QCOMPARE(layout.LVApplications.top, 2050.0f);
    QCOMPARE(layout.LVApplications.height, 4990.0f - 2050 - 315);
    QCOMPARE(layout.DirList.height, 1400.0f);
    QCOMPARE(layout.File1.height, 1400.0f);
    QCOMPARE(layout.SeparatorV.height, 1400.0f);

    // The next layout puts the list at the file list's bottom and the bar
    // above it: both stand 50 twips higher than the release left them.
    layout.Form_Resize();
    // The file list's bottom is 600 + 1400 = 2000.
    QCOMPARE(layout.LVApplications.top, 2000.0f);
    QCOMPARE(layout.Separator1.top, 1950.0f);
}

void TestSplitterDrag::clickWithoutMoveShrinksBothListsByTheBar()
{
    // With both lists 1065 tall the bar stands at 1615, so a release without a move makes them
    // 1615 - 600 = 1015 while the list stays at 1615 + 50 = 1665.
    FormLayout layout = laidOut(1065, 1065);
    releaseSeparator1(layout);
    QCOMPARE(layout.DirList.height, 1015.0f);
    QCOMPARE(layout.File1.height, 1015.0f);
    QCOMPARE(layout.LVApplications.top, 1665.0f);
    // Laying out again raises the list to 1615 and the bar to 1565, so each further click takes
    // another 50 twips: 965.
    layout.Form_Resize();
    releaseSeparator1(layout);
    QCOMPARE(layout.DirList.height, 965.0f);
    QCOMPARE(layout.File1.height, 965.0f);
}

void TestSplitterDrag::repeatedClicksNeverApplyANegativeHeight()
{
    // Lists 100 tall put the bar at 650: the first release gives 50, the next 0, and after that
    // the height would be -50, is not applied, and 0 stays.
    FormLayout layout = laidOut(100, 100);
    const float expected[] = {50, 0, 0, 0};
    for (const float height : expected) {
        releaseSeparator1(layout);
        QCOMPARE(layout.DirList.height, height);
        QCOMPARE(layout.File1.height, height);
        QCOMPARE(layout.SeparatorV.height, height);
        layout.Form_Resize();
    }
    // The bar now stands above the lists' top; the list below still follows it.
    QCOMPARE(layout.Separator1.top, 550.0f);
    releaseSeparator1(layout);
    // The release still puts the list 50 twips below the bar: 550 + 50 = 600.
    QCOMPARE(layout.LVApplications.top, 600.0f);
}

void TestSplitterDrag::releaseAfterTheWindowShrankSkipsTheNegativeHeight()
{
    FormLayout layout = laidOut();
    // 1615 + 2000 = 3615.
    moveSeparator1(layout, 1, 2000); // to 3615
    const float listHeight = layout.LVApplications.height;
    layout.clientHeight = 3000; // shrunk, not laid out since
    // With the client height cut to 3000 the list's height would be 3000 - 3665 - 315 = -980, so
    // it keeps its old value while its top and the lists' heights, 3615 - 600 = 3015, still
    // change.
    releaseSeparator1(layout);
    QCOMPARE(layout.LVApplications.height, listHeight);
    QCOMPARE(layout.LVApplications.top, 3665.0f);
    QCOMPARE(layout.DirList.height, 3015.0f);
    QCOMPARE(layout.File1.height, 3015.0f);
}

void TestSplitterDrag::separatorVReleaseTradesWidth()
{
    FormLayout layout = laidOut();
    // 4155 - 1155 = 3000; the release gives the directory list a width of 3000 and starts the file
    // list 50 twips to its right, running to the client width: 6780 - 3050 = 3730.
    moveSeparatorV(layout, 1, -1155); // to 3000
    releaseSeparatorV(layout);
    QCOMPARE(layout.DirList.width, 3000.0f);
    QCOMPARE(layout.File1.left, 3050.0f);
    QCOMPARE(layout.File1.width, 6780.0f - 3050);
    layout.Form_Resize();
    // The following layout puts the bar at 3060, not back at 3000.
    QCOMPARE(layout.SeparatorV.left, 3060.0f);

    // A click without a move at the design position.
    FormLayout design = laidOut();
    // A release at the untouched position gives the directory list the bar's 4155 as its width and
    // the file list a left of 4155 + 50 = 4205.
    releaseSeparatorV(design);
    QCOMPARE(design.DirList.width, 4155.0f);
    QCOMPARE(design.File1.left, 4205.0f);
}

QTEST_APPLESS_MAIN(TestSplitterDrag)
#include "test_splitter_drag.moc"
