// SPDX-License-Identifier: MIT
#include "answer_of.h"
#include "fixed_volumes.h"
#include "launch/directory_model.h"
#include "launch/directory_reader.h"
#include "launch/file_name_model.h"
#include "platform/directory_scan.h"
#include "platform/file_system_worker.h"
#include "shell/settings_store.h"
#include "shell/working_directory.h"
#include "test_environment.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <limits>

// Registers NameEdits as a metatype so that QTest::addColumn and QFETCH can carry it in data rows.
Q_DECLARE_METATYPE(NameEdits)

namespace {

using Listing = DirectoryReader::Listing;
using Change = Listing::Change;

// Names go through FileNameSort as UTF-8, so both sides of editsBetween, and the rows the data
// expects, are in the order the reader itself uses.
FileNameTable table(const QStringList& names)
{
    FileNameSort sort;
    for (const QString& name : names)
        sort.append(name.toUtf8());
    return sort.sorted();
}

// `from` with the edits made, as a view's rows would be.
QStringList edited(QStringList from, const NameEdits& edits, const QStringList& to)
{
    // Each edit applies at its row in the list as already changed by the edits before it: remove
    // `removed` rows, then insert `inserted` names taken from `to` at the same rows. For "apart",
    // {a,b,c} gives {0,a,b,c}, then {0,a,c}, then {0,a,c,d}.
    for (const NameEdit& edit : edits) {
        from.remove(edit.row, edit.removed);
        for (int i = 0; i < edit.inserted; ++i)
            from.insert(edit.row + i, to.at(edit.row + i));
    }
    return from;
}

// A reader of the data files of a directory, at a given pace.
DirectoryReader dataFiles(FileSystemWorker& fileSystem, DirectoryReader::Pace pace)
{
    // The factory is given the path and the number of first rows the reader asks for, and scans
    // only *.deg files; the pace decides where the scan runs.
    return DirectoryReader(
        fileSystem,
        [](const QString& path, qsizetype firstRows) {
            return std::make_unique<DirectoryScan>(path, FileNamePatterns(QStringLiteral("*.deg")),
                                                   firstRows);
        },
        pace);
}

// With the first pace field at its largest, every read in these tests finishes inside read() and
// returns its listing; at 0, as in OnTheWorker, none does, and the listing comes with the listed
// signal. A second field of 0 asks for no separate first screenful.
constexpr DirectoryReader::Pace OnTheSpot{std::numeric_limits<int>::max(), 0, 64};
constexpr DirectoryReader::Pace OnTheWorker{0, 0, 64};

// Numbers are zero-padded to four digits so that sorting the names keeps their numeric order; for
// example, i = 5 gives f0005.deg, which sorts after f0004.deg.
void writeFiles(const TestEnvironment& env, const QString& directory, int count)
{
    for (int i = 0; i < count; ++i)
        env.writeFile(QStringLiteral("%1/f%2.deg").arg(directory).arg(i, 4, 10, QLatin1Char('0')));
}

} // namespace

class TestDirectoryReader : public QObject {
    Q_OBJECT
private slots:
    void changesSinceTheLastRead_data();
    void changesSinceTheLastRead();
    void readOnTheSpotOrOnTheWorker_data();
    void readOnTheSpotOrOnTheWorker();
    void onlyTheLatestReadIsShown();
    void aChangeDuringAReadMakesOneMoreRead();
    void firstScreenfulThenTheRest();
    void directoryModelRowsAndListIndexes();
    void directoryModelFollowsItsDirectory();
    void fileNameModelRowsAgreeWithItsEdits();
};

// Each NameEdit is {row, removed, inserted}; "most" caps the number of edits, and past that cap
// the reader resets instead of editing.
void TestDirectoryReader::changesSinceTheLastRead_data()
{
    QTest::addColumn<QStringList>("from");
    QTest::addColumn<QStringList>("to");
    QTest::addColumn<int>("most");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<NameEdits>("edits");
    const QStringList abc{"a", "b", "c"};
    QTest::newRow("same") << abc << abc << 64 << false << NameEdits{};
    QTest::newRow("one added first")
        << abc << QStringList{"0", "a", "b", "c"} << 64 << false << NameEdits{{0, 0, 1}};
    QTest::newRow("one added last")
        << abc << QStringList{"a", "b", "c", "d"} << 64 << false << NameEdits{{3, 0, 1}};
    QTest::newRow("one removed") << abc << QStringList{"a", "c"} << 64 << false
                                 << NameEdits{{1, 1, 0}};
    // A rename is one edit that removes a row and inserts one at the same place.
    QTest::newRow("one renamed in place")
        << abc << QStringList{"a", "bb", "c"} << 64 << false << NameEdits{{1, 1, 1}};
    QTest::newRow("case changed") << abc << QStringList{"a", "B", "c"} << 64 << false
                                  << NameEdits{{1, 1, 1}};
    QTest::newRow("apart") << abc << QStringList{"0", "a", "c", "d"} << 64 << false
                           << NameEdits{{0, 0, 1}, {2, 1, 0}, {3, 0, 1}};
    QTest::newRow("from nothing") << QStringList() << abc << 64 << false << NameEdits{{0, 0, 3}};
    QTest::newRow("to nothing") << abc << QStringList() << 64 << false << NameEdits{{0, 3, 0}};
    // The "apart" change needs three edits: with three allowed it is edited, and with two it is a
    // reset.
    QTest::newRow("as many edits as allowed")
        << abc << QStringList{"0", "a", "c", "d"} << 3 << false
        << NameEdits{{0, 0, 1}, {2, 1, 0}, {3, 0, 1}};
    QTest::newRow("more edits than allowed: a reset")
        << abc << QStringList{"0", "a", "c", "d"} << 2 << true << NameEdits{};
}

// Edits made to the names read before give the names read now, so a view
// that makes them row by row shows the directory as it is.
void TestDirectoryReader::changesSinceTheLastRead()
{
    QFETCH(QStringList, from);
    QFETCH(QStringList, to);
    QFETCH(int, most);
    QFETCH(bool, reset);
    QFETCH(NameEdits, edits);
    // editsBetween gives no value when the change needs more than `most` edits.
    const std::optional<NameEdits> found = editsBetween(table(from), table(to), std::size_t(most));
    QCOMPARE(!found, reset);
    if (reset)
        return;
    QCOMPARE(*found, edits);
    // Applying the edits to `from` in order must give exactly the sorted `to`.
    QCOMPARE(edited(from, *found, table(to).toStringList()), table(to).toStringList());
}

void TestDirectoryReader::readOnTheSpotOrOnTheWorker_data()
{
    QTest::addColumn<bool>("onTheSpot");
    QTest::newRow("on the spot") << true;
    QTest::newRow("on the worker") << false;
}

// A read asked for again brings what changed since the last one as edits,
// whether it was read on the spot or on the worker.
void TestDirectoryReader::readOnTheSpotOrOnTheWorker()
{
    QFETCH(bool, onTheSpot);
    TestEnvironment env;
    const QString dir = env.makeDirectory(QStringLiteral("data"));
    env.writeFile(QStringLiteral("data/b.deg"));
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    DirectoryReader reader = dataFiles(fileSystem, onTheSpot ? OnTheSpot : OnTheWorker);
    QSignalSpy listed(&reader, &DirectoryReader::listed);
    // Whether the read was on the spot, and what it brought.
    const auto read = [&](DirectoryReader::Read kind) {
        std::optional<Listing> listing = reader.read(kind);
        const bool spot = listing.has_value();
        if (!listing && reader.isReading() && listed.wait())
            listing = listed.takeLast().at(0).value<Listing>();
        return std::pair{spot, listing.value_or(Listing{})};
    };
    reader.setPath(dir);
    const auto [spot, first] = read(DirectoryReader::Read::Anew);
    // The first read of a path is always a reset, with no edits to compare against.
    QCOMPARE(spot, onTheSpot);
    QCOMPARE(first.change, Change::Reset);
    QCOMPARE(first.names->toStringList(), QStringList{"b.deg"});
    env.writeFile(QStringLiteral("data/a.deg"));
    // Watched anew, so that the change is read because it is asked for.
    reader.setPath(dir);
    // a.deg sorts before b.deg, so the one edit inserts at row 0.
    const auto [spotAgain, again] = read(DirectoryReader::Read::Again);
    QCOMPARE(spotAgain, onTheSpot);
    QCOMPARE(again.change, Change::Edits);
    QCOMPARE(again.edits, (NameEdits{{0, 0, 1}}));
    QCOMPARE(again.names->toStringList(), (QStringList{"a.deg", "b.deg"}));
    QVERIFY(!reader.isReading());
    // Another directory: nothing to edit.
    reader.setPath(env.makeDirectory(QStringLiteral("empty")));
    const auto [spotAnew, anew] = read(DirectoryReader::Read::Anew);
    QCOMPARE(anew.change, Change::Reset);
    QVERIFY(anew.names->isEmpty());
}

// A read that is no longer the latest never reaches the list, even when
// its directory was read first.
void TestDirectoryReader::onlyTheLatestReadIsShown()
{
    // first holds 500 files and second one, and both are read on the worker; the listing of first
    // must be dropped even if its read ends first.
    TestEnvironment env;
    const QString first = env.makeDirectory(QStringLiteral("first"));
    writeFiles(env, QStringLiteral("first"), 500);
    const QString second = env.makeDirectory(QStringLiteral("second"));
    env.writeFile(QStringLiteral("second/only.deg"));
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    DirectoryReader reader = dataFiles(fileSystem, OnTheWorker);
    QSignalSpy listed(&reader, &DirectoryReader::listed);
    reader.setPath(first);
    QVERIFY(!reader.read(DirectoryReader::Read::Anew));
    reader.setPath(second);
    QVERIFY(!reader.read(DirectoryReader::Read::Anew));
    QTRY_VERIFY(!reader.isReading());
    QCOMPARE(listed.count(), 1);
    QCOMPARE(listed.first().at(0).value<Listing>().names->toStringList(), QStringList{"only.deg"});
}

// A change seen while a read is under way is not lost, nor does it give
// the read up: one more read follows it.
void TestDirectoryReader::aChangeDuringAReadMakesOneMoreRead()
{
    // The two readChanges calls come while the first read is under way; the test expects them to
    // give exactly one more read, two starts and two listings in all.
    TestEnvironment env;
    const QString dir = env.makeDirectory(QStringLiteral("data"));
    writeFiles(env, QStringLiteral("data"), 3);
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    DirectoryReader reader = dataFiles(fileSystem, OnTheWorker);
    QSignalSpy started(&reader, &DirectoryReader::readStarted);
    QSignalSpy listed(&reader, &DirectoryReader::listed);
    reader.setPath(dir);
    QVERIFY(!reader.read(DirectoryReader::Read::Changed));
    reader.readChanges();
    reader.readChanges();
    QTRY_COMPARE(listed.count(), 2);
    QVERIFY(!reader.isReading());
    QCOMPARE(started.count(), 2);
    const Listing last = listed.last().at(0).value<Listing>();
    QCOMPARE(last.change, Change::Edits);
    // Nothing changed between the two reads, so the second listing is edits with none.
    QCOMPARE(last.edits, NameEdits{});
    QCOMPARE(last.names->size(), 3);
}

// A long directory read anew shows its first screenful in order while the
// rest is sorted, then the rest below it.
void TestDirectoryReader::firstScreenfulThenTheRest()
{
    // Pace {0, 2, 64}: on the worker, with a first screenful of two rows.
    TestEnvironment env;
    const QString dir = env.makeDirectory(QStringLiteral("data"));
    writeFiles(env, QStringLiteral("data"), 5);
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    DirectoryReader reader = dataFiles(fileSystem, {0, 2, 64});
    QSignalSpy listed(&reader, &DirectoryReader::listed);
    bool readingAtFirst = false;
    // isReading is sampled when First arrives, because by the time both listings are in, the read
    // is over.
    connect(&reader, &DirectoryReader::listed, this, [&](const Listing& listing) {
        if (listing.change == Change::First)
            readingAtFirst = reader.isReading();
    });
    reader.setPath(dir);
    QVERIFY(!reader.read(DirectoryReader::Read::Anew));
    QTRY_COMPARE(listed.count(), 2);
    const Listing first = listed.at(0).at(0).value<Listing>();
    const Listing rest = listed.at(1).at(0).value<Listing>();
    QCOMPARE(first.change, Change::First);
    QCOMPARE(first.names->toStringList(), (QStringList{"f0000.deg", "f0001.deg"}));
    QCOMPARE(rest.change, Change::Rest);
    QCOMPARE(rest.names->size(), 5);
    // The Rest listing holds every name, and its first two rows are the ones already shown.
    QCOMPARE(rest.names->toStringList().first(2), first.names->toStringList());
    QVERIFY(readingAtFirst);
    QVERIFY(!reader.isReading());
}

// The chosen directory's ancestors from the root, then its subdirectories.
void TestDirectoryReader::directoryModelRowsAndListIndexes()
{
    // Of beta, Alpha and .hidden, only two rows follow the ancestors, so the hidden directory is
    // not listed.
    TestEnvironment env;
    const QString data = env.makeDirectory(QStringLiteral("data"));
    for (const char* sub : {"beta", "Alpha", ".hidden"})
        env.makeDirectory(QStringLiteral("data/") + QLatin1String(sub));
    SettingsStore store(env.settingsPath());
    FixedVolumes volumes({QStringLiteral("/"), env.root()});
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    WorkingDirectory workingDirectory(store, volumes, fileSystem);
    DirectoryModel model(workingDirectory);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &DirectoryModel::changed);
    // Opening an existing directory gives no answer, and the "/beta/.." is resolved, so the model
    // and the working directory both end at data.
    QVERIFY(!answerOf([&](auto answer) { model.open(data + QStringLiteral("/beta/.."), answer); }));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.path(), data);
    QCOMPARE(workingDirectory.chosen(), data);
    // The ancestors include data itself: for /tmp/x/data there are three slashes, giving four
    // rows: /, /tmp, /tmp/x and /tmp/x/data.
    const int ancestors = int(data.count(QLatin1Char('/'))) + 1;
    QCOMPARE(model.rowCount(), ancestors + 2);
    // List indexes run from -ancestors (the root) to -1 (the chosen directory), then from 0 over
    // its subdirectories; rowOf and listIndexOf convert between list indexes and model rows.
    QCOMPARE(model.rowOf(-1), ancestors - 1);
    QCOMPARE(model.listIndexOf(0), -ancestors);
    QCOMPARE(model.entry(-ancestors), QStringLiteral("/"));
    QCOMPARE(model.entry(-2), env.root());
    QCOMPARE(model.entry(-1), data);
    QCOMPARE(model.entry(0), data + QStringLiteral("/Alpha"));
    QCOMPARE(model.entry(1), data + QStringLiteral("/beta"));
    // A list index past either end gives an empty string rather than failing.
    QCOMPARE(model.entry(2), QString());
    QCOMPARE(model.entry(-ancestors - 1), QString());
    const auto at = [&](int listIndex, int role) {
        return model.index(model.rowOf(listIndex), 0).data(role);
    };
    QCOMPARE(at(-ancestors, Qt::DisplayRole).toString(), QStringLiteral("/"));
    QCOMPARE(at(-1, Qt::DisplayRole).toString(), QStringLiteral("data"));
    QCOMPARE(at(0, Qt::DisplayRole).toString(), QStringLiteral("Alpha"));
    // Depth counts from 0 at the root, so subdirectories sit one level below the chosen directory.
    QCOMPARE(at(-ancestors, DirectoryModel::DepthRole).toInt(), 0);
    QCOMPARE(at(-1, DirectoryModel::DepthRole).toInt(), ancestors - 1);
    QCOMPARE(at(1, DirectoryModel::DepthRole).toInt(), ancestors);
    // What cannot be chosen changes nothing.
    QVERIFY(answerOf([&](auto answer) { model.open(data + QStringLiteral("/missing"), answer); }));
    QCOMPARE(model.path(), data);
    QCOMPARE(changed.count(), 1);
}

// The model follows its directory's subdirectories row by row, and says
// when the directory itself goes.
void TestDirectoryReader::directoryModelFollowsItsDirectory()
{
    // makeDirectory returns the path of data/deep, so the model watches the deeper directory.
    TestEnvironment env;
    const QString data = env.makeDirectory(QStringLiteral("data/deep"));
    env.makeDirectory(QStringLiteral("data/deep/b"));
    SettingsStore store(env.settingsPath());
    FixedVolumes volumes({QStringLiteral("/"), env.root()});
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    WorkingDirectory workingDirectory(store, volumes, fileSystem);
    DirectoryModel model(workingDirectory);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(!answerOf([&](auto answer) { model.open(data, answer); }));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy vanished(&model, &DirectoryModel::vanished);
    env.makeDirectory(QStringLiteral("data/deep/a"));
    env.writeFile(QStringLiteral("data/deep/file.deg"));
    // The new subdirectory a comes in as row 0, before b, by row insertion, with no reset;
    // file.deg adds no row.
    QTRY_COMPARE(model.entry(0), data + QStringLiteral("/a"));
    QCOMPARE(model.entry(1), data + QStringLiteral("/b"));
    QCOMPARE(model.entry(2), QString());
    QCOMPARE(resets.count(), 0);
    // Removing the parent takes the watched directory with it: the model reports vanished once and
    // keeps its path.
    QVERIFY(QDir(env.root() + QStringLiteral("/data")).removeRecursively());
    QTRY_COMPARE(vanished.count(), 1);
    QCOMPARE(model.path(), data);
}

// Rows that come and go in a data file model agree with the names it gives.
void TestDirectoryReader::fileNameModelRowsAgreeWithItsEdits()
{
    TestEnvironment env;
    const QString dir = env.makeDirectory(QStringLiteral("data"));
    writeFiles(env, QStringLiteral("data"), 10);
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    FileNameModel model(fileSystem);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setPattern(QStringLiteral("*.deg"));
    model.setPath(dir);
    QCOMPARE(model.rowCount(), 10);
    QSignalSpy edited(&model, &FileNameModel::rowsEdited);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    for (const char* gone : {"f0000.deg", "f0005.deg"})
        QVERIFY(QFile::remove(dir + QLatin1Char('/') + QLatin1String(gone)));
    env.writeFile(QStringLiteral("data/f0005x.deg"));
    env.writeFile(QStringLiteral("data/z.deg"));
    // refresh applies the change at once, as one rowsEdited with no reset, and the row count stays
    // 10.
    model.refresh();
    QCOMPARE(edited.count(), 1);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(model.rowCount(), 10);
    QCOMPARE(model.name(0), QStringLiteral("f0001.deg"));
    // Rows 0 to 3 are f0001 to f0004, so f0005x.deg, which takes the place of f0005, is row 4.
    QCOMPARE(model.name(4), QStringLiteral("f0005x.deg"));
    QCOMPARE(model.name(9), QStringLiteral("z.deg"));
    QCOMPARE(model.rowOf(QStringLiteral("z.deg")), 9);
    // A removed name has no row, and rowOf gives -1.
    QCOMPARE(model.rowOf(QStringLiteral("f0000.deg")), -1);
    QCOMPARE(model.index(4, 0).data().toString(), QStringLiteral("f0005x.deg"));
}

QTEST_MAIN(TestDirectoryReader)
#include "test_directory_reader.moc"
