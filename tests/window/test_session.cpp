// SPDX-License-Identifier: MIT
#include "fixed_volumes.h"
#include "platform/file_system_worker.h"
#include "recording_message_boxes.h"
#include "shell/settings_store.h"
#include "store_faults.h"
#include "store_lock.h"
#include "test_environment.h"
#include "window/session.h"

#include <QFile>
#include <QTest>

#include <optional>

namespace {

// What the exit may write, in this order; "-" stands for a value it left alone.
const std::array<std::pair<const char*, const char*>, 6> ExitValues{{
    {"Language", "Code"},
    {"DUROVOZ", "WorkingDir"},
    {"DUROVOZ", "Top"},
    {"DUROVOZ", "Left"},
    {"DUROVOZ", "Width"},
    {"DUROVOZ", "Height"},
}};
constexpr const char* Untouched = "-";
constexpr const char* NotAStore = "not a database";

enum class Store { Usable, Full, Unusable };

// Stores `values` in the order of ExitValues, from the first; "-" among them too.
void seed(const TestEnvironment& env, const QStringList& values, qsizetype from = 0)
{
    SettingsStore store(env.settingsPath());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto& [section, key] = ExitValues.at(from + i);
        store.saveSetting("DURovoz", section, key, values[i]);
    }
}

// The values the exit may write, as the store holds them now.
QStringList exitValues(const TestEnvironment& env)
{
    QFile file(env.settingsPath());
    if (file.open(QIODevice::ReadOnly) && file.readAll() == NotAStore)
        return QStringList(ExitValues.size(), QLatin1String(Untouched));
    const SettingsStore store(env.settingsPath());
    QStringList values;
    for (const auto& [section, key] : ExitValues)
        values.append(store.getSetting("DURovoz", section, key, "<absent>"));
    return values;
}

// One run's session over a private store: restored, then given a chosen directory.
struct Run {
    explicit Run(const TestEnvironment& env)
        : store(env.settingsPath()), session(store, volumes, fileSystem, messages)
    {
    }
    SettingsStore store;
    FileSystemWorker fileSystem{FileSystemWorker::Forever};
    FixedVolumes volumes{{QStringLiteral("/")}};
    RecordingMessageBoxes messages;
    Session session;
};

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void exitPolicy_data();
    void exitPolicy();
    void savedGeometryKeepsItsTwips_data();
    void savedGeometryKeepsItsTwips();
};

void TestSession::exitPolicy_data()
{
    // Stored at start: German, 300, 150, 9000 x 6000 twips. After the start
    // another copy of the program writes "-" over every value, so that
    // whatever the exit writes shows. The window stands at 40, 30, 600 x 400
    // pixels at 96 dpi (15 twips a pixel); "<dir>" is the chosen directory.
    QTest::addColumn<bool>("unread");         // the store was busy while the options were read
    QTest::addColumn<bool>("chosen");         // Dutch chosen in the Language menu since
    QTest::addColumn<int>("state");           // Qt::WindowStates
    QTest::addColumn<int>("store");           // Store
    QTest::addColumn<QStringList>("written"); // ExitValues
    QTest::addColumn<bool>("critical");       // the exit's failure shown

    const int normal = Qt::WindowNoState;
    const int minimised = Qt::WindowMinimized;
    const int maximised = Qt::WindowMaximized;
    const int fullScreen = Qt::WindowFullScreen;
    const int usable = int(Store::Usable);
    const int full = int(Store::Full);
    const int unusable = int(Store::Unusable);
    const QStringList all{"3000", "<dir>", "450", "600", "9000", "6000"};
    const QStringList noGeometry{"3000", "<dir>", "-", "-", "-", "-"};
    const QStringList nothing{"-", "-", "-", "-", "-", "-"};
    const QStringList directoryOnly{"-", "<dir>", "-", "-", "-", "-"};
    const QStringList dutchAndDirectory{"5000", "<dir>", "-", "-", "-", "-"};

    QTest::newRow("read") << false << false << normal << usable << all << false;
    QTest::newRow("read, Dutch chosen")
        << false << true << normal << usable
        << QStringList{"5000", "<dir>", "450", "600", "9000", "6000"} << false;
    QTest::newRow("read, minimised")
        << false << false << minimised << usable << noGeometry << false;
    QTest::newRow("read, maximised")
        << false << false << maximised << usable << noGeometry << false;
    QTest::newRow("read, full screen")
        << false << false << fullScreen << usable << noGeometry << false;
    QTest::newRow("read, minimised from maximised")
        << false << false << (minimised | maximised) << usable << noGeometry << false;
    // The defaults shown in place of unread options never overwrite the
    // user's own; what the user set himself since is saved.
    QTest::newRow("unread") << true << false << normal << usable << directoryOnly << false;
    QTest::newRow("unread, Dutch chosen")
        << true << true << normal << usable << dutchAndDirectory << false;
    QTest::newRow("unread, Dutch chosen, maximised")
        << true << true << maximised << usable << dutchAndDirectory << false;
    // A store that takes no write: said at the exit, unless nothing was to be written.
    QTest::newRow("full") << false << false << normal << full << nothing << true;
    QTest::newRow("full, minimised") << false << false << minimised << full << nothing << true;
    QTest::newRow("full, unread") << true << false << normal << full << nothing << true;
    QTest::newRow("full, unread, Dutch chosen")
        << true << true << normal << full << nothing << true;
    // A store found unusable at start was said then, and is never written.
    QTest::newRow("unusable") << false << false << normal << unusable << nothing << false;
    QTest::newRow("unusable, Dutch chosen")
        << false << true << normal << unusable << nothing << false;
    QTest::newRow("unusable, maximised")
        << false << false << maximised << unusable << nothing << false;
}

void TestSession::exitPolicy()
{
    QFETCH(bool, unread);
    QFETCH(bool, chosen);
    QFETCH(int, state);
    QFETCH(int, store);
    QFETCH(QStringList, written);
    QFETCH(bool, critical);
    TestEnvironment env;
    const QString directory = env.makeDirectory("chosen");
    written.replaceInStrings("<dir>", directory);
    if (Store(store) == Store::Unusable)
        env.writeFile("config/durovoz/settings.sqlite", NotAStore);
    else
        seed(env, {"3000", "", "150", "300", "9000", "6000"});
    StoreFaults faults;
    Run run(env);
    {
        std::optional<StoreLock> lock;
        if (unread) {
            lock.emplace(env.settingsPath());
            QVERIFY(lock->held());
        }
        run.session.restore();
    }
    // Said at start: the store that cannot be used; a busy one is only noted.
    QCOMPARE(run.messages.messages.size(), Store(store) == Store::Unusable ? 1 : 0);
    QCOMPARE(run.session.note().isEmpty(), !unread);
    run.messages.messages.clear();
    if (Store(store) != Store::Unusable)
        seed(env, QStringList(ExitValues.size(), QLatin1String(Untouched)));
    run.session.workingDirectory().choose(directory);
    if (chosen)
        QVERIFY(run.session.chooseLanguage(5));
    faults.setFull(Store(store) == Store::Full);

    run.session.save({QRect(40, 30, 600, 400), 96, Qt::WindowStates::fromInt(state), true});
    faults.setFull(false);
    QCOMPARE(exitValues(env), written);
    QCOMPARE(run.messages.messages.size(), critical ? 1 : 0);
    if (critical) {
        QCOMPARE(run.messages.messages[0].flags, 16);
        QVERIFY(run.messages.messages[0].text.contains(env.settingsPath()));
    }
}

void TestSession::savedGeometryKeepsItsTwips_data()
{
    QTest::addColumn<QStringList>("stored"); // Top, Left, Width, Height
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QStringList>("saved");

    const QStringList design{"150", "300", "9000", "6000"};
    QTest::newRow("where it was asked to stand")
        << design << 96.0 << QRect(20, 10, 600, 400) << true << design;
    // Twips between whole pixels come back as they were read: no drift.
    const QStringList odd{"157", "301", "9007", "6001"};
    QTest::newRow("twips between pixels") << odd << 96.0 << QRect(20, 10, 600, 400) << true << odd;
    QTest::newRow("at 144 dpi") << design << 144.0 << QRect(30, 15, 900, 600) << true << design;
    QTest::newRow("moved and resized") << design << 96.0 << QRect(30, 45, 500, 400) << true
                                       << QStringList{"675", "450", "7500", "6000"};
    // Where the desktop places windows, the position is saved back as it was read.
    QTest::newRow("placed by the desktop") << odd << 96.0 << QRect(0, 0, 600, 400) << false << odd;
    QTest::newRow("placed by the desktop, resized")
        << design << 96.0 << QRect(0, 0, 500, 380) << false
        << QStringList{"150", "300", "7500", "5700"};
}

void TestSession::savedGeometryKeepsItsTwips()
{
    QFETCH(QStringList, stored);
    QFETCH(double, dpi);
    QFETCH(QRect, frame);
    QFETCH(bool, placed);
    QFETCH(QStringList, saved);
    TestEnvironment env;
    seed(env, stored, 2);
    Run run(env);
    run.session.restore();
    run.session.save({frame, dpi, Qt::WindowNoState, placed});
    QCOMPARE(exitValues(env).mid(2), saved);
    QVERIFY(run.messages.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
