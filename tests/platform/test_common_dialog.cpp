// SPDX-License-Identifier: MIT
#include "platform/failure.h"
#include "platform/qt_common_dialog.h"
#include "scripted_common_dialog.h"
#include "test_environment.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QTest>

namespace {

// Filters come in description|patterns pairs. Patterns are separated by ';' and may include a MIME
// type such as application/x-executable.
const QString ApplicationsFilter = "Applications (*.exe;*.bat;*.com)|*.exe;*.bat;*.com;*.desktop;"
                                   "application/x-executable|All files (*.*)|*.*";
const QString IconFilter = "Icon files (*.ico;*.exe)|*.ico;*.exe;*.png;*.svg;*.xpm;*.desktop;"
                           "application/x-executable";

// The real dialog, shown without a modal loop, on a directory of its own.
struct ShownDialog {
    // The dialog is shown rather than executed, so the test keeps control and can inspect its
    // widgets. The directory is given with a trailing '/'.
    ShownDialog(const QString& filter, const QString& directory)
        : dialog(QtCommonDialog().makeDialog(filter, directory + "/"))
    {
        dialog->show();
    }
    // Rejecting on destruction closes the dialog before the unique_ptr deletes it.
    ~ShownDialog() { dialog->reject(); }

    // The combo box the user chooses a filter with: the one listing `first`.
    [[nodiscard]] QComboBox* filterChoice(const QString& first) const
    {
        // The dialog contains several combo boxes, so the one wanted is picked by its first item
        // text. The result is nullptr when no box matches.
        const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
        for (QComboBox* box : boxes) {
            if (box->count() > 0 && box->itemText(0) == first)
                return box;
        }
        return nullptr;
    }
    [[nodiscard]] QStringList choices(const QString& first) const
    {
        QStringList texts;
        // If no box matches, the result is an empty list, which then fails the comparison in the
        // test.
        if (QComboBox* box = filterChoice(first)) {
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        }
        return texts;
    }
    // What the views list in `directory`, in their order; a name the user
    // could not choose is marked.
    [[nodiscard]] QStringList listed(const QString& directory) const
    {
        // This assumes the dialog holds a QSortFilterProxyModel over a QFileSystemModel. Otherwise
        // these casts give null.
        const auto* proxy = qobject_cast<QSortFilterProxyModel*>(dialog->proxyModel());
        const auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
        // Rows are read through the proxy, so they come out in the same order and with the same
        // flags the views use.
        const QModelIndex root = proxy->mapFromSource(files->index(directory));
        QStringList names;
        for (int row = 0; row < proxy->rowCount(root); ++row) {
            const QModelIndex index = proxy->index(row, 0, root);
            // A row without Qt::ItemIsEnabled is one the user could not choose, and it is marked "
            // (greyed)".
            names << index.data().toString() +
                         (proxy->flags(index) & Qt::ItemIsEnabled ? "" : " (greyed)");
        }
        return names;
    }

    std::unique_ptr<QFileDialog> dialog;
};

} // namespace

class TestCommonDialog : public QObject {
    Q_OBJECT
private slots:
    void keepsTheChosenName();
    void cancel();
    void nameFilters_data();
    void nameFilters();
    void listsWhatEachFilterTakes_data();
    void listsWhatEachFilterTakes();
};

void TestCommonDialog::keepsTheChosenName()
{
    ScriptedCommonDialog dialog;
    // The scripted dialog gives these answers in turn, one for each ShowOpen.
    dialog.answers = {QString("/opt/a.exe"), QString("/opt/b.exe")};
    dialog.setFilter("All files (*.*)|*.*");
    dialog.ShowOpen();
    QCOMPARE(dialog.fileName(), QString("/opt/a.exe"));
    dialog.ShowOpen();
    // The second showing starts from the name chosen the first time and receives the same filter.
    QCOMPARE(dialog.shown.at(1).fileName, QString("/opt/a.exe"));
    QCOMPARE(dialog.shown.at(1).filter, QString("All files (*.*)|*.*"));
    QCOMPARE(dialog.fileName(), QString("/opt/b.exe"));
}

void TestCommonDialog::cancel()
{
    ScriptedCommonDialog dialog;
    dialog.setFileName("/opt/last.exe");
    // No answers are scripted, so ShowOpen cancels. By default, cancelling leaves the name
    // untouched and does not throw.
    dialog.ShowOpen(); // cancelled, not as an error
    QCOMPARE(dialog.fileName(), QString("/opt/last.exe"));
    // With cancel errors enabled, cancelling throws a Failure numbered CancelError, and the name
    // is still kept.
    dialog.setCancelError(true);
    try {
        dialog.ShowOpen();
        QFAIL("Cancel did not fail");
    } catch (const Failure& failure) {
        QCOMPARE(failure.number, Failure::CancelError);
    }
    QCOMPARE(dialog.fileName(), QString("/opt/last.exe"));
}

void TestCommonDialog::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // Each description is followed by its patterns in parentheses, with ';' turned into spaces.
    // "*.*" becomes "*", so that files without a dot match too.
    QTest::newRow("applications")
        << ApplicationsFilter
        << QStringList{"Applications (*.exe;*.bat;*.com) (*.exe *.bat *.com *.desktop "
                       "application/x-executable)",
                       "All files (*.*) (*)"};
    QTest::newRow("icons") << "Icon files (*.ico;*.exe)|*.ico;*.exe"
                           << QStringList{"Icon files (*.ico;*.exe) (*.ico *.exe)"};
    // A description without parentheses of its own still gets its patterns appended.
    QTest::newRow("description without patterns")
        << "Pictures|*.png" << QStringList{"Pictures (*.png)"};
    // An empty filter string gives no filters at all.
    QTest::newRow("empty") << "" << QStringList{};
}

void TestCommonDialog::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(QtCommonDialog::nameFilters(filter), expected);
}

void TestCommonDialog::listsWhatEachFilterTakes_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QStringList>("listed");
    const QStringList applications{"Applications (*.exe;*.bat;*.com)", "All files (*.*)"};
    // Directories first, then files, without regard to case.
    QTest::newRow("applications: executables, desktop entries, the old kinds")
        << ApplicationsFilter << 0 << applications
        << QStringList{"sub", "run-me", "SETUP.EXE", "tool.desktop"};
    QTest::newRow("all files") << ApplicationsFilter << 1 << applications
                               << QStringList{"sub",       "data.deg",  "favicon.ico",
                                              "notes.txt", "old.xpm",   "picture.png",
                                              "run-me",    "SETUP.EXE", "tool.desktop",
                                              "vector.SVG"};
    // The icon filter lists picture files as well; "vector.SVG" is included despite its upper-case
    // extension.
    QTest::newRow("icon files: pictures too")
        << IconFilter << 0 << QStringList{"Icon files (*.ico;*.exe)"}
        << QStringList{"sub",    "favicon.ico", "old.xpm",      "picture.png",
                       "run-me", "SETUP.EXE",   "tool.desktop", "vector.SVG"};
}

void TestCommonDialog::listsWhatEachFilterTakes()
{
    QFETCH(QString, filter);
    QFETCH(int, choice);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, listed);
    TestEnvironment env;
    const QString directory = env.makeDirectory("files");
    env.makeDirectory("files/sub");
    env.writeFile("files/run-me", "#!/bin/sh\n", true);
    env.writeFile("files/tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\n"
                                        "Exec=/bin/true\n");
    for (const char* name : {"SETUP.EXE", "favicon.ico", "picture.png", "vector.SVG", "old.xpm",
                             "notes.txt", "data.deg"})
        env.writeFile(QStringLiteral("files/") + QLatin1String(name), "x");

    ShownDialog shown(filter, directory);
    // Widgets are inspected only once the window has been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(shown.dialog.get()));
    // The user reads the descriptions as they were given.
    QCOMPARE(shown.choices(choices.first()), choices);
    QComboBox* box = shown.filterChoice(choices.first());
    box->setFocus();
    // Each Down on the focused combo box moves one choice further, so "choice" presses select that
    // filter as a user would.
    for (int i = 0; i < choice; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), choice);
    // QFileSystemModel loads asynchronously, so the comparison is retried until the listing is
    // complete.
    QTRY_COMPARE(shown.listed(directory), listed);
}

QTEST_MAIN(TestCommonDialog)
#include "test_common_dialog.moc"
