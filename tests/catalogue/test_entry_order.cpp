// SPDX-License-Identifier: MIT
#include "catalogue/application_list.h"
#include "catalogue/application_record.h"
#include "catalogue/application_records.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_commands.h"
#include "launch/directory_list.h"
#include "main_window_fixture.h"
#include "platform/failure.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// The six built-in tools, which the list shows first in every test here at positions 1 to 6. The
// seeded custom entries follow from position 7 on, so every expected position below counts past
// these six.
const QStringList Tools{"TAV", "DAReziv", "TAVGri", "TAVConv", "TAVTabl", "ZAVerodu"};

// Four custom entries as the design's program stores them: A B C D.
const SettingsStore::Pairs Records{{"APP01", "1;/opt/a;A;/opt/a"},
                                   {"APP02", "2;/opt/b;B;/opt/b"},
                                   {"APP03", "3;/opt/c;C;/opt/c"},
                                   {"APP04", "4;/opt/d;D;/opt/d"}};

// Writes each pair into the store file in the given order, before any Run opens it. With no stored
// order, the list shows the custom entries in this order, as designStoreIsReadAndKeptAsItIs shows.
void seed(const TestEnvironment& env, const SettingsStore::Pairs& records = Records)
{
    SettingsStore store(env.settingsPath());
    for (const auto& [key, value] : records)
        store.saveSetting("DUROVOZ", "Applications", key, value);
}

// Gives the expected texts of the whole list. For example, with({"B", "A"}) yields the six tools
// followed by B and A.
QStringList with(const QStringList& custom)
{
    return Tools + custom;
}

// One copy of the program over the environment's store, shown and active.
struct Run : MainWindowFixture {
    // qFatal ends the whole test program, not just one test, because nothing below means anything
    // without a shown, active window.
    explicit Run(const TestEnvironment& env) : MainWindowFixture(env)
    {
        if (!showActive())
            qFatal("the window did not come up");
    }

    [[nodiscard]] QListView* list() const { return window.ui().LVApplications; }
    [[nodiscard]] QWidget* viewport() const { return list()->viewport(); }
    // Positions are 1-based, as the user counts entries: position 7 is model row 6, the first
    // custom entry, A.
    [[nodiscard]] QModelIndex item(int position) const
    {
        return list()->model()->index(position - 1, 0);
    }
    // Reads the display text of every row in model order, tools included.
    [[nodiscard]] QStringList texts() const
    {
        QStringList result;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            result << list()->model()->index(row, 0).data().toString();
        return result;
    }
    // Also 1-based: the tests compare it directly with positions such as 7 or 10.
    [[nodiscard]] int selected() { return window.applicationList().selectedPosition(); }
    // Indexes the entry-command actions by the Property enum's value; the pop-up test shows the
    // same action objects there.
    [[nodiscard]] QAction* move(CatalogueCommands::Property which) const
    {
        return window.ui().mnuProp[std::size_t(which)];
    }
    // The newline-separated record keys in display order. Tests expect "<absent>" while no move
    // has stored one.
    [[nodiscard]] QString order() const { return saved("DUROVOZ", "ApplicationOrder"); }
    // Tests compare this with the seeded pairs after moves, so a move must leave every record's
    // key and value untouched.
    [[nodiscard]] SettingsStore::Pairs records() const
    {
        return store.getAllSettings("DUROVOZ", "APPLICATIONS");
    }
    [[nodiscard]] QString text(Text::Offset offset) const
    {
        return session.language().text(offset);
    }
    // Scrolls first so the entry's rectangle lies inside the viewport before clicking its center.
    void click(int position) const
    {
        list()->scrollTo(item(position));
        QTest::mouseClick(viewport(), Qt::LeftButton, {},
                          list()->visualRect(item(position)).center());
    }
    // Every move shortcut in these tests is an arrow key with Ctrl+Shift.
    void press(Qt::Key key) const
    {
        QTest::keyClick(list(), key, Qt::ControlModifier | Qt::ShiftModifier);
    }
    [[nodiscard]] QPoint on(int position) const
    {
        return list()->visualRect(item(position)).center();
    }
    // The middle of the gap between two entries of one row.
    [[nodiscard]] QPoint between(int first, int second) const
    {
        // Both entries must share a row. For example, if the first entry's right edge is at 99 and
        // the second's left edge is at 110, the point is x 104 at the first entry's vertical
        // center.
        const QRect left = list()->visualRect(item(first));
        const QRect right = list()->visualRect(item(second));
        if (left.top() != right.top())
            qFatal("entries %d and %d are not on one row", first, second);
        return {(left.right() + right.left()) / 2, left.center().y()};
    }
    [[nodiscard]] QPoint emptySpace() const
    {
        // A point 4 pixels in from the viewport's bottom-right corner. The check stops the test if
        // an entry fills that corner, so a drop meant for empty space never lands on an entry.
        const QPoint corner(viewport()->width() - 4, viewport()->height() - 4);
        if (list()->indexAt(corner).isValid())
            qFatal("the list has no empty space");
        return corner;
    }
};

// The list's own drag of an entry, delivered as the drag manager delivers it.
struct EntryDrag {
    // Takes ownership of ready-made data for hand-built payloads. start stays at (0,0) until the
    // caller sets it.
    EntryDrag(const Run& run, std::unique_ptr<QMimeData> data) : run(run), data(std::move(data)) {}
    // Uses the payload the model itself produces for that entry's row, and starts from the entry's
    // center.
    EntryDrag(const Run& run, int position)
        : EntryDrag(run, std::unique_ptr<QMimeData>(run.list()->model()->mimeData(
                             {run.list()->model()->index(position - 1, 0)})))
    {
        start = run.on(position);
    }
    // Moves over `point`; whether the list would take the drop there.
    bool moveTo(const QPoint& point)
    {
        // The enter event goes once per drag, at the start point. If it is refused, entered stays
        // false, no move event is sent, and the next call tries entering again.
        if (!entered) {
            QDragEnterEvent enter(start, Qt::MoveAction, data.get(), Qt::LeftButton, {});
            QApplication::sendEvent(run.viewport(), &enter);
            if (!enter.isAccepted())
                return false;
            entered = true;
        }
        QDragMoveEvent move(point, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(run.viewport(), &move);
        return move.isAccepted();
    }
    // A drop event is sent only after the list accepted the move to the same point; a refused
    // position returns false with no drop at all.
    bool dropAt(const QPoint& point)
    {
        if (!moveTo(point))
            return false;
        QDropEvent drop(point, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(run.viewport(), &drop);
        return drop.isAccepted();
    }

    // Held by reference, so the Run must outlive the drag.
    const Run& run;
    // Owned here and passed by pointer to every enter, move and drop event of this drag.
    std::unique_ptr<QMimeData> data;
    QPoint start;
    bool entered = false;
};

} // namespace

// Each slot builds its own TestEnvironment and Run, so no test sees another's store. Each _data
// slot feeds the slot of the same name, row by row.
class TestEntryOrder : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void fromTheMenuAndThePopup();
    void orderKeptAfterARestart();
    void designStoreIsReadAndKeptAsItIs();
    void dragged_data();
    void dragged();
    void dragOfAnotherCopyMovesNothing();
    void fileDropsStillOpenAndAdd();
    void anotherCopysMoveShowsWhenActivated();
    void moveRacingAnotherCopy_data();
    void moveRacingAnotherCopy();
};

// A is at 7 and D at 10. Left and Up both move one earlier, and Right and Down both move one
// later, so the custom entries form one sequence. A refused move leaves the order "<absent>".
void TestEntryOrder::keys_data()
{
    QTest::addColumn<int>("position"); // the entry selected
    QTest::addColumn<bool>("earlier"); // the commands enabled there
    QTest::addColumn<bool>("later");
    QTest::addColumn<int>("key"); // with Ctrl+Shift
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("order");

    const QString none = "<absent>";
    QTest::newRow("Left: one earlier")
        << 8 << true << true << int(Qt::Key_Left) << with({"B", "A", "C", "D"}) << 7
        << "APP02\nAPP01\nAPP03\nAPP04";
    QTest::newRow("Up: one earlier")
        << 10 << true << false << int(Qt::Key_Up) << with({"A", "B", "D", "C"}) << 9
        << "APP01\nAPP02\nAPP04\nAPP03";
    QTest::newRow("Right: one later")
        << 7 << false << true << int(Qt::Key_Right) << with({"B", "A", "C", "D"}) << 8
        << "APP02\nAPP01\nAPP03\nAPP04";
    QTest::newRow("Down: one later")
        << 9 << true << true << int(Qt::Key_Down) << with({"A", "B", "D", "C"}) << 10
        << "APP01\nAPP02\nAPP04\nAPP03";
    // A at 7 never moves in among the tools: MoveEarlier is disabled there and the key changes
    // nothing.
    QTest::newRow("first entry, earlier: never among the tools")
        << 7 << false << true << int(Qt::Key_Left) << with({"A", "B", "C", "D"}) << 7 << none;
    QTest::newRow("last entry, later")
        << 10 << true << false << int(Qt::Key_Down) << with({"A", "B", "C", "D"}) << 10 << none;
    // Built-in tools have both move commands disabled and never move.
    QTest::newRow("built-in tool, later")
        << 3 << false << false << int(Qt::Key_Right) << with({"A", "B", "C", "D"}) << 3 << none;
    QTest::newRow("last built-in tool, later")
        << 6 << false << false << int(Qt::Key_Down) << with({"A", "B", "C", "D"}) << 6 << none;
}

void TestEntryOrder::keys()
{
    QFETCH(int, position);
    QFETCH(bool, earlier);
    QFETCH(bool, later);
    QFETCH(int, key);
    QFETCH(QStringList, texts);
    QFETCH(int, selected);
    QFETCH(QString, order);
    TestEnvironment env;
    seed(env);
    Run run(env);
    run.click(position);
    // The enabled states are checked for the clicked entry before the key is pressed.
    QCOMPARE(run.move(CatalogueCommands::MoveEarlier)->isEnabled(), earlier);
    QCOMPARE(run.move(CatalogueCommands::MoveLater)->isEnabled(), later);
    run.press(Qt::Key(key));
    QCOMPARE(run.texts(), texts);
    QCOMPARE(run.selected(), selected);
    QCOMPARE(run.order(), order);
    // A move stores only the order; every record keeps its key and value.
    QCOMPARE(run.records(), Records);
    QVERIFY(run.messages.messages.isEmpty());

    // The keys move on from where the entry went, and the commands follow it.
    if (order != "<absent>") {
        // For example, B at 8 with Left goes to 7, the commands follow it there, and Right then
        // brings it back to 8 and the list back to A B C D.
        const bool wentLater = key == Qt::Key_Right || key == Qt::Key_Down;
        QCOMPARE(run.move(CatalogueCommands::MoveEarlier)->isEnabled(), selected > 7);
        QCOMPARE(run.move(CatalogueCommands::MoveLater)->isEnabled(), selected < 10);
        run.press(wentLater ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(run.texts(), with({"A", "B", "C", "D"}));
        QCOMPARE(run.selected(), position);
    }
}

void TestEntryOrder::fromTheMenuAndThePopup()
{
    TestEnvironment env;
    seed(env);
    Run run(env);
    // The Options menu's command.
    run.click(7);
    // Triggering the action does what the key does: A goes from 7 to 8, giving B A C D.
    run.move(CatalogueCommands::MoveLater)->trigger();
    QCOMPARE(run.texts(), with({"B", "A", "C", "D"}));

    // The right button on an entry selects it and opens its pop-up, which
    // holds the entry commands as the Options menu has them, then the
    // entry's recent files.
    QMenu* popup = run.window.ui().mnuEntry;
    const QPoint at = run.on(10);
    // A mouse context event on D at 10 both selects D and opens the entry pop-up.
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, at, run.viewport()->mapToGlobal(at));
    QApplication::sendEvent(run.viewport(), &byMouse);
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(run.selected(), 10);
    const QList<QAction*> items = popup->actions();
    // The pop-up holds every entry command, then one separator at index PropertyCount, then the
    // recent-files submenu last.
    QCOMPARE(items.size(), int(CatalogueCommands::PropertyCount) + 2);
    QVERIFY(items.at(CatalogueCommands::PropertyCount)->isSeparator());
    QVERIFY(items.last()->menu());
    QAction* earlier = run.move(CatalogueCommands::MoveEarlier);
    QVERIFY(popup->actions().contains(earlier));
    QVERIFY(earlier->isEnabled());
    QVERIFY(!run.move(CatalogueCommands::MoveLater)->isEnabled());
    // Clicking MoveEarlier in the pop-up takes D from 10 to 9, so B A C D becomes B A D C.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(earlier).center());
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(run.texts(), with({"B", "A", "D", "C"}));
    QCOMPARE(run.selected(), 9);

    // The Menu key opens it over the selected entry; on empty space nothing opens.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, {}, {});
    // A keyboard context event carries no position, so the pop-up opens for the selected entry,
    // now at 9.
    QApplication::sendEvent(run.list(), &byKey);
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(run.selected(), 9);
    popup->close();
    QTRY_VERIFY(!popup->isVisible());
    // So does Shift+F10, as on the directory list.
    QTest::keyClick(run.list(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(run.selected(), 9);
    popup->close();
    QTRY_VERIFY(!popup->isVisible());
    const QPoint empty = run.emptySpace();
    // On empty space the pop-up stays closed; the event is sent synchronously, so no wait is
    // needed before checking.
    QContextMenuEvent nowhere(QContextMenuEvent::Mouse, empty, run.viewport()->mapToGlobal(empty));
    QApplication::sendEvent(run.viewport(), &nowhere);
    QVERIFY(!popup->isVisible());
    // Both moves are stored: A after B, then D before C.
    QCOMPARE(run.order(), QString("APP02\nAPP01\nAPP04\nAPP03"));
}

void TestEntryOrder::orderKeptAfterARestart()
{
    TestEnvironment env;
    seed(env);
    {
        Run run(env);
        run.click(10);
        // D starts at 10: Left takes it to 9, Up to 8, and Left to 7, giving D A B C.
        run.press(Qt::Key_Left);
        run.press(Qt::Key_Up);
        run.press(Qt::Key_Left);
        QCOMPARE(run.texts(), with({"D", "A", "B", "C"}));
        // Closes inside the scope, so this copy is gone before the next Run reads the same store.
        run.window.close();
    }
    Run again(env);
    QCOMPARE(again.texts(), with({"D", "A", "B", "C"}));
    QCOMPARE(again.records(), Records);
    // An entry added later goes last, after the entries the user placed.
    again.dialog.answers = {QString("/opt/e")};
    again.window.ui().mnuSetAppl->trigger();
    QCOMPARE(again.texts(), with({"D", "A", "B", "C", "/opt/e"}));
    again.window.close();
    // A third run still shows the added entry last, so the stored order includes it.
    Run third(env);
    QCOMPARE(third.texts(), with({"D", "A", "B", "C", "/opt/e"}));
}

void TestEntryOrder::designStoreIsReadAndKeptAsItIs()
{
    // Written as the design's program writes it: keys out of their numbers'
    // order, one in another letter case, one record that does not read.
    const SettingsStore::Pairs design{{"APP03", "3;/opt/c;C;/opt/c"},
                                      {"APP01", "1;/opt/a;A;/opt/a"},
                                      {"app02", "2;/opt/b;B;/opt/b"},
                                      {"APP04", "four;/opt/d;D;/opt/d"},
                                      {"APP05", "5;/opt/e;E;/opt/e"}};
    // APP04's first field is not a number, so that record does not read: it is never shown but
    // must stay in the store.
    TestEnvironment env;
    seed(env, design);
    {
        Run run(env);
        // The entries appear in the store's own order with APP04 left out, giving C A B E.
        QCOMPARE(run.texts(), with({"C", "A", "B", "E"}));
        run.window.close();
        // Used and closed without a move, the store holds no order.
        QCOMPARE(run.records(), design);
        // Only reading the store never writes an order.
        QCOMPARE(run.order(), QString("<absent>"));
    }
    Run run(env);
    // Position 9 is B in C A B E; Left takes it to 8.
    run.click(9);
    run.press(Qt::Key_Left);
    QCOMPARE(run.texts(), with({"C", "B", "A", "E"}));
    // The records keep their keys, their values and their places.
    QCOMPARE(run.records(), design);
    // The order names each key exactly as stored, app02 in lower case, and leaves out APP04, which
    // the list does not show.
    QCOMPARE(run.order(), QString("APP03\napp02\nAPP01\nAPP05"));
}

void TestEntryOrder::dragged_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("where"); // "on N", "between N M", "empty"
    // target is both the position highlighted while hovering and the position the entry ends up
    // at.
    QTest::addColumn<int>("target");    // the entry highlighted; 0: the drop is refused
    QTest::addColumn<QStringList>("texts");

    // From 7 (A) onto 9 (C): A takes C's place and B and C each shift one earlier, giving B C A D.
    QTest::newRow("onto a later entry: its place")
        << 7 << "on 9" << 9 << with({"B", "C", "A", "D"});
    QTest::newRow("onto an earlier entry: its place")
        << 10 << "on 8" << 8 << with({"A", "D", "B", "C"});
    // The gap between 9 and 10 targets 9, the same result as dropping onto 9.
    QTest::newRow("between two later entries")
        << 7 << "between 9 10" << 9 << with({"B", "C", "A", "D"});
    QTest::newRow("between two earlier entries")
        << 10 << "between 7 8" << 8 << with({"A", "D", "B", "C"});
    // This gap leaves B where it already is, so the drop is refused rather than stored as a move.
    QTest::newRow("beside its own place: nothing")
        << 8 << "between 8 9" << 0 << with({"A", "B", "C", "D"});
    // From 8 (B) onto empty space: B goes last, to position 10.
    QTest::newRow("empty space: last") << 8 << "empty" << 10 << with({"A", "C", "D", "B"});
    QTest::newRow("onto itself: nothing") << 9 << "on 9" << 0 << with({"A", "B", "C", "D"});
    QTest::newRow("onto a built-in tool: refused")
        << 8 << "on 3" << 0 << with({"A", "B", "C", "D"});
}

void TestEntryOrder::dragged()
{
    QFETCH(int, from);
    QFETCH(QString, where);
    QFETCH(int, target);
    QFETCH(QStringList, texts);
    TestEnvironment env;
    seed(env);
    Run run(env);
    // Splits "on N", "between N M" or "empty" into the point to hover and drop at.
    const QStringList words = where.split(' ');
    const QPoint point = words.at(0) == "on" ? run.on(words.at(1).toInt())
                         : words.at(0) == "empty"
                             ? run.emptySpace()
                             : run.between(words.at(1).toInt(), words.at(2).toInt());
    EntryDrag drag(run, from);
    QVERIFY(drag.data);
    // Hovering is accepted exactly when the row expects a move, and the list highlights that
    // position meanwhile.
    QCOMPARE(drag.moveTo(point), target > 0);
    QCOMPARE(run.window.applicationList().dropTarget(), target);
    QCOMPARE(drag.dropAt(point), target > 0);
    // After the drop, accepted or not, no position stays highlighted.
    QCOMPARE(run.window.applicationList().dropTarget(), 0);
    if (target > 0) {
        // Taken once the drop has ended: the moved entry is selected where it went.
        QTRY_COMPARE(run.texts(), texts);
        QCOMPARE(run.selected(), target);
        QCOMPARE(run.order().split('\n').size(), 4);
    } else {
        // Pending events are flushed first, so a deferred move, had there been one, would show
        // before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(run.texts(), texts);
        QCOMPARE(run.order(), QString("<absent>"));
    }
    QCOMPARE(run.records(), Records);
    // A drag of an entry is never taken for files.
    QVERIFY(run.processes.starts.isEmpty());
    QVERIFY(run.messages.messages.isEmpty());
}

void TestEntryOrder::dragOfAnotherCopyMovesNothing()
{
    TestEnvironment env;
    seed(env);
    Run run(env);
    // Another copy's drag of the same record: its list is not this one.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // A process id one above this process's stands for another copy. The key and value match a
    // record here, so only the id can make the list refuse the drag.
    stream << QCoreApplication::applicationPid() + 1 << QString("APP01") << Records.at(0).second;
    auto data = std::make_unique<QMimeData>();
    data->setData(Catalogue::EntryMimeType, bytes);
    EntryDrag drag(run, std::move(data));
    drag.start = run.on(7);
    // Refused at enter or move: the list does not take a drag begun in another copy's list.
    QVERIFY(!drag.moveTo(run.on(9)));
    QCoreApplication::processEvents();
    QCOMPARE(run.texts(), with({"A", "B", "C", "D"}));
    QCOMPARE(run.order(), QString("<absent>"));
}

void TestEntryOrder::fileDropsStillOpenAndAdd()
{
    TestEnvironment env;
    seed(env);
    const QString data = env.makeDirectory("data");
    const QString file = env.writeFile("data/plot.eps", "x");
    const QString program = env.writeFile("tools/run-me", "#!/bin/sh\n", true);
    Run run(env);
    run.window.ui().DirList->open(data);
    run.click(9);
    // C goes from 9 to 8 and then to 7, giving C A B D.
    run.press(Qt::Key_Left);
    run.press(Qt::Key_Left);
    QCOMPARE(run.texts(), with({"C", "A", "B", "D"}));

    // Delivers enter, move and drop of one local file URL, offering copy or link only, and returns
    // whether the drop was taken.
    const auto dropFile = [&](const QString& path, const QPoint& point) {
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(path)});
        const Qt::DropActions offered = Qt::CopyAction | Qt::LinkAction;
        QDragEnterEvent enter(point, offered, &files, Qt::LeftButton, {});
        QApplication::sendEvent(run.viewport(), &enter);
        QDragMoveEvent move(point, offered, &files, Qt::LeftButton, {});
        QApplication::sendEvent(run.viewport(), &move);
        QDropEvent drop(point, offered, &files, Qt::LeftButton, {});
        QApplication::sendEvent(run.viewport(), &drop);
        return drop.isAccepted();
    };
    // A data file on the entry now first opens with that entry.
    QVERIFY(dropFile(file, run.on(7)));
    QTRY_COMPARE(run.processes.starts.size(), 1);
    QCOMPARE(run.processes.starts.first().target, QString("/opt/c"));
    QCOMPARE(run.processes.starts.first().arguments, QStringList{file});
    // A program on empty space is added last, and stays last.
    QVERIFY(dropFile(program, run.emptySpace()));
    QTRY_COMPARE(run.texts(), with({"C", "A", "B", "D", "run-me"}));
    QCOMPARE(run.order(), QString("APP03\nAPP01\nAPP02\nAPP04\nAPP05"));
    QVERIFY(run.messages.messages.isEmpty());
}

void TestEntryOrder::anotherCopysMoveShowsWhenActivated()
{
    TestEnvironment env;
    seed(env);
    Run first(env);
    // Two copies share one store. The second moves A from 7 to 9, and the first still shows its
    // old list.
    Run second(env);
    second.click(7);
    second.press(Qt::Key_Right);
    second.press(Qt::Key_Right);
    QCOMPARE(second.texts(), with({"B", "C", "A", "D"}));
    QCOMPARE(first.texts(), with({"A", "B", "C", "D"}));
    // The first copy catches up when its window is activated again.
    QVERIFY(first.showActive());
    QTRY_COMPARE(first.texts(), with({"B", "C", "A", "D"}));
    QVERIFY(first.messages.messages.isEmpty());
}

void TestEntryOrder::moveRacingAnotherCopy_data()
{
    // Each row is one change another copy made after this list was read. texts is what the store
    // then holds, as the list must show it.
    QTest::addColumn<QString>("change"); // what another copy did since this list was read
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("moved an entry") << "move" << with({"B", "A", "C", "D"});
    QTest::newRow("renamed the neighbour") << "rename" << with({"A", "B", "Cee", "D"});
    QTest::newRow("added an entry") << "add" << with({"A", "B", "C", "D", "E"});
    QTest::newRow("removed an entry") << "remove" << with({"A", "B", "D"});
}

void TestEntryOrder::moveRacingAnotherCopy()
{
    QFETCH(QString, change);
    QFETCH(QStringList, texts);
    TestEnvironment env;
    seed(env);
    Run run(env);
    // B at 8 is the entry this copy will try to move.
    run.click(8);
    {
        // No activation comes between: this copy still shows A B C D.
        SettingsStore otherStore(env.settingsPath());
        // The other copy's records, over a second store on the same file; the scope ends before
        // this copy moves.
        ApplicationRecords other(otherStore);
        QList<ApplicationEntry> theirs;
        // Rebuilt as the list holds entries, in store order A B C D, so index 1 is B and index 2
        // is C.
        for (const auto& [key, value] : other.pairs()) {
            ApplicationEntry entry = ApplicationRecord::parse(value);
            entry.Key = key;
            entry.Stored = value;
            theirs << entry;
        }
        if (change == "move") {
            // The other copy moves B before A.
            QVERIFY(other.move(theirs, 1, 0));
        } else if (change == "rename") {
            QVERIFY(other.replace(theirs.at(2), "3;/opt/c;Cee;/opt/c"));
        } else if (change == "add") {
            ApplicationEntry added;
            added.Name = added.Target = added.Icon = "E";
            QVERIFY(other.add(added));
        } else {
            QVERIFY(other.remove(theirs.at(2)));
        }
    }
    // A snapshot taken after the other copy's change; the refused move must leave both values as
    // they are.
    const SettingsStore::Pairs records = run.records();
    const QString order = run.order();
    QCOMPARE(run.texts(), with({"A", "B", "C", "D"}));
    // Right on B while this list is out of date: the move is refused, and one ListChangedElsewhere
    // message is shown.
    run.press(Qt::Key_Right);
    // Refused: nothing the other copy stored is overwritten, and the list
    // shows what the store holds, B still selected.
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(run.messages.messages.first().text, run.text(Text::ListChangedElsewhere));
    QCOMPARE(run.texts(), texts);
    QCOMPARE(run.records(), records);
    QCOMPARE(run.order(), order);
    // B stays selected wherever the reloaded list puts it. For example, after "move" the texts are
    // the six tools then B A C D, so indexOf gives 6 and the position is 7.
    QCOMPARE(run.selected(), texts.indexOf("B") + 1);

    // Now that it shows the store, the move is made.
    run.press(Qt::Key_Right);
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(run.selected(), texts.indexOf("B") + 2);
    // Even this move rewrites only the order, never the records.
    QCOMPARE(run.records(), records);
}

// Provides main: it creates the application and runs every slot of the test class.
QTEST_MAIN(TestEntryOrder)
#include "test_entry_order.moc"
