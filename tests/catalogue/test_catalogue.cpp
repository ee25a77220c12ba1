// SPDX-License-Identifier: MIT
#include "catalogue/builtin_icons.h"
#include "catalogue/catalogue.h"
#include "platform/program_info.h"
#include "recording_file_icons.h"
#include "shell/settings_store.h"
#include "test_environment.h"

#include <QImage>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QColor Background(212, 208, 200);

// One catalogue over a private store and program directory.
struct Fixture {
    TestEnvironment env;
    ProgramInfo program{env.makeDirectory("program"), 2, 1, 3};
    SettingsStore store{env.settingsPath()};
    RecordingFileIcons icons;
    QListWidget list;
    Catalogue catalogue{list, store, icons, program, Background};

    void seed(const QString& key, const QString& value)
    {
        store.saveSetting("DUROVOZ", "Applications", key, value);
    }
    [[nodiscard]] QStringList texts() const
    {
        QStringList result;
        for (int row = 0; row < list.count(); ++row)
            result << list.item(row)->text();
        return result;
    }
    [[nodiscard]] QList<int> imageIndexes() const
    {
        QList<int> result;
        for (int row = 0; row < list.count(); ++row)
            result << list.item(row)->data(Catalogue::ImageIndexRole).toInt();
        return result;
    }
    [[nodiscard]] QImage image(int index) const
    {
        return catalogue.ImageList1().at(index - 1).picture.toImage();
    }
};

const QStringList ToolNames{"TAV", "DAReziv", "TAVGri", "TAVConv", "TAVTabl", "ZAVerodu"};

QImage builtinImage(int index)
{
    return builtinIcon(index).pixmap(QSize(32, 32), 1.0).toImage();
}

QImage plain(const QColor& colour)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool samePicture(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void builtinToolsOnly();
    void iconFileBesideProgram_data();
    void iconFileBesideProgram();
    void iconFileThatIsNoPicture();
    void customRecordAfterTheTools();
    void storeOrderAndSecondRebuild();
    void unreadableRecordsAreSkippedAndKept();
    void rebuildAfterLastRecordRemoved();
    void rebuildAskedForDuringRebuildRunsAfterIt();
    void positions();
};

void TestCatalogue::builtinToolsOnly()
{
    Fixture f;
    f.catalogue.RedrawAll();
    QCOMPARE(f.texts(), ToolNames);
    QCOMPARE(f.imageIndexes(), (QList<int>{2, 3, 4, 5, 6, 7}));
    QCOMPARE(f.catalogue.ImageList1().size(), 7);
    QCOMPARE(f.catalogue.ImageList1().at(0).key, QString("dummy"));
    QVERIFY(samePicture(f.image(1), plain(Qt::white)));
    for (int i = 0; i < 6; ++i) {
        QVERIFY(f.catalogue.ImageList1().at(i + 1).key.isEmpty());
        QVERIFY(samePicture(f.image(i + 2), builtinImage(i)));
        QCOMPARE(f.catalogue.BuiltinTools().at(i).Icon, QString("intern"));
    }
    QVERIFY(f.catalogue.CustomApplications().isEmpty());
    QVERIFY(f.icons.requests.isEmpty());
    QCOMPARE(f.list.viewMode(), QListView::IconMode);
}

void TestCatalogue::iconFileBesideProgram_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("upper case") << "TAVGRI.ICO";
    QTest::newRow("lower case") << "tavgri.ico";
    QTest::newRow("as stored") << "TAVgri.ico";
}

void TestCatalogue::iconFileBesideProgram()
{
    QFETCH(QString, fileName);
    Fixture f;
    const QString path = f.program.directory + "/" + fileName;
    QVERIFY(plain(Qt::darkGreen).save(path, "ICO"));
    f.catalogue.RedrawAll();
    QCOMPARE(f.catalogue.BuiltinTools().at(2).Icon, path);
    QVERIFY(samePicture(f.image(4), plain(Qt::darkGreen)));
    // The others keep the suite's own pictures.
    QVERIFY(samePicture(f.image(3), builtinImage(1)));
    QVERIFY(samePicture(f.image(5), builtinImage(3)));
}

void TestCatalogue::iconFileThatIsNoPicture()
{
    Fixture f;
    f.env.writeFile("program/tav.ico", "not a picture");
    f.seed("APP01", "1;/bin/a;A;/bin/a");
    f.catalogue.RedrawAll();
    QVERIFY(samePicture(f.image(2), builtinImage(0)));
    QCOMPARE(f.texts(), (ToolNames + QStringList{"A"}));
}

void TestCatalogue::customRecordAfterTheTools()
{
    Fixture f;
    f.seed("APP03", "3;C:\\TOOLS\\X.EXE;My tool;C:\\TOOLS\\X.EXE");
    f.catalogue.RedrawAll();
    QCOMPARE(f.list.count(), 7);
    QCOMPARE(f.list.item(6)->text(), QString("My tool"));
    QCOMPARE(f.imageIndexes().last(), 8);
    const ApplicationEntry* entry = f.catalogue.entryAt(7);
    QVERIFY(entry);
    QCOMPARE(entry->Number, qint16(3));
    QCOMPARE(entry->Target, QString("C:\\TOOLS\\X.EXE"));
    QCOMPARE(f.icons.requests, QStringList{"C:\\TOOLS\\X.EXE"});
    QVERIFY(samePicture(f.image(8), plain(RecordingFileIcons::colourOf("C:\\TOOLS\\X.EXE"))));
}

void TestCatalogue::storeOrderAndSecondRebuild()
{
    Fixture f;
    f.seed("APP02", "2;/opt/b;Bee;/opt/b.png");
    f.seed("APP01", "1;/opt/a;Ay;/opt/a.png");
    f.catalogue.RedrawAll();
    const QStringList texts = f.texts();
    const QList<int> indexes = f.imageIndexes();
    const QList<ApplicationEntry> custom = f.catalogue.CustomApplications();
    QCOMPARE(texts, (ToolNames + QStringList{"Bee", "Ay"}));
    QCOMPARE(indexes, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(custom.at(0).Number, qint16(2));

    f.catalogue.RedrawAll();
    QCOMPARE(f.texts(), texts);
    QCOMPARE(f.imageIndexes(), indexes);
    QCOMPARE(f.catalogue.CustomApplications(), custom);
    QCOMPARE(f.catalogue.ImageList1().size(), 9);
    QVERIFY(samePicture(f.image(9), plain(RecordingFileIcons::colourOf("/opt/a.png"))));
}

void TestCatalogue::unreadableRecordsAreSkippedAndKept()
{
    Fixture f;
    const QStringList values{"1;/opt/a;A;/opt/a", "2;/opt/b;B", "three;/opt/c;C;/opt/c",
                             "4;/opt/d;D;/opt/d"};
    for (int i = 0; i < values.size(); ++i)
        f.seed(QString("APP%1").arg(i + 1, 2, 10, QChar('0')), values.at(i));
    f.catalogue.RedrawAll();
    QCOMPARE(f.texts(), (ToolNames + QStringList{"A", "D"}));
    QCOMPARE(f.catalogue.CustomApplications().size(), 2);
    QCOMPARE(f.catalogue.entryAt(8)->Number, qint16(4));
    QCOMPARE(f.imageIndexes().last(), 9);
    QStringList stored;
    for (const auto& pair : f.store.getAllSettings("DUROVOZ", "APPLICATIONS"))
        stored << pair.second;
    QCOMPARE(stored, values);
}

void TestCatalogue::rebuildAfterLastRecordRemoved()
{
    Fixture f;
    f.seed("APP01", "1;/opt/a;A;/opt/a");
    f.catalogue.RedrawAll();
    QCOMPARE(f.list.count(), 7);
    f.store.deleteSetting("DUROVOZ", "Applications", "APP01");
    f.catalogue.RedrawAll();
    QCOMPARE(f.texts(), ToolNames);
    QVERIFY(f.catalogue.CustomApplications().isEmpty());
    QCOMPARE(f.catalogue.ImageList1().size(), 7);
}

void TestCatalogue::rebuildAskedForDuringRebuildRunsAfterIt()
{
    Fixture f;
    f.seed("APP01", "1;/opt/a;A;/opt/a");
    f.seed("APP02", "2;/opt/b;B;/opt/b");
    struct Seen {
        bool rebuilding = true;
        int items = 0;
        int custom = 0;
    };
    std::optional<Seen> seen;
    bool asked = false;
    // While the first icon is extracted, an event arrives that asks for a
    // rebuild and a command: the rebuild's yield runs it.
    f.icons.whileExtracting = [&](const QString&) {
        if (asked)
            return;
        asked = true;
        QTimer::singleShot(0, &f.catalogue, [&] {
            f.catalogue.RedrawAll();
            f.catalogue.whenIdle([&] {
                seen = Seen{f.catalogue.isRebuilding(), int(f.list.count()),
                            int(f.catalogue.CustomApplications().size())};
            });
        });
    };
    QSignalSpy rebuilt(&f.catalogue, &Catalogue::rebuilt);
    f.catalogue.RedrawAll();
    QVERIFY(asked);
    // The asked-for rebuild ran after the first, not inside it.
    QCOMPARE(f.icons.requests, (QStringList{"/opt/a", "/opt/b", "/opt/a", "/opt/b"}));
    QCOMPARE(rebuilt.count(), 1);
    QVERIFY(!seen);
    QTRY_VERIFY(seen.has_value());
    QVERIFY(!seen->rebuilding);
    QCOMPARE(seen->items, 8);
    QCOMPARE(seen->custom, 2);
}

void TestCatalogue::positions()
{
    Fixture f;
    f.seed("APP01", "1;/opt/a;A;/opt/a");
    f.catalogue.RedrawAll();
    QCOMPARE(f.catalogue.entryAt(0), nullptr);
    QCOMPARE(f.catalogue.entryAt(1)->Name, QString("TAV"));
    QCOMPARE(f.catalogue.entryAt(2)->Target, f.program.directory + "/DAReziv.exe");
    QCOMPARE(f.catalogue.entryAt(6)->Name, QString("ZAVerodu"));
    QCOMPARE(f.catalogue.entryAt(7)->Name, QString("A"));
    QCOMPARE(f.catalogue.entryAt(8), nullptr);
    QCOMPARE(f.catalogue.selectedPosition(), 0);
    f.list.item(6)->setSelected(true);
    QCOMPARE(f.catalogue.selectedPosition(), 7);
}

QTEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"
