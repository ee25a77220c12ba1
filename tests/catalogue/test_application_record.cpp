// SPDX-License-Identifier: MIT
#include "catalogue/application_record.h"
#include "catalogue/application_records.h"
#include "platform/failure.h"
#include "shell/settings_store.h"
#include "test_environment.h"

#include <QProcess>
#include <QSet>
#include <QTest>

#include <algorithm>

// Lets ApplicationEntry be a QTest data column, read back with QFETCH.
Q_DECLARE_METATYPE(ApplicationEntry)

namespace {
// The arguments come as name, target, icon, number, whereas a record holds
// number;target;name;icon.
ApplicationEntry entry(const char* name, const char* target, const char* icon, qint16 number)
{
    ApplicationEntry result;
    result.Name = QString::fromUtf8(name);
    result.Target = QString::fromUtf8(target);
    result.Icon = QString::fromUtf8(icon);
    result.Number = number;
    return result;
}

// The entry as the list reads it from the store.
ApplicationEntry listed(const QString& key, const QString& value)
{
    // Key and Stored are what the edit tests expect an entry read from the list to carry: the key
    // it came from and the exact text read.
    ApplicationEntry result = ApplicationRecord::parse(value);
    result.Key = key;
    result.Stored = value;
    return result;
}

void seed(SettingsStore& store, const QList<std::pair<QString, QString>>& records)
{
    // One saveSetting per pair, in the given order; pairsComeInStoreOrder shows that the store
    // keeps that order.
    for (const auto& [key, value] : records)
        store.saveSetting("DUROVOZ", "Applications", key, value);
}

QStringList keysOf(const SettingsStore::Pairs& pairs)
{
    QStringList keys;
    for (const auto& pair : pairs)
        keys << pair.first;
    return keys;
}

// The entries the list shows, as it reads them: those whose records read.
QList<ApplicationEntry> shownOf(const SettingsStore::Pairs& pairs)
{
    QList<ApplicationEntry> shown;
    // A record whose parse throws Failure is left out, as APP03 of DesignRecords is, whose number
    // reads "three".
    for (const auto& [key, value] : pairs) {
        try {
            shown << listed(key, value);
        } catch (const Failure&) {
        }
    }
    return shown;
}

QString storedOrder(const SettingsStore& store)
{
    // "<absent>" as the default tells a missing order apart from a stored one.
    return store.getSetting("DURovoz", "DUROVOZ", "ApplicationOrder", "<absent>");
}

// Four records as the design writes them, one of which does not read.
const SettingsStore::Pairs DesignRecords{{"APP01", "1;/opt/a;A;/opt/a"},
                                         {"APP02", "2;/opt/b;B;/opt/b"},
                                         {"APP03", "three;/opt/c;C;/opt/c"},
                                         {"APP04", "4;/opt/d;D;/opt/d"}};
} // namespace

// Two groups of slots: the record text alone (parse, format, key, canHold, withField), then
// ApplicationRecords against a store in a TestEnvironment's settings path.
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
    void withFieldKeepsTheRest_data();
    void withFieldKeepsTheRest();

    void addTakesTheFirstFreeNumber_data();
    void addTakesTheFirstFreeNumber();
    void noFreeNumberAmongAThousand();
    void addAllTakesTheFreeNumbersInTurn();
    void editsAddressTheKeyReadFrom_data();
    void editsAddressTheKeyReadFrom();
    void pairsComeInStoreOrder();
    void twoProgramsAddingAtOnceKeepEveryApplication();
    void listOrder_data();
    void listOrder();
    void moveStoresTheOrderAndNoRecord_data();
    void moveStoresTheOrderAndNoRecord();
    void moveOfAStaleListWritesNothing_data();
    void moveOfAStaleListWritesNothing();
    void addAndRemoveKeepTheOrderTrue();
};

void TestApplicationRecord::parse_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<ApplicationEntry>("expected");
    // Traced: the parts 3, target, A, B and icon give number 3, target "target", name "A" and icon
    // "B"; the fifth part is dropped.
    QTest::newRow("four parts") << "3;C:\\TOOLS\\X.EXE;My tool;C:\\TOOLS\\X.EXE"
                                << entry("My tool", "C:\\TOOLS\\X.EXE", "C:\\TOOLS\\X.EXE", 3);
    QTest::newRow("fifth part ignored")
        << "4;/bin/x;X;/bin/x.png;extra;more" << entry("X", "/bin/x", "/bin/x.png", 4);
    QTest::newRow("name with separator shifts the fields")
        << "3;target;A;B;icon" << entry("A", "target", "B", 3);
    QTest::newRow("empty name") << "5;/usr/bin/view;;/usr/bin/view"
                                << entry("", "/usr/bin/view", "/usr/bin/view", 5);
    // Three separators make four parts, so only the number has to read.
    QTest::newRow("all parts empty but the number") << "12;;;" << entry("", "", "", 12);
    // Blanks round a field are kept, not trimmed.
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
    // Rows that must throw: fewer than four parts, a number that is empty or not a number, and
    // 40000, past qint16's 32767.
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
    // The number is written unpadded, and an empty name leaves two separators side by side.
    QTest::newRow("empty name") << entry("", "/t", "/i", 100) << "100;/t;;/i";
}

void TestApplicationRecord::formatIsReadBack()
{
    QFETCH(ApplicationEntry, entry);
    QFETCH(QString, value);
    QCOMPARE(ApplicationRecord::format(entry), value);
    // Parsing the formatted text gives the entry back, so format and parse agree on the field
    // order.
    QCOMPARE(ApplicationRecord::parse(value), entry);
}

void TestApplicationRecord::key_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("key");
    // Keys pad the number to two digits at least: 5 is APP05, while 100 and 1000 keep all their
    // digits.
    QTest::newRow("1") << 1 << "APP01";
    QTest::newRow("5") << 5 << "APP05";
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
    // Only the separator is refused; a blank or an empty text can be held.
    QVERIFY(ApplicationRecord::canHold("/usr/bin/my tool"));
    QVERIFY(ApplicationRecord::canHold(""));
    QVERIFY(!ApplicationRecord::canHold("A;B"));
}

void TestApplicationRecord::withFieldKeepsTheRest_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // withField rewrites one field of the stored text and copies the rest as it stands.
    QTest::newRow("target") << "3;/a;A;/i" << int(ApplicationRecord::Field::Target) << "/b"
                            << "3;/b;A;/i";
    QTest::newRow("name") << "3;/a;A;/i" << int(ApplicationRecord::Field::Name) << ""
                          << "3;/a;;/i";
    QTest::newRow("icon") << "3;/a;A;/i" << int(ApplicationRecord::Field::Icon) << "/j"
                          << "3;/a;A;/j";
    // The number as it is spelled and the parts after the fourth stay.
    QTest::newRow("number and extra parts kept")
        << "007;/a;A;/i;extra" << int(ApplicationRecord::Field::Name) << "B"
        << "007;/a;B;/i;extra";
}

void TestApplicationRecord::withFieldKeepsTheRest()
{
    QFETCH(QString, value);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The field travels as an int in the data table and is cast back here.
    QCOMPARE(ApplicationRecord::withField(value, ApplicationRecord::Field(field), text), expected);
}

void TestApplicationRecord::addTakesTheFirstFreeNumber_data()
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
    // APP01 has an empty value, so number 1 counts as free and add writes over it.
    QTest::newRow("empty value is free")
        << QStringList{"APP01", "APP02"} << QStringList{"", "2;b;b;b"} << 1;
    // "app01" is read as holding number 1, so the next free number is 2.
    QTest::newRow("key case does not matter")
        << QStringList{"app01"} << QStringList{"1;a;a;a"} << 2;
}

void TestApplicationRecord::addTakesTheFirstFreeNumber()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, values);
    QFETCH(int, expected);
    // Each row gets a fresh settings file, seeded pair by pair.
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    for (int i = 0; i < keys.size(); ++i)
        seed(store, {{keys.at(i), values.at(i)}});
    ApplicationRecords records(store);
    // Number 0 is given; add picks the number, the key and the stored text, all checked below.
    const std::optional<ApplicationEntry> added = records.add(entry("n", "/t", "/i", 0));
    QVERIFY(added);
    // Example: expected 2 gives "2;/t;n;/i" under APP02.
    const QString value = QString::number(expected) + ";/t;n;/i";
    QCOMPARE(added->Number, qint16(expected));
    QCOMPARE(added->Key, ApplicationRecord::key(expected));
    QCOMPARE(added->Stored, value);
    // The record is written under the key of its number and reads back from the store as it was
    // returned.
    QCOMPARE(store.getSetting("DUROVOZ", "APPLICATIONS", ApplicationRecord::key(expected)), value);
    for (int i = 0; i < keys.size(); ++i) {
        // Empty values are skipped, since in the empty-value row add writes over APP01.
        if (!values.at(i).isEmpty())
            QCOMPARE(store.getSetting("DUROVOZ", "APPLICATIONS", keys.at(i)), values.at(i));
    }
}

void TestApplicationRecord::noFreeNumberAmongAThousand()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    // Every number from 1 to 1000 but 100 is taken.
    for (int i = 1; i <= 1000; ++i) {
        if (i != 100)
            seed(store, {{ApplicationRecord::key(i), QString::number(i) + ";t;n;i"}});
    }
    ApplicationRecords records(store);
    // The gap at 100 is found and filled; after that, with 1 to 1000 all taken, add returns
    // nullopt and the pairs stay as they were.
    QCOMPARE(records.add(entry("n", "t", "i", 0))->Number, qint16(100));
    QCOMPARE(store.getSetting("DUROVOZ", "APPLICATIONS", "APP100"), QString("100;t;n;i"));
    const auto before = records.pairs();
    QCOMPARE(records.add(entry("m", "t", "i", 0)), std::nullopt);
    QCOMPARE(records.pairs(), before);
}

void TestApplicationRecord::addAllTakesTheFreeNumbersInTurn()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    // Free: 2, 4 (given back), 999 and 1000; seeded in one transaction, for speed.
    store.transact([](SettingsStore::Transaction& transaction) {
        for (int i = 1; i <= 998; ++i) {
            // 2 is never written, and 4 gets a null value, which the adds treat as free, as they
            // do an empty one.
            if (i != 2)
                transaction.save("DUROVOZ", "Applications", ApplicationRecord::key(i),
                                 i == 4 ? QString() : QString::number(i) + ";t;n;i");
        }
    });
    ApplicationRecords records(store);
    const QList<ApplicationEntry> added = records.addAll(
        {entry("a", "/a", "/a", 0), entry("b", "/b", "/b", 0), entry("c", "/c", "/c", 0),
         entry("d", "/d", "/d", 0), entry("e", "/e", "/e", 0)});
    // In the entries' order, each under the next free number; the last has none left.
    QList<qint16> numbers;
    QStringList names;
    for (const ApplicationEntry& stored : added) {
        numbers << stored.Number;
        names << stored.Name;
        QCOMPARE(stored.Key, ApplicationRecord::key(stored.Number));
        // Each entry's Key matches its number, and the store holds exactly its Stored text.
        QCOMPARE(store.getSetting("DUROVOZ", "APPLICATIONS", stored.Key), stored.Stored);
    }
    QCOMPARE(numbers, (QList<qint16>{2, 4, 999, 1000}));
    QCOMPARE(names, (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(store.getSetting("DUROVOZ", "APPLICATIONS", "APP999"), QString("999;/c;c;/c"));
    // With 1 to 1000 all taken, addAll stores nothing and returns an empty list.
    QCOMPARE(records.addAll({entry("f", "/f", "/f", 0)}), QList<ApplicationEntry>{});
}

void TestApplicationRecord::editsAddressTheKeyReadFrom_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<bool>("done");
    QTest::newRow("unchanged") << "APP03"
                               << "3;t;n;i"
                               << "3;t;n;i" << true;
    // Key APP05 holds number 7: that record is APP05's, and APP07 is not touched.
    QTest::newRow("number differs from the key") << "APP05"
                                                 << "7;t;n;i"
                                                 << "7;t;n;i" << true;
    QTest::newRow("negative number") << "APP-05"
                                     << "-5;t;n;i"
                                     << "-5;t;n;i" << true;
    // Another copy of the program changed or replaced the record meanwhile.
    QTest::newRow("changed since read") << "APP03"
                                        << "3;u;other;i"
                                        << "3;t;n;i" << false;
    QTest::newRow("removed since read") << "APP03" << QString() << "3;t;n;i" << false;
}

void TestApplicationRecord::editsAddressTheKeyReadFrom()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, listed);
    QFETCH(bool, done);
    // Each row runs twice, replacing and then removing, each time in a fresh environment.
    for (const bool removing : {false, true}) {
        TestEnvironment env;
        SettingsStore store(env.settingsPath());
        // APP01 and APP07 are bystanders; APP07 shows that an edit of APP05 holding number 7 goes
        // to APP05 only.
        seed(store, {{"APP01", "1;a;a;a"}, {"APP07", "7;s;s;s"}});
        // A null stored value leaves the key unwritten: the record that was read is gone.
        if (!stored.isNull())
            seed(store, {{key, stored}});
        const SettingsStore::Pairs before = store.getAllSettings("DUROVOZ", "APPLICATIONS");
        ApplicationRecords records(store);
        // The :: reaches the helper listed(), which the QString fetched as listed hides here.
        const ApplicationEntry entry = ::listed(key, listed);
        const QString value =
            ApplicationRecord::withField(listed, ApplicationRecord::Field::Name, "renamed");
        // done is true only where the store still holds the text that was read; otherwise nothing
        // is written, as the comparison below checks.
        QCOMPARE(removing ? records.remove(entry) : records.replace(entry, value), done);
        SettingsStore::Pairs expected = before;
        if (done) {
            // The expected section is the seeded one with only that key's pair removed, or its
            // value replaced in its place.
            const auto at = std::find_if(expected.begin(), expected.end(),
                                         [&](const auto& pair) { return pair.first == key; });
            if (removing)
                expected.erase(at);
            else
                at->second = value;
        }
        QCOMPARE(store.getAllSettings("DUROVOZ", "APPLICATIONS"), expected);
    }
}

void TestApplicationRecord::pairsComeInStoreOrder()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    seed(store, {{"APP03", "3;c;c;c"}, {"APP01", "1;a;a;a"}, {"APP02", "2;b;b;b"}});
    seed(store, {{"APP03", "3;c;C;c"}}); // a replaced value keeps its place
    QCOMPARE(
        ApplicationRecords(store).pairs(),
        (SettingsStore::Pairs{{"APP03", "3;c;C;c"}, {"APP01", "1;a;a;a"}, {"APP02", "2;b;b;b"}}));
}

void TestApplicationRecord::twoProgramsAddingAtOnceKeepEveryApplication()
{
    constexpr int Each = 100;
    // Twenty trials, each with a fresh store shared by two adder processes of 100 additions each.
    for (int trial = 0; trial < 20; ++trial) {
        TestEnvironment env;
        // Two programs add at once through the program's own records.
        QProcess first;
        QProcess second;
        // RECORD_ADDER names the program built from record_adder.cpp; both start before either is
        // waited on, so their writes can interleave.
        first.start(RECORD_ADDER, {env.settingsPath(), QString::number(Each), "a"});
        second.start(RECORD_ADDER, {env.settingsPath(), QString::number(Each), "b"});
        for (QProcess* adder : {&first, &second}) {
            // -1 waits with no time limit.
            QVERIFY(adder->waitForFinished(-1));
            QCOMPARE(adder->exitStatus(), QProcess::NormalExit);
            // On failure the message is the adder's standard error, which names the add that
            // failed.
            QVERIFY2(adder->exitCode() == 0, adder->readAllStandardError().constData());
        }
        SettingsStore store(env.settingsPath());
        const SettingsStore::Pairs pairs = ApplicationRecords(store).pairs();
        // 200 pairs, each under the key of its number, with 200 distinct names, 200 distinct
        // numbers and 200 the highest: the numbers are exactly 1 to 200, so no add was lost or
        // took a number twice.
        QCOMPARE(pairs.size(), 2 * Each);
        QSet<QString> names;
        QSet<int> numbers;
        for (const auto& [key, value] : pairs) {
            const ApplicationEntry added = ApplicationRecord::parse(value);
            QCOMPARE(key, ApplicationRecord::key(added.Number));
            names << added.Name;
            numbers << added.Number;
        }
        QCOMPARE(names.size(), 2 * Each);
        QCOMPARE(numbers.size(), 2 * Each);
        QCOMPARE(*std::max_element(numbers.begin(), numbers.end()), 2 * Each);
    }
}

void TestApplicationRecord::listOrder_data()
{
    QTest::addColumn<QStringList>("stored"); // the records' keys in the store's order
    QTest::addColumn<QString>("order");      // the order value; null: none stored
    QTest::addColumn<QStringList>("listed");
    // The order value is the keys joined by newlines, stored as ApplicationOrder.
    const QStringList three{"APP03", "APP01", "APP02"};
    QTest::newRow("no order: the store's") << three << QString() << three;
    QTest::newRow("every key named")
        << three << "APP02\nAPP03\nAPP01" << QStringList{"APP02", "APP03", "APP01"};
    // The named keys come first; APP03 and APP01, not named, follow in the store's order.
    QTest::newRow("the others after, in the store's order")
        << QStringList{"APP03", "APP01", "APP02", "APP04"} << "APP02\nAPP04"
        << QStringList{"APP02", "APP04", "APP03", "APP01"};
    QTest::newRow("names without a record passed over")
        << three << "APP09\nAPP02\nAPP05" << QStringList{"APP02", "APP03", "APP01"};
    QTest::newRow("names in any letter case")
        << three << "app02\nApp01" << QStringList{"APP02", "APP01", "APP03"};
    QTest::newRow("a name twice counts once")
        << three << "APP02\nAPP01\nAPP02" << QStringList{"APP02", "APP01", "APP03"};
}

void TestApplicationRecord::listOrder()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, order);
    QFETCH(QStringList, listed);
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    // The value's number is the key's digits: APP03 gets "03;t;n;i", which is checked unchanged
    // below.
    for (const QString& key : stored)
        seed(store, {{key, key.mid(3) + ";t;n;i"}});
    // A null order writes nothing, so the list falls back on the store's order.
    if (!order.isNull())
        store.saveSetting("DURovoz", "DUROVOZ", "ApplicationOrder", order);
    const SettingsStore::Pairs pairs = ApplicationRecords(store).pairs();
    QCOMPARE(keysOf(pairs), listed);
    // Each value comes through unchanged: the ordering rearranges the pairs and rewrites none.
    for (const auto& [key, value] : pairs)
        QCOMPARE(value, key.mid(3) + ";t;n;i");
}

void TestApplicationRecord::moveStoresTheOrderAndNoRecord_data()
{
    QTest::addColumn<int>("from"); // indexes among the entries shown: A, B, D
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("listed");
    // First to last: A goes after D, giving APP02, APP04, APP01, with APP03, not among those
    // shown, after them.
    QTest::newRow("first to last") << 0 << 2 << QStringList{"APP02", "APP04", "APP01", "APP03"};
    QTest::newRow("last to first") << 2 << 0 << QStringList{"APP04", "APP01", "APP02", "APP03"};
    QTest::newRow("one earlier") << 1 << 0 << QStringList{"APP02", "APP01", "APP04", "APP03"};
    QTest::newRow("one later") << 1 << 2 << QStringList{"APP01", "APP04", "APP02", "APP03"};
}

void TestApplicationRecord::moveStoresTheOrderAndNoRecord()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, listed);
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    seed(store, DesignRecords);
    ApplicationRecords records(store);
    // No order is stored before the first move.
    QCOMPARE(storedOrder(store), QString("<absent>"));
    // The move takes the list as shownOf reads it, so its indexes pass over the unreadable APP03.
    QVERIFY(records.move(shownOf(records.pairs()), from, to));
    // The records are the design's still, each under its key and in its place;
    // the one that does not read goes after those the user placed.
    QCOMPARE(store.getAllSettings("DUROVOZ", "APPLICATIONS"), DesignRecords);
    QCOMPARE(keysOf(records.pairs()), listed);
    // The stored order names only the three entries shown; APP03 is left out.
    QCOMPARE(storedOrder(store), QStringList(listed.mid(0, 3)).join('\n'));

    // The next move starts from that order.
    QVERIFY(records.move(shownOf(records.pairs()), 0, 1));
    // Moving index 0 to 1 swaps the first two of the order just stored.
    listed.swapItemsAt(0, 1);
    QCOMPARE(keysOf(records.pairs()), listed);
    QCOMPARE(store.getAllSettings("DUROVOZ", "APPLICATIONS"), DesignRecords);
}

void TestApplicationRecord::moveOfAStaleListWritesNothing_data()
{
    QTest::addColumn<QString>("change"); // what another copy did after the list was read
    QTest::addColumn<bool>("moved");
    // Each change to the records or to the order leaves this copy's list stale; the directory row
    // writes only WorkingDir.
    QTest::newRow("moved an entry") << "move" << false;
    QTest::newRow("renamed an entry") << "rename" << false;
    QTest::newRow("added an entry") << "add" << false;
    QTest::newRow("removed an entry") << "remove" << false;
    QTest::newRow("removed the order") << "forget" << false;
    // A launch records its directory: the list is what it was.
    QTest::newRow("saved another setting") << "directory" << true;
}

void TestApplicationRecord::moveOfAStaleListWritesNothing()
{
    QFETCH(QString, change);
    QFETCH(bool, moved);
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    seed(store, DesignRecords);
    ApplicationRecords records(store);
    // This copy has an order of its own already.
    QVERIFY(records.move(shownOf(records.pairs()), 2, 0));
    // shown is APP04, APP01, APP02, the order this copy has just stored.
    const QList<ApplicationEntry> shown = shownOf(records.pairs());
    {
        // A second SettingsStore on the same file stands for another copy; its scope ends before
        // this copy moves.
        SettingsStore otherStore(env.settingsPath());
        ApplicationRecords other(otherStore);
        const QList<ApplicationEntry> theirs = shownOf(other.pairs());
        if (change == "move")
            QVERIFY(other.move(theirs, 0, 1));
        else if (change == "rename")
            QVERIFY(other.replace(theirs.at(2), "2;/opt/b;Bee;/opt/b"));
        else if (change == "add")
            QVERIFY(other.add(entry("E", "/opt/e", "/opt/e", 0)));
        else if (change == "remove")
            QVERIFY(other.remove(theirs.at(1)));
        else if (change == "forget")
            otherStore.deleteSetting("DURovoz", "DUROVOZ", "ApplicationOrder");
        else
            otherStore.saveSetting("DURovoz", "DUROVOZ", "WorkingDir", "/tmp");
    }
    // The snapshots are taken after the other copy's change, so the checks below see only what
    // this move wrote.
    const SettingsStore::Pairs recordsBefore = store.getAllSettings("DUROVOZ", "APPLICATIONS");
    const QString orderBefore = storedOrder(store);
    // The move succeeds only when the change was to another setting; moving APP04 from first to
    // last then stores APP01, APP02, APP04.
    QCOMPARE(records.move(shown, 0, 2), moved);
    // Either way the records section is untouched: a move writes only the order.
    QCOMPARE(store.getAllSettings("DUROVOZ", "APPLICATIONS"), recordsBefore);
    if (moved)
        QCOMPARE(storedOrder(store), QString("APP01\nAPP02\nAPP04"));
    else
        QCOMPARE(storedOrder(store), orderBefore);
}

void TestApplicationRecord::addAndRemoveKeepTheOrderTrue()
{
    TestEnvironment env;
    SettingsStore store(env.settingsPath());
    seed(store, {{"APP01", "1;a;a;a"}, {"APP02", "2;b;b;b"}, {"APP03", "3;c;c;c"}});
    ApplicationRecords records(store);
    // Until the user moves an entry, adding and removing write no order.
    QVERIFY(records.remove(shownOf(records.pairs()).at(2)));
    // Number 3, freed by removing APP03, is taken again by this add.
    QVERIFY(records.add(entry("c", "c", "c", 0)));
    QCOMPARE(storedOrder(store), QString("<absent>"));

    // Moving 0 to 2 over APP01, APP02, APP03 stores APP02, APP03, APP01.
    QVERIFY(records.move(shownOf(records.pairs()), 0, 2));
    QCOMPARE(storedOrder(store), QString("APP02\nAPP03\nAPP01"));
    // A removed entry leaves the order; the entry that takes its number
    // back is added last, not in the place its namesake had.
    QVERIFY(records.remove(shownOf(records.pairs()).at(0)));
    QCOMPARE(storedOrder(store), QString("APP03\nAPP01"));
    const std::optional<ApplicationEntry> added = records.add(entry("new", "n", "n", 0));
    QVERIFY(added);
    QCOMPARE(added->Key, QString("APP02"));
    QCOMPARE(keysOf(records.pairs()), (QStringList{"APP03", "APP01", "APP02"}));
    QCOMPARE(storedOrder(store), QString("APP03\nAPP01\nAPP02"));
}

// A main without a GUI application, which runs every private slot of the class.
QTEST_GUILESS_MAIN(TestApplicationRecord)
#include "test_application_record.moc"
