// SPDX-License-Identifier: MIT
#include "held_listings.h"
#include "launch/directory_completions.h"
#include "platform/file_system_worker.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Long enough for a listing on a machine under load.
constexpr int Listed = 20000;

// A file system of three directories, each with the same names.
QStringList names(const QString&)
{
    return {"alpha", "also", "beta"};
}

QStringList offered(const DirectoryCompletions& completions)
{
    QStringList result;
    for (int row = 0; row < completions.rowCount(); ++row)
        result << completions.index(row).data(Qt::EditRole).toString();
    return result;
}

} // namespace

// How often a directory is listed, and which listing's names are offered.
// What is offered for what is typed is tested through the path field.
class TestDirectoryCompletions : public QObject {
    Q_OBJECT
private slots:
    void oneListingOfADirectoryAtATime();
    void lateNamesOfAnotherDirectoryAreDropped();
    void namesAtHandUntilTheBaseIsSet();
    void namesThatComeAfterTheModelAreDropped();
};

// Typing on in a directory whose listing has not answered starts no other
// listing; the names, when they come, are offered for the latest text.
void TestDirectoryCompletions::oneListingOfADirectoryAtATime()
{
    HeldListings listings;
    listings.hold("/slow");
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    DirectoryCompletions completions(fileSystem, listings.lister(names));
    QSignalSpy listed(&completions, &DirectoryCompletions::listed);
    for (const char* text : {"/slow/a", "/slow/al", "/slow/alp", "/slow/als"})
        completions.complete(text);
    QTRY_COMPARE_WITH_TIMEOUT(listings.calls("/slow"), 1, Listed);
    QVERIFY(completions.isListing("/slow"));
    QCOMPARE(completions.rowCount(), 0);
    listings.release("/slow");
    QVERIFY(listed.wait(Listed));
    QCOMPARE(offered(completions), (QStringList{"/slow/also/"}));
    QVERIFY(!completions.isListing("/slow"));
    QCOMPARE(listings.calls("/slow"), 1);
}

// The text went to another directory while the first was listed: the
// first's names, coming late, change nothing.
void TestDirectoryCompletions::lateNamesOfAnotherDirectoryAreDropped()
{
    HeldListings listings;
    listings.hold("/slow");
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    DirectoryCompletions completions(fileSystem, listings.lister(names));
    QSignalSpy listed(&completions, &DirectoryCompletions::listed);
    completions.complete("/slow/a");
    completions.complete("/quick/b");
    QVERIFY(listed.wait(Listed));
    QCOMPARE(offered(completions), (QStringList{"/quick/beta/"}));
    listings.release("/slow");
    QTRY_VERIFY_WITH_TIMEOUT(!completions.isListing("/slow"), Listed);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(offered(completions), (QStringList{"/quick/beta/"}));
    // Back in the first directory, it is listed anew.
    completions.complete("/slow/a");
    QVERIFY(listed.wait(Listed));
    QCOMPARE(offered(completions), (QStringList{"/slow/alpha/", "/slow/also/"}));
    QCOMPARE(listings.calls("/slow"), 2);
}

// Typing on within the directory listed last reads nothing more, until the
// field is opened anew (a new base), when the names may have changed.
void TestDirectoryCompletions::namesAtHandUntilTheBaseIsSet()
{
    HeldListings listings;
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    DirectoryCompletions completions(fileSystem, listings.lister(names));
    QSignalSpy listed(&completions, &DirectoryCompletions::listed);
    completions.setBase("/base");
    completions.complete("a");
    QVERIFY(listed.wait(Listed));
    QCOMPARE(offered(completions), (QStringList{"alpha/", "also/"}));
    completions.complete("b");
    QCOMPARE(offered(completions), (QStringList{"beta/"}));
    completions.complete("");
    QCOMPARE(offered(completions), QStringList());
    QCOMPARE(listings.calls("/base"), 1);
    completions.setBase("/base");
    QCOMPARE(offered(completions), QStringList());
    completions.complete("b");
    QCOMPARE(offered(completions), QStringList());
    QVERIFY(listed.wait(Listed));
    QCOMPARE(offered(completions), (QStringList{"beta/"}));
    QCOMPARE(listings.calls("/base"), 2);
}

// A listing that answers after the field's completions are gone posts its
// names nowhere (the sanitizers see a use after free otherwise).
void TestDirectoryCompletions::namesThatComeAfterTheModelAreDropped()
{
    HeldListings listings;
    listings.hold("/slow");
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    auto completions = std::make_unique<DirectoryCompletions>(fileSystem, listings.lister(names));
    completions->complete("/slow/a");
    QTRY_COMPARE_WITH_TIMEOUT(listings.calls("/slow"), 1, Listed);
    completions.reset();
    listings.release("/slow");
    // The listing's thread ends on its own; a model made since gets nothing of it.
    DirectoryCompletions other(fileSystem, listings.lister(names));
    QSignalSpy listed(&other, &DirectoryCompletions::listed);
    other.complete("/quick/a");
    QVERIFY(listed.wait(Listed));
    QCOMPARE(offered(other), (QStringList{"/quick/alpha/", "/quick/also/"}));
}

QTEST_GUILESS_MAIN(TestDirectoryCompletions)
#include "test_directory_completions.moc"
