// SPDX-License-Identifier: MIT
#include "launch/directory_list.h"
#include "main_window_fixture.h"
#include "window/splitter_bar.h"

#include <QListWidget>
#include <QTest>

#include <optional>

namespace {

// One program run over a private store, shown at its default size
// (96 dpi: 15 twips a pixel).
struct Run : MainWindowFixture {
    // Shows the window and waits until it is exposed, so the bars have real pixel positions before
    // any mouse event. A window that never appears stops the whole test program through qFatal
    // instead of failing one check.
    explicit Run(const TestEnvironment& env) : MainWindowFixture(env)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was not shown");
    }
    // Reads `key` from the program's own section of the store. The checks below expect "<absent>"
    // for a key that no step has written.
    [[nodiscard]] QString saved(const char* key) const
    {
        return MainWindowFixture::saved("DUROVOZ", key);
    }
    // The model's positions in twips, which the drags change and the checks compare. At 96 dpi,
    // one pixel of pointer travel is 15 twips.
    [[nodiscard]] const FormLayout& layout() const { return session.geometry().layout(); }
    [[nodiscard]] SplitterBar* bar1() const { return window.ui().Separator1; }
    [[nodiscard]] SplitterBar* barV() const { return window.ui().SeparatorV; }
};

// A mouse event as the window system hands it to the bar holding the pointer,
// at `y` pixels below its top, and the bar's top in the model it should leave.
struct Step {
    QEvent::Type type;
    // Pixels below the bar's top. The pointer always lands 20 pixels from the bar's left, because
    // send fixes the x coordinate at 20.
    int y;
    // The button whose state this event changes, or NoButton for a move. `buttons` is the set
    // still held once the event is done, so letting go of the right button while the left stays
    // down is RightButton with LeftButton.
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    // When empty, no check of the model's top is made after this step.
    std::optional<float> top;
};

// Delivers the step at once through sendEvent, with the global position mapped from the bar, so
// each event carries exactly the button and button set the step names.
void send(QWidget* widget, const Step& step)
{
    const QPointF at(20, step.y);
    QMouseEvent event(step.type, at, widget->mapToGlobal(at), step.button, step.buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Lets Step, inside a QList, serve as a data column of the data-driven test.
Q_DECLARE_METATYPE(Step)

class TestSplitterHandlers : public QObject {
    Q_OBJECT
private slots:
    void dragWithTheLeftButton();
    void pointerOutsideTheBarStillDrags();
    void rightClickBlinksAndSavesTheShrunkHeights();
    void eventsAsTheWindowSystemSendsThem_data();
    void eventsAsTheWindowSystemSendsThem();
    void verticalBarIsNotSaved();
    void heightsComeBackAfterARestart();
};

// A left press paints the bar black and the move carries it in both model and widget. Only the
// release restores the background colour, places the application list below the bar and saves both
// list heights.
void TestSplitterHandlers::dragWithTheLeftButton()
{
    TestEnvironment env;
    Run run(env);
    const QColor background = run.window.palette().color(QPalette::Window);
    // The default top, with the bar at its resting colour (the window background) before any
    // press.
    QCOMPARE(run.layout().Separator1.top, 1615.0f);
    QCOMPARE(run.bar1()->colour(), background);

    QTest::mousePress(run.bar1(), Qt::LeftButton, {}, QPoint(20, 1));
    QCOMPARE(run.bar1()->colour(), QColor(Qt::black));
    QTest::mouseMove(run.bar1(), QPoint(20, 25));
    // Its leading edge jumps to the pointer: 25 pixels below the bar's top.
    QCOMPARE(run.layout().Separator1.top, 1615.0f + 25 * 15);
    QCOMPARE(run.layout().Separator1.left, 0.0f);
    // The widget follows the model: 1990 twips is converted back to pixels at 96 dpi.
    QCOMPARE(run.bar1()->y(), twipsToPixels(1615.0f + 25 * 15, 96));
    // Nothing is written to the store in the middle of a drag.
    QCOMPARE(run.saved("DirlistHeight"), QStringLiteral("<absent>"));

    QTest::mouseRelease(run.bar1(), Qt::LeftButton, {}, QPoint(20, 25));
    QCOMPARE(run.bar1()->colour(), background);
    // 1990 + 50 = 2040 twips, which the widget shows at 2040 / 15 = 136 pixels.
    QCOMPARE(run.layout().LVApplications.top, 1990.0f + 50);
    QCOMPARE(run.window.ui().LVApplications->y(), twipsToPixels(2040, 96));
    // Both heights are saved at the release with the same value. Across these tests, the saved
    // height runs 600 twips below the bar's top: 1015 for 1615, 1390 for 1990 and 1465 for 2065.
    QCOMPARE(run.saved("DirlistHeight"), QStringLiteral("1390"));
    QCOMPARE(run.saved("FilelistHeight"), QStringLiteral("1390"));
}

void TestSplitterHandlers::pointerOutsideTheBarStillDrags()
{
    TestEnvironment env;
    Run run(env);
    // Dragged far above the panel: the bar keeps the pointer and stops 10
    // twips inside its limit.
    QTest::mousePress(run.bar1(), Qt::LeftButton, {}, QPoint(20, 1));
    // 100 pixels up would give 1615 − 1500 = 115 twips, but the bar stops at 1110 instead.
    QTest::mouseMove(run.bar1(), QPoint(20, -100));
    QCOMPARE(run.layout().Separator1.top, 1110.0f);
    // 2000 pixels down runs past the application list. The bar stops 500 twips above that list's
    // bottom, rounded to whole twips, less 10.
    QTest::mouseMove(run.bar1(), QPoint(20, 2000));
    // A reference into the live layout, read after the move, so the expected limit uses the list
    // as it stands now.
    const FormLayout& l = run.layout();
    QCOMPARE(run.layout().Separator1.top,
             float(std::lround(l.LVApplications.top + l.LVApplications.height - 500) - 10));
    QTest::mouseRelease(run.bar1(), Qt::LeftButton, {}, QPoint(20, 2000));
    // After the release, the application list keeps at least 450 twips of height.
    QVERIFY(run.layout().LVApplications.height >= 450);
}

// The right button colours the bar just as the left does, but does not move it. Its release saves
// the heights for the bar where it stands.
void TestSplitterHandlers::rightClickBlinksAndSavesTheShrunkHeights()
{
    TestEnvironment env;
    Run run(env);
    QTest::mousePress(run.bar1(), Qt::RightButton, {}, QPoint(20, 1));
    QCOMPARE(run.bar1()->colour(), QColor(Qt::black));
    QTest::mouseMove(run.bar1(), QPoint(20, 30));
    // A 30-pixel move with the right button leaves the top at its default of 1615.
    QCOMPARE(run.layout().Separator1.top, 1615.0f);
    QTest::mouseRelease(run.bar1(), Qt::RightButton, {}, QPoint(20, 30));
    QCOMPARE(run.bar1()->colour(), run.window.palette().color(QPalette::Window));
    // The lists end at the bar, which stood over their lower 50 twips.
    QCOMPARE(run.saved("DirlistHeight"), QStringLiteral("1015"));
    QCOMPARE(run.saved("FilelistHeight"), QStringLiteral("1015"));
}

void TestSplitterHandlers::eventsAsTheWindowSystemSendsThem_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("filelistHeight"); // saved at the release
    const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
    // The horizontal bar's default top, in twips.
    const float top = 1615;

    // With the right button let go, the left one alone drags again.
    QTest::newRow("left and right together do not move")
        << QList<Step>{{QEvent::MouseButtonPress, 1, Qt::LeftButton, Qt::LeftButton, {}},
                       {QEvent::MouseButtonPress, 1, Qt::RightButton, both, {}},
                       {QEvent::MouseMove, 30, Qt::NoButton, both, top},
                       {QEvent::MouseButtonRelease, 30, Qt::RightButton, Qt::LeftButton, {}},
                       {QEvent::MouseMove, 30, Qt::NoButton, Qt::LeftButton, top + 450},
                       {QEvent::MouseButtonRelease, 30, Qt::LeftButton, Qt::NoButton, {}}}
        << "1465";
    // 1615 twips is not a whole pixel; the bar stands at pixel 108. A press
    // on its top edge with moves that stay there keeps the model's position.
    QList<Step> still{{QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton, {}}};
    // 1615 / 15 ≈ 107.67 pixels, and pixel 108 taken back to twips is 1620. If any of the 50 moves
    // wrote the pixel position back, the model would leave 1615 and the saved height would not be
    // 1015.
    for (int i = 0; i < 49; ++i)
        still.append({QEvent::MouseMove, 0, Qt::NoButton, Qt::LeftButton, {}});
    // Only the last of the 50 moves checks the top.
    still.append({QEvent::MouseMove, 0, Qt::NoButton, Qt::LeftButton, top});
    still.append({QEvent::MouseButtonRelease, 0, Qt::LeftButton, Qt::NoButton, {}});
    QTest::newRow("repeated moves do not drift") << still << "1015";
}

// Plays each row's events in order on the horizontal bar, checking the model's top after every
// step that names one. It then checks the file list height that the last release left in the
// store.
void TestSplitterHandlers::eventsAsTheWindowSystemSendsThem()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QString, filelistHeight);
    TestEnvironment env;
    Run run(env);
    for (const Step& step : steps) {
        send(run.bar1(), step);
        if (step.top)
            QCOMPARE(run.layout().Separator1.top, *step.top);
    }
    QCOMPARE(run.saved("FilelistHeight"), filelistHeight);
}

// Dragging the vertical bar moves the boundary between the lists but writes nothing to the store.
void TestSplitterHandlers::verticalBarIsNotSaved()
{
    TestEnvironment env;
    Run run(env);
    QCOMPARE(run.layout().SeparatorV.left, 4155.0f);
    QTest::mousePress(run.barV(), Qt::LeftButton, {}, QPoint(1, 5));
    QCOMPARE(run.barV()->colour(), QColor(Qt::black));
    // 77 pixels to the left: 4155 − 77 × 15 = 3000 twips.
    QTest::mouseMove(run.barV(), QPoint(-77, 5));
    QCOMPARE(run.layout().SeparatorV.left, 4155.0f - 77 * 15);
    QTest::mouseRelease(run.barV(), Qt::LeftButton, {}, QPoint(-77, 5));
    // The directory list ends at the bar, at 3000 twips or 200 pixels. The file list starts 50
    // twips past it, at 3050.
    QCOMPARE(run.layout().DirList.width, 3000.0f);
    QCOMPARE(run.window.ui().DirList->width(), 200);
    QCOMPARE(run.layout().File1.left, 3050.0f);
    QCOMPARE(run.saved("DirlistHeight"), QStringLiteral("<absent>"));
}

// Drags both bars in a first run, exits, then opens a second run over the same store.
void TestSplitterHandlers::heightsComeBackAfterARestart()
{
    TestEnvironment env;
    {
        Run run(env);
        QTest::mousePress(run.bar1(), Qt::LeftButton, {}, QPoint(20, 1));
        // Pressed at y 1 and moved to y 40, the bar's top becomes 1615 + 40 × 15 = 2215, so the
        // heights saved at the release are 1615.
        QTest::mouseMove(run.bar1(), QPoint(20, 40));
        QTest::mouseRelease(run.bar1(), Qt::LeftButton, {}, QPoint(20, 40));
        QTest::mousePress(run.barV(), Qt::LeftButton, {}, QPoint(1, 5));
        QTest::mouseMove(run.barV(), QPoint(-77, 5));
        QTest::mouseRelease(run.barV(), Qt::LeftButton, {}, QPoint(-77, 5));
        // Ends the first run through the exit handler before the block closes and the second run
        // opens the same store.
        run.window.MnuFileExit_Click();
    }
    Run run(env);
    // Both heights come back at 1615. The bar is placed at 2165 and the application list at 2215,
    // 50 twips below it.
    QCOMPARE(run.layout().DirList.height, 1615.0f);
    QCOMPARE(run.layout().File1.height, 1615.0f);
    QCOMPARE(run.layout().LVApplications.top, 2215.0f);
    QCOMPARE(run.layout().Separator1.top, 2165.0f);
    // The vertical drag was never saved, so the directory list comes back at its default width.
    QCOMPARE(run.layout().DirList.width, 4095.0f);
}

QTEST_MAIN(TestSplitterHandlers)
#include "test_splitter_handlers.moc"
