// SPDX-License-Identifier: MIT
#include "answer_of.h"
#include "gate.h"
#include "panel_fixture.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/file_system_worker.h"

#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <unistd.h>

namespace {
// Every item's text in the order shown; a box with no items gives an empty list.
QStringList texts(const QComboBox& box)
{
    QStringList result;
    for (int i = 0; i < box.count(); ++i)
        result << box.itemText(i);
    return result;
}
// The subdirectories a directory list shows, below its ancestors.
QStringList subdirectories(const DirectoryList& list)
{
    QStringList result;
    // Non-negative indices name subdirectories and negative ones name ancestors: entry(-1) is the
    // opened directory and entry(-2) is its parent. The loop stops at the first empty entry, which
    // is what entry() gives past the last subdirectory. Only the last path component is kept.
    for (int index = 0; !list.entry(index).isEmpty(); ++index)
        result << QFileInfo(list.entry(index)).fileName();
    return result;
}
} // namespace

// Each slot builds its own TestEnvironment and fixture, so no files, settings or widgets carry
// over from one case to the next.
class TestWorkingDirectoryPanel : public QObject {
    Q_OBJECT
private slots:
    void directoryListShowsAncestorsThenSubdirectories();
    void openingByDoubleClickOrEnter();
    void badPathFailsAndKeepsTheList();
    void vanishedDirectoriesOpenWhatIsLeft();
    void fileListMatchesPatternsWithoutCase();
    void panelFollowsTheDirectoryList();
    void unreadableDriveReturnsSilently();
    void namesThatAreNotUtf8KeepTheirBytes();
    // Each _data slot fills the rows for the slot of the same name. QtTest runs that slot once per
    // row, and QFETCH reads the row's columns.
    void directoryListFollowsItsSubdirectories_data();
    void directoryListFollowsItsSubdirectories();
    void vanishedDirectoryOpensTheNearestLeft_data();
    void vanishedDirectoryOpensTheNearestLeft();
    void driveSelectorFollowsTheVolumes();
    void directoryThatDoesNotAnswer_data();
    void directoryThatDoesNotAnswer();
};

void TestWorkingDirectoryPanel::directoryListShowsAncestorsThenSubdirectories()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    for (const char* sub : {"beta", "Alpha", "gamma", ".hidden"})
        env.makeDirectory(QStringLiteral("data/") + QLatin1String(sub));
    env.writeFile("data/file.deg");
    PanelFixture p(env);
    DirectoryList& list = p.directories;
    QSignalSpy changed(&list, &DirectoryList::changed);
    list.open(data + "/");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(list.path(), data);
    const QStringList all = texts(list);
    // For a data path such as /t/x/data, three slashes give four rows: "/", "t", "x" and "data".
    // The opened directory is therefore the last ancestor row.
    const int ancestors = data.count('/') + 1; // "/" and each directory below it
    QCOMPARE(all.first(), QStringLiteral("/"));
    // Starting at the last ancestor row gives the opened directory, then its subdirectories sorted
    // without regard to case. .hidden and the plain file data/file.deg are never listed.
    QCOMPARE(all.mid(ancestors - 1), (QStringList{"data", "Alpha", "beta", "gamma"}));
    // -1 means the opened directory's own row is highlighted, which matches entry(-1) below.
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(list.entry(-1), data);
    QCOMPARE(list.entry(-2), env.root());
    QCOMPARE(list.entry(0), data + "/Alpha");
    QCOMPARE(list.entry(2), data + "/gamma");
    QCOMPARE(list.entry(3), QString());
    // A click only highlights.
    list.setCurrentRow(ancestors + 1);
    QCOMPARE(list.listIndex(), 1);
    QCOMPARE(list.path(), data);
    QCOMPARE(changed.count(), 1);
}

void TestWorkingDirectoryPanel::openingByDoubleClickOrEnter()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    env.makeDirectory("data/sub");
    PanelFixture p(env);
    DirectoryList& list = p.directories;
    // The list is sized and shown so that rowRect gives a real area on the viewport for the mouse
    // events.
    list.resize(300, 400);
    list.show();
    list.open(data);
    // The spy is made after the first open, so only opens caused by the mouse and keys below are
    // counted.
    QSignalSpy changed(&list, &DirectoryList::changed);
    // "sub" is the only subdirectory, so it is the last row.
    const int subRow = list.count() - 1;
    const QRect rect = rowRect(list, subRow);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(changed.count(), 0);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(list.path(), data + "/sub");
    QCOMPARE(changed.count(), 1);
    // Once "sub" is open it has no subdirectories and is itself the last ancestor row, so count-2
    // is "data".
    list.setCurrentRow(list.count() - 2); // the parent, "data"
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(list.path(), data);
}

void TestWorkingDirectoryPanel::badPathFailsAndKeepsTheList()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    const QString file = env.writeFile("data/plain.txt");
    PanelFixture p(env);
    DirectoryList& list = p.directories;
    list.open(data);
    const QStringList before = texts(list);
    // Three cases: a path that does not exist, a regular file, and an empty string. Each must
    // report through its answer and leave the path and the rows exactly as before.
    for (const QString& bad : {env.root() + "/missing", file, QString()}) {
        // Successful opens elsewhere make answerOf test false, so here each open must deliver
        // something that tests true.
        QVERIFY(answerOf([&](auto answer) { list.open(bad, answer); }));
        QCOMPARE(list.path(), data);
        QCOMPARE(texts(list), before);
    }
}

void TestWorkingDirectoryPanel::vanishedDirectoriesOpenWhatIsLeft()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    env.makeDirectory("data/sub");
    PanelFixture p(env);
    // The binding names all ten fixture members in order. Adding or removing a fixture member
    // breaks every such line.
    auto& [volumes, store, fileSystem, workingDirectory, drives, directories, files, notAnswering,
           language, panel] = p;
    directories.open(data);
    // Enter on a subdirectory that has gone: the list reads its own directory again.
    QVERIFY(QDir(data + "/sub").removeRecursively());
    // The last row is the removed "sub". Return on it must re-read "data" instead of failing.
    directories.setCurrentRow(directories.count() - 1);
    QTest::keyClick(&directories, Qt::Key_Return);
    QCOMPARE(directories.path(), data);
    QVERIFY(!texts(directories).contains("sub"));
    // The directory last shown on a volume has gone: the volume opens at its root.
    drives.setDrive("/");
    QVERIFY(QDir(data).removeRecursively());
    drives.setDrive(env.root());
    QCOMPARE(directories.path(), env.root());
    // The chosen working directory follows the list to the volume root.
    QCOMPARE(workingDirectory.chosen(), env.root());
}

void TestWorkingDirectoryPanel::fileListMatchesPatternsWithoutCase()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    for (const char* name :
         {"SAMPLE.DEG", "plot.eps", "b.Prn", "notes.txt", ".hidden.deg", "deg", "x.degree"})
        env.writeFile(QStringLiteral("data/") + QLatin1String(name));
    env.makeDirectory("data/folder.deg");
    // A FileList on its own file system worker, without the panel, so only pattern matching and
    // sorting are exercised.
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    FileList files(fileSystem);
    // Patterns are separated by ';'.
    files.setPattern("*.deg;*.prn;*.eps");
    files.setPath(data);
    // Extensions match without regard to case. notes.txt, .hidden.deg, "deg" (no extension),
    // x.degree and the directory folder.deg are all left out. The rest sort without case: b, p, S.
    QCOMPARE(texts(files), (QStringList{"b.Prn", "plot.eps", "SAMPLE.DEG"}));
    // With no row highlighted, fileName is empty.
    QCOMPARE(files.fileName(), QString());
    files.setCurrentRow(2);
    QCOMPARE(files.fileName(), QStringLiteral("SAMPLE.DEG"));
    env.writeFile("data/added.deg");
    // The list does not watch its directory; a new file appears only after refresh().
    QCOMPARE(files.count(), 3); // not before a refresh
    files.refresh();
    // "added.deg" sorts before "b.Prn".
    QCOMPARE(texts(files).first(), QStringLiteral("added.deg"));
}

void TestWorkingDirectoryPanel::panelFollowsTheDirectoryList()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    env.writeFile("data/one.deg");
    const QString other = env.makeDirectory("other");
    PanelFixture p(env);
    auto& [volumes, store, fileSystem, workingDirectory, drives, directories, files, notAnswering,
           language, panel] = p;
    files.setPattern("*.deg");
    directories.open(data);
    QCOMPARE(files.path(), data);
    QCOMPARE(texts(files), QStringList{"one.deg"});
    QCOMPARE(drives.drive(), env.root()); // the selector follows the volume
    // Choosing "/" and then the test volume again comes back where it was.
    drives.setDrive("/");
    QCOMPARE(directories.path(), QStringLiteral("/"));
    // Choosing a drive only sets chosen(). path() stays empty because the process has not entered
    // any directory yet.
    QCOMPARE(workingDirectory.chosen(), QStringLiteral("/")); // chosen, not yet entered
    QCOMPARE(workingDirectory.path(), QString());
    drives.setDrive(env.root());
    // Returning to the test volume reopens the directory last shown on it.
    QCOMPARE(directories.path(), data);
    // Any key released in the directory list re-reads the file list.
    env.writeFile("data/two.deg");
    // Any key works; the re-read happens on key release in the directory list.
    QTest::keyClick(&directories, Qt::Key_A);
    QCOMPARE(files.count(), 2);
    directories.open(other);
    // "other" holds no .deg file, so the list empties, and the chosen directory follows.
    QCOMPARE(files.count(), 0);
    QCOMPARE(workingDirectory.chosen(), other);
}

void TestWorkingDirectoryPanel::unreadableDriveReturnsSilently()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    const QString gone = env.root() + "/unmounted";
    // The extra volume root is never created on disk, so it appears in the selector but cannot be
    // read.
    PanelFixture p(env, {gone});
    auto& [volumes, store, fileSystem, workingDirectory, drives, directories, files, notAnswering,
           language, panel] = p;
    directories.open(data);
    // Picking it through the combo box index, as a user would, must put the selector back on the
    // test volume and leave the opened directory as it was.
    drives.setCurrentIndex(drives.findText(gone)); // as the user would pick it
    QCOMPARE(drives.drive(), env.root());
    QCOMPARE(directories.path(), data);
}

void TestWorkingDirectoryPanel::namesThatAreNotUtf8KeepTheirBytes()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    env.makeDirectory("data/plain");
    // Bytes 0xFF and 0xFE are not valid UTF-8, so the name cannot round-trip through a plain
    // QString conversion.
    const QByteArray directory = env.makeDirectoryBytes("data/d\xff\xfe");
    // The literal is split because a hex escape takes every following hex digit: without the
    // split, "DE" would become part of \xfe.
    const QByteArray file = env.writeFileBytes("data/d\xff\xfe/a\xff\xfe"
                                               "DEG.deg");
    PanelFixture p(env);
    auto& [volumes, store, fileSystem, workingDirectory, drives, directories, files, notAnswering,
           language, panel] = p;
    files.setPattern("*.deg");
    directories.resize(300, 400);
    directories.show();
    directories.open(data);
    // Listed, with replacement characters for the bytes that are not UTF-8.
    const QString shownName = "d" + QString(2, QChar::ReplacementCharacter);
    QCOMPARE(texts(directories).count(shownName), 1);
    // "plain" sorts after the name that starts with "d".
    QCOMPARE(texts(directories).last(), QStringLiteral("plain"));
    // Opened by double-click: the path is that very directory.
    const QRect rect = rowRect(directories, texts(directories).indexOf(shownName));
    QTest::mouseClick(directories.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(directories.viewport(), Qt::LeftButton, {}, rect.center());
    // FileNames::toBytes must give back the exact on-disk bytes, not the replacement characters
    // that are shown.
    QCOMPARE(FileNames::toBytes(directories.path()), directory);
    QCOMPARE(FileNames::toBytes(workingDirectory.chosen()), directory);
    // Its data file is listed, shown with replacement characters, and
    // named by its own bytes.
    QCOMPARE(files.count(), 1);
    QCOMPARE(FileNames::toBytes(directories.path() + "/" + files.name(0)), file);
    QCOMPARE(files.model()->index(0, 0).data().toString(),
             "a" + QString(2, QChar::ReplacementCharacter) + "DEG.deg");
    // Entering it makes it the process's directory, and recording it has
    // the store keep its bytes for the next start.
    QVERIFY(!answerOf([&](auto answer) { workingDirectory.enter(answer); }));
    workingDirectory.record(workingDirectory.chosen());
    // The buffer is zeroed and sized PATH_MAX, so getcwd can hold any valid path and the result is
    // NUL-terminated.
    char current[PATH_MAX] = {};
    QCOMPARE(QByteArray(::getcwd(current, sizeof current)), directory);
    // The stored WorkingDir setting must convert back to the same bytes on the next start.
    QCOMPARE(FileNames::toBytes(store.getSetting("DURovoz", "DUROVOZ", "WorkingDir")), directory);
}

void TestWorkingDirectoryPanel::directoryListFollowsItsSubdirectories_data()
{
    addTreeChangeColumns();
    // "data" holds beta (highlighted), delta and a data file; "elsewhere"
    // moved. Nothing highlighted: the opened directory is.
    const QStringList kept{"beta", "delta"};
    // Each row gives a name, a change command, the subdirectories listed afterwards, and the one
    // highlighted ("" means the opened directory). "alpha" sorts first.
    addTreeChange("created", "mkdir data/alpha", QStringList{"alpha"} + kept, "beta");
    addTreeChange("removed", "remove data/delta", {"beta"}, "beta");
    // When the highlighted subdirectory is removed, the highlight falls back to the opened
    // directory.
    addTreeChange("highlighted one removed", "remove data/beta", {"delta"}, "");
    // Sorting ignores case, so "Gamma" comes after "beta", and "beta" stays highlighted.
    addTreeChange("renamed", "rename data/delta data/Gamma", {"beta", "Gamma"}, "beta");
    addTreeChange("moved in", "rename elsewhere/moved data/moved", kept + QStringList{"moved"},
                  "beta");
    // A symbolic link to a directory is listed like a subdirectory.
    addTreeChange("link to a directory", "link elsewhere data/link", kept + QStringList{"link"},
                  "beta");
}

void TestWorkingDirectoryPanel::directoryListFollowsItsSubdirectories()
{
    QFETCH(QString, change);
    QFETCH(QStringList, listed);
    QFETCH(QString, highlighted);
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    env.makeDirectory("data/beta");
    env.makeDirectory("data/delta");
    env.makeDirectory("elsewhere/moved");
    env.writeFile("data/file.deg");
    PanelFixture p(env);
    DirectoryList& list = p.directories;
    list.open(data);
    // The subdirectories are "beta" and "delta", so count-2 is "beta".
    list.setCurrentRow(list.count() - 2);
    QCOMPARE(list.entry(list.listIndex()), data + "/beta");
    QSignalSpy changed(&list, &DirectoryList::changed);

    // changeTree carries out the row's command inside the environment. The list has to notice the
    // change by itself, so the check below retries until it holds.
    QVERIFY(changeTree(env, change));
    QTRY_COMPARE(subdirectories(list), listed);
    QCOMPARE(list.entry(list.listIndex()), highlighted.isEmpty() ? data : data + "/" + highlighted);
    // Its own directory has not changed: nothing downstream is re-set.
    QCOMPARE(list.path(), data);
    // Only the rows change. changed must not fire, because files and the working directory depend
    // on it.
    QCOMPARE(changed.count(), 0);
}

void TestWorkingDirectoryPanel::vanishedDirectoryOpensTheNearestLeft_data()
{
    QTest::addColumn<QString>("from");
    // An empty "to" means "from" is removed; otherwise it is renamed to "to".
    QTest::addColumn<QString>("to"); // empty: removed
    QTest::addColumn<QString>("opened");
    QTest::newRow("removed") << "data/deep/er"
                             << ""
                             << "data/deep";
    QTest::newRow("removed with its parent") << "data/deep"
                                             << ""
                                             << "data";
    QTest::newRow("renamed") << "data/deep/er"
                             << "data/deep/moved"
                             << "data/deep";
    QTest::newRow("a directory above renamed") << "data/deep"
                                               << "data/moved"
                                               << "data";
}

void TestWorkingDirectoryPanel::vanishedDirectoryOpensTheNearestLeft()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, opened);
    TestEnvironment env;
    env.makeDirectory("data/deep/er");
    env.writeFile("data/deep/er/inside.deg");
    env.writeFile("data/deep/next.deg");
    env.writeFile("data/top.deg");
    PanelFixture p(env);
    auto& [volumes, store, fileSystem, workingDirectory, drives, directories, files, notAnswering,
           language, panel] = p;
    files.setPattern("*.deg");
    // The test starts in the deepest directory, whose only data file is inside.deg.
    directories.open(env.root() + "/data/deep/er");
    QCOMPARE(texts(files), QStringList{"inside.deg"});

    const QString root = env.root() + "/";
    if (to.isEmpty())
        QVERIFY(QDir(root + from).removeRecursively());
    else
        QVERIFY(QDir().rename(root + from, root + to));
    // The list reacts asynchronously. It opens the nearest ancestor that still exists at its old
    // path, and the file list, chosen directory and drive all follow it.
    QTRY_COMPARE(directories.path(), root + opened);
    QCOMPARE(files.path(), root + opened);
    // Only two outcomes are possible: "data" shows top.deg, and "data/deep" shows next.deg.
    QCOMPARE(texts(files), QStringList{opened == "data" ? "top.deg" : "next.deg"});
    QCOMPARE(workingDirectory.chosen(), root + opened);
    QCOMPARE(drives.drive(), env.root());
}

void TestWorkingDirectoryPanel::driveSelectorFollowsTheVolumes()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    const QString usb = env.root() + "/usb";
    const QString onUsb = env.makeDirectory("usb/d");
    env.writeFile("data/one.deg");
    PanelFixture p(env, {usb});
    auto& [volumes, store, fileSystem, workingDirectory, drives, directories, files, notAnswering,
           language, panel] = p;
    files.setPattern("*.deg");
    directories.open(data);
    QCOMPARE(drives.drive(), env.root());
    // Following the volumes is not choosing a drive.
    QSignalSpy chosen(&drives, &DriveList::changed);

    const QString other = env.root() + "/other";
    // New roots are added without moving the selection.
    volumes.setRoots({"/", env.root(), usb, other});
    QCOMPARE(texts(drives), (QStringList{"/", env.root(), usb, other}));
    QCOMPARE(drives.drive(), env.root());
    // Removing "usb" while it is not shown changes only the items in the selector.
    volumes.setRoots({"/", env.root(), other});
    QCOMPARE(texts(drives), (QStringList{"/", env.root(), other}));
    QCOMPARE(drives.drive(), env.root());
    QCOMPARE(directories.path(), data);

    // The shown volume unmounted: the selector shows the volume that holds
    // the opened directory now.
    volumes.setRoots({"/", env.root(), usb});
    directories.open(onUsb);
    QCOMPARE(drives.drive(), usb);
    // The volume holding the opened directory is removed. The selector falls back to the test
    // volume, which now contains that path, and the list keeps the path.
    volumes.setRoots({"/", env.root()});
    QCOMPARE(drives.drive(), env.root());
    QCOMPARE(directories.path(), onUsb);

    // A volume mounted on the opened directory: the list shows what is
    // there now, and the selector that volume.
    directories.open(data);
    // A volume is mounted on the opened directory itself. The selector moves to that volume, and
    // the list and file list are re-read at the same path.
    volumes.setRoots({"/", env.root(), data});
    QCOMPARE(drives.drive(), data);
    QCOMPARE(directories.path(), data);
    QCOMPARE(files.path(), data);
    QCOMPARE(chosen.count(), 0);
}

void TestWorkingDirectoryPanel::directoryThatDoesNotAnswer_data()
{
    QTest::addColumn<bool>("goesElsewhere");
    QTest::newRow("waits for it") << false;
    QTest::newRow("goes elsewhere meanwhile") << true;
}

void TestWorkingDirectoryPanel::directoryThatDoesNotAnswer()
{
    QFETCH(bool, goesElsewhere);
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    const QString share = env.makeDirectory("share");
    const QString other = env.makeDirectory("other");
    env.writeFile("share/inside.deg");
    PanelFixture p(env);
    p.files.setPattern("*.deg");
    p.directories.open(data);
    // The share's lane is held, as a mount whose server went away holds a stat.
    Gate gate;
    // A job is queued on the share's key that blocks inside gate.pass() until gate.open(). Every
    // later file system call for the share then waits behind it.
    p.fileSystem.ask(
        share, 99,
        [&gate](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
            gate.pass();
            return {};
        },
        FileSystemWorker::Wait::No);
    // The test waits until the job is inside the gate, so the share is certainly held before it is
    // opened.
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, 10000);
    QSignalSpy notAnswering(&p.workingDirectory, &WorkingDirectory::notAnswering);
    bool answered = false;
    // The callback records whether this open ever answered.
    p.directories.open(share, [&](const std::optional<Failure>&) { answered = true; });
    // The panel answers and keeps showing what it showed; after a while it
    // says that the share does not answer.
    QCOMPARE(p.directories.path(), data);
    // After a delay, the working directory signals with the share's path, and the label shows that
    // path.
    QVERIFY(notAnswering.wait(10000));
    QCOMPARE(notAnswering.last().at(0).toString(), share);
    QVERIFY(!p.notAnswering.isHidden());
    QVERIFY(p.notAnswering.text().contains(share));
    if (goesElsewhere) {
        // Opening another directory while waiting succeeds at once and hides the label.
        QVERIFY(!answerOf([&](auto answer) { p.directories.open(other, answer); }));
        QCOMPARE(p.directories.path(), other);
        QVERIFY(p.notAnswering.isHidden());
    }
    gate.open();
    // When it answers, it is shown if it is still the one asked for.
    QTRY_VERIFY_WITH_TIMEOUT(!p.fileSystem.busy(share), 10000);
    // The share's late answer is shown only if it is still the directory asked for. Otherwise
    // "other" stays, and the first callback is never called.
    QTRY_COMPARE_WITH_TIMEOUT(p.directories.path(), goesElsewhere ? other : share, 10000);
    QCOMPARE(answered, !goesElsewhere);
    QCOMPARE(p.files.count(), goesElsewhere ? 0 : 1);
    QVERIFY(p.notAnswering.isHidden());
    // A final signal with an empty path clears the not-answering state.
    QVERIFY(notAnswering.last().at(0).toString().isEmpty());
}

QTEST_MAIN(TestWorkingDirectoryPanel)
#include "test_working_directory_panel.moc"
