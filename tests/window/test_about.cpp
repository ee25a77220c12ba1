// SPDX-License-Identifier: MIT
#include "fake_desktop_applications.h"
#include "fixed_volumes.h"
#include "main_window_fixture.h"
#include "platform/program_info.h"
#include "recording_file_icons.h"
#include "recording_help_viewer.h"
#include "recording_message_boxes.h"
#include "recording_process_starter.h"
#include "scripted_common_dialog.h"
#include "shell/settings_store.h"
#include "test_environment.h"
#include "window/about.h"
#include "window/form1.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

struct Run : MainWindowFixture {
    explicit Run(const TestEnvironment& env) : MainWindowFixture(env, 0)
    {
        // qFatal ends the whole test program, not just the current test.
        if (!showActive())
            qFatal("the window did not come up");
    }

    // Help > About; `whileOpen` runs once the About window is up and must close it.
    void openAbout(const std::function<void(About&)>& whileOpen)
    {
        bool ran = false;
        // Queued before trigger(), so it runs inside the About window's own event loop; a modal
        // window of another kind is closed so the test does not hang.
        QTimer::singleShot(0, &window, [&] {
            auto* about = qobject_cast<About*>(QApplication::activeModalWidget());
            if (!about) {
                QApplication::activeModalWidget()->close();
                return;
            }
            ran = true;
            whileOpen(*about);
        });
        // trigger() returns only after the modal window has closed.
        window.ui().MnuHelp[1]->trigger();
        // ran stays false when the menu returned without About ever being the active modal window.
        QVERIFY2(ran, "the About window did not open modally");
    }
};

struct Shown {
    QString title, date, makers, contact, windowTitle;
    bool operator==(const Shown&) const = default;
};

Shown shownBy(const About& about)
{
    // Label1 holds the title, Label4 the date, Label2 the makers, Label3 the contact text.
    return {about.Label1->text(), about.Label4->text(), about.Label2->text(), about.Label3->text(),
            about.windowTitle()};
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void titleText_data();
    void titleText();
    void texts();
    void openedTwiceShowsTheSameTexts();
    void mainWindowWaitsForIt();
    void designGeometry();
};

void TestAbout::titleText_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("title");
    // The revision is written even when it is zero.
    QTest::newRow("revision 0 is written") << 2 << 1 << 0 << "DURovoz 2.1.0";
    QTest::newRow("revision 4") << 2 << 1 << 4 << "DURovoz 2.1.4";
    // Numbers are plain decimals, with no padding.
    QTest::newRow("no leading zeros") << 10 << 0 << 12 << "DURovoz 10.0.12";
}

void TestAbout::titleText()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, title);
    QCOMPARE(About::titleText(ProgramInfo{QString(), major, minor, revision}), title);
}

void TestAbout::texts()
{
    // Each item stands on its own line: four lines of makers, two of contact.
    QCOMPARE(About::makersText().split('\r').size(), 4);
    QCOMPARE(About::contactText().split('\r').size(), 2);
    // The texts separate lines with '\r' only; the labels show them split on '\n', as checked
    // below.
    QVERIFY(!About::makersText().contains('\n'));
    const ProgramInfo program{QString(), 2, 1, 0};
    About about(program);
    QCOMPARE(about.Label1->text(), QStringLiteral("DURovoz 2.1.0"));
    // The date does not depend on ProgramInfo.
    QCOMPARE(about.Label4->text(), QStringLiteral("18.VI.2008"));
    QCOMPARE(about.Label2->text().split('\n'), About::makersText().split('\r'));
    QCOMPARE(about.Label3->text().split('\n'), About::contactText().split('\r'));
    QCOMPARE(about.windowTitle(), QStringLiteral("DUROvoz"));
}

void TestAbout::openedTwiceShowsTheSameTexts()
{
    TestEnvironment env;
    Run run(env);
    Shown first, second;
    run.openAbout([&](About& about) {
        first = shownBy(about);
        // Clicking Command1 closes the window, which is then destroyed.
        QTest::mouseClick(about.Command1, Qt::LeftButton);
    });
    // Destroyed when closed, and built again for the next opening.
    QVERIFY(run.window.findChildren<About*>().isEmpty());
    // An item of MnuLang is triggered between the openings; the second opening must still show the
    // same texts.
    run.window.ui().MnuLang[3]->trigger();
    run.openAbout([&](About& about) {
        second = shownBy(about);
        about.close(); // the title bar's close box
    });
    QVERIFY(run.window.findChildren<About*>().isEmpty());
    QCOMPARE(first.title, QStringLiteral("DURovoz 2.1.0"));
    // Compares all five texts at once through the defaulted operator==.
    QVERIFY(first == second);
}

void TestAbout::mainWindowWaitsForIt()
{
    TestEnvironment env;
    Run run(env);
    run.openAbout([&](About& about) {
        QVERIFY(about.isModal());
        QVERIFY(about.isVisible());
        // F1 on the main window is not taken while About is open.
        QTest::keyClick(&run.window, Qt::Key_F1);
        QVERIFY(run.messages.messages.isEmpty());
        // Command1_Click() is called directly to close it.
        about.Command1_Click();
    });
    run.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    // With About gone, F1 on the main window gives exactly one message.
    QTest::keyClick(&run.window, Qt::Key_F1);
    QCOMPARE(run.messages.messages.size(), 1);
}

void TestAbout::designGeometry()
{
    // At 96 dpi, 15 twips a pixel: the client is 5235 x 2595 twips.
    const ProgramInfo program{QString(), 2, 1, 3};
    About about(program);
    // 5235 / 15 = 349 and 2595 / 15 = 173.
    QCOMPARE(about.size(), QSize(349, 173));
    QCOMPARE(about.Label1->geometry(), QRect(72, 4, 273, 29));
    QCOMPARE(about.Command1->geometry(), QRect(268, 140, 73, 25));
    QCOMPARE(about.Image1->geometry(), QRect(8, 8, 32, 32));
    QCOMPARE(about.Label1->font().pointSizeF(), 18.0);
    QVERIFY(about.Label1->font().bold());
    // The picture is at least as wide as its 32-pixel place.
    QVERIFY(about.Image1->pixmap().width() >= 32);
}

QTEST_MAIN(TestAbout)
#include "test_about.moc"
