// SPDX-License-Identifier: MIT
#include "held_listings.h"
#include "launch/directory_completions.h"
#include "launch/path_field.h"
#include "platform/file_system_worker.h"
#include "test_environment.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Long enough for a listing on a machine under load.
constexpr int Listed = 20000;

// The path field in a window of its own, beside a line that has the focus
// before it opens.
struct Host {
    explicit Host(DirectoryCompletions::Lister lister = DirectoryCompletions::subdirectories)
    {
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        field = new PathField(fileSystem, &window, std::move(lister));
        field->setAccessibleName("Directory path");
        layout->addWidget(other);
        layout->addWidget(field);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
        other->setFocus();
    }
    // Where a key goes: the completions' list while it shows (it hands
    // the keys on to the field), otherwise the field.
    QWidget* keyTarget() const
    {
        QWidget* popup = QApplication::activePopupWidget();
        return popup ? popup : static_cast<QWidget*>(field);
    }
    void type(const QString& text) const
    {
        for (const QChar c : text)
            QTest::keyClick(keyTarget(), c.toLatin1());
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(keyTarget(), key, modifiers);
    }
    [[nodiscard]] QAbstractItemView* list() const { return field->completer()->popup(); }
    // The completions the list shows, as choosing them would fill the field.
    [[nodiscard]] QStringList offered() const
    {
        QStringList result;
        if (!list()->isVisible())
            return result;
        const QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            result << model->index(row, 0).data(Qt::EditRole).toString();
        return result;
    }
    [[nodiscard]] const DirectoryCompletions& completions() const
    {
        return *qobject_cast<const DirectoryCompletions*>(field->completer()->model());
    }

    FileSystemWorker fileSystem{FileSystemWorker::Forever};
    QWidget window;
    QLineEdit* other = nullptr;
    PathField* field = nullptr;
};

// A tree of directories beside a home; returns the tree's path.
QString makeTree(const TestEnvironment& env)
{
    for (const char* path :
         {"tree/alpha/xylo", "tree/alpha/xenon", "tree/Alpine", "tree/beta", "tree/.hidden",
          "tree/.config", "home/Documents", "home/Desktop", "home/.local"})
        env.makeDirectory(QLatin1String(path));
    env.writeFile("tree/notes.prn");
    env.writeFile("tree/also.prn");
    QFile::link(env.root() + "/tree/alpha", env.root() + "/tree/link");
    env.makeDirectoryBytes("tree/caf\xe9");
    env.makeDirectoryBytes("tree/caf\xe9/sub");
    return env.root() + "/tree";
}

} // namespace

class TestPathField : public QObject {
    Q_OBJECT
private slots:
    void offersDirectories_data();
    void offersDirectories();
    void completesOnFromANameThatIsNotUtf8();
    void directoryThatNeverAnswers();
};

void TestPathField::offersDirectories_data()
{
    QTest::addColumn<QString>("typed");       // <tree> for the tree's path
    QTest::addColumn<QStringList>("offered"); // in order

    const QString c = "caf\uFFFD/";
    QTest::newRow("absolute") << "<tree>/a" << QStringList{"<tree>/alpha/"};
    QTest::newRow("absolute, a whole directory")
        << "<tree>/"
        << QStringList{"<tree>/alpha/", "<tree>/Alpine/", "<tree>/beta/", "<tree>/" + c,
                       "<tree>/link/"};
    QTest::newRow("a link to a directory") << "<tree>/li" << QStringList{"<tree>/link/"};
    QTest::newRow("deeper") << "<tree>/alpha/x"
                            << QStringList{"<tree>/alpha/xenon/", "<tree>/alpha/xylo/"};
    QTest::newRow("a name that is not UTF-8") << "<tree>/c" << QStringList{"<tree>/" + c};
    QTest::newRow("home") << "~/Doc" << QStringList{"~/Documents/"};
    QTest::newRow("home, all of it") << "~/" << QStringList{"~/Desktop/", "~/Documents/"};
    QTest::newRow("relative") << "alpha/x" << QStringList{"alpha/xenon/", "alpha/xylo/"};
    QTest::newRow("relative, a name in the opened directory") << "b" << QStringList{"beta/"};
    QTest::newRow("relative, above")
        << "../home/D" << QStringList{"../home/Desktop/", "../home/Documents/"};
    QTest::newRow("hidden, after a dot")
        << "<tree>/." << QStringList{"<tree>/.config/", "<tree>/.hidden/"};
    QTest::newRow("hidden, relative") << ".h" << QStringList{".hidden/"};
    QTest::newRow("hidden, home") << "~/.l" << QStringList{"~/.local/"};
}

// What is typed into the field, key by key, brings the list of the
// directories that complete it: a path from '/', from "~/" or from the
// directory opened in the panel.
void TestPathField::offersDirectories()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);
    TestEnvironment env;
    const QString tree = makeTree(env);
    typed.replace("<tree>", tree);
    offered.replaceInStrings("<tree>", tree);
    Host host;
    host.field->open(tree, tree);
    QCOMPARE(QApplication::focusWidget(), host.field);
    host.type(typed);
    QCOMPARE(host.field->text(), typed);
    QTRY_COMPARE_WITH_TIMEOUT(host.offered(), offered, Listed);
    QCOMPARE(host.list()->accessibleName(), "Directory path");
}

// A name completed shows U+FFFD for its bytes that are not UTF-8; typing
// on after it lists that directory, found on disk by its shown name.
void TestPathField::completesOnFromANameThatIsNotUtf8()
{
    TestEnvironment env;
    const QString tree = makeTree(env);
    Host host;
    QSignalSpy entered(host.field, &PathField::entered);
    host.field->open(tree, tree);
    host.type("c");
    QTRY_COMPARE_WITH_TIMEOUT(host.offered(), QStringList{"caf\uFFFD/"}, Listed);
    host.key(Qt::Key_Down);
    host.key(Qt::Key_Return);
    QCOMPARE(host.field->text(), "caf\uFFFD/");
    QVERIFY(entered.isEmpty());
    host.type("s");
    QTRY_COMPARE_WITH_TIMEOUT(host.offered(), QStringList{"caf\uFFFD/sub/"}, Listed);
    // Enter with nothing highlighted hands on what is typed.
    host.key(Qt::Key_Return);
    QCOMPARE(entered.size(), 1);
    QCOMPARE(entered.first().first().toString(), "caf\uFFFD/s");
    QVERIFY(!host.list()->isVisible());
}

// A directory whose listing never answers (a dead network mount) leaves
// the list empty and the field answering: typing, Enter and Escape work,
// no other listing of it starts, and its names, when they come after the
// text went elsewhere, are dropped.
void TestPathField::directoryThatNeverAnswers()
{
    TestEnvironment env;
    const QString dead = env.makeDirectory("dead");
    env.makeDirectory("dead/alpha");
    const QString live = env.makeDirectory("live");
    env.makeDirectory("live/lima");
    HeldListings listings;
    listings.hold(dead);
    Host host(listings.lister(DirectoryCompletions::subdirectories));
    QSignalSpy entered(host.field, &PathField::entered);

    host.field->open(env.root(), env.root());
    host.type(dead + "/a");
    QTRY_COMPARE_WITH_TIMEOUT(listings.calls(dead), 1, Listed);
    host.type("lp");
    host.key(Qt::Key_Backspace);
    QCOMPARE(host.field->text(), dead + "/al");
    QVERIFY(!host.list()->isVisible());
    host.key(Qt::Key_Return);
    QCOMPARE(entered.size(), 1);
    QCOMPARE(entered.first().first().toString(), dead + "/al");
    host.key(Qt::Key_Escape);
    QVERIFY(!host.field->isVisible());
    QCOMPARE(QApplication::focusWidget(), host.other);

    // Opened again, the same directory is still being listed: no other
    // listing of it starts, and another directory completes meanwhile.
    host.field->open(env.root(), env.root());
    host.type(dead + "/");
    QVERIFY(host.completions().isListing(dead));
    host.key(Qt::Key_A, Qt::ControlModifier);
    host.type(live + "/l");
    QTRY_COMPARE_WITH_TIMEOUT(host.offered(), QStringList{live + "/lima/"}, Listed);
    listings.release(dead);
    QTRY_VERIFY_WITH_TIMEOUT(!host.completions().isListing(dead), Listed);
    QCOMPARE(host.offered(), QStringList{live + "/lima/"});
    QCOMPARE(host.field->text(), live + "/l");
    QCOMPARE(listings.calls(dead), 1);
    // Escape closes the list first, then the field.
    host.key(Qt::Key_Escape);
    QVERIFY(!host.list()->isVisible());
    QVERIFY(host.field->isVisible());
    host.key(Qt::Key_Escape);
    QVERIFY(!host.field->isVisible());
}

QTEST_MAIN(TestPathField)
#include "test_path_field.moc"
