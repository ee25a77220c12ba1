// SPDX-License-Identifier: MIT
#include "catalogue/application_list.h"
#include "catalogue/catalogue.h"
#include "drawn_text.h"
#include "fake_desktop_applications.h"
#include "fixed_volumes.h"
#include "language/language.h"
#include "language/string_table.h"
#include "main_window_fixture.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/message_boxes.h"
#include "platform/program_info.h"
#include "recording_file_icons.h"
#include "recording_help_viewer.h"
#include "recording_message_boxes.h"
#include "recording_process_starter.h"
#include "scripted_common_dialog.h"
#include "shell/settings_store.h"
#include "store_faults.h"
#include "store_lock.h"
#include "test_environment.h"
#include "window/form1.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// The descriptions as they always were; besides their patterns they list
// executables and desktop entries, and for icons the pictures Linux uses.
const QString ApplicationsFilter = "Applications (*.exe;*.bat;*.com)|*.exe;*.bat;*.com;*.desktop;"
                                   "application/x-executable|All files (*.*)|*.*";
// Compared verbatim with the filter recorded when Change icon opens the dialog, so this text must
// change together with the window's own icon filter; like ApplicationsFilter it alternates a
// description and its pattern list, separated by '|'.
const QString IconFilter = "Icon files (*.ico;*.exe)|*.ico;*.exe;*.png;*.svg;*.xpm;*.desktop;"
                           "application/x-executable";

// Writes each pair, in order, under DUROVOZ/Applications in the environment's settings file before
// any window is made, so the window finds them when it first builds its list. Each value is one
// record of four ';'-separated fields, number;target;name;icon, as edited() below relies on.
void seed(const TestEnvironment& env, const QList<std::pair<QString, QString>>& records)
{
    SettingsStore store(env.settingsPath());
    for (const auto& [key, value] : records)
        store.saveSetting("DUROVOZ", "Applications", key, value);
}

// One run of the window over a private store, with the dialog scripted
// and the messages and icon requests recorded.
struct Run : MainWindowFixture {
    // A window that does not come up aborts the whole test program, because every later click and
    // key press needs it shown and active.
    explicit Run(const TestEnvironment& env) : MainWindowFixture(env)
    {
        if (!showActive())
            qFatal("the window did not come up");
    }

    [[nodiscard]] QListView* list() const { return window.ui().LVApplications; }
    [[nodiscard]] int count() const { return list()->model()->rowCount(); }
    // Positions count from 1 as the user sees them, so position 7 is row 6: the first custom
    // entry, after the six built-in names in Tools.
    [[nodiscard]] QModelIndex item(int position) const
    {
        return list()->model()->index(position - 1, 0);
    }
    // The display text of every row, top to bottom, which the tests compare with Tools followed by
    // the custom names.
    [[nodiscard]] QStringList texts() const
    {
        QStringList result;
        for (int row = 0; row < count(); ++row)
            result << list()->model()->index(row, 0).data().toString();
        return result;
    }
    // Reads the section as APPLICATIONS while seed() writes Applications; the tests rely on the
    // store reaching the same records either way.
    [[nodiscard]] SettingsStore::Pairs records() const
    {
        return store.getAllSettings("DUROVOZ", "APPLICATIONS");
    }
    // A missing key yields the marker "<absent>", which the tests compare against after a removal
    // or a refused write.
    [[nodiscard]] QString record(const QString& key) const
    {
        return store.getSetting("DUROVOZ", "APPLICATIONS", key, "<absent>");
    }
    // Scrolls first so that the item's rectangle lies inside the viewport, then clicks its centre
    // in viewport coordinates.
    void click(int position) const
    {
        list()->scrollTo(item(position));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(item(position)).center());
    }
    // Indexes follow Run::edit(): 0 change icon, 1 change target, 2 rename, 3 remove.
    // builtinToolIsNeverChanged enables the action by hand before calling this.
    void command(int index) const { window.ui().mnuProp[std::size_t(index)]->trigger(); }
    [[nodiscard]] bool commandsEnabled() const
    {
        // The edits; the moves depend on the entry's place as well.
        int enabled = 0;
        // Only the actions below MoveEarlier are counted, and the check expects exactly four of
        // them.
        for (int i = 0; i < CatalogueCommands::MoveEarlier; ++i)
            enabled += window.ui().mnuProp[std::size_t(i)]->isEnabled() ? 1 : 0;
        // A mix of enabled and disabled edits stops the test program, since no single answer would
        // then describe the state.
        if (enabled != 0 && enabled != 4)
            qFatal("the entry commands disagree");
        return enabled == 4;
    }
    [[nodiscard]] QString text(int offset) const
    {
        // Looks the text up in the window's current language, so expected messages follow a switch
        // made through MnuLang.
        return session.language().text(Text::Offset(offset));
    }
    [[nodiscard]] QLineEdit* editor() const
    {
        // Null whenever focus is not in a line edit, which the tests use to tell whether the
        // inline rename editor is open.
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }
    // Runs an entry command on the selected item as the user would: Change
    // icon to /icons/new.png, Change target to /opt/new, Rename to Renamed,
    // Remove.
    void edit(int index)
    {
        // The answer is queued before the command runs, as the scripted dialog answers from its
        // list; Rename and Remove need none.
        if (index == 0)
            dialog.answers = {QString("/icons/new.png")};
        else if (index == 1)
            dialog.answers = {QString("/opt/new")};
        command(index);
        if (index == 2) {
            // No editor when the command ended first (and told the user why).
            QLineEdit* line = editor();
            if (!line)
                return;
            // Selecting all first makes the typed name replace the old one instead of being
            // inserted into it; Return then commits it.
            line->selectAll();
            QTest::keyClicks(line, "Renamed");
            QTest::keyClick(line, Qt::Key_Return);
            // Waits until the editor has closed, that is, until the commit has been handled,
            // before the caller inspects the store.
            QTRY_VERIFY(!editor());
        }
    }
};

// The record `value` after entry command `index` as Run::edit() runs it.
QString edited(const QString& value, int index)
{
    // Index 0 replaces field 3 (icon), 1 replaces field 1 (target), 2 replaces field 2 (name). For
    // example, "1;/opt/odd;Odd record;/opt/odd" with index 1 becomes "1;/opt/new;Odd
    // record;/opt/odd".
    QStringList parts = value.split(';');
    // Remove yields the missing-key marker; editsAddressTheRecordTheyWereReadFrom drops the key
    // for it instead of using this value.
    if (index == 3)
        return "<absent>";
    parts[index == 0   ? 3
          : index == 1 ? 1
                       : 2] = index == 0   ? "/icons/new.png"
                              : index == 1 ? "/opt/new"
                                           : "Renamed";
    return parts.join(';');
}

// The display names of the built-in entries at positions 1 to 6, which precede every custom entry
// in the list.
const QStringList Tools{"TAV", "DAReziv", "TAVGri", "TAVConv", "TAVTabl", "ZAVerodu"};

void dropFiles(QWidget* target, const QStringList& paths)
{
    // The drag and drop events keep a pointer to this data, so it lives on this frame until both
    // have been sent.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    // Enter is sent before drop, in the order a real drag delivers them, straight to the target so
    // no drag loop is needed; each must be accepted.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows its namesake fetches
// with QFETCH.
class TestCatalogueCommands : public QObject {
    Q_OBJECT
private slots:
    void addAppendsUnderTheFirstFreeNumber();
    void addEndsQuietly_data();
    void addEndsQuietly();
    void addRefused_data();
    void addRefused();
    void anotherCopysChangesShowWhenTheWindowIsActivated();
    void commandsUnderAnotherProgramsLock_data();
    void commandsUnderAnotherProgramsLock();
    void addWhileTheStoreIsBusyTakesNoNumber();
    void commandsFollowTheClickedItem();
    void changeIconRewritesTheEntrysOwnRecord();
    void changeTargetOpensOnTheCurrentTarget();
    void chosenPathWithSeparatorIsRefused_data();
    void chosenPathWithSeparatorIsRefused();
    void rename_data();
    void rename();
    void renameFromTheMenu();
    void renameThatCannotBeWrittenIsTold();
    void editsOfAStaleListKeepTheOtherCopysApplication_data();
    void editsOfAStaleListKeepTheOtherCopysApplication();
    void editsAddressTheRecordTheyWereReadFrom_data();
    void editsAddressTheRecordTheyWereReadFrom();
    void removeRebuildsAndDisables();
    void noSelection_data();
    void noSelection();
    void builtinToolIsNeverChanged_data();
    void builtinToolIsNeverChanged();
    void longNamesKeepTheirEnd();
    void dropAddsFilesAndDesktopEntries();
    void refusalsSpeakTheCurrentLanguage();
    void addedEntryLaunchesItsTarget();
    void targetNotUtf8IsAddedAndStartedByItsBytes();
};

// With APP01 and APP02 taken the add takes number 3 and key APP03, and the new entry lands at
// position 9: six tools, A, B, then it.
void TestCatalogueCommands::addAppendsUnderTheFirstFreeNumber()
{
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}, {"APP02", "2;/opt/b;B;/opt/b"}});
    Run run(env);
    const QString path = "/opt/util/VIEW.EXE";
    // One answer for each of the two adds below.
    run.dialog.answers = {path, path};
    run.window.ui().mnuSetAppl->trigger();
    QCOMPARE(run.dialog.shown.size(), 1);
    QCOMPARE(run.dialog.shown.at(0).filter, ApplicationsFilter);
    QCOMPARE(run.texts(), (Tools + QStringList{"A", "B", path}));
    // A new entry uses the chosen path as its target, its name and its icon.
    QCOMPARE(run.record("APP03"), "3;" + path + ";" + path + ";" + path);
    // The entry keeps the number its key was made from, as a 16-bit value.
    QCOMPARE(run.window.catalogue().entryAt(9)->Number, qint16(3));
    // Its picture comes once it is shown.
    QTRY_VERIFY(run.window.catalogue().hasPicture(9));
    QVERIFY(run.fileIcons.requests().contains("/opt/util/VIEW.EXE"));

    // The same file again is a second entry; the dialog opens on the last name.
    run.window.ui().mnuSetAppl->trigger();
    QCOMPARE(run.dialog.shown.at(1).fileName, QString("/opt/util/VIEW.EXE"));
    // Adding the same file again is not merged; it takes the next free number, 4.
    QCOMPARE(run.record("APP04"),
             QString("4;/opt/util/VIEW.EXE;/opt/util/VIEW.EXE;/opt/util/VIEW.EXE"));
    QCOMPARE(run.count(), 10);
    QVERIFY(run.messages.messages.isEmpty());
    // Adding selects nothing, so the entry edits stay disabled.
    QVERIFY(!run.commandsEnabled());
}

void TestCatalogueCommands::addEndsQuietly_data()
{
    // An empty optional stands for a cancelled dialog, an empty string for an accepted dialog with
    // no name; neither may add a record or show a message.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::newRow("cancel") << std::optional<QString>();
    QTest::newRow("empty name") << std::optional<QString>(QString());
}

void TestCatalogueCommands::addEndsQuietly()
{
    QFETCH(std::optional<QString>, answer);
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}});
    Run run(env);
    run.dialog.answers = {answer};
    run.window.ui().mnuSetAppl->trigger();
    QCOMPARE(run.dialog.shown.size(), 1);
    QCOMPARE(run.texts(), (Tools + QStringList{"A"}));
    QCOMPARE(run.records().size(), 1);
    QVERIFY(run.messages.messages.isEmpty());
}

void TestCatalogueCommands::addRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("allNumbersTaken");
    QTest::addColumn<int>("offset");
    // A ';' in the path is refused because ';' separates the fields of a record; the message then
    // quotes the path.
    QTest::newRow("separator in path") << "/opt/a;b/tool" << false << int(Text::PathHasSeparator);
    QTest::newRow("all numbers taken") << "/opt/tool" << true << int(Text::AllNumbersTaken);
}

void TestCatalogueCommands::addRefused()
{
    QFETCH(QString, path);
    QFETCH(bool, allNumbersTaken);
    QFETCH(int, offset);
    TestEnvironment env;
    if (allNumbersTaken) {
        QList<std::pair<QString, QString>> records;
        // Keys APP01 to APP1000, each record holding its own number; the width of 2 pads only 1 to
        // 9, so 10 stays APP10 and 1000 stays APP1000. The test expects no number to be left for
        // the add.
        for (int i = 1; i <= 1000; ++i)
            records.append(
                {QString("APP%1").arg(i, 2, 10, QChar('0')), QString("%1;t;n;i").arg(i)});
        seed(env, records);
    }
    Run run(env);
    const SettingsStore::Pairs before = run.records();
    const int items = run.count();
    run.dialog.answers = {path};
    run.window.ui().mnuSetAppl->trigger();
    QCOMPARE(run.messages.messages.size(), 1);
    // Only the separator text carries a %1, filled with the refused path.
    QCOMPARE(run.messages.messages.at(0).text,
             offset == Text::PathHasSeparator ? run.text(offset).arg(path) : run.text(offset));
    // Guards against an empty table entry, which would make the comparison above pass with a blank
    // message.
    QVERIFY(!run.messages.messages.at(0).text.isEmpty());
    // A refused add writes nothing and leaves the list as it was.
    QCOMPARE(run.records(), before);
    QCOMPARE(run.count(), items);
}

void TestCatalogueCommands::anotherCopysChangesShowWhenTheWindowIsActivated()
{
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}, {"APP02", "2;/opt/b;B;/opt/b"}});
    Run run(env);
    // Position 8 selects B.
    run.click(8);
    SettingsStore other(env.settingsPath());
    // Another copy writes straight into the same settings file, in a third spelling of the section
    // name.
    other.saveSetting("DURovoz", "Applications", "APP03", "3;/opt/c;C;/opt/c");
    QEvent activated(QEvent::WindowActivate);
    // Activating the window is what makes it read the store again; without this event C would not
    // appear.
    QApplication::sendEvent(&run.window, &activated);
    QCOMPARE(run.texts(), (Tools + QStringList{"A", "B", "C"}));
    // The entry that was selected still is.
    QCOMPARE(run.window.applicationList().selectedPosition(), 8);
    QVERIFY(run.messages.messages.isEmpty());
}

void TestCatalogueCommands::commandsUnderAnotherProgramsLock_data()
{
    // 4 stands for Add, which opens the file dialog instead of acting on the selected entry.
    QTest::addColumn<int>("command"); // 0-3 as Run::edit(), 4 add
    QTest::newRow("change icon") << 0;
    QTest::newRow("change target") << 1;
    QTest::newRow("rename") << 2;
    QTest::newRow("remove") << 3;
    QTest::newRow("add") << 4;
}

void TestCatalogueCommands::commandsUnderAnotherProgramsLock()
{
    QFETCH(int, command);
    TestEnvironment env;
    const SettingsStore::Pairs stored{{"APP01", "1;/opt/a;A;/opt/a"},
                                      {"APP02", "2;/opt/b;B;/opt/b"}};
    seed(env, stored);
    // Under the window's store, so that its waits for the lock take no time.
    StoreFaults faults;
    // Made after faults, so the window is destroyed before the faults, as locals are destroyed in
    // reverse order.
    Run run(env);
    // The message is then checked in a language other than the one the window starts in.
    run.window.ui().MnuLang[3]->trigger(); // German
    run.click(8);
    // Another program holds the store past every wait.
    StoreLock lock(env.settingsPath());
    QVERIFY(lock.held());
    if (command == 4) {
        run.dialog.answers = {QString("/opt/new")};
        run.window.ui().mnuSetAppl->trigger();
    } else {
        run.edit(command);
    }
    QTRY_COMPARE(run.messages.messages.size(), 1);
    const QString text = run.messages.messages.at(0).text;
    // Only the part of the expected text before its first '(' is compared; the rest of the message
    // is not checked here.
    QVERIFY2(text.startsWith(run.text(Text::ApplicationsNotStored).section("(", 0, 0)),
             qPrintable(text));
    // The list still shows what the store holds.
    QCOMPARE(run.texts(), (Tools + QStringList{"A", "B"}));
    lock.release();
    // Once the lock is gone the store still holds exactly the seeded records, so nothing was
    // written late.
    QCOMPARE(run.records(), stored);

    // A rebuild under the lock keeps the custom entries on screen and says so.
    StoreLock again(env.settingsPath());
    QVERIFY(again.held());
    // A rebuild that cannot read the store throws Failure rather than showing an empty custom
    // list.
    QVERIFY_THROWS_EXCEPTION(Failure, run.window.applicationList().catalogue().RedrawAll());
    QCOMPARE(run.texts(), (Tools + QStringList{"A", "B"}));
}

void TestCatalogueCommands::addWhileTheStoreIsBusyTakesNoNumber()
{
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}});
    StoreFaults faults;
    Run run(env);
    // Another program holds the store past the wait for the number's look-up,
    // and lets go during any wait after it.
    StoreLock lock(env.settingsPath());
    QVERIFY(lock.held());
    // Once the look-up's wait has failed, later waits find the store free; the add must still stop
    // instead of going on to write.
    faults.whenWaited(SettingsStore::BusyWaitMs + 1, [&lock] { lock.release(); });
    run.dialog.answers = {QString("/opt/tool")};
    run.window.ui().mnuSetAppl->trigger();
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(run.texts(), (Tools + QStringList{"A"}));
    lock.release();
    // The store still holds only the seeded record, so no number was used up.
    QCOMPARE(run.records(), (SettingsStore::Pairs{{"APP01", "1;/opt/a;A;/opt/a"}}));
}

void TestCatalogueCommands::commandsFollowTheClickedItem()
{
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}});
    Run run(env);
    QVERIFY(!run.commandsEnabled());
    // Position 7 is the custom entry A and enables the edits; positions 6 and 1 are built-in tools
    // and disable them.
    run.click(7);
    QVERIFY(run.commandsEnabled());
    run.click(6);
    QVERIFY(!run.commandsEnabled());
    run.click(7);
    QVERIFY(run.commandsEnabled());
    run.click(1);
    QVERIFY(!run.commandsEnabled());
}

void TestCatalogueCommands::changeIconRewritesTheEntrysOwnRecord()
{
    TestEnvironment env;
    // The gap at number 2 puts APP03 at position 8, so writing by position would hit the wrong
    // key.
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}, {"APP03", "3;/opt/c;C;/opt/c"}});
    Run run(env);
    run.click(8);
    run.dialog.answers = {QString("/icons/c.exe")};
    run.command(0);
    QCOMPARE(run.dialog.shown.at(0).filter, IconFilter);
    // Only the icon field of APP03 changes; the other record and the record count stay as they
    // were.
    QCOMPARE(run.record("APP03"), QString("3;/opt/c;C;/icons/c.exe"));
    QCOMPARE(run.record("APP01"), QString("1;/opt/a;A;/opt/a"));
    QCOMPARE(run.records().size(), 2);
    // Rebuilt from the store: the new icon is shown.
    QTRY_VERIFY(run.fileIcons.requests().contains("/icons/c.exe"));
    QCOMPARE(run.window.catalogue().entryAt(8)->Icon, QString("/icons/c.exe"));
    QVERIFY(run.messages.messages.isEmpty());
}

void TestCatalogueCommands::changeTargetOpensOnTheCurrentTarget()
{
    TestEnvironment env;
    // The icon file differs from the target, so changing the target gives no reason to request a
    // picture again.
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}, {"APP03", "3;/opt/c;C;/opt/c.png"}});
    Run run(env);
    run.click(8);
    // Waits for the picture, for pending image work and for its queued results before counting
    // requests, so that any later request can only come from the change.
    QTRY_VERIFY(run.window.catalogue().hasPicture(8));
    run.window.catalogue().ImageList1().waitForDone();
    QCoreApplication::processEvents();
    const int requests = run.fileIcons.requests().size();
    run.dialog.answers = {QString("/opt/c2")};
    run.command(1);
    // The dialog opens on the entry's current target.
    QCOMPARE(run.dialog.shown.at(0).fileName, QString("/opt/c"));
    QCOMPARE(run.dialog.shown.at(0).filter, ApplicationsFilter);
    QCOMPARE(run.record("APP03"), QString("3;/opt/c2;C;/opt/c.png"));
    QCOMPARE(run.window.catalogue().entryAt(8)->Target, QString("/opt/c2"));
    // Not rebuilt: no icon was extracted again.
    run.window.catalogue().ImageList1().waitForDone();
    QCoreApplication::processEvents();
    // An unchanged request count shows that the entry was updated in place rather than rebuilt.
    QCOMPARE(run.fileIcons.requests().size(), requests);

    // Choosing the same file rewrites the record unchanged.
    run.dialog.answers = {QString("/opt/c2")};
    // Choosing the path already stored opens on it and writes the same record again without a
    // message.
    run.command(1);
    QCOMPARE(run.dialog.shown.at(1).fileName, QString("/opt/c2"));
    QCOMPARE(run.record("APP03"), QString("3;/opt/c2;C;/opt/c.png"));
}

void TestCatalogueCommands::chosenPathWithSeparatorIsRefused_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("change icon") << 0;
    QTest::newRow("change target") << 1;
}

void TestCatalogueCommands::chosenPathWithSeparatorIsRefused()
{
    QFETCH(int, index);
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}});
    Run run(env);
    run.click(7);
    // The ';' would split the record's fields, so both commands refuse the path before writing
    // anything.
    run.dialog.answers = {QString("/opt/x;y")};
    run.command(index);
    QCOMPARE(run.record("APP01"), QString("1;/opt/a;A;/opt/a"));
    QCOMPARE(run.window.catalogue().entryAt(7)->Target, QString("/opt/a"));
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(run.messages.messages.at(0).text, run.text(Text::PathHasSeparator).arg("/opt/x;y"));
}

void TestCatalogueCommands::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("endKey");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("messages");
    // Each row gives the typed text, the key that ends the edit, the expected name in the list,
    // the expected record and the number of messages; blanks are kept untrimmed and an empty name
    // is stored as an empty field.
    QTest::newRow("new name") << "Viewer" << int(Qt::Key_Return) << "Viewer"
                              << "5;/opt/view;Viewer;/opt/view" << 0;
    QTest::newRow("empty name") << "" << int(Qt::Key_Return) << ""
                                << "5;/opt/view;;/opt/view" << 0;
    QTest::newRow("blanks kept") << " v " << int(Qt::Key_Return) << " v "
                                 << "5;/opt/view; v ;/opt/view" << 0;
    // Escape abandons the edit, so the old name, equal to the path, stays in the list and in the
    // store.
    QTest::newRow("abandoned") << "Viewer" << int(Qt::Key_Escape) << "/opt/view"
                               << "5;/opt/view;/opt/view;/opt/view" << 0;
    QTest::newRow("separator refused") << "A;B" << int(Qt::Key_Return) << "/opt/view"
                                       << "5;/opt/view;/opt/view;/opt/view" << 1;
}

void TestCatalogueCommands::rename()
{
    QFETCH(QString, typed);
    QFETCH(int, endKey);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QFETCH(int, messages);
    TestEnvironment env;
    // APP05 follows APP01, so it sits at position 8, and its name is its path.
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}, {"APP05", "5;/opt/view;/opt/view;/opt/view"}});
    Run run(env);
    run.click(8);
    // F2 opens the inline editor on the current item, starting from the current name.
    QTest::keyClick(run.list(), Qt::Key_F2);
    QLineEdit* editor = run.editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("/opt/view"));
    editor->selectAll();
    // Clearing first lets the empty row end with an empty editor.
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, typed);
    // The row's picture arriving meanwhile leaves what was typed alone.
    Catalogue& catalogue = run.window.applicationList().catalogue();
    // Emitting the model's decoration change while the editor is open shows whether the editor
    // reloads its text from the model.
    emit catalogue.dataChanged(run.item(8), run.item(8), {Qt::DecorationRole});
    QCOMPARE(editor->text(), typed);
    QTest::keyClick(editor, Qt::Key(endKey));
    QTRY_VERIFY(!run.editor());
    QCOMPARE(run.item(8).data().toString(), shown);
    QCOMPARE(run.window.catalogue().entryAt(8)->Name, shown);
    QCOMPARE(run.record("APP05"), stored);
    QCOMPARE(run.record("APP01"), QString("1;/opt/a;A;/opt/a"));
    // The refusal is shown after the edit has ended, hence the wait.
    QTRY_COMPARE(run.messages.messages.size(), messages);
    if (messages)
        QCOMPARE(run.messages.messages.at(0).text, run.text(Text::NameHasSeparator).arg(typed));
}

void TestCatalogueCommands::renameFromTheMenu()
{
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}});
    Run run(env);
    run.click(7);
    // Rename from the menu opens the same inline editor as F2.
    run.command(2);
    QLineEdit* editor = run.editor();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Tool");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(run.record("APP01"), QString("1;/opt/a;Tool;/opt/a"));
}

void TestCatalogueCommands::renameThatCannotBeWrittenIsTold()
{
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}});
    StoreFaults faults;
    Run run(env);
    run.click(7);
    QTest::keyClick(run.list(), Qt::Key_F2);
    QLineEdit* editor = run.editor();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Tool");
    // Another program holds the store past the wait.
    StoreLock lock(env.settingsPath());
    QVERIFY(lock.held());
    // Tab ends the edit without the Return that would also start the entry.
    QTest::keyClick(editor, Qt::Key_Tab);
    QTRY_COMPARE(run.messages.messages.size(), 1);
    // A failed write is shown as a critical message that names the settings file.
    QCOMPARE(run.messages.messages.at(0).flags, int(MessageBoxes::Critical));
    QVERIFY(run.messages.messages.at(0).text.contains(env.settingsPath()));
    // The list and the entry keep the old name when the write fails.
    QCOMPARE(run.item(7).data().toString(), QString("A"));
    QCOMPARE(run.window.catalogue().entryAt(7)->Name, QString("A"));
    lock.release();
    QCOMPARE(run.record("APP01"), QString("1;/opt/a;A;/opt/a"));
}

void TestCatalogueCommands::editsOfAStaleListKeepTheOtherCopysApplication_data()
{
    // Reuses the index column of noSelection_data, one row per entry edit, 0 to 3.
    noSelection_data();
}

void TestCatalogueCommands::editsOfAStaleListKeepTheOtherCopysApplication()
{
    QFETCH(int, index);
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/x1;X1;/opt/x1"},
               {"APP02", "2;/opt/x2;X2;/opt/x2"},
               {"APP03", "3;/opt/x3;X3;/opt/x3"}});
    Run run(env); // this copy still lists X2
    {
        // A second copy removes X2 and adds Y, which takes X2's number.
        SettingsStore other(env.settingsPath());
        other.deleteSetting("DUROVOZ", "Applications", "APP02");
        ApplicationEntry y;
        y.Name = "Y";
        y.Target = "/opt/y";
        y.Icon = "/opt/y";
        // Y takes the lowest free number, 2, and with it the key APP02 that X2 was read from.
        QCOMPARE(ApplicationRecords(other).add(y)->Key, QString("APP02"));
    }
    const QString storedY = "2;/opt/y;Y;/opt/y";
    // This window was not activated after the change, so it still shows X2.
    QCOMPARE(run.texts(), (Tools + QStringList{"X1", "X2", "X3"}));
    run.click(8);
    run.edit(index);
    QTRY_COMPARE(run.messages.messages.size(), 1);
    // Every edit finds APP02 no longer holding the record X2 was read from and refuses with this
    // message, for Remove as well.
    QCOMPARE(run.messages.messages.at(0).text, run.text(Text::RecordChangedElsewhere));
    QVERIFY(!run.messages.messages.at(0).text.isEmpty());
    // The list is read again and follows the store's order, where the rewritten APP02 now comes
    // last, so Y is at position 9.
    QTRY_COMPARE(run.texts(), (Tools + QStringList{"X1", "X3", "Y"}));
    QCOMPARE(run.window.catalogue().entryAt(9)->Stored, storedY);
    // Y's record survives every edit of the stale X2.
    QCOMPARE(run.records(), (SettingsStore::Pairs{{"APP01", "1;/opt/x1;X1;/opt/x1"},
                                                  {"APP03", "3;/opt/x3;X3;/opt/x3"},
                                                  {"APP02", storedY}}));
}

void TestCatalogueCommands::editsAddressTheRecordTheyWereReadFrom_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    const QStringList commands{"change icon", "change target", "rename", "remove"};
    // Each of the four edits runs on two records whose key cannot be rebuilt from their number, at
    // positions 8 and 9 after APP01.
    for (int index = 0; index < 4; ++index) {
        // APP04 holds number 1, which APP01 holds too.
        QTest::addRow("%s, number of another key", qPrintable(commands.at(index)))
            << index << 8 << "APP04";
        // APP-05 holds -5, whose key would be spelled APP-5.
        QTest::addRow("%s, negative number", qPrintable(commands.at(index)))
            << index << 9 << "APP-05";
    }
}

void TestCatalogueCommands::editsAddressTheRecordTheyWereReadFrom()
{
    QFETCH(int, index);
    QFETCH(int, position);
    QFETCH(QString, key);
    TestEnvironment env;
    const SettingsStore::Pairs records{{"APP01", "1;/opt/true;True app;/opt/true"},
                                       {"APP04", "1;/opt/odd;Odd record;/opt/odd"},
                                       {"APP-05", "-5;/opt/neg;Negative;/opt/neg"}};
    seed(env, records);
    Run run(env);
    run.click(position);
    run.edit(index);
    SettingsStore::Pairs expected;
    // Keys other than the edited one keep their value; the edited key gets edited()'s value, or is
    // dropped for Remove. For example, rename on APP04 expects "1;/opt/odd;Renamed;/opt/odd" while
    // APP01 stays untouched.
    for (const auto& [stored, value] : records) {
        if (stored != key)
            expected.append({stored, value});
        else if (index != 3)
            expected.append({stored, edited(value, index)});
    }
    QTRY_COMPARE(run.records(), expected);
    QVERIFY(run.messages.messages.isEmpty());
    // Nothing is written under the key spelled from the number -5.
    QCOMPARE(run.record("APP-5"), QString("<absent>"));
}

void TestCatalogueCommands::removeRebuildsAndDisables()
{
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}, {"APP02", "2;/opt/b;B;/opt/b"}});
    Run run(env);
    run.click(7);
    run.command(3);
    // Removing A leaves B at position 7, clears the selection and disables the edits.
    QCOMPARE(run.record("APP01"), QString("<absent>"));
    QCOMPARE(run.texts(), (Tools + QStringList{"B"}));
    QVERIFY(!run.list()->selectionModel()->hasSelection());
    QVERIFY(!run.commandsEnabled());

    run.click(7);
    run.command(3);
    QCOMPARE(run.texts(), Tools);
    QVERIFY(run.records().isEmpty());
    QVERIFY(!run.commandsEnabled());

    // The removed numbers come back.
    run.dialog.answers = {QString("/opt/new")};
    run.window.ui().mnuSetAppl->trigger();
    // With every number free again the add takes number 1 and key APP01, at position 7.
    QCOMPARE(run.record("APP01"), QString("1;/opt/new;/opt/new;/opt/new"));
    QCOMPARE(run.window.catalogue().entryAt(7)->Number, qint16(1));
    QVERIFY(run.messages.messages.isEmpty());
}

void TestCatalogueCommands::noSelection_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("change icon") << 0;
    QTest::newRow("change target") << 1;
    QTest::newRow("rename") << 2;
    QTest::newRow("remove") << 3;
}

void TestCatalogueCommands::noSelection()
{
    QFETCH(int, index);
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}});
    Run run(env);
    run.click(7);
    // Clicking empty space clears the selection; the commands stay enabled.
    QTest::mouseClick(run.list()->viewport(), Qt::LeftButton, {},
                      run.list()->viewport()->rect().bottomRight() - QPoint(2, 2));
    QVERIFY(!run.list()->selectionModel()->hasSelection());
    QVERIFY(run.commandsEnabled());
    run.dialog.answers = {QString("/opt/x")};
    run.command(index);
    // With nothing selected each command reports NoEntrySelected as critical, opens no dialog and
    // no editor, and changes nothing; the list keeps six tools and A.
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(run.messages.messages.at(0).text, run.text(Text::NoEntrySelected));
    QCOMPARE(run.messages.messages.at(0).flags, int(MessageBoxes::Critical));
    QVERIFY(run.dialog.shown.isEmpty());
    QVERIFY(!run.editor());
    QCOMPARE(run.record("APP01"), QString("1;/opt/a;A;/opt/a"));
    QCOMPARE(run.count(), 7);
}

void TestCatalogueCommands::builtinToolIsNeverChanged_data()
{
    noSelection_data();
}

void TestCatalogueCommands::builtinToolIsNeverChanged()
{
    QFETCH(int, index);
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}});
    Run run(env);
    // Position 2 is a built-in tool, which must not enable the edits.
    run.click(2);
    QVERIFY(!run.commandsEnabled());
    // Reached anyway, as a stray shortcut or a future caller might.
    run.window.ui().mnuProp[std::size_t(index)]->setEnabled(true);
    run.dialog.answers = {QString("/opt/x")};
    run.command(index);
    QCOMPARE(run.messages.messages.size(), 1);
    // Even an enabled command refuses a built-in tool with its own message before any dialog or
    // editor opens.
    QCOMPARE(run.messages.messages.at(0).text, run.text(Text::BuiltinToolUnchangeable));
    QVERIFY(run.dialog.shown.isEmpty());
    QVERIFY(!run.editor());
    QCOMPARE(run.records().size(), 1);
    QCOMPARE(run.texts(), (Tools + QStringList{"A"}));

    // F2 on a tool opens no editor either.
    run.click(2);
    QTest::keyClick(run.list(), Qt::Key_F2);
    QVERIFY(!run.editor());
}

void TestCatalogueCommands::longNamesKeepTheirEnd()
{
    // Two entries added as desktop entries of one directory differ only at
    // their end; a short name is shown as it is.
    const QString first = "/usr/share/applications/org.example.tool-one.desktop";
    const QString second = "/usr/share/applications/org.example.tool-two.desktop";
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;" + first + ";/opt/a"},
               {"APP02", "2;/opt/b;" + second + ";/opt/b"},
               {"APP03", "3;/opt/c;Tool;/opt/c"}});
    Run run(env);
    QCOMPARE(run.texts(), (Tools + QStringList{first, second, "Tool"}));
    const DrawnText drawn(*run.list()->viewport());
    // What drawn reports as painted inside the item's rectangle.
    const auto shown = [&](int position) {
        return drawn.in(run.list()->visualRect(run.item(position)));
    };

    for (int position = 1; position <= 6; ++position) {
        QCOMPARE(shown(position), Tools.at(position - 1));
        // Built-in tools are drawn whole and carry neither tooltip nor accessible description.
        QCOMPARE(run.item(position).data(Qt::ToolTipRole), QVariant());
        QCOMPARE(run.item(position).data(Qt::AccessibleDescriptionRole), QVariant());
    }
    for (const auto& [position, name] : {std::pair{7, first}, {8, second}}) {
        // A custom entry carries its full name as tooltip and accessible description, so a
        // shortened drawing loses nothing.
        QCOMPARE(run.item(position).data(Qt::ToolTipRole).toString(), name);
        QCOMPARE(run.item(position).data(Qt::AccessibleDescriptionRole).toString(), name);
        // The start and the end of the name around an ellipsis, and of the
        // end what tells the two apart.
        const QString text = shown(position);
        // The ellipsis must be neither first nor last; the text before it must start the name and
        // the text after it must end it.
        const qsizetype cut = text.indexOf(QChar(0x2026));
        QVERIFY2(cut > 0 && cut < text.size() - 1, qPrintable(text));
        QVERIFY2(name.startsWith(text.left(cut)), qPrintable(text));
        QVERIFY2(name.endsWith(text.mid(cut + 1)), qPrintable(text));
        // At least four characters are kept before the ellipsis, and the drawing ends with the
        // name's last nine characters, "e.desktop" and "o.desktop" here, which differ.
        QVERIFY2(cut >= 4 && text.endsWith(name.right(9)), qPrintable(text));
    }
    QVERIFY(shown(7) != shown(8));
    QCOMPARE(shown(9), QString("Tool"));
    // A name that fits is drawn whole and still gets a tooltip.
    QCOMPARE(run.item(9).data(Qt::ToolTipRole).toString(), QString("Tool"));
}

void TestCatalogueCommands::dropAddsFilesAndDesktopEntries()
{
    TestEnvironment env;
    // Only number 2 is taken, so the dropped program takes 1 and the desktop entry takes 3.
    seed(env, {{"APP02", "2;/opt/b;B;/opt/b"}});
    const QString program = env.writeFile("tools/calc tool.sh", "#!/bin/sh\n", true);
    const QString entry =
        env.writeFile("tools/calc.desktop", "[Desktop Entry]\nType=Application\nName=Calculator\n"
                                            "Exec=/bin/true\n");
    Run run(env);
    dropFiles(run.list()->viewport(), {program, entry});
    // Drops are handled asynchronously, hence the wait; the program is named by its file name,
    // space included, and the desktop entry by its Name= line.
    QTRY_COMPARE(run.texts(), (Tools + QStringList{"B", "calc tool.sh", "Calculator"}));
    // Target and icon of a dropped file are its own path; no dialog is shown.
    QCOMPARE(run.record("APP01"), "1;" + program + ";calc tool.sh;" + program);
    QCOMPARE(run.record("APP03"), "3;" + entry + ";Calculator;" + entry);
    QVERIFY(run.dialog.shown.isEmpty());
    QVERIFY(run.messages.messages.isEmpty());
}

void TestCatalogueCommands::refusalsSpeakTheCurrentLanguage()
{
    // Offsets 161 to 165 must exist at each of the four bases, for example 1161 and 5165, so that
    // no refusal falls back to a missing text.
    for (int offset : {161, 162, 163, 164, 165}) {
        for (int base : {0, 1000, 3000, 5000})
            QVERIFY2(StringTable::text(base + offset).has_value(),
                     qPrintable(QString::number(base + offset)));
    }
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}});
    Run run(env);
    run.window.ui().MnuLang[0]->trigger(); // French
    run.click(7);
    QTest::keyClick(run.list(), Qt::Key_F2);
    QLineEdit* editor = run.editor();
    QVERIFY(editor);
    // The editor's accessible name is expected in English even after the switch to French.
    QCOMPARE(editor->accessibleName(), QString("Application name"));
    editor->selectAll();
    QTest::keyClicks(editor, "x;y");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!run.editor());
    // Told once the edit has ended.
    QTRY_COMPARE(run.messages.messages.size(), 1);
    // The refusal is compared in full in French, with the typed name quoted.
    QCOMPARE(run.messages.messages.at(0).text,
             QString("Le nom \"x;y\" ne peut pas être enregistré : un nom ne doit pas contenir "
                     "\";\"."));
    QCOMPARE(run.record("APP01"), QString("1;/opt/a;A;/opt/a"));
}

void TestCatalogueCommands::addedEntryLaunchesItsTarget()
{
    TestEnvironment env;
    seed(env, {{"APP01", "1;/opt/a;A;/opt/a"}});
    Run run(env);
    run.dialog.answers = {QString("/opt/tools/viewer")};
    run.window.ui().mnuSetAppl->trigger();
    // The added entry is at position 8, after A at 7; Return on the selected item starts its
    // target.
    run.click(8);
    QTest::keyClick(run.list(), Qt::Key_Return);
    run.click(7);
    QTest::keyClick(run.list(), Qt::Key_Return);
    // Starts are recorded in order, one for each Return.
    QCOMPARE(run.processes.starts.size(), 2);
    QCOMPARE(run.processes.starts.at(0).target, QString("/opt/tools/viewer"));
    QCOMPARE(run.processes.starts.at(1).target, QString("/opt/a"));
}

void TestCatalogueCommands::targetNotUtf8IsAddedAndStartedByItsBytes()
{
    // Qt's dialog answers with replacement characters for the bytes that
    // are not UTF-8; the program stored and started is the file on disk.
    TestEnvironment env;
    env.makeDirectory("tools");
    const QByteArray program = env.writeFileBytes("tools/t\xff\xfe.sh", "#!/bin/sh\n");
    // The target is held in the form the program uses for file names made from raw bytes.
    const QString target = FileNames::fromBytes(program);
    // The second Run reads the stored record afresh after the first window is gone, with the same
    // environment.
    for (int start = 0; start < 2; ++start) { // added, then read again at the next start
        Run run(env);
        if (start == 0) {
            // The dialog answers with the displayed form of the name, not its bytes.
            run.dialog.answers = {FileNames::shown(target)};
            run.window.ui().mnuSetAppl->trigger();
            QVERIFY(run.messages.messages.isEmpty());
        }
        // No records were seeded, so the added entry is the first custom one, at position 7.
        run.click(7);
        QTest::keyClick(run.list(), Qt::Key_Return);
        QCOMPARE(run.processes.starts.size(), 1);
        // The started target must turn back into exactly the bytes of the file on disk.
        QCOMPARE(FileNames::toBytes(run.processes.starts.at(0).target), program);
    }
}

// Creates the application and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestCatalogueCommands)
#include "test_catalogue_commands.moc"
