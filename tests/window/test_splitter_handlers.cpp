// SPDX-License-Identifier: MIT
#include "fake_desktop_applications.h"
#include "fixed_volumes.h"
#include "launch/directory_list.h"
#include "main_window_fixture.h"
#include "platform/program_info.h"
#include "recording_file_icons.h"
#include "recording_help_viewer.h"
#include "recording_message_boxes.h"
#include "recording_process_starter.h"
#include "scripted_common_dialog.h"
#include "shell/settings_store.h"
#include "test_environment.h"
#include "window/form1.h"
#include "window/splitter_bar.h"

#include <QListWidget>
#include <QTest>

namespace {

// One program run over a private store, shown at its default size
// (96 dpi: 15 twips a pixel).
struct Run : MainWindowFixture {
    explicit Run(const TestEnvironment& env) : MainWindowFixture(env)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was not shown");
    }
    [[nodiscard]] QString saved(const char* key) const
    {
        return MainWindowFixture::saved("DUROVOZ", key);
    }
    [[nodiscard]] const FormLayout& layout() const { return session.geometry().layout(); }
    [[nodiscard]] SplitterBar* bar1() const { return window.ui().Separator1; }
    [[nodiscard]] SplitterBar* barV() const { return window.ui().SeparatorV; }
};

// A mouse event as the window system hands it to the widget holding the pointer.
void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestSplitterHandlers : public QObject {
    Q_OBJECT
private slots:
    void dragWithTheLeftButton();
    void pointerOutsideTheBarStillDrags();
    void rightClickBlinksAndSavesTheShrunkHeights();
    void leftAndRightTogetherDoNotMove();
    void repeatedDragsDoNotDrift();
    void verticalBarIsNotSaved();
    void heightsComeBackAfterARestart();
};

void TestSplitterHandlers::dragWithTheLeftButton()
{
    TestEnvironment env;
    Run run(env);
    const QColor background = run.window.palette().color(QPalette::Window);
    QCOMPARE(run.layout().Separator1.top, 1615.0f);
    QCOMPARE(run.bar1()->colour(), background);

    QTest::mousePress(run.bar1(), Qt::LeftButton, {}, QPoint(20, 1));
    QCOMPARE(run.bar1()->colour(), QColor(Qt::black));
    QTest::mouseMove(run.bar1(), QPoint(20, 25));
    // Its leading edge jumps to the pointer: 25 pixels below the bar's top.
    QCOMPARE(run.layout().Separator1.top, 1615.0f + 25 * 15);
    QCOMPARE(run.layout().Separator1.left, 0.0f);
    QCOMPARE(run.bar1()->y(), twipsToPixels(1615.0f + 25 * 15, 96));
    QCOMPARE(run.saved("DirlistHeight"), QStringLiteral("<absent>"));

    QTest::mouseRelease(run.bar1(), Qt::LeftButton, {}, QPoint(20, 25));
    QCOMPARE(run.bar1()->colour(), background);
    QCOMPARE(run.layout().LVApplications.top, 1990.0f + 50);
    QCOMPARE(run.window.ui().LVApplications->y(), twipsToPixels(2040, 96));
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
    QTest::mouseMove(run.bar1(), QPoint(20, -100));
    QCOMPARE(run.layout().Separator1.top, 1110.0f);
    QTest::mouseMove(run.bar1(), QPoint(20, 2000));
    const FormLayout& l = run.layout();
    QCOMPARE(run.layout().Separator1.top,
             float(std::lround(l.LVApplications.top + l.LVApplications.height - 500) - 10));
    QTest::mouseRelease(run.bar1(), Qt::LeftButton, {}, QPoint(20, 2000));
    QVERIFY(run.layout().LVApplications.height >= 450);
}

void TestSplitterHandlers::rightClickBlinksAndSavesTheShrunkHeights()
{
    TestEnvironment env;
    Run run(env);
    QTest::mousePress(run.bar1(), Qt::RightButton, {}, QPoint(20, 1));
    QCOMPARE(run.bar1()->colour(), QColor(Qt::black));
    QTest::mouseMove(run.bar1(), QPoint(20, 30));
    QCOMPARE(run.layout().Separator1.top, 1615.0f);
    QTest::mouseRelease(run.bar1(), Qt::RightButton, {}, QPoint(20, 30));
    QCOMPARE(run.bar1()->colour(), run.window.palette().color(QPalette::Window));
    // The lists end at the bar, which stood over their lower 50 twips.
    QCOMPARE(run.saved("DirlistHeight"), QStringLiteral("1015"));
    QCOMPARE(run.saved("FilelistHeight"), QStringLiteral("1015"));
}

void TestSplitterHandlers::leftAndRightTogetherDoNotMove()
{
    TestEnvironment env;
    Run run(env);
    QWidget* bar = run.bar1();
    send(bar, QEvent::MouseButtonPress, {20, 1}, Qt::LeftButton, Qt::LeftButton);
    send(bar, QEvent::MouseButtonPress, {20, 1}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    send(bar, QEvent::MouseMove, {20, 30}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    QCOMPARE(run.layout().Separator1.top, 1615.0f);
    // With the right button let go, the left one alone drags again.
    send(bar, QEvent::MouseButtonRelease, {20, 30}, Qt::RightButton, Qt::LeftButton);
    send(bar, QEvent::MouseMove, {20, 30}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(run.layout().Separator1.top, 1615.0f + 450);
    send(bar, QEvent::MouseButtonRelease, {20, 30}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(run.saved("FilelistHeight"), QStringLiteral("1465"));
}

void TestSplitterHandlers::repeatedDragsDoNotDrift()
{
    TestEnvironment env;
    Run run(env);
    // 1615 twips is not a whole pixel; the bar stands at pixel 108. A press
    // on its top edge with moves that stay there keeps the model's position.
    QWidget* bar = run.bar1();
    send(bar, QEvent::MouseButtonPress, {20, 0}, Qt::LeftButton, Qt::LeftButton);
    for (int i = 0; i < 50; ++i)
        send(bar, QEvent::MouseMove, {20, 0}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(run.layout().Separator1.top, 1615.0f);
    send(bar, QEvent::MouseButtonRelease, {20, 0}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(run.saved("FilelistHeight"), QStringLiteral("1015"));
}

void TestSplitterHandlers::verticalBarIsNotSaved()
{
    TestEnvironment env;
    Run run(env);
    QCOMPARE(run.layout().SeparatorV.left, 4155.0f);
    QTest::mousePress(run.barV(), Qt::LeftButton, {}, QPoint(1, 5));
    QCOMPARE(run.barV()->colour(), QColor(Qt::black));
    QTest::mouseMove(run.barV(), QPoint(-77, 5));
    QCOMPARE(run.layout().SeparatorV.left, 4155.0f - 77 * 15);
    QTest::mouseRelease(run.barV(), Qt::LeftButton, {}, QPoint(-77, 5));
    QCOMPARE(run.layout().DirList.width, 3000.0f);
    QCOMPARE(run.window.ui().DirList->width(), 200);
    QCOMPARE(run.layout().File1.left, 3050.0f);
    QCOMPARE(run.saved("DirlistHeight"), QStringLiteral("<absent>"));
}

void TestSplitterHandlers::heightsComeBackAfterARestart()
{
    TestEnvironment env;
    {
        Run run(env);
        QTest::mousePress(run.bar1(), Qt::LeftButton, {}, QPoint(20, 1));
        QTest::mouseMove(run.bar1(), QPoint(20, 40));
        QTest::mouseRelease(run.bar1(), Qt::LeftButton, {}, QPoint(20, 40));
        QTest::mousePress(run.barV(), Qt::LeftButton, {}, QPoint(1, 5));
        QTest::mouseMove(run.barV(), QPoint(-77, 5));
        QTest::mouseRelease(run.barV(), Qt::LeftButton, {}, QPoint(-77, 5));
        run.window.MnuFileExit_Click();
    }
    Run run(env);
    QCOMPARE(run.layout().DirList.height, 1615.0f);
    QCOMPARE(run.layout().File1.height, 1615.0f);
    QCOMPARE(run.layout().LVApplications.top, 2215.0f);
    QCOMPARE(run.layout().Separator1.top, 2165.0f);
    QCOMPARE(run.layout().DirList.width, 4095.0f);
}

QTEST_MAIN(TestSplitterHandlers)
#include "test_splitter_handlers.moc"
