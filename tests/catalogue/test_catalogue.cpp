// SPDX-License-Identifier: MIT
#include "catalogue/builtin_icons.h"
#include "catalogue/catalogue.h"
#include "gate.h"
#include "platform/failure.h"
#include "platform/logging.h"
#include "platform/program_info.h"
#include "recording_file_icons.h"
#include "shell/settings_store.h"
#include "store_faults.h"
#include "store_lock.h"
#include "test_environment.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// Colour every picture is painted over. The fixture sets it on the catalogue, and onSurface uses
// it as its default, so expected and shown images share one background.
const QColor Background(250, 250, 250);

// One catalogue over a private store and program directory.
struct Fixture {
    TestEnvironment env;
    // Program directory made fresh for each fixture. A tool's icon file put here is picked up at
    // the next rebuild, as iconFileBesideProgram checks.
    ProgramInfo program{env.makeDirectory("program"), 2, 1, 3};
    // Store at the environment's private path. A second SettingsStore or a StoreLock opened on the
    // same path acts as another program sharing the file.
    SettingsStore store{env.settingsPath()};
    // Answers each icon request with a plain colour taken from the path and records the file asked
    // for. Tests can therefore both predict a picture and count reads.
    RecordingFileIcons icons;
    // Declared after the store, icons and program it is built from. Members are built in
    // declaration order and destroyed in reverse, so those three exist for the catalogue's whole
    // life.
    Catalogue catalogue{store, icons, program};

    // Ratio 1.0 and the light background make builtinImage and onSurface, with their defaults,
    // describe what rows show until a test calls setSurface again.
    Fixture() { catalogue.setSurface(1.0, Background); }
    // The icons go with the fixture: the threads that read them end first.
    ~Fixture() { catalogue.ImageList1().waitForDone(); }

    // Writes through the fixture's own store. refreshIfChanged does not count these writes as a
    // change from elsewhere.
    void seed(const QString& key, const QString& value)
    {
        store.saveSetting("DUROVOZ", "Applications", key, value);
    }
    // Display text of each row, in model order from row 0 to rowCount-1.
    [[nodiscard]] QStringList texts() const
    {
        QStringList result;
        for (int row = 0; row < catalogue.rowCount(); ++row)
            result << catalogue.index(row).data().toString();
        return result;
    }
    // The picture the row at `position` shows once it has arrived.
    [[nodiscard]] QImage picture(int position)
    {
        // Rows load a picture only when wanted, so the request comes first. The event loop then
        // spins until it arrives. On timeout, qFatal ends the whole run, not just this test.
        catalogue.want(position);
        if (!QTest::qWaitFor([&] { return catalogue.hasPicture(position); }))
            qFatal("the picture of %d did not arrive", position);
        return shown(position);
    }
    // Reads the decoration now, without asking for it. Before a picture arrives this equals
    // onSurface of an empty image. Converting to ARGB32 lets QCOMPARE compare pixels whatever
    // format the pixmap had.
    [[nodiscard]] QImage shown(int position) const
    {
        return catalogue.indexAt(position)
            .data(Qt::DecorationRole)
            .value<QPixmap>()
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }
};

// The six built-in tools head the list at positions 1 to 6. Custom records follow from position 7.
const QStringList ToolNames{"TAV", "DAReziv", "TAVGri", "TAVConv", "TAVTabl", "ZAVerodu"};

// Expected look of a picture: painted over the background at the given ratio and converted to the
// format shown() returns.
QImage onSurface(const QImage& picture, qreal ratio = 1.0, const QColor& background = Background)
{
    return paintOver(picture, background, ratio).convertToFormat(QImage::Format_ARGB32);
}

// Bundled 32 px picture of tool `index`. The index counts from 0, while the tool's position counts
// from 1.
QImage builtinImage(int index)
{
    return onSurface(readPicture(builtinPictureFile(index, 32), 32));
}

// Solid square, written as an icon file or compared with what RecordingFileIcons answers.
QImage plain(const QColor& colour, int side = 32)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return image;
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
    void quietFailuresAreTracedWhenAsked();
    void rebuildAfterLastRecordRemoved();
    void rebuildRunsNoOtherEventsAndWaitsForNoPicture();
    void rebuildThatCannotReadKeepsTheList();
    void changesOfAnotherProgramAreCaughtUp();
    void orderChangedElsewhereIsCaughtUp();
    void picturesAreKeptUntilTheirFileChanges();
    void picturesFollowTheSurface();
    void pictureThatDoesNotAnswerHoldsNothingElse();
    void longNameIsShownShortened();
    void positions();
};

void TestCatalogue::builtinToolsOnly()
{
    Fixture f;
    f.catalogue.RedrawAll();
    QCOMPARE(f.texts(), ToolNames);
    // i is the tool index and i+1 its position, because position 0 holds no entry.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(f.picture(i + 1), builtinImage(i));
        // With no icon file beside the program, every tool's Icon is "intern".
        QCOMPARE(f.catalogue.BuiltinTools().at(i).Icon, QString("intern"));
        QVERIFY(!(f.catalogue.flags(f.catalogue.index(i)) & Qt::ItemIsEditable));
    }
    QVERIFY(f.catalogue.CustomApplications().isEmpty());
    // Built-in pictures come from bundled files, so no file icon is requested.
    QVERIFY(f.icons.requests().isEmpty());
}

void TestCatalogue::iconFileBesideProgram_data()
{
    QTest::addColumn<QString>("fileName");
    // Three spellings of one name check that the file beside the program is found whatever its
    // letter case.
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
    // Index 2 is TAVGri, the third tool, so its picture shows at position 3.
    QCOMPARE(f.catalogue.BuiltinTools().at(2).Icon, path);
    QCOMPARE(f.picture(3), onSurface(plain(Qt::darkGreen)));
    // The others keep the suite's own pictures.
    QCOMPARE(f.picture(2), builtinImage(1));
    QCOMPARE(f.picture(4), builtinImage(3));
}

void TestCatalogue::iconFileThatIsNoPicture()
{
    Fixture f;
    // An unreadable tav.ico leaves TAV, at position 1, with its bundled picture. It does not stop
    // the custom record from being listed.
    f.env.writeFile("program/tav.ico", "not a picture");
    f.seed("APP01", "1;/bin/a;A;/bin/a");
    f.catalogue.RedrawAll();
    QCOMPARE(f.picture(1), builtinImage(0));
    QCOMPARE(f.texts(), (ToolNames + QStringList{"A"}));
}

void TestCatalogue::customRecordAfterTheTools()
{
    Fixture f;
    // Record fields are separated by ';': number, target, name and icon file. The later tests show
    // the picture follows the fourth field.
    f.seed("APP03", "3;C:\\TOOLS\\X.EXE;My tool;C:\\TOOLS\\X.EXE");
    f.catalogue.RedrawAll();
    QCOMPARE(f.catalogue.rowCount(), 7);
    QCOMPARE(f.texts().last(), QString("My tool"));
    const ApplicationEntry* entry = f.catalogue.entryAt(7);
    QVERIFY(entry);
    QCOMPARE(entry->Number, qint16(3));
    QCOMPARE(entry->Key, QString("APP03"));
    QCOMPARE(entry->Target, QString("C:\\TOOLS\\X.EXE"));
    QVERIFY(f.catalogue.flags(f.catalogue.indexAt(7)) & Qt::ItemIsEditable);
    QCOMPARE(f.picture(7), onSurface(plain(RecordingFileIcons::colourOf("C:\\TOOLS\\X.EXE"))));
    QCOMPARE(f.icons.requests(), QStringList{"C:\\TOOLS\\X.EXE"});
}

void TestCatalogue::storeOrderAndSecondRebuild()
{
    Fixture f;
    // APP02 is seeded before APP01. The list follows store order, not key or number, so Bee is at
    // 7 and Ay at 8.
    f.seed("APP02", "2;/opt/b;Bee;/opt/b.png");
    f.seed("APP01", "1;/opt/a;Ay;/opt/a.png");
    f.catalogue.RedrawAll();
    const QStringList texts = f.texts();
    const QList<ApplicationEntry> custom = f.catalogue.CustomApplications();
    QCOMPARE(texts, (ToolNames + QStringList{"Bee", "Ay"}));
    QCOMPARE(custom.at(0).Number, qint16(2));

    // A second rebuild over an unchanged store yields equal rows and entries.
    f.catalogue.RedrawAll();
    QCOMPARE(f.texts(), texts);
    QCOMPARE(f.catalogue.CustomApplications(), custom);
    QCOMPARE(f.picture(8), onSurface(plain(RecordingFileIcons::colourOf("/opt/a.png"))));
}

void TestCatalogue::unreadableRecordsAreSkippedAndKept()
{
    Fixture f;
    // The second value has only three fields and the third has a number that is not numeric. Both
    // are left out of the list but stay untouched in the store.
    const QStringList values{"1;/opt/a;A;/opt/a", "2;/opt/b;B", "three;/opt/c;C;/opt/c",
                             "4;/opt/d;D;/opt/d"};
    for (int i = 0; i < values.size(); ++i)
        f.seed(QString("APP%1").arg(i + 1, 2, 10, QChar('0')), values.at(i));
    f.catalogue.RedrawAll();
    QCOMPARE(f.texts(), (ToolNames + QStringList{"A", "D"}));
    QCOMPARE(f.catalogue.CustomApplications().size(), 2);
    // With B and C left out, D lands at position 8.
    QCOMPARE(f.catalogue.entryAt(8)->Number, qint16(4));
    QStringList stored;
    // The group is read here in another letter case than seed writes it, yet all four values come
    // back.
    for (const auto& pair : f.store.getAllSettings("DUROVOZ", "APPLICATIONS"))
        stored << pair.second;
    QCOMPARE(stored, values);
}

void TestCatalogue::quietFailuresAreTracedWhenAsked()
{
    // Both categories start quiet, so skipped records and bad icon files print nothing by default.
    QVERIFY(!lcCatalogue().isDebugEnabled());
    QVERIFY(!lcIcons().isDebugEnabled());
    // Enables every durovoz category. The guard clears the rules on any exit, so later tests are
    // quiet again.
    QLoggingCategory::setFilterRules(QStringLiteral("durovoz.*=true"));
    const auto quietAgain = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    Fixture f;
    f.env.writeFile("program/tav.ico", "not a picture");
    f.seed("APP01", "1;/opt/a;A;/opt/a");
    f.seed("APP02", "two;/opt/b;B;/opt/b");
    // ignoreMessage fails the test if the message never appears, so these lines check that both
    // traces are emitted.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("record \"APP02\" skipped"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("icon file .*tav.ico.* cannot be read"));
    f.catalogue.RedrawAll();
    QCOMPARE(f.picture(1), builtinImage(0));
}

void TestCatalogue::rebuildAfterLastRecordRemoved()
{
    Fixture f;
    f.seed("APP01", "1;/opt/a;A;/opt/a");
    f.catalogue.RedrawAll();
    QCOMPARE(f.catalogue.rowCount(), 7);
    // Removing the only record must leave just the tools, with no stale row.
    f.store.deleteSetting("DUROVOZ", "Applications", "APP01");
    f.catalogue.RedrawAll();
    QCOMPARE(f.texts(), ToolNames);
    QVERIFY(f.catalogue.CustomApplications().isEmpty());
}

void TestCatalogue::rebuildRunsNoOtherEventsAndWaitsForNoPicture()
{
    Fixture f;
    // Fifty records plus six tools give 56 rows.
    for (int i = 1; i <= 50; ++i)
        f.seed(QString("APP%1").arg(i), QString("%1;/opt/%1;N%1;/opt/%1.png").arg(i));
    bool ran = false;
    // Zero-delay timer queued before the rebuild. It would fire if RedrawAll processed events.
    QTimer::singleShot(0, [&ran] { ran = true; });
    f.catalogue.RedrawAll();
    // Nothing else ran inside the rebuild, so no command can find it half done.
    QVERIFY(!ran);
    QCOMPARE(f.catalogue.rowCount(), 56);
    // No picture was asked for: rows ask when they are shown.
    QVERIFY(f.icons.requests().isEmpty());
    // Row 7 has not been wanted yet, so it shows only the bare surface.
    QCOMPARE(f.shown(7), onSurface({}));
    QCOMPARE(f.picture(7), onSurface(plain(RecordingFileIcons::colourOf("/opt/1.png"))));
}

void TestCatalogue::rebuildThatCannotReadKeepsTheList()
{
    // Under the fixture's store, so that its waits for the lock take no time.
    StoreFaults faults;
    Fixture f;
    f.seed("APP01", "1;/opt/a;A;/opt/a");
    // While this lock is held, reading the store fails and RedrawAll throws Failure.
    StoreLock lock(f.env.settingsPath());
    QVERIFY(lock.held());
    // The first rebuild lists the built-in tools all the same.
    QVERIFY_THROWS_EXCEPTION(Failure, f.catalogue.RedrawAll());
    QCOMPARE(f.texts(), ToolNames);
    // Once the lock is released, the same rebuild succeeds.
    lock.release();
    f.catalogue.RedrawAll();
    QCOMPARE(f.texts(), (ToolNames + QStringList{"A"}));

    // A later one keeps the custom entries on screen.
    StoreLock again(f.env.settingsPath());
    QVERIFY(again.held());
    QVERIFY_THROWS_EXCEPTION(Failure, f.catalogue.RedrawAll());
    QCOMPARE(f.texts(), (ToolNames + QStringList{"A"}));
    QCOMPARE(f.catalogue.entryAt(7)->Key, QString("APP01"));
}

void TestCatalogue::changesOfAnotherProgramAreCaughtUp()
{
    Fixture f;
    f.seed("APP01", "1;/opt/a;A;/opt/a");
    f.catalogue.RedrawAll();
    // Right after a rebuild there is nothing to catch up.
    QVERIFY(!f.catalogue.refreshIfChanged());
    // This store's own writes are no change from elsewhere.
    f.seed("APP02", "2;/opt/b;B;/opt/b");
    QVERIFY(!f.catalogue.refreshIfChanged());
    QCOMPARE(f.texts(), (ToolNames + QStringList{"A"}));

    // Second store on the same file, acting as another program. It writes the group in another
    // letter case.
    SettingsStore other(f.env.settingsPath());
    other.saveSetting("DURovoz", "Applications", "APP03", "3;/opt/c;C;/opt/c");
    // Catching up reads the whole store, so B, written earlier by the fixture's own store, appears
    // as well as C.
    QVERIFY(f.catalogue.refreshIfChanged());
    QCOMPARE(f.texts(), (ToolNames + QStringList{"A", "B", "C"}));
    // A second call finds nothing new.
    QVERIFY(!f.catalogue.refreshIfChanged());
}

void TestCatalogue::orderChangedElsewhereIsCaughtUp()
{
    Fixture f;
    f.seed("APP01", "1;/opt/a;A;/opt/a");
    f.seed("APP02", "2;/opt/b;B;/opt/b");
    f.seed("APP03", "3;/opt/c;C;/opt/c");
    f.catalogue.RedrawAll();
    {
        // Another copy moves C first; its records stay as they were.
        SettingsStore other(f.env.settingsPath());
        // Moves the custom entry at index 2 to index 0. The inner scope closes this store before
        // the check.
        QVERIFY(ApplicationRecords(other).move(f.catalogue.CustomApplications(), 2, 0));
    }
    QVERIFY(f.catalogue.refreshIfChanged());
    QCOMPARE(f.texts(), (ToolNames + QStringList{"C", "A", "B"}));
    QCOMPARE(f.catalogue.entryAt(7)->Key, QString("APP03"));
    // APP02 is now the third custom entry, which is position 9.
    QCOMPARE(f.catalogue.positionOfRecord("APP02", "2;/opt/b;B;/opt/b"), 9);
    QVERIFY(!f.catalogue.refreshIfChanged());
}

void TestCatalogue::picturesAreKeptUntilTheirFileChanges()
{
    Fixture f;
    // writeFile returns the path of the file it wrote.
    const QString icon = f.env.writeFile("icons/a.png", "first");
    f.seed("APP01", "1;/opt/a;A;" + icon);
    f.catalogue.RedrawAll();
    (void)f.picture(7);
    QCOMPARE(f.icons.requests(), QStringList{icon});

    // Rebuilt and shown again: the file is as it was, so it is not read again.
    f.catalogue.RedrawAll();
    f.catalogue.want(7);
    QTRY_VERIFY(f.catalogue.hasPicture(7));
    // Waits for loader threads and pending events so that any late read would show up in requests.
    f.catalogue.ImageList1().waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(f.icons.requests(), QStringList{icon});

    // Changed on disk: read again at the next rebuild.
    QFile file(icon);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Moving the modification time a minute ahead marks the file changed without touching its
    // content.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
    file.close();
    f.catalogue.RedrawAll();
    f.catalogue.want(7);
    QTRY_COMPARE(f.icons.requests(), (QStringList{icon, icon}));
}

void TestCatalogue::picturesFollowTheSurface()
{
    Fixture f;
    // Empty fourth field, so the row's picture is the bare surface.
    f.seed("APP01", "1;/opt/a;A;"); // no icon file: the bare surface
    f.catalogue.RedrawAll();
    QCOMPARE(f.picture(7), onSurface({}));

    const QColor dark(30, 30, 35);
    // Ratio 2 and a dark background. Pictures already shown must be drawn again for both.
    f.catalogue.setSurface(2.0, dark);
    const QImage sharp = f.picture(1);
    // 32 logical pixels at ratio 2 give 64 device pixels.
    QCOMPARE(sharp.size(), QSize(64, 64));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    // Drawn at 64 device pixels, not a 32 px picture stretched.
    QCOMPARE(sharp, onSurface(readPicture(builtinPictureFile(0, 64), 64), 2.0, dark));
    // The row without an icon file now shows the new background.
    QCOMPARE(f.picture(7).pixelColor(0, 0), dark);
}

namespace {

// Icons under `held` wait at the gate, as files on a mount whose server
// went away; the others answer at once.
class HeldIcons final : public FileIcons {
public:
    // Keeps a reference to the gate, which must outlive this object.
    HeldIcons(Gate& gate, QString held) : m_gate(gate), m_held(std::move(held)) {}
    [[nodiscard]] Picture ExtractIcon(const QString& file, int side) const override
    {
        // Counts calls in progress, including those waiting at the gate, so the test can tell when
        // held threads have finished.
        ++active;
        // Only files under the held prefix wait. All others go straight to the recording icons.
        if (file.startsWith(m_held))
            m_gate.pass();
        Picture picture = m_icons.ExtractIcon(file, side);
        --active;
        return picture;
    }
    mutable std::atomic<int> active = 0;

private:
    Gate& m_gate;
    QString m_held;
    RecordingFileIcons m_icons;
};

} // namespace

void TestCatalogue::pictureThatDoesNotAnswerHoldsNothingElse()
{
    Gate gate;
    const HeldIcons icons(gate, QStringLiteral("/mnt/share/"));
    auto pictures = std::make_unique<ApplicationPictures>(icons);
    QSignalSpy ready(pictures.get(), &ApplicationPictures::ready);
    // Three files under the held prefix are asked for.
    for (int tool = 1; tool <= 3; ++tool)
        pictures->want({QStringLiteral("/mnt/share/tool%1.png").arg(tool), -1});
    // The silent directory holds two threads, however many of its icons are asked for.
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 2, 10000);
    for (const QString& file : {QStringLiteral("/opt/a/a.png"), QStringLiteral("/opt/b/b.png")})
        pictures->want({file, -1});
    // The two other files still arrive while the held threads wait.
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 2, 10000);
    QVERIFY(pictures->find({QStringLiteral("/opt/b/b.png"), -1}).has_value());
    // Gone (the window closing) without waiting for the held threads.
    pictures.reset();
    gate.open();
    // After the gate opens, the held calls finish. Waiting for zero keeps the icons alive until
    // those threads are done with them.
    QTRY_COMPARE_WITH_TIMEOUT(icons.active.load(), 0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 0, 10000);
}

void TestCatalogue::longNameIsShownShortened()
{
    Fixture f;
    // A name of 10 Mi characters.
    const QString name(10 * 1024 * 1024, QChar('n'));
    const QString value = "1;/opt/a;" + name + ";/opt/a";
    f.seed("APP01", value);
    f.catalogue.RedrawAll();
    const QString shown = f.catalogue.indexAt(7).data().toString();
    // The shown text is ShownNameLength characters of the name plus one more character.
    QCOMPARE(shown.size(), Catalogue::ShownNameLength + 1);
    QVERIFY(name.startsWith(shown.chopped(1)));
    // The entry keeps the full name, and the store keeps the full value.
    QCOMPARE(f.catalogue.entryAt(7)->Name, name);
    QCOMPARE(f.store.getSetting("DURovoz", "Applications", "APP01"), value);
}

void TestCatalogue::positions()
{
    Fixture f;
    f.seed("APP01", "1;/opt/a;A;/opt/a");
    f.catalogue.RedrawAll();
    // Position 0 and positions past the last row give no entry.
    QCOMPARE(f.catalogue.entryAt(0), nullptr);
    QCOMPARE(f.catalogue.entryAt(1)->Name, QString("TAV"));
    // A tool's target is its name plus ".exe" in the program directory.
    QCOMPARE(f.catalogue.entryAt(2)->Target, f.program.directory + "/DAReziv.exe");
    QCOMPARE(f.catalogue.entryAt(6)->Name, QString("ZAVerodu"));
    QCOMPARE(f.catalogue.entryAt(7)->Name, QString("A"));
    QCOMPARE(f.catalogue.entryAt(8), nullptr);
    QCOMPARE(Catalogue::positionOf(f.catalogue.indexAt(7)), 7);
    // An invalid index maps to position 0.
    QCOMPARE(Catalogue::positionOf({}), 0);
    QCOMPARE(f.catalogue.positionOfRecord("APP01", "1;/opt/a;A;/opt/a"), 7);
    // The lookup needs both key and value to match; a changed value gives 0.
    QCOMPARE(f.catalogue.positionOfRecord("APP01", "1;/opt/a;B;/opt/a"), 0);
}

QTEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"
