// SPDX-License-Identifier: MIT
#include "launch/file_list.h"
#include "platform/directory_scan.h"
#include "platform/file_name_patterns.h"
#include "test_environment.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A directory long enough to be read on the worker: `matching` data files
// and as many others.
QString longDirectory(const TestEnvironment& env, const QString& name, int matching)
{
    const QString dir = env.makeDirectory(name);
    for (int i = 0; i < matching; ++i) {
        QFile(dir + QStringLiteral("/f%1.deg").arg(i, 5, 10, QLatin1Char('0')))
            .open(QIODevice::WriteOnly);
        QFile(dir + QStringLiteral("/f%1.txt").arg(i, 5, 10, QLatin1Char('0')))
            .open(QIODevice::WriteOnly);
    }
    return dir;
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
};

void TestFileList::patterns_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    const QString data = QStringLiteral("*.deg;*.prn;*.eps");
    QTest::newRow("suffix, other case") << data << "SAMPLE.DEG" << true;
    QTest::newRow("suffix in the middle") << data << "x.degree" << false;
    QTest::newRow("name that is the bare suffix") << data << "deg" << false;
    QTest::newRow("non-ASCII name") << data << "été.Prn" << true;
    QTest::newRow("blanks around patterns") << " *.deg ; *.eps "
                                            << "a.eps" << true;
    QTest::newRow("question mark") << "data?.deg"
                                   << "DATA1.DEG" << true;
    QTest::newRow("question mark, too long") << "data?.deg"
                                             << "data12.deg" << false;
    QTest::newRow("non-ASCII suffix") << "*.dégré"
                                      << "x.DÉGRÉ" << true;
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
    QVERIFY(QFile::link(target, dir + "/link.deg"));
    QVERIFY(QFile::link(env.root() + "/elsewhere/folder.deg", dir + "/dirlink.deg"));
    QVERIFY(QFile::link(env.root() + "/nowhere.deg", dir + "/broken.deg"));
    DirectoryScan scan(dir, FileNamePatterns("*.deg"));
    QVERIFY(scan.read(100));
    QCOMPARE(scan.takeNames(), QStringList{"link.deg"});
}

void TestFileList::longDirectoryIsReadOffTheWindowThread()
{
    TestEnvironment env;
    const QString dir = longDirectory(env, "long", 3000);
    const QString small = env.makeDirectory("small");
    env.writeFile("small/a.deg");
    FileList files;
    files.setPattern("*.DEG");
    files.setPath(small);
    files.setCurrentRow(0);
    QSignalSpy listed(&files, &FileList::listed);
    files.setPath(dir);
    // The old directory's names go at once; the new ones come when read.
    QCOMPARE(files.count(), 0);
    QCOMPARE(files.fileName(), QString());
    QVERIFY(files.isReading());
    QVERIFY(listed.wait(10000));
    QVERIFY(!files.isReading());
    QCOMPARE(files.count(), 3000);
    QCOMPARE(files.name(0), QStringLiteral("f00000.deg"));
    QCOMPARE(files.name(2999), QStringLiteral("f02999.deg"));
}

void TestFileList::theLatestPathWins()
{
    TestEnvironment env;
    const QString dir = longDirectory(env, "long", 3000);
    const QString small = env.makeDirectory("small");
    env.writeFile("small/only.deg");
    FileList files;
    files.setPattern("*.deg");
    QSignalSpy listed(&files, &FileList::listed);
    files.setPath(dir);
    files.setPath(small); // before the long read is done
    QCOMPARE(files.count(), 1);
    QTest::qWait(300);
    QTRY_VERIFY(!files.isReading());
    QCOMPARE(files.path(), small);
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.name(0), QStringLiteral("only.deg"));
    QCOMPARE(listed.count(), 1);
}

void TestFileList::refreshKeepsTheHighlightedFile()
{
    TestEnvironment env;
    const QString dir = env.makeDirectory("data");
    env.writeFile("data/b.deg");
    env.writeFile("data/c.deg");
    FileList files;
    files.setPattern("*.deg");
    files.setPath(dir);
    files.setCurrentRow(1);
    QCOMPARE(files.fileName(), QStringLiteral("c.deg"));
    env.writeFile("data/a.deg");
    files.refresh();
    QCOMPARE(files.count(), 3);
    QCOMPARE(files.fileName(), QStringLiteral("c.deg"));
    QFile::remove(dir + "/c.deg");
    files.refresh();
    QCOMPARE(files.fileName(), QString());
}

void TestFileList::goingAwayWhileReading()
{
    TestEnvironment env;
    const QString dir = longDirectory(env, "long", 3000);
    auto files = std::make_unique<FileList>();
    files->setPattern("*.deg");
    files->setPath(dir);
    QVERIFY(files->isReading());
    files.reset();
    QTest::qWait(100); // a late delivery would land on a deleted list
}

QTEST_MAIN(TestFileList)
#include "test_file_list.moc"
