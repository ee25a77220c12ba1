// SPDX-License-Identifier: MIT
// The data-file filter as the user works it, in the window: Ctrl+F, typing,
// Escape, Down, and what the launcher is handed; and the filtered model
// over a table long enough to be filtered on its worker.
#include "launch/file_filter_field.h"
#include "launch/file_list.h"
#include "launch/file_name_model.h"
#include "launch/filtered_file_names.h"
#include "main_window_fixture.h"
#include "panel_fixture.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

namespace {

// The data files in the working directory, in the order the list shows
// them, and a file of another type.
const QStringList DataFiles{"Alpha.deg", "alphabet.eps", "beta.DEG", "gamma.prn", "Été.deg"};

// The window over a directory "data" holding DataFiles, keys typed where
// the focus is, as a user would.
struct Run : MainWindowFixture {
    explicit Run(const TestEnvironment& env)
        : MainWindowFixture(env), data(env.makeDirectory("data"))
    {
        // The editor, entry 2, is handed the highlighted file whose name holds "DEG".
        env.writeFile("program/DAReziv.exe", "#!/bin/sh\n", true);
        for (const QString& name : DataFiles)
            env.writeFile("data/" + name);
        env.writeFile("data/alpine.txt");
        window.ui().DirList->open(data);
        if (!showActive())
            qFatal("the window did not come up");
    }
    [[nodiscard]] FileList& files() const { return *window.ui().File1; }
    [[nodiscard]] FileFilterField& field() const { return *window.ui().filterField; }
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Typed key by key; a letter with no key of its own comes as its text, as
    // an input method gives it.
    static void type(const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                    QString(c), Qt::NoModifier);
        }
    }
    void highlight(const QString& name) const
    {
        files().setCurrentRow(texts(files()).indexOf(name));
    }

    QString data;
};

// What a screen reader reads as the name of `widget`.
QString heard(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
}

} // namespace

class TestFileFilter : public QObject {
    Q_OBJECT
private slots:
    void typingFilters_data();
    void typingFilters();
    void highlightKeptWhileShown_data();
    void highlightKeptWhileShown();
    void downAndReturnGoToTheList_data();
    void downAndReturnGoToTheList();
    void launcherIsHandedTheShownFile_data();
    void launcherIsHandedTheShownFile();
    void changesShowOnlyIfTheyMatch_data();
    void changesShowOnlyIfTheyMatch();
    void aNewDirectoryKeepsTheFilter();
    void nameFollowsTheLanguage_data();
    void nameFollowsTheLanguage();
    void longListsAreFilteredOnTheWorker();
};

void TestFileFilter::typingFilters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("start of a name") << "alp" << QStringList{"Alpha.deg", "alphabet.eps"};
    QTest::newRow("capitals") << "ALP" << QStringList{"Alpha.deg", "alphabet.eps"};
    QTest::newRow("inside a name") << "pha" << QStringList{"Alpha.deg", "alphabet.eps"};
    QTest::newRow("suffix, any case") << ".deg" << QStringList{"Alpha.deg", "beta.DEG", "Été.deg"};
    QTest::newRow("across the dot") << "HA.D" << QStringList{"Alpha.deg"};
    QTest::newRow("accented") << "été" << QStringList{"Été.deg"};
    QTest::newRow("accented capitals") << "ÉTÉ" << QStringList{"Été.deg"};
    QTest::newRow("the pattern still holds") << "txt" << QStringList{};
    QTest::newRow("nothing") << "zz" << QStringList{};
}

void TestFileFilter::typingFilters()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    TestEnvironment env;
    Run run(env);
    QCOMPARE(texts(run.files()), DataFiles);
    // From the applications, where the keyboard starts.
    QTRY_COMPARE(QApplication::focusWidget(), run.window.ui().LVApplications);
    QVERIFY(run.field().isHidden());
    Run::key(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), &run.field());
    QVERIFY(run.field().isVisible());
    // The field takes the top of the list's place; the list keeps the rest.
    QCOMPARE(run.field().geometry().bottom() + 1, run.files().geometry().top());
    Run::type(typed);
    QCOMPARE(texts(run.files()), shown);
    QCOMPARE(run.files().count(), shown.size());
    // Escape shows every file again, on the list.
    Run::key(Qt::Key_Escape);
    QCOMPARE(run.field().text(), QString());
    QCOMPARE(QApplication::focusWidget(), &run.files());
    QVERIFY(run.field().isHidden());
    QCOMPARE(texts(run.files()), DataFiles);
}

void TestFileFilter::highlightKeptWhileShown_data()
{
    QTest::addColumn<QString>("highlighted");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("still shown") << "beta.DEG"
                                 << "be"
                                 << "beta.DEG";
    QTest::newRow("filtered out") << "beta.DEG"
                                  << "alp"
                                  << "";
    QTest::newRow("none") << ""
                          << "alp"
                          << "";
}

void TestFileFilter::highlightKeptWhileShown()
{
    QFETCH(QString, highlighted);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TestEnvironment env;
    Run run(env);
    run.highlight(highlighted);
    QCOMPARE(run.files().fileName(), highlighted);
    Run::key(Qt::Key_F, Qt::ControlModifier);
    Run::type(typed);
    QCOMPARE(run.files().fileName(), kept);
    // A file filtered out is highlighted no more once it shows again: the
    // user saw it go.
    Run::key(Qt::Key_Escape);
    QCOMPARE(texts(run.files()), DataFiles);
    QCOMPARE(run.files().fileName(), kept);
}

void TestFileFilter::downAndReturnGoToTheList_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("highlighted");
    QTest::addColumn<QString>("then");
    QTest::newRow("down, none highlighted") << int(Qt::Key_Down) << ""
                                            << "alphabet.eps";
    QTest::newRow("down, one shown highlighted") << int(Qt::Key_Down) << "beta.DEG"
                                                 << "beta.DEG";
    QTest::newRow("down, highlighted filtered out") << int(Qt::Key_Down) << "gamma.prn"
                                                    << "alphabet.eps";
    QTest::newRow("return") << int(Qt::Key_Return) << ""
                            << "alphabet.eps";
}

void TestFileFilter::downAndReturnGoToTheList()
{
    QFETCH(int, key);
    QFETCH(QString, highlighted);
    QFETCH(QString, then);
    TestEnvironment env;
    Run run(env);
    run.highlight(highlighted);
    Run::key(Qt::Key_F, Qt::ControlModifier);
    Run::type("b");
    QCOMPARE(texts(run.files()), (QStringList{"alphabet.eps", "beta.DEG"}));
    Run::key(Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), &run.files());
    // The filter stays while it holds a text, and so does its field.
    QVERIFY(run.field().isVisible());
    QCOMPARE(texts(run.files()).size(), 2);
    // The highlighted file, or the first shown, is where the keys go on.
    QCOMPARE(run.files().fileName(), then);
}

void TestFileFilter::launcherIsHandedTheShownFile_data()
{
    QTest::addColumn<QString>("highlighted");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("toList");
    QTest::addColumn<QStringList>("handed");
    QTest::newRow("highlighted and shown") << "beta.DEG"
                                           << "BETA" << int(Qt::Key_Tab) << QStringList{"beta.DEG"};
    QTest::newRow("highlighted, filtered out") << "Alpha.deg"
                                               << "beta" << int(Qt::Key_Tab) << QStringList{};
    QTest::newRow("chosen among those shown")
        << ""
        << "alp" << int(Qt::Key_Down) << QStringList{"Alpha.deg"};
}

// Keyboard alone, from the applications: Ctrl+F, a filter, Tab or Down to
// the list, Tab back to the applications, and the editor started.
void TestFileFilter::launcherIsHandedTheShownFile()
{
    QFETCH(QString, highlighted);
    QFETCH(QString, typed);
    QFETCH(int, toList);
    QFETCH(QStringList, handed);
    TestEnvironment env;
    Run run(env);
    run.highlight(highlighted);
    QTRY_COMPARE(QApplication::focusWidget(), run.window.ui().LVApplications);
    Run::key(Qt::Key_F, Qt::ControlModifier);
    Run::type(typed);
    Run::key(Qt::Key(toList));
    QCOMPARE(QApplication::focusWidget(), &run.files());
    Run::key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), run.window.ui().LVApplications);
    Run::key(Qt::Key_Right); // the editor, entry 2
    Run::key(Qt::Key_Return);
    QCOMPARE(run.processes.starts.size(), 1);
    QStringList paths;
    for (const QString& name : std::as_const(handed))
        paths << run.data + "/" + name;
    QCOMPARE(run.processes.starts.first().arguments, paths);
}

void TestFileFilter::changesShowOnlyIfTheyMatch_data()
{
    addTreeChangeColumns();
    // Another program changes the directory while "alp" filters it.
    addTreeChange("a match created", "create data/alpine.deg",
                  {"Alpha.deg", "alphabet.eps", "alpine.deg"}, "Alpha.deg");
    addTreeChange("another file created", "create data/zulu.deg", {"Alpha.deg", "alphabet.eps"},
                  "Alpha.deg");
    addTreeChange("a match renamed away", "rename data/alphabet.eps data/omega.eps", {"Alpha.deg"},
                  "Alpha.deg");
    addTreeChange("a file renamed to match", "rename data/gamma.prn data/ALPS.prn",
                  {"Alpha.deg", "alphabet.eps", "ALPS.prn"}, "Alpha.deg");
    addTreeChange("the highlighted file removed", "remove data/Alpha.deg", {"alphabet.eps"}, "");
}

void TestFileFilter::changesShowOnlyIfTheyMatch()
{
    QFETCH(QString, change);
    QFETCH(QStringList, listed);
    QFETCH(QString, highlighted);
    TestEnvironment env;
    Run run(env);
    run.highlight("Alpha.deg");
    Run::key(Qt::Key_F, Qt::ControlModifier);
    Run::type("alp");
    QSignalSpy read(&run.files(), &FileList::listed);
    QVERIFY(changeTree(env, change));
    // A file of no interest to the filter changes nothing shown: the
    // directory's read tells when it has been seen.
    QVERIFY(read.wait(10000));
    QTRY_COMPARE(texts(run.files()), listed);
    QCOMPARE(run.files().fileName(), highlighted);
    // Every file is there once the filter goes.
    Run::key(Qt::Key_Escape);
    const int count = int(DataFiles.size()) + (change.startsWith("create") ? 1 : 0) -
                      (change.startsWith("remove") ? 1 : 0);
    QCOMPARE(run.files().count(), count);
}

void TestFileFilter::aNewDirectoryKeepsTheFilter()
{
    TestEnvironment env;
    Run run(env);
    const QString other = env.makeDirectory("other");
    for (const char* name : {"alpaca.deg", "llama.deg"})
        env.writeFile(QStringLiteral("other/") + QLatin1String(name));
    Run::key(Qt::Key_F, Qt::ControlModifier);
    Run::type("alp");
    run.window.ui().DirList->open(other);
    QTRY_COMPARE(run.files().path(), other);
    QCOMPARE(texts(run.files()), QStringList{"alpaca.deg"});
    QCOMPARE(run.field().text(), QString("alp"));
    QVERIFY(run.field().isVisible());
}

void TestFileFilter::nameFollowsTheLanguage_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<QString>("name");
    QTest::newRow("french") << 0 << "Filtrer les fichiers de données";
    QTest::newRow("english") << 1 << "Filter data files";
    QTest::newRow("german") << 3 << "Datendateien filtern";
    QTest::newRow("dutch") << 5 << "Gegevensbestanden filteren";
}

void TestFileFilter::nameFollowsTheLanguage()
{
    QFETCH(int, menuIndex);
    QFETCH(QString, name);
    TestEnvironment env;
    Run run(env);
    const Form1Ui& ui = run.window.ui();
    // The window starts in English: English is chosen from another language.
    if (menuIndex == 1)
        ui.MnuLang[5]->trigger();
    ui.MnuLang[menuIndex]->trigger();
    Run::key(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(heard(&run.field()), name);
    // Shown in it while it is empty.
    QCOMPARE(run.field().placeholderText(), name);
}

// A table past what is filtered on the spot (here every table): what was
// shown stays until the latest filter's rows are found, older searches
// never show, and names that come meanwhile are filtered too.
void TestFileFilter::longListsAreFilteredOnTheWorker()
{
    TestEnvironment env;
    const QString dir = env.makeDirectory("long");
    for (int i = 0; i < 300; ++i)
        env.writeFile(QStringLiteral("long/f%1.deg").arg(i, 3, 10, QLatin1Char('0')));
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    FileNameModel names(fileSystem);
    names.setPattern("*.deg");
    FilteredFileNames model(names, nullptr, 0);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    names.setPath(dir);
    QCOMPARE(model.rowCount(), 300);
    QSignalSpy filtered(&model, &FilteredFileNames::filtered);
    QSignalSpy listed(&model, &FilteredFileNames::listed);

    model.setFilter("1");
    model.setFilter("12");
    model.setFilter("F12");
    QVERIFY(model.isFiltering());
    QCOMPARE(model.rowCount(), 300);
    QVERIFY(filtered.wait(10000));
    QVERIFY(!model.isFiltering());
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.name(row);
    QCOMPARE(shown, (QStringList{"f120.deg", "f121.deg", "f122.deg", "f123.deg", "f124.deg",
                                 "f125.deg", "f126.deg", "f127.deg", "f128.deg", "f129.deg"}));
    QCOMPARE(model.rowOf("f125.deg"), 5);
    QCOMPARE(model.rowOf("f130.deg"), -1);
    QTest::qWait(0);
    QCOMPARE(filtered.count(), 1);

    // Typed on, then back: the rows shown are narrowed, then found again.
    model.setFilter("F125");
    QVERIFY(filtered.wait(10000));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.name(0), QString("f125.deg"));
    model.setFilter("F12");
    QVERIFY(filtered.wait(10000));
    QCOMPARE(model.rowCount(), 10);

    // A file comes while the filter stands: the directory's listing is
    // complete once its names are filtered.
    env.writeFile("long/F12x.deg");
    env.writeFile("long/g.deg");
    QTRY_VERIFY_WITH_TIMEOUT(!listed.isEmpty(), 10000);
    QCOMPARE(model.rowCount(), 11);
    QCOMPARE(model.rowOf("F12x.deg"), 10);
    QCOMPARE(model.rowOf("g.deg"), -1);

    // No filter: the model's own rows again, at once.
    model.setFilter({});
    QVERIFY(!model.isFiltering());
    QTRY_COMPARE(model.rowCount(), 302);
    QCOMPARE(model.name(301), QString("g.deg"));
}

QTEST_MAIN(TestFileFilter)
#include "test_file_filter.moc"
