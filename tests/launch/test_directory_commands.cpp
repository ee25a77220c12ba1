// SPDX-License-Identifier: MIT
#include "language/language.h"
#include "launch/directory_list.h"
#include "launch/file_list.h"
#include "launch/path_field.h"
#include "main_window_fixture.h"
#include "shell/recent_directories.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QMenu>
#include <QTest>
#include <QUrl>

namespace {

// The window over a store that remembers `recent`, opened at data/.
struct Run : MainWindowFixture {
    // The store is seeded in the base's constructor argument, so the working directory and recent
    // list are on disk before MainWindowFixture builds the window that reads them.
    Run(const TestEnvironment& env, const QString& data, const QStringList& recent = {})
        : MainWindowFixture(seeded(env, data, recent))
    {
        // The window must be active for the key clicks that follow to reach it; if it does not
        // become active, the test only warns and goes on, and later keyboard steps may then fail.
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
        // Ctrl+L and the arrow keys in the tests start from the directory list, so it takes the
        // focus first.
        ui().DirList->setFocus();
    }
    // Returns env unchanged, so the seeding can run inside the constructor's initializer list.
    static const TestEnvironment& seeded(const TestEnvironment& env, const QString& data,
                                         const QStringList& recent)
    {
        SettingsStore store(env.settingsPath());
        store.saveSetting("DURovoz", "DUROVOZ", "WorkingDir", data);
        // With no recent directories the RecentDirs key is not written at all, which is the case
        // noRecentDirectoriesNoMenu relies on.
        if (!recent.isEmpty())
            store.saveSetting("DURovoz", "DUROVOZ", "RecentDirs",
                              RecentDirectories::toText(recent));
        return env;
    }
    [[nodiscard]] const Form1Ui& ui() const { return window.ui(); }
    // File > Recent directories, from the keyboard.
    void openRecentMenu()
    {
        // Alt+F opens the File menu, and R in it opens the Recent directories submenu; each step
        // waits until the menu is shown, because menus pop up asynchronously.
        QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(ui().MnuFile->isVisible());
        QTest::keyClick(ui().MnuFile, Qt::Key_R);
        QTRY_VERIFY(ui().mnuRecent->isVisible());
    }
    // The working directory the exit saves: the one the panel has chosen.
    QString chosen()
    {
        // Exiting through the menu saves the working directory, so reading the store afterwards
        // gives what the panel chose; tests call this after their checks on the window.
        window.MnuFileExit_Click();
        return saved("DUROVOZ", "WorkingDir");
    }
};

// Adds " (greyed)" to each disabled action, so one list comparison checks both labels and enabled
// state, e.g. a missing directory gives "&2 <root>/gone (greyed)".
QStringList texts(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions())
        result << action->text() + (action->isEnabled() ? "" : " (greyed)");
    return result;
}

} // namespace

class TestDirectoryCommands : public QObject {
    Q_OBJECT
private slots:
    void recentDirectoriesNewestFirst();
    void noRecentDirectoriesNoMenu();
    void recentDirectoryGoneSinceIsExplained();
    void typedPathSetsThePanel_data();
    void typedPathSetsThePanel();
    void escapeClosesThePathField();
    void pathFieldCompletesDirectories();
};

// The first recent directory is named R&D: its ampersand must be doubled in the label so it shows
// as a character and not as a mnemonic; each label gets "&N " as its own mnemonic.
void TestDirectoryCommands::recentDirectoriesNewestFirst()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    const QString newest = env.makeDirectory("R&D");
    const QString older = env.makeDirectory("older");
    env.writeFile("older/plot.eps");
    // The gone directory is never created, so its entry is listed but disabled.
    Run run(env, data, {newest, env.root() + "/gone", older});
    run.openRecentMenu();
    QCOMPARE(texts(*run.ui().mnuRecent),
             (QStringList{"&1 " + env.root() + "/R&&D", "&2 " + env.root() + "/gone (greyed)",
                          "&3 " + older}));
    // 3 is the mnemonic of the third entry, the older directory.
    QTest::keyClick(run.ui().mnuRecent, Qt::Key_3);
    QTRY_VERIFY(!run.ui().MnuFile->isVisible());
    // As opening it in the directory list does: the lists follow, and it is chosen.
    QCOMPARE(run.ui().DirList->path(), older);
    QCOMPARE(run.ui().File1->path(), older);
    // older holds only plot.eps, so the file list shows one row.
    QCOMPARE(run.ui().File1->count(), 1);
    QVERIFY(run.messages.messages.isEmpty());
    QCOMPARE(run.chosen(), older);
    // The exit saved it, so it is the newest now.
    QCOMPARE(RecentDirectories(run.store).read(),
             (QStringList{older, newest, env.root() + "/gone"}));
}

// The submenu stays in the File menu, with its action disabled, when there is no recent directory.
void TestDirectoryCommands::noRecentDirectoriesNoMenu()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    Run run(env, data);
    QTest::keyClick(&run.window, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(run.ui().MnuFile->isVisible());
    QVERIFY(!run.ui().mnuRecent->menuAction()->isEnabled());
    // Escape closes the File menu, so the fixture's teardown does not meet an open popup.
    QTest::keyClick(run.ui().MnuFile, Qt::Key_Escape);
}

// The directory is removed after the menu was built with it enabled, so the check happens when the
// entry is picked, not when the menu is shown.
void TestDirectoryCommands::recentDirectoryGoneSinceIsExplained()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    const QString gone = env.makeDirectory("gone");
    Run run(env, data, {gone});
    run.openRecentMenu();
    QVERIFY(QDir(gone).removeRecursively());
    QTest::keyClick(run.ui().mnuRecent, Qt::Key_1);
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(run.messages.messages.first().text,
             "There is no directory " + gone + "; the working directory stays as it was.");
    QCOMPARE(run.ui().DirList->path(), data);
    QCOMPARE(run.chosen(), data);
}

// Rows cover absolute, relative, home and URL forms; a path refused because it is missing or is a
// file leaves the panel where it was.
void TestDirectoryCommands::typedPathSetsThePanel_data()
{
    QTest::addColumn<QString>("typed");    // with <data>, <home> for those directories
    QTest::addColumn<bool>("pasted");      // from the clipboard rather than typed
    QTest::addColumn<QString>("expected"); // below the test's root; "" when refused
    QTest::newRow("absolute") << "<data>/alpha" << false << "data/alpha";
    QTest::newRow("trailing separator") << "<data>/alpha/" << false << "data/alpha";
    QTest::newRow("relative to the opened directory") << "alpha/../beta" << false << "data/beta";
    QTest::newRow("home") << "~/docs" << false << "home/docs";
    // A leading colon would name a Qt resource to QFile and QDir; here it must be taken as a
    // subdirectory of the opened directory.
    QTest::newRow("named like a Qt resource") << ":x" << false << "data/:x";
    // The pasted URL is percent-decoded, so %20 reaches the file system as a blank.
    QTest::newRow("file URL, pasted") << "file://<data>/with%20blank" << true << "data/with blank";
    QTest::newRow("blanks round a pasted path") << "  <data>/alpha\t" << true << "data/alpha";
    QTest::newRow("missing") << "<data>/missing" << false << "";
    QTest::newRow("a file") << "<data>/notes.prn" << true << "";
}

// Ctrl+L shows the path field focused, with the current directory selected, so typing or pasting
// replaces that directory instead of appending to it.
void TestDirectoryCommands::typedPathSetsThePanel()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, expected);
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    for (const char* sub : {"alpha", "beta", "with blank", ":x"})
        env.makeDirectory(QStringLiteral("data/") + QLatin1String(sub));
    env.makeDirectory("home/docs");
    env.writeFile("data/notes.prn");
    typed.replace("<data>", data);
    Run run(env, data);
    PathField& field = *run.ui().pathField;
    QTest::keyClick(run.ui().DirList, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(field.isVisible());
    QCOMPARE(QApplication::focusWidget(), &field);
    // With the whole text selected, the first typed key removes it.
    QCOMPARE(field.selectedText(), data);
    if (pasted) {
        QApplication::clipboard()->setText(typed);
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(&field, typed);
    }
    QTest::keyClick(&field, Qt::Key_Return);
    if (expected.isEmpty()) {
        QCOMPARE(run.messages.messages.size(), 1);
        QCOMPARE(run.messages.messages.first().text,
                 "There is no directory " + typed + "; the working directory stays as it was.");
        QVERIFY(field.isVisible());
        QCOMPARE(field.text(), typed);
        QCOMPARE(run.ui().DirList->path(), data);
        QCOMPARE(run.chosen(), data);
        return;
    }
    const QString directory = env.root() + "/" + expected;
    // The directory may still be busy with the listing of its completions:
    // it answers once that is done.
    QTRY_VERIFY_WITH_TIMEOUT(!field.isVisible(), 20000);
    QVERIFY(run.messages.messages.isEmpty());
    // On success the field closes and gives the focus back to the directory list, and both lists
    // move to the new directory.
    QCOMPARE(QApplication::focusWidget(), run.ui().DirList);
    QCOMPARE(run.ui().DirList->path(), directory);
    QCOMPARE(run.ui().File1->path(), directory);
    QCOMPARE(run.chosen(), directory);
}

// Ctrl+L is taken from the applications list as well; Escape hides the field, returns the focus to
// the widget that had it, and opens nothing.
void TestDirectoryCommands::escapeClosesThePathField()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    env.makeDirectory("other");
    Run run(env, data);
    QWidget* applications = run.ui().LVApplications;
    applications->setFocus();
    // Ctrl+L from anywhere in the window.
    QTest::keyClick(applications, Qt::Key_L, Qt::ControlModifier);
    PathField& field = *run.ui().pathField;
    QVERIFY(field.isVisible());
    QTest::keyClicks(&field, env.root() + "/other");
    QTest::keyClick(&field, Qt::Key_Escape);
    QVERIFY(!field.isVisible());
    QCOMPARE(QApplication::focusWidget(), applications);
    QCOMPARE(run.ui().DirList->path(), data);
    QVERIFY(run.messages.messages.isEmpty());
    QCOMPARE(run.chosen(), data);
}

// The field offers the directories that start with what is typed; Enter
// takes the one highlighted, the next Enter opens it. Escape closes the
// list first, then the field.
void TestDirectoryCommands::pathFieldCompletesDirectories()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    env.makeDirectory("data/alpha");
    env.makeDirectory("data/beta");
    env.writeFile("data/also.prn");
    // The panel opens on the test's root, so the completion that is taken later can be seen not to
    // move it before the second Enter.
    Run run(env, env.root());
    PathField& field = *run.ui().pathField;
    QTest::keyClick(run.ui().DirList, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClicks(&field, data + "/a");
    QAbstractItemView* list = field.completer()->popup();
    QTRY_VERIFY(list->isVisible());
    // Only alpha matches "a": also.prn starts with "a" but is a file, and beta does not match.
    QTRY_COMPARE(list->model()->rowCount(), 1);
    // Escape on the popup closes only the completion list; the field stays open.
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    QVERIFY(field.isVisible());
    // Typing "l" narrows the text to ".../al" and shows the list again.
    QTest::keyClick(&field, Qt::Key_L);
    QTRY_VERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    // Taking a completion leaves it in the field with a trailing separator, and the panel still
    // shows the root.
    QCOMPARE(field.text(), data + "/alpha/");
    QVERIFY(field.isVisible());
    QCOMPARE(run.ui().DirList->path(), env.root());
    QTest::keyClick(&field, Qt::Key_Return);
    QVERIFY(!field.isVisible());
    QCOMPARE(run.ui().DirList->path(), data + "/alpha");
}

QTEST_MAIN(TestDirectoryCommands)
#include "test_directory_commands.moc"
