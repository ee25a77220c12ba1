// SPDX-License-Identifier: MIT
#include "catalogue/application_record.h"
#include "catalogue/application_records.h"
#include "platform/failure.h"
#include "shell/settings_store.h"
#include "test_environment.h"

#include <QTest>

Q_DECLARE_METATYPE(ApplicationEntry)

namespace {
ApplicationEntry entry(const char* name, const char* target, const char* icon, qint16 number)
{
    return {QString::fromUtf8(name), QString::fromUtf8(target), QString::fromUtf8(icon), number};
}

void seed(SettingsStore& store, const QList<std::pair<QString, QString>>& records)
{
    for (const auto& [key, value] : records)
        store.saveSetting("DUROVOZ", "Applications", key, value);
}
} // namespace

class TestApplicationRecord : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void unreadable_data();
    void unreadable();
    void formatIsReadBack_data();
    void formatIsReadBack();
    void key_data();
    void key();
    void separatorCannotBeHeld();

    void firstFreeNumber_data();
    void firstFreeNumber();
    void noFreeNumberAmongAThousand();
    void writeUsesTheEntrysOwnNumber();
    void valuesComeInStoreOrder();
};

void TestApplicationRecord::parse_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<ApplicationEntry>("expected");
    QTest::newRow("four parts") << "3;C:\\TOOLS\\X.EXE;My tool;C:\\TOOLS\\X.EXE"
                                << entry("My tool", "C:\\TOOLS\\X.EXE", "C:\\TOOLS\\X.EXE", 3);
    QTest::newRow("fifth part ignored")
        << "4;/bin/x;X;/bin/x.png;extra;more" << entry("X", "/bin/x", "/bin/x.png", 4);
    QTest::newRow("name with separator shifts the fields")
        << "3;target;A;B;icon" << entry("A", "target", "B", 3);
    QTest::newRow("empty name") << "5;/usr/bin/view;;/usr/bin/view"
                                << entry("", "/usr/bin/view", "/usr/bin/view", 5);
    QTest::newRow("all parts empty but the number") << "12;;;" << entry("", "", "", 12);
    QTest::newRow("blanks kept") << "7; a b ; name ; c " << entry(" name ", " a b ", " c ", 7);
}

void TestApplicationRecord::parse()
{
    QFETCH(QString, value);
    QFETCH(ApplicationEntry, expected);
    QCOMPARE(ApplicationRecord::parse(value), expected);
}

void TestApplicationRecord::unreadable_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << "";
    QTest::newRow("three parts") << "3;target;name";
    QTest::newRow("number not a number") << "three;target;name;icon";
    QTest::newRow("number empty") << ";target;name;icon";
    QTest::newRow("number beyond 16 bits") << "40000;target;name;icon";
}

void TestApplicationRecord::unreadable()
{
    QFETCH(QString, value);
    QVERIFY_THROWS_EXCEPTION(Failure, (void)ApplicationRecord::parse(value));
}

void TestApplicationRecord::formatIsReadBack_data()
{
    QTest::addColumn<ApplicationEntry>("entry");
    QTest::addColumn<QString>("value");
    // Renaming entry 5 to Viewer rewrites its record whatever its place.
    QTest::newRow("renamed") << entry("Viewer", "C:\\UTIL\\VIEW.EXE", "C:\\UTIL\\VIEW.EXE", 5)
                             << "5;C:\\UTIL\\VIEW.EXE;Viewer;C:\\UTIL\\VIEW.EXE";
    QTest::newRow("added") << entry("/opt/view", "/opt/view", "/opt/view", 3)
                           << "3;/opt/view;/opt/view;/opt/view";
    QTest::newRow("empty name") << entry("", "/t", "/i", 100) << "100;/t;;/i";
}

void TestApplicationRecord::formatIsReadBack()
{
    QFETCH(ApplicationEntry, entry);
    QFETCH(QString, value);
    QCOMPARE(ApplicationRecord::format(entry), value);
    QCOMPARE(ApplicationRecord::parse(value), entry);
}

void TestApplicationRecord::key_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("key");
    QTest::newRow("1") << 1 << "APP01";
    QTest::newRow("12") << 12 << "APP12";
    QTest::newRow("100") << 100 << "APP100";
    QTest::newRow("1000") << 1000 << "APP1000";
}

void TestApplicationRecord::key()
{
    QFETCH(int, number);
    QFETCH(QString, key);
    QCOMPARE(ApplicationRecord::key(number), key);
}

void TestApplicationRecord::separatorCannotBeHeld()
{
    QVERIFY(ApplicationRecord::canHold("/usr/bin/my tool"));
    QVERIFY(ApplicationRecord::canHold(""));
    QVERIFY(!ApplicationRecord::canHold("A;B"));
}

void TestApplicationRecord::firstFreeNumber_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty store") << QStringList{} << QStringList{} << 1;
    QTest::newRow("after two") << QStringList{"APP01", "APP02"} << QStringList{"1;a;a;a", "2;b;b;b"}
                               << 3;
    // APP02 was removed: its number comes back although APP05 exists.
    QTest::newRow("removed number reused") << QStringList{"APP01", "APP03", "APP05"}
                                           << QStringList{"1;a;a;a", "3;c;c;c", "5;e;e;e"} << 2;
    QTest::newRow("empty value is free")
        << QStringList{"APP01", "APP02"} << QStringList{"", "2;b;b;b"} << 1;
    QTest::newRow("key case does not matter")
        << QStringList{"app01"} << QStringList{"1;a;a;a"} << 2;
}

void TestApplicationRecord::firstFreeNumber()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, values);
    QFETCH(int, expected);
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    for (int i = 0; i < keys.size(); ++i)
        seed(store, {{keys.at(i), values.at(i)}});
    const ApplicationRecords records(store);
    QCOMPARE(records.firstFreeNumber(), std::optional<qint16>(qint16(expected)));
}

void TestApplicationRecord::noFreeNumberAmongAThousand()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    for (int i = 1; i <= 1000; ++i) {
        if (i != 100)
            seed(store, {{ApplicationRecord::key(i), QString::number(i) + ";t;n;i"}});
    }
    ApplicationRecords records(store);
    QCOMPARE(records.firstFreeNumber(), std::optional<qint16>(qint16(100)));
    records.write(entry("n", "t", "i", 100));
    QCOMPARE(store.getSetting("DUROVOZ", "APPLICATIONS", "APP100"), QString("100;t;n;i"));
    QCOMPARE(records.firstFreeNumber(), std::nullopt);
}

void TestApplicationRecord::writeUsesTheEntrysOwnNumber()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    // Key APP05 holds number 7: the record of that entry is APP07.
    seed(store, {{"APP05", "7;t;n;i"}});
    ApplicationRecords records(store);
    records.write(entry("renamed", "t", "i", 7));
    QCOMPARE(store.getSetting("DUROVOZ", "Applications", "APP05"), QString("7;t;n;i"));
    QCOMPARE(store.getSetting("DUROVOZ", "Applications", "APP07"), QString("7;t;renamed;i"));
    records.remove(7);
    QCOMPARE(store.getSetting("DUROVOZ", "Applications", "APP07", "<absent>"), QString("<absent>"));
    QVERIFY_THROWS_EXCEPTION(Failure, records.remove(7));
}

void TestApplicationRecord::valuesComeInStoreOrder()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    seed(store, {{"APP03", "3;c;c;c"}, {"APP01", "1;a;a;a"}, {"APP02", "2;b;b;b"}});
    seed(store, {{"APP03", "3;c;C;c"}}); // a replaced value keeps its place
    QCOMPARE(ApplicationRecords(store).values(), (QStringList{"3;c;C;c", "1;a;a;a", "2;b;b;b"}));
}

QTEST_GUILESS_MAIN(TestApplicationRecord)
#include "test_application_record.moc"
