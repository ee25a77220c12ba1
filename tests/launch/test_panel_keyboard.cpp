// SPDX-License-Identifier: MIT
#include "launch/path_field.h"
#include "main_window_fixture.h"
#include "panel_fixture.h"

#include <QApplication>
#include <QListView>
#include <QMenuBar>
#include <QStyle>

#include <cmath>

namespace {

// The panel with a desktop that has a viewer for .eps files, a text editor
// and a file manager.
struct Panel : PanelCommandsFixture {
    Panel()
    {
        desktop.bySuffix.insert("eps", Viewer);
        desktop.editor = Editor;
        desktop.manager = Files;
    }
};

// The contrast of two colours as the accessibility guidelines measure it.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The letters that open the items of `menu` from the keyboard.
QList<QKeySequence> mnemonics(const QMenu& menu)
{
    QList<QKeySequence> keys;
    for (const QAction* action : menu.actions()) {
        const QString text = action->menu() ? action->menu()->title() : action->text();
        if (!action->isSeparator() && !QKeySequence::mnemonic(text).isEmpty())
            keys << QKeySequence::mnemonic(text);
    }
    return keys;
}

} // namespace

class TestPanelKeyboard : public QObject {
    Q_OBJECT
private slots:
    void focusedListIsFramed_data();
    void focusedListIsFramed();
    void menuKeyPopsUpAtTheHighlightedEntry_data();
    void menuKeyPopsUpAtTheHighlightedEntry();
    void enterOpensTheDataFile_data();
    void enterOpensTheDataFile();
    void tabGoesThroughTheWindow();
    void menusHaveTheirOwnKeys();
};

void TestPanelKeyboard::focusedListIsFramed_data()
{
    QTest::addColumn<bool>("emptyFiles"); // the empty file list, else the directory list
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<qreal>("ratio"); // the pixel ratio it is drawn at
    QPalette faint = QApplication::style()->standardPalette();
    faint.setColor(QPalette::Base, faint.color(QPalette::Highlight).lighter(110));
    const QList<std::pair<const char*, QPalette>> palettes{
        {"light", QApplication::style()->standardPalette()},
        {"dark", darkPalette()},
        {"highlight too close to the background", faint},
    };
    for (const bool emptyFiles : {false, true}) {
        for (const auto& [name, palette] : palettes) {
            for (const qreal ratio : {1.0, 2.0}) {
                QTest::addRow("%s, %s, at %g", emptyFiles ? "empty data files" : "directories",
                              name, ratio)
                    << emptyFiles << palette << ratio;
            }
        }
    }
}

// Focused and not, the list differs by a visible frame: at least its
// outline's worth of pixels change with a contrast of 3 or more. An empty
// list has no entry for the style to frame, so that it is all there is.
void TestPanelKeyboard::focusedListIsFramed()
{
    QFETCH(bool, emptyFiles);
    QFETCH(QPalette, palette);
    QFETCH(qreal, ratio);
    Panel p;
    p.window.setPalette(palette);
    if (emptyFiles) {
        p.directories.open(p.data + QStringLiteral("/alpha"));
        QTRY_VERIFY(p.files.path().endsWith(QLatin1String("/alpha")) && !p.files.isReading());
        QCOMPARE(p.files.count(), 0);
    }
    QAbstractItemView& list = emptyFiles ? static_cast<QAbstractItemView&>(p.files) : p.directories;
    // The list as drawn at the row's pixel ratio.
    const auto drawn = [&list, ratio] {
        QImage image(list.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        list.render(&image);
        return image;
    };
    QVERIFY(!list.hasFocus());
    const QImage unfocused = drawn();
    // Tab from the line before, through the directory list for the files.
    QTest::keyClick(p.before, Qt::Key_Tab);
    if (emptyFiles)
        QTest::keyClick(&p.directories, Qt::Key_Tab);
    QVERIFY(list.hasFocus());
    const QImage focused = drawn();
    QCOMPARE(focused.size(), unfocused.size());
    int visible = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x)
            visible += contrast(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3.0;
    }
    const QSize surface = list.viewport()->size() * ratio;
    QVERIFY2(visible >= 2 * (surface.width() + surface.height()),
             qPrintable(QStringLiteral("%1 pixels").arg(visible)));
    // Tab on: the frame goes with the focus.
    QTest::keyClick(&list, Qt::Key_Tab);
    QVERIFY(!list.hasFocus());
    QCOMPARE(drawn(), unfocused);
}

void TestPanelKeyboard::menuKeyPopsUpAtTheHighlightedEntry_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("popsUp");
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << true;
    QTest::newRow("F10 alone") << int(Qt::Key_F10) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Ctrl+Shift+F10")
        << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
        << false;
}

void TestPanelKeyboard::menuKeyPopsUpAtTheHighlightedEntry()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, popsUp);
    Panel p;
    DirectoryList& list = p.directories;
    QTest::keyClick(p.before, Qt::Key_Tab);
    // Down to "beta", which only highlights it.
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.entry(list.listIndex()), p.data + "/beta");
    QCursor::setPos(p.window.mapToGlobal(QPoint(280, 480)));
    QTest::keyClick(&list, Qt::Key(key), modifiers);
    if (!popsUp) {
        QVERIFY(!p.mnuHidden.isVisible());
        return;
    }
    QTRY_VERIFY(p.mnuHidden.isVisible());
    // Just below the entry, within its width; the pointer is elsewhere.
    const QRect row = rowRect(list, list.currentRow());
    const QRect entry(list.viewport()->mapToGlobal(row.topLeft()), row.size());
    const QPoint at = p.mnuHidden.pos();
    QCOMPARE(at.y(), entry.bottom() + 1);
    QVERIFY2(entry.left() <= at.x() && at.x() < entry.right(),
             qPrintable(QStringLiteral("pop-up at x %1").arg(at.x())));
    // Its commands work from the keyboard, on the highlighted entry.
    QTest::keyClick(&p.mnuHidden, Qt::Key_Down);
    QTest::keyClick(&p.mnuHidden, Qt::Key_Return);
    QTRY_VERIFY(!p.mnuHidden.isVisible());
    QCOMPARE(p.desktop.opened.size(), 1);
    QCOMPARE(p.desktop.opened.first().second, p.data + "/beta");
    QCOMPARE(list.path(), p.data);
}

void TestPanelKeyboard::enterOpensTheDataFile_data()
{
    QTest::addColumn<int>("downs"); // presses of Down after Tab brought the focus in
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("opened"); // "" for nothing
    QTest::newRow("Return on the file the focus came to")
        << 0 << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "notes.prn";
    QTest::newRow("keypad Enter on the next file")
        << 1 << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "plot.eps";
    QTest::newRow("Ctrl+Return is another key")
        << 0 << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << "";
}

void TestPanelKeyboard::enterOpensTheDataFile()
{
    QFETCH(int, downs);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, opened);
    Panel p;
    QTest::keyClick(p.before, Qt::Key_Tab);
    QTest::keyClick(&p.directories, Qt::Key_Tab);
    QVERIFY(p.files.hasFocus());
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(&p.files, Qt::Key_Down);
    QTest::keyClick(&p.files, Qt::Key(key), modifiers);
    if (opened.isEmpty()) {
        QVERIFY(p.desktop.opened.isEmpty());
        return;
    }
    QCOMPARE(p.desktop.opened.size(), 1);
    QCOMPARE(p.desktop.opened.first().first, opened.endsWith(".eps") ? Viewer : Editor);
    QCOMPARE(p.desktop.opened.first().second, p.data + "/" + opened);
    // What Enter opened is the highlighted file, as after a double-click.
    QCOMPARE(p.files.fileName(), opened);
    QVERIFY(p.messages.messages.isEmpty());
}

void TestPanelKeyboard::tabGoesThroughTheWindow()
{
    TestEnvironment env;
    MainWindowFixture run(env);
    Form1& window = run.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const Form1Ui& ui = window.ui();
    ui.DrvList->setFocus();
    const QList<QWidget*> order{ui.DirList, ui.File1, ui.LVApplications, ui.DrvList};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), *it);
    }
    // The path field is in the round only while it is open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), ui.pathField);
    QTest::keyClick(ui.pathField, Qt::Key_Tab);
    QVERIFY(!ui.pathField->isVisible());
    QVERIFY(order.contains(QApplication::focusWidget()));
}

// In every language, each item of the File menu has a key of its own, and
// the directory list's pop-up has none twice.
void TestPanelKeyboard::menusHaveTheirOwnKeys()
{
    TestEnvironment env;
    MainWindowFixture run(env);
    const Form1Ui& ui = run.window.ui();
    for (const InterfaceLanguage& language : InterfaceLanguages) {
        run.window.ui().MnuLang[language.menuIndex]->trigger();
        for (const QMenu* menu : {ui.MnuFile, ui.mnuHidden}) {
            const QList<QKeySequence> keys = mnemonics(*menu);
            QCOMPARE(QSet<QKeySequence>(keys.begin(), keys.end()).size(), keys.size());
        }
        QCOMPARE(mnemonics(*ui.MnuFile).size(), 3);
        QVERIFY(!QKeySequence::mnemonic(ui.mnuOpenTerminal->text()).isEmpty());
    }
}

QTEST_MAIN(TestPanelKeyboard)
#include "test_panel_keyboard.moc"
