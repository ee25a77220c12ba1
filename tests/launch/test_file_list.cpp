// SPDX-License-Identifier: MIT
#include "panel_fixture.h"
#include "platform/directory_scan.h"
#include "platform/file_name_patterns.h"
#include "platform/file_system_worker.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A directory long enough to be read on the worker: `matching` data files
// and as many others.
QString longDirectory(const TestEnvironment& env, const QString& name, int matching)
{
    // Each pass creates one matching ".deg" file and one ".txt" twin, so the directory holds twice
    // `matching` entries but only `matching` should be listed.
    const QString dir = env.makeDirectory(name);
    for (int i = 0; i < matching; ++i) {
        // The number is zero-padded to five digits so name order equals number order (i = 42 gives
        // "f00042.deg"). Opening a temporary QFile for writing creates an empty file, which is
        // closed when the temporary dies at the end of the statement.
        QFile(dir + QStringLiteral("/f%1.deg").arg(i, 5, 10, QLatin1Char('0')))
            .open(QIODevice::WriteOnly);
        // The ".txt" twins never match "*.deg", so a listing that does not filter by pattern would
        // show 6000 names instead of 3000.
        QFile(dir + QStringLiteral("/f%1.txt").arg(i, 5, 10, QLatin1Char('0')))
            .open(QIODevice::WriteOnly);
    }
    return dir;
}

// A directory long enough to be read on the worker, a short one holding
// one data file, and a file list.
struct LongAndShort {
    // Members are built in declaration order before this body runs, so "small" already exists when
    // its single file is written into it.
    explicit LongAndShort(const char* shortFile)
    {
        env.writeFile(QStringLiteral("small/") + QLatin1String(shortFile));
    }
    TestEnvironment env;
    // These default initializers rely on `env` being declared first; the long directory holds 3000
    // ".deg" and 3000 ".txt" files.
    QString dir = longDirectory(env, "long", 3000);
    QString small = env.makeDirectory("small");
    // Built with FileSystemWorker::Forever as its wait, and declared before `files`, which holds a
    // reference to it and so must be destroyed first.
    FileSystemWorker fileSystem{FileSystemWorker::Forever};
    FileList files{fileSystem};
};

// The name in the view's top row.
QString topName(const FileList& list)
{
    // The point (1, 1) lies just inside the viewport's top-left corner, so indexAt gives the first
    // row the user can see, not row 0 of the model.
    return list.model()->data(list.indexAt(QPoint(1, 1))).toString();
}

// Shows `list` with room for a few rows and lists the data files of `dir`
// in it; true once the whole list is shown.
bool shownComplete(FileList& list, const QString& dir)
{
    // 300 by 200 pixels leaves room for only a few rows, so most of a 3000-row list lies outside
    // the view.
    list.resize(300, 200);
    list.show();
    // The pattern is set before the path so that the first read already filters to "*.deg".
    list.setPattern(QStringLiteral("*.deg"));
    // The spy must exist before setPath is called. The wait then expects `listed` to arrive from
    // the worker while the event loop runs.
    QSignalSpy listed(&list, &FileList::listed);
    list.setPath(dir);
    // Up to ten seconds for the worker to finish reading the whole directory.
    return listed.wait(10000);
}

} // namespace

class TestFileList : public QObject {
    Q_OBJECT
private slots:
    void patterns_data();
    void patterns();
    void linksListAsTheirTargets();
    void longDirectoryIsReadOffTheWindowThread();
    void theLatestPathWins();
    void refreshKeepsTheHighlightedFile();
    void goingAwayWhileReading();
    void followsItsDirectory_data();
    void followsItsDirectory();
    void aBurstIsReadOnce();
    void followsItsOwnDirectoryNotTheProcesss();
    void keepsItsPlaceWhenFilesCome();
    void showsTheFirstScreenfulFirst();
    void keepsItsPlaceWhenALongListChanges();
    void keepsItsPlaceWhileLaidOutInBatches();
};

void TestFileList::patterns_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    const QString data = QStringLiteral("*.deg;*.prn;*.eps");
    // Matching ignores case: "*.deg" accepts "SAMPLE.DEG".
    QTest::newRow("suffix, other case") << data << "SAMPLE.DEG" << true;
    // A pattern must cover the whole name, so text after the suffix ("ree") makes it fail.
    QTest::newRow("suffix in the middle") << data << "x.degree" << false;
    // "*.deg" needs the dot, so a name that is only the letters of the suffix does not match.
    QTest::newRow("name that is the bare suffix") << data << "deg" << false;
    // Case folding also holds when the name has non-ASCII letters, and ".Prn" matches "*.prn".
    QTest::newRow("non-ASCII name") << data << "été.Prn" << true;
    // Blanks around each ';'-separated pattern are trimmed before matching.
    QTest::newRow("blanks around patterns") << " *.deg ; *.eps "
                                            << "a.eps" << true;
    // '?' stands for exactly one character, case-insensitively: "data?.deg" takes "DATA1.DEG" but
    // not "data12.deg".
    QTest::newRow("question mark") << "data?.deg"
                                   << "DATA1.DEG" << true;
    QTest::newRow("question mark, too long") << "data?.deg"
                                             << "data12.deg" << false;
    // Case folding covers non-ASCII letters in the pattern itself: "dégré" matches "DÉGRÉ".
    QTest::newRow("non-ASCII suffix") << "*.dégré"
                                      << "x.DÉGRÉ" << true;
    // An empty pattern list matches nothing rather than everything.
    QTest::newRow("no patterns") << ""
                                 << "a.deg" << false;
}

void TestFileList::patterns()
{
    QFETCH(QString, patterns);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(FileNamePatterns(patterns).matches(name), matches);
}

void TestFileList::linksListAsTheirTargets()
{
    TestEnvironment env;
    const QString dir = env.makeDirectory("data");
    const QString target = env.writeFile("elsewhere/real.deg");
    env.makeDirectory("elsewhere/folder.deg");
    // Three links in "data": one to a regular file, one to a directory whose name matches the
    // pattern, and one to a path that does not exist.
    QVERIFY(QFile::link(target, dir + "/link.deg"));
    QVERIFY(QFile::link(env.root() + "/elsewhere/folder.deg", dir + "/dirlink.deg"));
    QVERIFY(QFile::link(env.root() + "/nowhere.deg", dir + "/broken.deg"));
    DirectoryScan scan(dir, FileNamePatterns("*.deg"));
    QVERIFY(scan.read(100));
    // Only the link to a regular file is listed, under the link's own name. The directory link and
    // the broken link are dropped. Sorting first keeps the result independent of scan order.
    QCOMPARE(scan.takeNames().sorted().toStringList(), QStringList{"link.deg"});
}

void TestFileList::longDirectoryIsReadOffTheWindowThread()
{
    LongAndShort lists("a.deg");
    // References to the fixture's members, so `files` is the fixture's own list reading through
    // its own worker.
    auto& [env, dir, small, fileSystem, files] = lists;
    // An upper-case pattern still lists the lower-case names, because matching ignores case.
    files.setPattern("*.DEG");
    files.setPath(small);
    // Highlights "a.deg", so the next line can show that the highlight does not outlive the old
    // directory.
    files.setCurrentRow(0);
    QSignalSpy listed(&files, &FileList::listed);
    files.setPath(dir);
    // The old directory's names go at once; the new ones come when read.
    QCOMPARE(files.count(), 0);
    // The highlight goes with the old names, leaving no file name while the new directory is read.
    QCOMPARE(files.fileName(), QString());
    QVERIFY(files.isReading());
    QVERIFY(listed.wait(10000));
    QVERIFY(!files.isReading());
    // 3000 names: only the ".deg" half of the 6000 entries.
    QCOMPARE(files.count(), 3000);
    // The first and last rows show the zero-padded names in ascending order.
    QCOMPARE(files.name(0), QStringLiteral("f00000.deg"));
    QCOMPARE(files.name(2999), QStringLiteral("f02999.deg"));
}

void TestFileList::theLatestPathWins()
{
    LongAndShort lists("only.deg");
    auto& [env, dir, small, fileSystem, files] = lists;
    files.setPattern("*.deg");
    QSignalSpy listed(&files, &FileList::listed);
    files.setPath(dir);
    files.setPath(small); // before the long read is done
    // The short directory is listed at once, straight after setPath, while the abandoned long read
    // may still be running.
    QCOMPARE(files.count(), 1);
    // Gives the abandoned long read time to deliver, so a stale result would show up in the checks
    // below.
    QTest::qWait(300);
    QTRY_VERIFY(!files.isReading());
    QCOMPARE(files.path(), small);
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.name(0), QStringLiteral("only.deg"));
    // One `listed` only, so the discarded long read never announces a listing of its own.
    QCOMPARE(listed.count(), 1);
}

void TestFileList::refreshKeepsTheHighlightedFile()
{
    TestEnvironment env;
    const QString dir = env.makeDirectory("data");
    env.writeFile("data/b.deg");
    env.writeFile("data/c.deg");
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    FileList files(fileSystem);
    files.setPattern("*.deg");
    files.setPath(dir);
    // Rows are b.deg, c.deg, so row 1 is "c.deg".
    files.setCurrentRow(1);
    QCOMPARE(files.fileName(), QStringLiteral("c.deg"));
    // "a.deg" sorts first and pushes "c.deg" from row 1 to row 2. The highlight must follow the
    // name, not the row number.
    env.writeFile("data/a.deg");
    files.refresh();
    QCOMPARE(files.count(), 3);
    QCOMPARE(files.fileName(), QStringLiteral("c.deg"));
    QFile::remove(dir + "/c.deg");
    files.refresh();
    // Once the highlighted file is gone, refreshing leaves no file highlighted rather than moving
    // to a neighbour.
    QCOMPARE(files.fileName(), QString());
}

void TestFileList::goingAwayWhileReading()
{
    TestEnvironment env;
    const QString dir = longDirectory(env, "long", 3000);
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    // On the heap so it can be destroyed mid-read, while `fileSystem`, declared earlier, lives on.
    auto files = std::make_unique<FileList>(fileSystem);
    files->setPattern("*.deg");
    files->setPath(dir);
    QVERIFY(files->isReading());
    // Destroys the list while the worker is still reading the long directory. The test passes if
    // nothing crashes afterwards.
    files.reset();
    QTest::qWait(100); // a late delivery would land on a deleted list
}

void TestFileList::followsItsDirectory_data()
{
    // The rows give a change script, the names expected afterwards, and the highlighted name
    // expected afterwards (empty for none).
    addTreeChangeColumns();
    // "data" holds a.deg, b.deg (highlighted) and notes.txt; "elsewhere" x.eps.
    const QStringList ab{"a.deg", "b.deg"};
    addTreeChange("created", "create data/new.deg", ab + QStringList{"new.deg"}, "b.deg");
    // "0.prn" sorts before "a.deg" and moves "b.deg" down one row, yet it stays highlighted.
    addTreeChange("created before the highlighted file", "create data/0.prn",
                  QStringList{"0.prn"} + ab, "b.deg");
    addTreeChange("removed", "remove data/a.deg", {"b.deg"}, "b.deg");
    addTreeChange("highlighted file removed", "remove data/b.deg", {"a.deg"}, "");
    addTreeChange("renamed", "rename data/a.deg data/c.deg", {"b.deg", "c.deg"}, "b.deg");
    // The new name still matches "*.eps" and is listed, but the highlight is not carried over to
    // it.
    addTreeChange("highlighted file renamed", "rename data/b.deg data/c.eps", {"a.deg", "c.eps"},
                  "");
    // "a.txt" matches none of the three patterns, so the renamed file leaves the list.
    addTreeChange("renamed to a name that does not match", "rename data/a.deg data/a.txt",
                  {"b.deg"}, "b.deg");
    // The rename turns a file that did not match into one that does, so it joins the list.
    addTreeChange("renamed to a name that matches", "rename data/notes.txt data/notes.prn",
                  ab + QStringList{"notes.prn"}, "b.deg");
    // A move in or out of the directory changes the list just as a create or a remove does.
    addTreeChange("moved in", "rename elsewhere/x.eps data/x.eps", ab + QStringList{"x.eps"},
                  "b.deg");
    addTreeChange("moved out", "rename data/a.deg elsewhere/a.deg", {"b.deg"}, "b.deg");
    // The directory replaced by another of its name: the list follows the path.
    addTreeChange("directory replaced", "replace data data/fresh.deg", {"fresh.deg"}, "");
}

void TestFileList::followsItsDirectory()
{
    QFETCH(QString, change);
    QFETCH(QStringList, listed);
    QFETCH(QString, highlighted);
    TestEnvironment env;
    const QString dir = env.makeDirectory("data");
    // Parent directories are made as needed, so "elsewhere" exists for the move rows.
    for (const char* name : {"data/a.deg", "data/b.deg", "data/notes.txt", "elsewhere/x.eps"})
        env.writeFile(QLatin1String(name));
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    FileList files(fileSystem);
    files.setPattern("*.deg;*.prn;*.eps");
    files.setPath(dir);
    // Sorted rows are a.deg, b.deg, so row 1 highlights "b.deg" as every data row assumes.
    files.setCurrentRow(1);
    QCOMPARE(files.fileName(), QStringLiteral("b.deg"));

    // changeTree must report that it applied the script, or the comparisons below would test
    // nothing.
    QVERIFY(changeTree(env, change));
    // QTRY because the change reaches the list later, through its watch on the directory.
    QTRY_COMPARE(texts(files), listed);
    QCOMPARE(files.fileName(), highlighted);
}

void TestFileList::aBurstIsReadOnce()
{
    TestEnvironment env;
    const QString dir = env.makeDirectory("data");
    env.writeFile("data/zz.deg");
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    FileList files(fileSystem);
    files.setPattern("*.deg");
    files.setPath(dir);
    files.setCurrentRow(0);
    // The spy is made after the first listing, so it counts only the reads the burst causes.
    QSignalSpy reads(&files, &FileList::readStarted);
    // 200 files, f000.deg to f199.deg, written in quick succession.
    for (int i = 0; i < 200; ++i)
        env.writeFile(QStringLiteral("data/f%1.deg").arg(i, 3, 10, QLatin1Char('0')));
    // 201 names: the 200 new ones plus "zz.deg".
    QTRY_COMPARE(files.count(), 201);
    // The whole burst is picked up by a single read rather than one read per file.
    QCOMPARE(reads.count(), 1);
    // "zz.deg" moves from row 0 to row 200 and is still the highlighted file.
    QCOMPARE(files.fileName(), QStringLiteral("zz.deg"));
    QCOMPARE(files.name(0), QStringLiteral("f000.deg"));
}

void TestFileList::followsItsOwnDirectoryNotTheProcesss()
{
    TestEnvironment env;
    const QString first = env.makeDirectory("first");
    const QString second = env.makeDirectory("second");
    // The process's current directory is "first", which the list has since left.
    QDir::setCurrent(first);
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    FileList files(fileSystem);
    files.setPattern("*.deg");
    files.setPath(first);
    files.setPath(second);
    env.writeFile("first/old.deg");
    env.writeFile("second/new.deg");
    // Only the file in the list's own directory appears. The one written in the process's current
    // directory does not.
    QTRY_COMPARE(texts(files), QStringList{"new.deg"});
}

void TestFileList::keepsItsPlaceWhenFilesCome()
{
    TestEnvironment env;
    const QString dir = longDirectory(env, "long", 3000);
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    FileList files(fileSystem);
    QVERIFY(shownComplete(files, dir));
    // Puts row 1500 at the top of the view.
    files.scrollTo(files.model()->index(1500, 0), QAbstractItemView::PositionAtTop);
    QTRY_COMPARE(topName(files), QStringLiteral("f01500.deg"));
    // "a.deg" sorts before every "f" name, so it is inserted above the visible rows.
    env.writeFile("long/a.deg");
    // Sorts between "f01499.deg" and "f01500.deg" ('d' before 't', then '4' before '5'), so it
    // lands just above the top row. It also shows that "*.deg" takes a name with ".txt" inside it.
    env.writeFile("long/f01499.txt.deg");
    QTRY_COMPARE(files.count(), 3002);
    QCOMPARE(files.name(0), QStringLiteral("a.deg"));
    // Two rows came in above, yet the same name stays on top: the view moves with its rows.
    QTRY_COMPARE(topName(files), QStringLiteral("f01500.deg"));
}

void TestFileList::showsTheFirstScreenfulFirst()
{
    TestEnvironment env;
    const QString dir = longDirectory(env, "long", 3000);
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    FileList files(fileSystem);
    files.resize(300, 200);
    files.show();
    files.setPattern("*.deg");
    QSignalSpy listed(&files, &FileList::listed);
    // The list as first shown, and whether it said it was still reading;
    // the user highlights a row of it and scrolls it.
    QStringList firstShown;
    // Start as the opposite of what is expected, so the checks fail if the handler never ran.
    bool readingThen = false;
    bool listedThen = true;
    // Runs on model resets while reading. The guard keeps only the first reset that brings rows,
    // that is, the first partial list.
    connect(files.model(), &QAbstractItemModel::modelReset, &files, [&] {
        if (files.count() == 0 || !firstShown.isEmpty())
            return;
        firstShown = texts(files);
        readingThen = files.isReading();
        listedThen = !listed.isEmpty();
        // Highlights a row and scrolls while the rest is still being read, to show that both
        // survive the completed listing.
        files.setCurrentRow(120);
        files.scrollTo(files.model()->index(100, 0), QAbstractItemView::PositionAtTop);
    });
    files.setPath(dir);
    QVERIFY(listed.wait(10000));
    QVERIFY(readingThen);
    QVERIFY(!listedThen);
    // More than 120 rows, so row 120 exists in the first batch; fewer than 3000, so it really was
    // partial.
    QVERIFY(firstShown.size() > 120);
    QVERIFY(firstShown.size() < 3000);
    // The first batch is a prefix of the sorted names: row n is "f" followed by n padded to five
    // digits.
    for (int row = 0; row < firstShown.size(); ++row)
        QCOMPARE(firstShown.at(row), QStringLiteral("f%1.deg").arg(row, 5, 10, QLatin1Char('0')));
    QCOMPARE(files.count(), 3000);
    // The complete list begins with exactly the rows shown first.
    QCOMPARE(texts(files).first(firstShown.size()), firstShown);
    QCOMPARE(files.fileName(), QStringLiteral("f00120.deg"));
    QCOMPARE(files.currentIndex().row(), 120);
    // The view lays the new rows out when it next can.
    QTRY_COMPARE(topName(files), QStringLiteral("f00100.deg"));
    // A single `listed` for the whole read, however many partial lists came before.
    QCOMPARE(listed.count(), 1);
}

void TestFileList::keepsItsPlaceWhenALongListChanges()
{
    TestEnvironment env;
    const QString dir = longDirectory(env, "long", 3000);
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    FileList files(fileSystem);
    QVERIFY(shownComplete(files, dir));
    // Each change of the rows must agree with the names the model gives.
    QAbstractItemModelTester tester(files.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Highlights row 2000 ("f02000.deg") and puts row 1500 at the top.
    files.setCurrentRow(2000);
    files.scrollTo(files.model()->index(1500, 0), QAbstractItemView::PositionAtTop);
    QCOMPARE(topName(files), QStringLiteral("f01500.deg"));
    // Counts resets from here on. None is allowed: the changes must come as row inserts and
    // removes.
    QSignalSpy resets(files.model(), &QAbstractItemModel::modelReset);

    // Names go and come above the view, in it, below it, and one changes case.
    QStringList expected = texts(files);
    // Two names above the view and one below it go, each also taken out of the expected list.
    for (const char* gone : {"f00010.deg", "f00011.deg", "f02500.deg"}) {
        QVERIFY(QFile::remove(dir + '/' + gone));
        expected.removeOne(QLatin1String(gone));
    }
    // "a.deg" lands at the top, "f01502x.deg" just after "f01502.deg" inside the view ('.' sorts
    // before 'x'), and "zz.deg" at the end.
    for (const char* added : {"a.deg", "f01502x.deg", "zz.deg"}) {
        env.writeFile(QStringLiteral("long/") + QLatin1String(added));
        expected << QLatin1String(added);
    }
    // A rename that changes only the case of the name.
    QVERIFY(QFile::rename(dir + "/f01000.deg", dir + "/f01000.DEG"));
    expected.replace(expected.indexOf("f01000.deg"), "f01000.DEG");
    // The expected names are sorted the same way the scan sorts, so the comparison does not depend
    // on how case is ordered.
    DirectoryScan::sortNames(expected);

    QTRY_COMPARE(texts(files), expected);
    QTRY_VERIFY(!files.isReading());
    // No reset over the whole series of changes, only row moves that the tester checked one by
    // one.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(files.fileName(), QStringLiteral("f02000.deg"));
    // Two rows went and one came above the view (net one fewer), yet "f01500.deg" stays on top.
    QTRY_COMPARE(topName(files), QStringLiteral("f01500.deg"));
}

// A list longer than the view lays out at once (a million names; here a
// few thousand, in batches made small) keeps its place while it is laid
// out again: the scroll bar never takes the range of part of the rows.
void TestFileList::keepsItsPlaceWhileLaidOutInBatches()
{
    TestEnvironment env;
    const QString dir = longDirectory(env, "long", 3000);
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    FileList files(fileSystem);
    // Batches of 400 rows, so laying out 3000 rows takes several passes.
    files.setBatchSize(400);
    QVERIFY(shownComplete(files, dir));
    // Asked for before the rows are laid out, the scroll comes when they are.
    files.scrollTo(files.model()->index(2500, 0), QAbstractItemView::PositionAtTop);
    QTRY_COMPARE(topName(files), QStringLiteral("f02500.deg"));
    // Row 2501 is already visible, so highlighting it must not scroll.
    files.setCurrentRow(2501);
    QCOMPARE(files.fileName(), QStringLiteral("f02501.deg"));
    QCOMPARE(topName(files), QStringLiteral("f02500.deg"));

    // Tracks the lowest value the scroll bar takes while the list is laid out again after the
    // insert.
    int lowest = files.verticalScrollBar()->value();
    connect(files.verticalScrollBar(), &QScrollBar::valueChanged, &files,
            [&](int value) { lowest = std::min(lowest, value); });
    // "a.deg" sorts first, so every row moves down one and the whole list is laid out again in
    // batches.
    env.writeFile("long/a.deg");
    QTRY_COMPARE(files.count(), 3001);
    QTRY_COMPARE(topName(files), QStringLiteral("f02500.deg"));
    // The scroll bar never dropped below 2500, as it would if its range had briefly covered only
    // the batches laid out so far.
    QVERIFY2(lowest >= 2500, qPrintable(QString::number(lowest)));
    QCOMPARE(files.fileName(), QStringLiteral("f02501.deg"));
    // The viewport must be left repainting once the relayout is over.
    QVERIFY(files.viewport()->updatesEnabled());
}

// Creates a QApplication, which the widget tests need.
QTEST_MAIN(TestFileList)
#include "test_file_list.moc"
