// SPDX-License-Identifier: MIT
#include "platform/failure.h"
#include "platform/qt_common_dialog.h"
#include "scripted_common_dialog.h"

#include <QTest>

class TestCommonDialog : public QObject {
    Q_OBJECT
private slots:
    void keepsTheChosenName();
    void cancel();
    void nameFilters_data();
    void nameFilters();
};

void TestCommonDialog::keepsTheChosenName()
{
    ScriptedCommonDialog dialog;
    dialog.answers = {QString("/opt/a.exe"), QString("/opt/b.exe")};
    dialog.setFilter("All files (*.*)|*.*");
    dialog.ShowOpen();
    QCOMPARE(dialog.fileName(), QString("/opt/a.exe"));
    dialog.ShowOpen();
    QCOMPARE(dialog.shown.at(1).fileName, QString("/opt/a.exe"));
    QCOMPARE(dialog.shown.at(1).filter, QString("All files (*.*)|*.*"));
    QCOMPARE(dialog.fileName(), QString("/opt/b.exe"));
}

void TestCommonDialog::cancel()
{
    ScriptedCommonDialog dialog;
    dialog.setFileName("/opt/last.exe");
    dialog.ShowOpen(); // cancelled, not as an error
    QCOMPARE(dialog.fileName(), QString("/opt/last.exe"));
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
    QTest::newRow("applications")
        << "Applications (*.exe;*.bat;*.com)|*.exe;*.bat;*.com|All files (*.*)|*.*"
        << QStringList{"Applications (*.exe *.bat *.com)", "All files (*)"};
    QTest::newRow("icons") << "Icon files (*.ico;*.exe)|*.ico;*.exe"
                           << QStringList{"Icon files (*.ico *.exe)"};
    QTest::newRow("description without patterns")
        << "Pictures|*.png" << QStringList{"Pictures (*.png)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestCommonDialog::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(QtCommonDialog::nameFilters(filter), expected);
}

QTEST_GUILESS_MAIN(TestCommonDialog)
#include "test_common_dialog.moc"
