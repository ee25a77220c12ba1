// SPDX-License-Identifier: MIT
#include "catalogue/application_list.h"
#include "catalogue/application_record.h"
#include "catalogue/catalogue.h"
#include "catalogue/dropped_files.h"
#include "gate.h"
#include "launch/directory_list.h"
#include "main_window_fixture.h"
#include "platform/file_names.h"
#include "platform/file_system_worker.h"
#include "shell/working_directory.h"
#include "store_faults.h"
#include "window/form1.h"

#include <QApplication>
#include <QListView>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

const QStringList Tools{"TAV", "DAReziv", "TAVGri", "TAVConv", "TAVTabl", "ZAVerodu"};

// Data files in a directory of their own, programs in another, and two
// custom entries in the store (7: a program with words of its own, 8: an
// empty target), made before the window reads them.
struct Desk {
    explicit Desk(const TestEnvironment& env) : root(env.root()), data(env.makeDirectory("data"))
    {
        for (const char* name : {"data/plot.eps", "data/sample.deg", "data/notes.txt"})
            env.writeFile(QLatin1String(name), "x");
        env.writeFile("tools/run-me", "#!/bin/sh\n", true);
        env.writeFile("tools/tool.desktop",
                      "[Desktop Entry]\nType=Application\nName=Tool\nExec=/bin/true\n");
        env.writeFile("tools/SETUP.EXE", "x");
        SettingsStore store(env.settingsPath());
        store.saveSetting("DUROVOZ", "Applications", "APP01",
                          "1;/opt/viewer --fast;Viewer;/opt/viewer");
        store.saveSetting("DUROVOZ", "Applications", "APP02", "2;;Empty;");
    }

    QString root;
    QString data;
};

// The window over that desk, with the panel on the data files.
struct Run : Desk, MainWindowFixture {
    explicit Run(const TestEnvironment& env) : Desk(env), MainWindowFixture(env)
    {
        window.ui().DirList->open(data);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window did not come up");
    }

    [[nodiscard]] QListView* list() const { return window.ui().LVApplications; }
    [[nodiscard]] QWidget* viewport() const { return list()->viewport(); }
    [[nodiscard]] QStringList texts() const
    {
        QStringList result;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            result << list()->model()->index(row, 0).data().toString();
        return result;
    }
    // Where a drop on `position` lands: the middle of that entry, or for 0
    // a place in the list that holds none.
    [[nodiscard]] QPoint at(int position) const
    {
        if (position > 0)
            return list()->visualRect(list()->model()->index(position - 1, 0)).center();
        const QPoint corner(viewport()->width() - 4, viewport()->height() - 4);
        if (list()->indexAt(corner).isValid())
            qFatal("the list has no empty space");
        return corner;
    }
    [[nodiscard]] QStringList paths(const QStringList& relative) const
    {
        QStringList result;
        for (const QString& name : relative)
            result << root + "/" + name;
        return result;
    }
};

QMimeData* filesData(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

QList<QUrl> urlsOf(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

// A drag from another program that enters the list and moves to `point`;
// what the list answered to the last move.
struct Drag {
    Drag(QWidget* viewport, const QList<QUrl>& urls, Qt::DropActions offered)
        : viewport(viewport), data(filesData(urls)), offered(offered)
    {
    }
    // Moves to `point` and tells whether the list would take the drop there.
    bool moveTo(const QPoint& point)
    {
        if (!entered) {
            QDragEnterEvent enter(point, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &enter);
            entered = true;
        }
        QDragMoveEvent move(point, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        action = move.dropAction();
        return move.isAccepted();
    }
    bool dropAt(const QPoint& point)
    {
        moveTo(point);
        QDropEvent drop(point, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        return drop.isAccepted();
    }
    void leave()
    {
        QDragLeaveEvent leaving;
        QApplication::sendEvent(viewport, &leaving);
    }

    QWidget* viewport;
    std::unique_ptr<QMimeData> data;
    Qt::DropActions offered;
    bool entered = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

} // namespace

class TestDrops : public QObject {
    Q_OBJECT
private slots:
    void dropped_data();
    void dropped();
    void largeDrop_data();
    void largeDrop();
    void largeDropIsTakenInTurns_data();
    void largeDropIsTakenInTurns();
    void dropsAreTakenInTheirOrder();
    void desktopEntryKeepsTheNameReadWithItsDrag();
    void feedback_data();
    void feedback();
    void highlightFollowsThePointer();
    void movesReadNoFile();
    void failedStartIsReportedAsALaunchIs();
    void entryWithoutTargetStartsNothing();
    void fileNameNotUtf8ReachesTheEntryAsItsBytes();
};

void TestDrops::dropped_data()
{
    QTest::addColumn<bool>("settled"); // the drag rested before the drop, its files read
    QTest::addColumn<int>("position"); // 0: empty space
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("started"); // "<editor>": the editor as a program; "": nothing
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("added");

    for (const bool settled : {false, true}) {
        const auto row = [settled](const char* what, int position, const QStringList& files,
                                   const QString& started, const QStringList& arguments,
                                   const QStringList& added) {
            QTest::addRow("%s, %s", what, settled ? "the drag settled" : "dropped at once")
                << settled << position << files << started << arguments << added;
        };
        row("data file on an entry: its target, then the file", 7, {"data/plot.eps"},
            "/opt/viewer --fast", {"data/plot.eps"}, {});
        row("on a built-in tool", 1, {"data/notes.txt"}, "TAV.EXE", {"data/notes.txt"}, {});
        row("the editor takes any data file, DEG or not", 2, {"data/plot.eps"}, "<editor>",
            {"data/plot.eps"}, {});
        row("several data files: one start, in their order", 7,
            {"data/sample.deg", "data/plot.eps"}, "/opt/viewer --fast",
            {"data/sample.deg", "data/plot.eps"}, {});
        row("data file on empty space is added", 0, {"data/plot.eps"}, "", {}, {"plot.eps"});
        row("executable on an entry is added", 7, {"tools/run-me"}, "", {}, {"run-me"});
        row("desktop entry on an entry is added", 7, {"tools/tool.desktop"}, "", {}, {"Tool"});
        row("a suite's program by its name, any case, is added", 7, {"tools/SETUP.EXE"}, "", {},
            {"SETUP.EXE"});
        row("programs and data together: each as its kind", 7, {"tools/run-me", "data/plot.eps"},
            "/opt/viewer --fast", {"data/plot.eps"}, {"run-me"});
        row("several added: in their order", 0,
            {"data/sample.deg", "tools/run-me", "data/plot.eps"}, "", {},
            {"sample.deg", "run-me", "plot.eps"});
    }
}

void TestDrops::dropped()
{
    QFETCH(bool, settled);
    QFETCH(int, position);
    QFETCH(QStringList, files);
    QFETCH(QString, started);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, added);
    TestEnvironment env;
    Run run(env);
    Drag drag(run.viewport(), urlsOf(run.paths(files)), Qt::CopyAction | Qt::LinkAction);
    if (settled) {
        // What the list shows once it has read the files: the entry they open, or none.
        QVERIFY(drag.moveTo(run.at(position)));
        QTRY_COMPARE(run.window.applicationList().dropTarget(), arguments.isEmpty() ? 0 : position);
    }
    QVERIFY(drag.dropAt(run.at(position)));
    // The files are read off the GUI thread: the drop is taken once they are.
    const QStringList texts = Tools + QStringList{"Viewer", "Empty"} + added;
    const int starts = started.isEmpty() ? 0 : 1;
    QTRY_VERIFY(run.texts() == texts && run.processes.starts.size() == starts);
    QCOMPARE(run.texts(), texts);
    QCOMPARE(run.processes.starts.size(), starts);
    QVERIFY(run.messages.messages.isEmpty());
    if (started.isEmpty()) {
        // Adding is no launch: the working directory is not saved.
        QCOMPARE(run.saved("DUROVOZ", "WorkingDir"), QStringLiteral("<absent>"));
        return;
    }
    const RecordingProcessStarter::Start start = run.processes.starts.first();
    if (started == "<editor>") {
        QCOMPARE(start.program, std::optional(run.program.directory + "/DAREZIV.EXE"));
    } else {
        QCOMPARE(start.target, started);
        QCOMPARE(start.program, std::nullopt);
    }
    QCOMPARE(start.arguments, run.paths(arguments));
    // As a launch: in the working directory, entered and saved, under the busy pointer.
    QCOMPARE(start.workingDirectory, run.data + "/");
    QCOMPARE(start.currentDirectory, run.data);
    QVERIFY(start.busyPointer);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(run.saved("DUROVOZ", "WorkingDir"), run.data);
    QCOMPARE(run.session.workingDirectory().path(), run.data + "/");
}

void TestDrops::largeDrop_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("on empty space: added, in their order, until the numbers run out") << 0;
    QTest::newRow("on an entry: opened with it in one start, in their order") << 7;
}

// More files than the list has numbers for, named out of the order they are
// dragged in.
void TestDrops::largeDrop()
{
    QFETCH(int, position);
    constexpr int Count = 1200;
    TestEnvironment env;
    QStringList files;
    for (int i = 0; i < Count; ++i) {
        const QString name =
            QStringLiteral("many/f%1.deg").arg((i * 7919) % Count, 4, 10, QLatin1Char('0'));
        env.writeFile(name, "x");
        files << name;
    }
    Run run(env);
    Drag drag(run.viewport(), urlsOf(run.paths(files)), Qt::CopyAction | Qt::LinkAction);
    QVERIFY(drag.moveTo(run.at(position)));
    QVERIFY(drag.dropAt(run.at(position)));
    if (position > 0) {
        QTRY_COMPARE(run.processes.starts.size(), 1);
        QCOMPARE(run.processes.starts.first().arguments, run.paths(files));
        QCOMPARE(run.texts().size(), Tools.size() + 2);
        return;
    }
    // The two stored entries keep their numbers; the files take the other 998.
    constexpr int Free = 1000 - 2;
    QTRY_COMPARE(run.messages.messages.size(), 1);
    QVERIFY(run.messages.messages.first().text.startsWith("All 1000 numbers"));
    QStringList names;
    for (int i = 0; i < Free; ++i)
        names << QFileInfo(files.at(i)).fileName();
    QCOMPARE(run.texts(), (Tools + QStringList{"Viewer", "Empty"} + names));
    QVERIFY(run.processes.starts.isEmpty());
    // Stored as listed, under the numbers in turn: the next start lists them the same.
    const QStringList paths = run.paths(files);
    QCOMPARE(run.saved("Applications", "APP03"),
             "3;" + paths.first() + ";" + names.first() + ";" + paths.first());
    QCOMPARE(run.saved("Applications", "APP1000"),
             "1000;" + paths.at(Free - 1) + ";" + names.last() + ";" + paths.at(Free - 1));
}

void TestDrops::largeDropIsTakenInTurns_data()
{
    QTest::addColumn<int>("count");      // files dropped
    QTest::addColumn<int>("refused");    // the file whose path cannot be stored; -1: none
    QTest::addColumn<bool>("storeFull"); // the disk fills once the first batch is listed
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("message"); // a pattern; "": none

    constexpr int Batch = DroppedFiles::BatchSize;
    const auto exactly = [](const QString& text) {
        return QRegularExpression::escape(text);
    };
    QTest::newRow("every file stored") << 3 * Batch + 50 << -1 << false << 3 * Batch + 50 << "";
    // The two stored entries keep their numbers; the files take the other 998.
    QTest::newRow("the numbers run out")
        << 1200 << -1 << false << 998
        << exactly("All 1000 numbers for custom applications are in use. Remove an application "
                   "before adding another.");
    QTest::newRow("a path refused past the first batch")
        << 3 * Batch + 50 << 2 * Batch + 50 << false << 2 * Batch + 50
        << exactly("The path \"") + ".*/many/f;0" + QString::number(2 * Batch + 50) +
               exactly(".deg\" cannot be stored: a path may not contain \";\".");
    // What was stored before stays, and the user learns how much of the drop it is.
    QTest::newRow("the store fails after the first batch")
        << 3 * Batch + 50 << -1 << true << Batch
        << exactly("The applications cannot be saved now (") + ".+" +
               exactly(QStringLiteral("). The first %1 of the %2 files dropped were added; the "
                                      "others were not.")
                           .arg(Batch)
                           .arg(3 * Batch + 50));
}

// A drop too large for one batch is stored and listed a batch at a time,
// the event loop running between, and how it ends is said once, after its
// last batch. The next drop is taken after it.
void TestDrops::largeDropIsTakenInTurns()
{
    QFETCH(int, count);
    QFETCH(int, refused);
    QFETCH(bool, storeFull);
    QFETCH(int, stored);
    QFETCH(QString, message);
    TestEnvironment env;
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString name = QString(i == refused ? "many/f;%1.deg" : "many/f%1.deg")
                                 .arg(i, 4, 10, QLatin1Char('0'));
        env.writeFile(name, "x");
        files << name;
    }
    // Under the window's store, so that its disk can fill.
    StoreFaults faults;
    Run run(env);
    const Catalogue& catalogue = run.window.catalogue();
    // Turns of the event loop, and what each insertion into the list found.
    int turns = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&turns] { ++turns; });
    struct Insertion {
        int turn;
        int rows;
        qsizetype messages;
    };
    QList<Insertion> insertions;
    QObject::connect(&catalogue, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         insertions.append({turns, last - first + 1, run.messages.messages.size()});
                         if (storeFull && insertions.size() == 1)
                             faults.setFull(true);
                     });
    turn.start();
    Drag drag(run.viewport(), urlsOf(run.paths(files)), Qt::CopyAction | Qt::LinkAction);
    QVERIFY(drag.dropAt(run.at(0)));
    const QStringList before = Tools + QStringList{"Viewer", "Empty"};
    const qsizetype messages = message.isEmpty() ? 0 : 1;
    QTRY_VERIFY_WITH_TIMEOUT(run.texts().size() == before.size() + stored &&
                                 run.messages.messages.size() == messages,
                             60000);
    turn.stop();
    faults.setFull(false);

    QStringList names;
    for (int i = 0; i < stored; ++i)
        names << QFileInfo(files.at(i)).fileName();
    QCOMPARE(run.texts(), before + names);
    // A batch at a time, each listed as soon as it is stored.
    constexpr int Batch = DroppedFiles::BatchSize;
    QCOMPARE(insertions.size(), (stored + Batch - 1) / Batch);
    for (qsizetype i = 0; i < insertions.size(); ++i) {
        QCOMPARE(insertions.at(i).rows, std::min(Batch, stored - int(i) * Batch));
        QCOMPARE(insertions.at(i).messages, 0);
        if (i > 0)
            QVERIFY2(insertions.at(i).turn > insertions.at(i - 1).turn, "no turn between batches");
    }
    if (!message.isEmpty()) {
        const QString text = run.messages.messages.first().text;
        QVERIFY2(QRegularExpression("^" + message + "$").match(text).hasMatch(), qPrintable(text));
        QCOMPARE(run.messages.messages.first().flags,
                 storeFull ? MessageBoxes::Critical : MessageBoxes::Exclamation);
    }
    // Stored as listed, under the numbers in turn: the next start lists them the same.
    const QStringList paths = run.paths(files);
    QCOMPARE(run.saved("Applications", "APP03"),
             "3;" + paths.first() + ";" + names.first() + ";" + paths.first());
    QCOMPARE(run.saved("Applications", qPrintable(ApplicationRecord::key(stored + 2))),
             QString::number(stored + 2) + ";" + paths.at(stored - 1) + ";" + names.last() + ";" +
                 paths.at(stored - 1));
    if (stored + 2 < ApplicationRecords::HighestNumber)
        QCOMPARE(run.saved("Applications", qPrintable(ApplicationRecord::key(stored + 3))),
                 QStringLiteral("<absent>"));

    // The drop has ended: what is dropped next comes right after what it listed.
    Drag next(run.viewport(), urlsOf(run.paths({"tools/run-me"})), Qt::CopyAction);
    QVERIFY(next.dropAt(run.at(7)));
    if (stored + 2 < ApplicationRecords::HighestNumber) {
        QTRY_COMPARE_WITH_TIMEOUT(run.texts(), before + names + QStringList{"run-me"}, 10000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(run.messages.messages.size(), 2, 10000);
        QCOMPARE(run.texts(), before + names);
    }
}

// A drop whose files are still being read holds back the drops after it,
// and a drop taken in batches holds back the next drop's entries.
void TestDrops::dropsAreTakenInTheirOrder()
{
    constexpr int Count = 2 * DroppedFiles::BatchSize + 50;
    TestEnvironment env;
    QStringList files;
    for (int i = 0; i < Count; ++i) {
        files << QStringLiteral("many/f%1.deg").arg(i, 4, 10, QLatin1Char('0'));
        env.writeFile(files.last(), "x");
    }
    Run run(env);
    // The directory of the first drop's files does not answer yet.
    const QString many = run.root + "/many";
    Gate gate;
    const auto openGate = qScopeGuard([&gate] { gate.open(); });
    run.fileSystem.ask(
        many, 99,
        [&gate](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
            gate.pass();
            return {};
        },
        FileSystemWorker::Wait::No);
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, 10000);

    Drag first(run.viewport(), urlsOf(run.paths(files)), Qt::CopyAction | Qt::LinkAction);
    QVERIFY(first.dropAt(run.at(0)));
    Drag second(run.viewport(), urlsOf(run.paths({"tools/run-me", "tools/SETUP.EXE"})),
                Qt::CopyAction | Qt::LinkAction);
    QVERIFY(second.dropAt(run.at(0)));
    // The second drop's files are found, and handed back, before the first's.
    const QString tools = run.root + "/tools";
    QTRY_VERIFY_WITH_TIMEOUT(!run.fileSystem.busy(tools), 10000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    const QStringList before = Tools + QStringList{"Viewer", "Empty"};
    QCOMPARE(run.texts(), before);

    gate.open();
    QStringList names;
    for (const QString& file : std::as_const(files))
        names << QFileInfo(file).fileName();
    const QStringList all = before + names + QStringList{"run-me", "SETUP.EXE"};
    QTRY_COMPARE_WITH_TIMEOUT(run.texts().size(), all.size(), 30000);
    QCOMPARE(run.texts(), all);
    QCOMPARE(run.saved("Applications", "APP1000"), QStringLiteral("<absent>"));
    QCOMPARE(run.saved("Applications", qPrintable(ApplicationRecord::key(Count + 4))),
             QString::number(Count + 4) + ";" + run.paths({"tools/SETUP.EXE"}).first() +
                 ";SETUP.EXE;" + run.paths({"tools/SETUP.EXE"}).first());
    QVERIFY(run.messages.messages.isEmpty());
}

// A desktop entry's name is read with the dragged files, off the GUI
// thread, when the drag enters: the entry is added under that name, even
// if the file says another by the time of the drop.
void TestDrops::desktopEntryKeepsTheNameReadWithItsDrag()
{
    TestEnvironment env;
    Run run(env);
    const QString entry = run.paths({"tools/tool.desktop"}).first();
    Drag drag(run.viewport(), urlsOf({entry}), Qt::LinkAction);
    QVERIFY(drag.moveTo(run.at(0)));
    QTRY_VERIFY_WITH_TIMEOUT(!run.fileSystem.busy(run.root + "/tools"), 10000);
    env.writeFile("tools/tool.desktop",
                  "[Desktop Entry]\nType=Application\nName=Renamed\nExec=/bin/true\n");
    QVERIFY(drag.dropAt(run.at(0)));
    QTRY_COMPARE(run.texts(), (Tools + QStringList{"Viewer", "Empty", "Tool"}));
    QCOMPARE(run.saved("Applications", "APP03"), "3;" + entry + ";Tool;" + entry);
}

void TestDrops::feedback_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("file");
    QTest::addColumn<Qt::DropActions>("offered");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<Qt::DropAction>("action");
    QTest::addColumn<int>("target"); // the entry highlighted

    const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QTest::newRow("data on an entry: copied to it, the entry shown")
        << 7 << "data/plot.eps" << all << true << Qt::CopyAction << 7;
    QTest::newRow("data on an entry, the source can only link")
        << 1 << "data/plot.eps" << Qt::DropActions(Qt::LinkAction) << true << Qt::LinkAction << 1;
    QTest::newRow("data on empty space: linked into the list")
        << 0 << "data/plot.eps" << all << true << Qt::LinkAction << 0;
    QTest::newRow("program on an entry: linked into the list, no entry shown")
        << 7 << "tools/run-me" << all << true << Qt::LinkAction << 0;
    QTest::newRow("program, the source can only copy")
        << 0 << "tools/run-me" << Qt::DropActions(Qt::CopyAction) << true << Qt::CopyAction << 0;
    // Taken as a move, the source would delete the file.
    QTest::newRow("a move only is refused")
        << 7 << "data/plot.eps" << Qt::DropActions(Qt::MoveAction) << false << Qt::IgnoreAction
        << 0;
    QTest::newRow("a directory is refused") << 7 << "data" << all << false << Qt::IgnoreAction << 0;
}

void TestDrops::feedback()
{
    QFETCH(int, position);
    QFETCH(QString, file);
    QFETCH(Qt::DropActions, offered);
    QFETCH(bool, accepted);
    QFETCH(Qt::DropAction, action);
    QFETCH(int, target);
    TestEnvironment env;
    Run run(env);
    const QPoint point = run.at(position);
    const ApplicationList& list = run.window.applicationList();
    // The list answers at once, from the drag's data alone; once it has read
    // the files (off the GUI thread), as they are.
    Drag drag(run.viewport(), urlsOf(run.paths({file})), offered);
    QTRY_VERIFY(drag.moveTo(point) == accepted && (!accepted || drag.action == action) &&
                list.dropTarget() == target);
    QCOMPARE(drag.moveTo(point), accepted);
    if (accepted)
        QCOMPARE(drag.action, action);
    QCOMPARE(list.dropTarget(), target);
    // Leaving, the list shows no entry.
    drag.leave();
    QCOMPARE(list.dropTarget(), 0);
    // A drop the list refused does nothing.
    if (!accepted) {
        Drag again(run.viewport(), urlsOf(run.paths({file})), offered);
        QTRY_VERIFY(!again.moveTo(point));
        QVERIFY(!again.dropAt(point));
        // Anything the drop had left to do would be done here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QVERIFY(run.processes.starts.isEmpty());
        QCOMPARE(run.texts(), (Tools + QStringList{"Viewer", "Empty"}));
    }
}

void TestDrops::highlightFollowsThePointer()
{
    TestEnvironment env;
    Run run(env);
    QTRY_VERIFY(run.window.catalogue().hasPicture(7) && run.window.catalogue().hasPicture(8));
    const QRect seventh = run.list()->visualRect(run.list()->model()->index(6, 0));
    const QImage plain = run.viewport()->grab(seventh).toImage();
    Drag drag(run.viewport(), urlsOf(run.paths({"data/plot.eps"})), Qt::CopyAction);
    QVERIFY(drag.moveTo(run.at(7)));
    QVERIFY(run.viewport()->grab(seventh).toImage() != plain);
    // On to the next entry: it is shown, the first no longer is.
    QVERIFY(drag.moveTo(run.at(8)));
    QCOMPARE(run.window.applicationList().dropTarget(), 8);
    QCOMPARE(run.viewport()->grab(seventh).toImage(), plain);
    QVERIFY(drag.dropAt(run.at(8)));
    QCOMPARE(run.window.applicationList().dropTarget(), 0);
}

// A drag's files are read once, when it enters: its moves answer from what
// was found then, whatever has become of the files since.
void TestDrops::movesReadNoFile()
{
    TestEnvironment env;
    Run run(env);
    const QString file = run.paths({"data/plot.eps"}).first();
    Drag drag(run.viewport(), urlsOf({file}), Qt::CopyAction | Qt::LinkAction);
    QVERIFY(drag.moveTo(run.at(0)));
    // Found to be data: a move over an entry shows it.
    QTRY_VERIFY(drag.moveTo(run.at(7)) && run.window.applicationList().dropTarget() == 7);
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkdir(file));
    QVERIFY(drag.moveTo(run.at(8)));
    QCOMPARE(drag.action, Qt::CopyAction);
    QCOMPARE(run.window.applicationList().dropTarget(), 8);
    // A new drag reads them afresh: a directory is refused.
    drag.leave();
    Drag again(run.viewport(), urlsOf({file}), Qt::CopyAction | Qt::LinkAction);
    QTRY_VERIFY(!again.moveTo(run.at(8)));
}

void TestDrops::failedStartIsReportedAsALaunchIs()
{
    TestEnvironment env;
    Run run(env);
    env.setVariable("PATH", "/suite/bin");
    run.processes.failure = Failure{Failure::FileNotFound, "File not found: /opt/viewer"};
    Drag drag(run.viewport(), urlsOf(run.paths({"data/plot.eps"})), Qt::CopyAction);
    QVERIFY(drag.dropAt(run.at(7)));
    QTRY_COMPARE(run.messages.messages.size(), 2);
    QCOMPARE(run.messages.messages.at(0).text,
             "An error occured when launching the application\r/opt/viewer --fast " + run.data +
                 "/plot.eps  (File not found: /opt/viewer)\rCheck the PATH value!");
    QCOMPARE(run.messages.messages.at(0).flags, 48);
    QVERIFY(run.messages.messages.at(1).text.contains("Actual PATH is: /suite/bin\r"));
    QCOMPARE(run.messages.messages.at(1).flags, 64);
    QCOMPARE(run.saved("DUROVOZ", "WorkingDir"), run.data);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestDrops::entryWithoutTargetStartsNothing()
{
    TestEnvironment env;
    Run run(env);
    Drag drag(run.viewport(), urlsOf(run.paths({"data/plot.eps"})), Qt::CopyAction);
    QVERIFY(drag.dropAt(run.at(8)));
    // Nothing is started, but the drop is taken as a launch: the working directory is saved.
    QTRY_COMPARE(run.saved("DUROVOZ", "WorkingDir"), run.data);
    QVERIFY(run.processes.starts.isEmpty());
    QVERIFY(run.messages.messages.isEmpty());
}

void TestDrops::fileNameNotUtf8ReachesTheEntryAsItsBytes()
{
    TestEnvironment env;
    Run run(env);
    const QByteArray file = env.writeFileBytes("data/a\xff\xfe b.eps", "x");
    // As a file manager spells it: the bytes, percent-encoded.
    const QUrl url = QUrl::fromEncoded("file://" + file.toPercentEncoding("/"));
    Drag drag(run.viewport(), {url}, Qt::CopyAction);
    QVERIFY(drag.dropAt(run.at(7)));
    QTRY_COMPARE(run.processes.starts.size(), 1);
    QCOMPARE(run.processes.starts.first().arguments, QStringList{FileNames::fromBytes(file)});
}

QTEST_MAIN(TestDrops)
#include "test_drops.moc"
