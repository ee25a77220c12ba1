// SPDX-License-Identifier: MIT
// Ctrl+1 ... Ctrl+9 start the first nine applications as Enter on them
// does, from wherever the focus is in the window, but not while an entry
// is being renamed.
#include "launch/file_filter_field.h"
#include "launch/file_list.h"
#include "main_window_fixture.h"
#include "panel_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace {

// The window over a directory holding a data file, highlighted, and a
// store holding one custom application, entry 7.
struct Run : MainWindowFixture {
    // seeded(env) is an argument to the base constructor, so it runs, and the custom entry is in
    // the store, before MainWindowFixture builds the window that reads the store.
    explicit Run(const TestEnvironment& env) : MainWindowFixture(env, seeded(env))
    {
        env.writeFile("program/DAReziv.exe", "#!/bin/sh\n", true);
        env.writeFile("data/sample.deg");
        // Opening the data directory and making row 0 current gives the file list the highlighted
        // data file described above, before the window is shown.
        window.ui().DirList->open(env.root() + "/data");
        window.ui().File1->setCurrentRow(0);
        // Key clicks go to QApplication::focusWidget(), so the window must be shown and active;
        // qFatal ends the whole test run, not just one row.
        if (!showActive())
            qFatal("the window did not come up");
    }
    // Stores the custom entry before the window reads the store; the
    // fixture's revision.
    static int seeded(const TestEnvironment& env)
    {
        SettingsStore(env.settingsPath())
            .saveSetting("DUROVOZ", "Applications", "APP01", "1;/opt/a;A;/opt/a");
        return 3;
    }
    [[nodiscard]] QListView* list() const { return window.ui().LVApplications; }
    // Maps the names used in the test data to widgets; any name not matched, "applications" among
    // them, gives the applications list. The filter field is returned only after mnuFilter has
    // been triggered, so it is focused in the state that menu command leaves it in.
    [[nodiscard]] QWidget* focusable(const QString& name) const
    {
        const Form1Ui& ui = window.ui();
        if (name == "file list")
            return ui.File1;
        if (name == "directory list")
            return ui.DirList;
        if (name == "filter field") {
            ui.mnuFilter->trigger();
            return ui.filterField;
        }
        return ui.LVApplications;
    }
    // Sends to whichever widget holds the focus at that moment, so a test steers the key only by
    // moving the focus.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

// What a start asked for, to compare.
QStringList described(const RecordingProcessStarter::Start& start)
{
    return {start.target, start.program.value_or("<none>"), start.arguments.join('|'),
            start.workingDirectory};
}

} // namespace

class TestEntryKeys : public QObject {
    Q_OBJECT
private slots:
    void ctrlDigitStartsAsEnter_data();
    void ctrlDigitStartsAsEnter();
    void pastTheEndStartsNothing_data();
    void pastTheEndStartsNothing();
    void notWhileRenaming();
};

// Positions count from 1; position 3 is tried from two focus places, and position 7 is the entry
// seeded in the store.
void TestEntryKeys::ctrlDigitStartsAsEnter_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Ctrl+1 on the applications") << 1 << "applications";
    QTest::newRow("Ctrl+2 on the file list") << 2 << "file list";
    QTest::newRow("Ctrl+3 on the applications") << 3 << "applications";
    QTest::newRow("Ctrl+3 in the filter field") << 3 << "filter field";
    QTest::newRow("Ctrl+6 on the directory list") << 6 << "directory list";
    QTest::newRow("Ctrl+7, a custom entry") << 7 << "applications";
}

void TestEntryKeys::ctrlDigitStartsAsEnter()
{
    QFETCH(int, position);
    QFETCH(QString, focus);
    TestEnvironment env;
    // What Enter on the entry starts.
    QStringList expected;
    {
        // The expectation is taken from a first window over the same environment rather than
        // written out: Enter on the selected entry must start exactly one thing. The block ends
        // that window before the second one is built.
        Run enter(env);
        enter.list()->setFocus();
        enter.window.applicationList().select(position);
        Run::key(Qt::Key_Return);
        QCOMPARE(enter.processes.starts.size(), 1);
        expected = described(enter.processes.starts.first());
    }
    Run run(env);
    QWidget* widget = run.focusable(focus);
    widget->setFocus();
    // QTRY_COMPARE retries until the focus has moved, since setFocus may only take effect once
    // events are processed.
    QTRY_COMPARE(QApplication::focusWidget(), widget);
    // Digit key codes are consecutive, so position 3 gives Qt::Key_3.
    Run::key(Qt::Key(Qt::Key_0 + position), Qt::ControlModifier);
    QCOMPARE(run.processes.starts.size(), 1);
    QCOMPARE(described(run.processes.starts.first()), expected);
    // The entry started is the one selected, as after Enter.
    QCOMPARE(run.window.applicationList().selectedPosition(), position);
    QVERIFY(run.messages.messages.isEmpty());
}

void TestEntryKeys::pastTheEndStartsNothing_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("Ctrl+8") << 8;
    QTest::newRow("Ctrl+9") << 9;
}

void TestEntryKeys::pastTheEndStartsNothing()
{
    QFETCH(int, position);
    TestEnvironment env;
    Run run(env);
    // Seven entries counted from 1, so Ctrl+8 and Ctrl+9 name positions past the last one.
    QCOMPARE(run.list()->model()->rowCount(), 7);
    // Selecting entry 2 first lets the check below show that a key past the end leaves the
    // selection where it was.
    run.window.applicationList().select(2);
    Run::key(Qt::Key(Qt::Key_0 + position), Qt::ControlModifier);
    QVERIFY(run.processes.starts.isEmpty());
    QCOMPARE(run.window.applicationList().selectedPosition(), 2);
    QVERIFY(run.messages.messages.isEmpty());
}

void TestEntryKeys::notWhileRenaming()
{
    TestEnvironment env;
    Run run(env);
    // Starting a rename opens a line editor that takes the focus, so the Ctrl+3 below is delivered
    // to that editor.
    run.window.applicationList().StartLabelEdit(7);
    QVERIFY(run.window.applicationList().isEditing());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    const QString name = editor->text();
    // Ctrl+3 inside the editor must not start entry 3, end the edit, change the typed name or move
    // the selection off entry 7.
    Run::key(Qt::Key_3, Qt::ControlModifier);
    QVERIFY(run.processes.starts.isEmpty());
    QVERIFY(run.window.applicationList().isEditing());
    QCOMPARE(editor->text(), name);
    QCOMPARE(run.window.applicationList().selectedPosition(), 7);
    // Once the edit is over, the keys start entries again.
    Run::key(Qt::Key_Escape);
    QTRY_VERIFY(!run.window.applicationList().isEditing());
    Run::key(Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(run.processes.starts.size(), 1);
}

QTEST_MAIN(TestEntryKeys)
#include "test_entry_keys.moc"
