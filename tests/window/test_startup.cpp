// SPDX-License-Identifier: MIT
#include "answer_of.h"
#include "language/language.h"
#include "language/string_table.h"
#include "launch/directory_list.h"
#include "launch/drive_list.h"
#include "launch/file_list.h"
#include "main_window_fixture.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "store_faults.h"
#include "store_lock.h"
#include "window/splitter_bar.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

namespace {

// One program run: the window with recording fakes, over a private store.
struct Run : MainWindowFixture {
    // Passes a retry schedule for a busy store to the fixture. Without one, the default empty
    // schedule is used.
    explicit Run(const TestEnvironment& env, StoreRetry::Schedule retries = {})
        : MainWindowFixture(env, 3, retries)
    {
    }
    // Looks the name up first as a menu, then as a command, then as a label, and returns the first
    // match's title or text. A name used by a menu therefore gives the menu's title.
    [[nodiscard]] QString caption(const QString& name) const
    {
        if (auto* menu = window.findChild<QMenu*>(name))
            return menu->title();
        if (auto* action = window.findChild<QAction*>(name))
            return action->text();
        return window.findChild<QLabel*>(name)->text();
    }
    // The captions of the menus, commands and labels named.
    [[nodiscard]] QStringList captions(const QStringList& names) const
    {
        QStringList shown;
        for (const QString& name : names)
            shown.append(caption(name));
        return shown;
    }
    // The stored values of `keys` in the program's own section.
    [[nodiscard]] QStringList saved(const QStringList& keys) const
    {
        QStringList values;
        for (const QString& key : keys)
            values.append(MainWindowFixture::saved("DUROVOZ", qPrintable(key)));
        return values;
    }
    using MainWindowFixture::saved;
    [[nodiscard]] const FormLayout& layout() const { return session.geometry().layout(); }
    // Shows the window and waits for it to be exposed, returning false if it never is. Every frame
    // geometry check comes after this returns true.
    [[nodiscard]] bool shown()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // Triggers the language command at `menuIndex`, the same action a click in the menu sends.
    void chooseLanguage(int menuIndex) const { window.ui().MnuLang[menuIndex]->trigger(); }
};

// The geometry keys, in the order the tests' saved lists compare them.
const QStringList Geometry{"Top", "Left", "Width", "Height"};

// Writes each section, key and value into the store before a run opens it, so the run starts as if
// an earlier one had saved them.
void seed(const TestEnvironment& env, const QList<std::array<const char*, 3>>& values)
{
    SettingsStore store(env.settingsPath());
    for (const auto& [section, key, value] : values)
        store.saveSetting("DURovoz", section, key, value);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void firstStart();
    void savedOptionsAreRestored();
    void directoryGivenWinsOverTheSavedOne_data();
    void directoryGivenWinsOverTheSavedOne();
    void badStoredValuesOneMessagePerStep_data();
    void badStoredValuesOneMessagePerStep();
    void unusableGeometryIsMadeUsable_data();
    void unusableGeometryIsMadeUsable();
    void letterCodeGivesFrench();
    void unknownLanguageNumberFallsBackToEnglish();
    void languageSwitching();
    void everyCaptionFollowsEachLanguage();
    void exitSavesTheOptions();
    void exitWhileMaximisedKeepsGeometry();
    void closingSavesOnceAndEnds();
    void unreadableStoreIsReported();
    void busyStoreIsReadAgainOnceFree_data();
    void busyStoreIsReadAgainOnceFree();
    void exitSaveFailureIsShown();
};

// With an empty store and a fresh current directory, the program starts in English from its design
// values, shows no message and writes nothing.
void TestStartup::firstStart()
{
    TestEnvironment env;
    const QString start = env.makeDirectory("start");
    QDir::setCurrent(start);
    Run run(env);
    QVERIFY(run.messages.messages.isEmpty());
    QCOMPARE(run.session.language().base(), qint16(1000));
    // The working directory is the process's current directory, set just above.
    QCOMPARE(run.session.workingDirectory().path(), start);
    QCOMPARE(run.window.ui().DirList->path(), start);
    QCOMPARE(run.layout().DirList.height, 990.0f);
    QCOMPARE(run.layout().File1.height, 1065.0f);
    QCOMPARE(run.window.windowTitle(), QStringLiteral("TAV menu"));
    QCOMPARE(run.captions({"MnuFile", "MnuFileExit", "mnuSetAppl", "Label1", "mnuView",
                           "mnuRefresh", "Label2"}),
             (QStringList{"&File", "E&xit", "&Add a custom application", "Working directory",
                          "&View", "&Refresh", "ZAReraz 2.1.3"}));
    QCOMPARE(run.window.ui().mnuRefresh->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(run.window.ui().MnuHelp[0]->shortcut(), QKeySequence(Qt::Key_F1));
    for (QAction* property : run.window.ui().mnuProp)
        QVERIFY(!property->isEnabled());
    // Six applications are listed before any custom one exists.
    QCOMPARE(run.window.ui().LVApplications->model()->rowCount(), 6);
    QCOMPARE(run.window.ui().LVApplications->model()->index(5, 0).data().toString(),
             QStringLiteral("ZAVerodu"));
    // Starting the program creates no store file on its own.
    QVERIFY(!QFile::exists(env.settingsPath()));
    // Outer size at 96 dpi: 6900 x 5800 twips.
    QVERIFY(run.shown());
    // 6900 / 15 = 460 and 5800 / 15 ≈ 386.67, so the window shows as 460 × 387 pixels.
    QCOMPARE(run.window.frameGeometry().size(), QSize(460, 387));
    // The program's own icon, given once the window is shown.
    QTRY_VERIFY(run.window.testAttribute(Qt::WA_SetWindowIcon));
    QVERIFY(!run.window.windowIcon().pixmap(32).isNull());
}

// Every seeded option is applied: German captions, the working directory with its one file, the
// list heights and the window geometry.
void TestStartup::savedOptionsAreRestored()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("DATA");
    env.writeFile("DATA/sample.deg");
    // The list heights are seeded under a section written "DUROvoz", and they are still read
    // below.
    seed(env, {{"Language", "Code", "3000"},
               {"DUROVOZ", "WorkingDir", qPrintable(data)},
               {"DUROVOZ", "Top", "150"},
               {"DUROVOZ", "Left", "300"},
               {"DUROVOZ", "Width", "9000"},
               {"DUROVOZ", "Height", "6000"},
               {"DUROvoz", "DirlistHeight", "1200"},
               {"DUROvoz", "FilelistHeight", "800"}});
    Run run(env);
    QVERIFY(run.messages.messages.isEmpty());
    QCOMPARE(run.session.language().base(), qint16(3000));
    QCOMPARE(run.caption("Label1"), QStringLiteral("Arbeitsverzeichnis"));
    QCOMPARE(run.window.ui().DrvList->drive(), env.root());
    QCOMPARE(run.window.ui().DirList->path(), data);
    QCOMPARE(run.window.ui().File1->path(), data);
    QCOMPARE(run.window.ui().File1->count(), 1);
    // Restoring the saved directory also makes it the process's current directory.
    QCOMPARE(QDir::currentPath(), data);
    QCOMPARE(run.session.workingDirectory().path(), data);
    QCOMPARE(run.layout().DirList.height, 1200.0f);
    QCOMPARE(run.layout().File1.height, 800.0f);
    QVERIFY(run.shown());
    // Twips divided by 15: left 300 gives 20, top 150 gives 10, 9000 gives a width of 600 and 6000
    // a height of 400.
    QCOMPARE(run.window.frameGeometry(), QRect(20, 10, 600, 400));
    // The application list starts below the saved file list height.
    QCOMPARE(run.layout().LVApplications.top, 1400.0f);
}

// Three names: a plain one, one whose bytes are not UTF-8, and one that is never made.
void TestStartup::directoryGivenWinsOverTheSavedOne_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("directory") << QByteArray("given") << true;
    QTest::newRow("not UTF-8") << QByteArray("r\xe9sum\xe9") << true;
    // Gone between the command line's check and the window.
    QTest::newRow("gone") << QByteArray("gone") << false;
}

void TestStartup::directoryGivenWinsOverTheSavedOne()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, exists);
    TestEnvironment env;
    // The saved directory is on the volume "/", the one given on env.root().
    seed(env, {{"DUROVOZ", "WorkingDir", "/"}});
    // The full path kept as raw bytes, so the non-UTF-8 row can be made on disk and compared after
    // the round trip.
    const QByteArray bytes = QFile::encodeName(env.root()) + '/' + name;
    if (exists) {
        env.makeDirectoryBytes(name);
        env.writeFileBytes(name + "/sample.deg");
    }
    // Qt's own clean-up cannot name a directory that is not UTF-8.
    const auto remove = qScopeGuard([&] {
        ::unlink((bytes + "/sample.deg").constData());
        ::rmdir(bytes.constData());
    });
    // The window receives the directory as a QString built from those bytes. The exit below must
    // store it so that toBytes gives the same bytes back.
    const QString directory = FileNames::fromBytes(bytes);
    Run run(env);
    const Form1Ui& ui = run.window.ui();

    // answerOf runs chooseDirectory and hands back the failure it answered with. An empty optional
    // means success.
    const std::optional<Failure> failure =
        answerOf([&](auto answer) { run.window.chooseDirectory(directory, answer); });
    // A missing directory fails with PathNotFound and leaves both lists on the saved "/".
    if (!exists) {
        QVERIFY(failure);
        QCOMPARE(failure->number, Failure::PathNotFound);
        QCOMPARE(ui.DirList->path(), QStringLiteral("/"));
        QCOMPARE(ui.DrvList->drive(), QStringLiteral("/"));
        return;
    }
    QVERIFY(!failure);
    QCOMPARE(ui.DirList->path(), directory);
    QCOMPARE(ui.File1->path(), directory);
    // Polls, so the file list may fill after chooseDirectory returns.
    QTRY_COMPARE(ui.File1->count(), 1);
    QCOMPARE(ui.DrvList->drive(), env.root());
    QVERIFY(run.messages.messages.isEmpty());
    // Saved at the exit, as any choice made in the panel, with its bytes.
    QCOMPARE(run.saved("DUROVOZ", "WorkingDir"), QStringLiteral("/"));
    // Only the exit writes the new directory, and toBytes of what was stored must equal the
    // original bytes.
    run.window.MnuFileExit_Click();
    QCOMPARE(FileNames::toBytes(run.saved("DUROVOZ", "WorkingDir")), bytes);
}

// Each row stores one unreadable value next to a valid language and height, and gives the number
// of error messages expected.
void TestStartup::badStoredValuesOneMessagePerStep_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("messages");
    QTest::newRow("height") << "DUROVOZ"
                            << "Height"
                            << "tall" << 1;
    QTest::newRow("list height") << "DUROVOZ"
                                 << "DirlistHeight"
                                 << "" << 1;
    // A stored directory that no longer exists gives two messages, not one.
    QTest::newRow("vanished directory") << "DUROVOZ"
                                        << "WorkingDir"
                                        << "<root>/gone" << 2;
    // 99999 does not fit the qint16 that base() returns, whose largest value is 32767.
    QTest::newRow("code overflows") << "Language"
                                    << "Code"
                                    << "99999" << 1;
}

// Each bad value costs one message for each start step that fails, and every other step still
// applies.
void TestStartup::badStoredValuesOneMessagePerStep()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, messages);
    TestEnvironment env;
    const QString start = env.makeDirectory("start");
    QDir::setCurrent(start);
    // The placeholder becomes the environment's root, so the missing directory lies inside the
    // test's own tree.
    value.replace("<root>", env.root());
    seed(env, {{"Language", "Code", "1000"},
               {"DUROVOZ", "Height", "6000"},
               {qPrintable(section), qPrintable(key), qPrintable(value)}});
    Run run(env);
    QCOMPARE(run.messages.messages.size(), messages);
    for (const auto& message : run.messages.messages) {
        // These are plain messages with no flags and no title. French text is also accepted
        // because, in one row, the language code itself is what failed.
        QCOMPARE(message.flags, 0);
        QVERIFY(!message.title);
        QVERIFY(message.text == "An error occured when reading INI file" ||
                message.text == "Une erreur est survenue en lisant le fichier INI");
    }
    // The failing step keeps its design value; the others still apply.
    QCOMPARE(run.layout().DirList.height, 990.0f);
    QCOMPARE(run.window.ui().DirList->path(), start);
    QCOMPARE(QDir::currentPath(), start);
    if (key == "WorkingDir")
        QCOMPARE(run.session.workingDirectory().path(), value); // stale until the next launch
    QVERIFY(run.shown());
    // A failed Height keeps the design value of 5800 twips, or 387 pixels. Otherwise the seeded
    // 6000 gives 400.
    QCOMPARE(run.window.frameGeometry().height(), key == "Height" ? 387 : 400);
}

void TestStartup::unusableGeometryIsMadeUsable_data()
{
    // Over a saved 300, 150, 9000 x 6000, on the test's one 800 x 600 screen.
    QTest::addColumn<QString>("key");
    // Each row replaces one seeded value. `frame` is where the window is placed on screen, and
    // `saved` is the four values written at exit.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QStringList>("saved"); // Top, Left, Width, Height
    // A width of 1e12 or −1e6 twips gives way to the design width of 6900 twips (460 pixels),
    // while top, left and height keep their saved values.
    QTest::newRow("width 1e12") << "Width"
                                << "1e12" << QRect(20, 10, 460, 400)
                                << QStringList{"150", "300", "6900", "6000"};
    QTest::newRow("width -1e6") << "Width"
                                << "-1e6" << QRect(20, 10, 460, 400)
                                << QStringList{"150", "300", "6900", "6000"};
    // A negative height gives way to the design height of 5800 twips, or 387 pixels.
    QTest::newRow("height -1e6") << "Height"
                                 << "-1e6" << QRect(20, 10, 600, 387)
                                 << QStringList{"150", "300", "9000", "5800"};
    // 200000 twips is about 13333 pixels, far past the 800-pixel screen. The window is moved to
    // 200, where its 600-pixel width ends at the screen's edge, and 200 × 15 = 3000 twips is what
    // the exit saves.
    QTest::newRow("left 200000") << "Left"
                                 << "200000" << QRect(200, 10, 600, 400)
                                 << QStringList{"150", "3000", "9000", "6000"};
}

// Out-of-range values are adjusted without any message, and the adjusted geometry is both shown
// and saved at exit.
void TestStartup::unusableGeometryIsMadeUsable()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QRect, frame);
    QFETCH(QStringList, saved);
    TestEnvironment env;
    seed(env, {{"DUROVOZ", "Top", "150"},
               {"DUROVOZ", "Left", "300"},
               {"DUROVOZ", "Width", "9000"},
               {"DUROVOZ", "Height", "6000"},
               {"DUROVOZ", qPrintable(key), qPrintable(value)}});
    Run run(env);
    QVERIFY(run.messages.messages.isEmpty());
    QVERIFY(run.shown());
    QCOMPARE(run.window.frameGeometry(), frame);
    // The exit saves the geometry the window was given, so the next start is usable too.
    run.window.MnuFileExit_Click();
    QCOMPARE(run.saved(Geometry), saved);
}

// A language code made of letters is a read error: one message, already in French, with base 0 and
// French captions.
void TestStartup::letterCodeGivesFrench()
{
    TestEnvironment env;
    seed(env, {{"Language", "Code", "EN"}});
    Run run(env);
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(run.messages.messages[0].text,
             QStringLiteral("Une erreur est survenue en lisant le fichier INI"));
    QCOMPARE(run.session.language().base(), qint16(0));
    QCOMPARE(run.caption("MnuFile"), QStringLiteral("&Fichier"));
}

// 2000 is a readable number but names no language, so English is used and nothing is reported.
void TestStartup::unknownLanguageNumberFallsBackToEnglish()
{
    TestEnvironment env;
    seed(env, {{"Language", "Code", "2000"}});
    Run run(env);
    QVERIFY(run.messages.messages.isEmpty());
    QCOMPARE(run.session.language().base(), qint16(1000));
    QCOMPARE(run.caption("MnuFile"), QStringLiteral("&File"));
}

// Each language command switches every caption at once. The store stays untouched until exit,
// which then writes the language chosen last.
void TestStartup::languageSwitching()
{
    TestEnvironment env;
    Run run(env);
    // Index 0 is French, 5 is Dutch and 3 is German, as the captions checked after each choice
    // show.
    run.chooseLanguage(0);
    QCOMPARE(
        run.captions({"MnuLang_0", "MnuLang_3", "MnuLang_4", "MnuLang_5", "mnuSetAppl", "Label1",
                      "mnuView", "mnuLaunchExplorer"}),
        (QStringList{"&Français", "A&llemand", "&Italian", "&Dutch", "&A&jouter une application",
                     "Répertoire de travail", "&View", "Ouvrir dans l'explorateur"}));
    run.chooseLanguage(5);
    QCOMPARE(run.captions({"Label1", "mnuProp_0"}),
             (QStringList{"Werk-directory", "Change &icon"}));
    run.chooseLanguage(3);
    QCOMPARE(run.caption("MnuLang_3"), QStringLiteral("&Deutch"));
    QVERIFY(run.messages.messages.isEmpty());
    // Spanish and Italian are refused in the current language.
    run.chooseLanguage(2);
    run.chooseLanguage(4);
    // Both refusals are given in German, the language still in force, and the base stays at 3000.
    QCOMPARE(run.messages.messages.size(), 2);
    QCOMPARE(run.messages.messages[0].text,
             QStringLiteral("Funktion in dieser Version nicht vorhanden"));
    QCOMPARE(run.messages.messages[0].flags, 0);
    QVERIFY(!run.messages.messages[0].title);
    QCOMPARE(run.session.language().base(), qint16(3000));
    QCOMPARE(run.caption("MnuFile"), QStringLiteral("&Datei"));
    // Nothing reaches the store before the program ends.
    QCOMPARE(run.saved("Language", "Code"), QStringLiteral("<absent>"));
    run.window.MnuFileExit_Click();
    QCOMPARE(run.saved("Language", "Code"), QStringLiteral("3000"));
}

void TestStartup::everyCaptionFollowsEachLanguage()
{
    // Each caption belongs to the window and shows the table's text in every language.
    TestEnvironment env;
    Run run(env);
    // The window's captioned elements, each with its offset into the string table.
    const QList<Captions::Caption>& captions = run.window.ui().captions.captions();
    QVERIFY(!captions.isEmpty());
    for (const InterfaceLanguage& language : InterfaceLanguages) {
        run.chooseLanguage(language.menuIndex);
        for (const Captions::Caption& caption : captions) {
            // Every alternative of the element variant converts to const QObject*, so one lambda
            // serves them all.
            const QObject* element =
                std::visit([](const QObject* e) { return e; }, caption.element);
            bool inWindow = false;
            // Walks up the parents until the window is found or the chain ends.
            for (const QObject* o = element; o && !inWindow; o = o->parent())
                inWindow = o == &run.window;
            // On failure, the message names the caption's table offset.
            QVERIFY2(inWindow, qPrintable(QString::number(caption.offset)));
            QCOMPARE(Captions::textOf(caption.element),
                     StringTable::text(language.base + caption.offset).value_or("<none>"));
        }
    }
    QVERIFY(run.messages.messages.isEmpty());
}

// Exit writes the language, the directory list's current path and the frame geometry, but not the
// list heights.
void TestStartup::exitSavesTheOptions()
{
    TestEnvironment env;
    const QString data = env.makeDirectory("data");
    const QString elsewhere = env.makeDirectory("data/elsewhere");
    seed(env, {{"DUROVOZ", "WorkingDir", qPrintable(data)}});
    Run run(env);
    QVERIFY(run.shown());
    run.window.ui().DirList->open(elsewhere);
    run.window.move(30, 45);
    run.window.resize(500, 400);
    // Polls until the frame reaches the requested position before it is read.
    QTRY_COMPARE(run.window.frameGeometry().topLeft(), QPoint(30, 45));
    const QRect frame = run.window.frameGeometry();
    run.window.MnuFileExit_Click();
    QCOMPARE(run.saved("Language", "Code"), QStringLiteral("1000"));
    // The directory list's path, not the working directory read at start.
    QCOMPARE(run.saved("DUROVOZ", "WorkingDir"), elsewhere);
    // Frame position and size times 15: top 45 gives 675 and left 30 gives 450.
    QCOMPARE(run.saved(Geometry), (QStringList{"675", "450", QString::number(frame.width() * 15),
                                               QString::number(frame.height() * 15)}));
    // Exit does not save the list heights.
    QCOMPARE(run.saved("DUROVOZ", "DirlistHeight"), QStringLiteral("<absent>"));
}

// While the window is maximised, exit leaves the stored geometry as it was. Width and Top keep
// their seeded values and Height is never written, while the language and directory are still
// saved.
void TestStartup::exitWhileMaximisedKeepsGeometry()
{
    TestEnvironment env;
    seed(env, {{"DUROVOZ", "Width", "8000"}, {"DUROVOZ", "Top", "90"}});
    Run run(env);
    run.window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&run.window));
    run.chooseLanguage(5);
    run.window.MnuFileExit_Click();
    QCOMPARE(run.saved("Language", "Code"), QStringLiteral("5000"));
    QCOMPARE(run.saved({"Width", "Top", "Height"}), (QStringList{"8000", "90", "<absent>"}));
    QVERIFY(run.saved("DUROVOZ", "WorkingDir") != QStringLiteral("<absent>"));
}

// Closing ends the program once: ended fires one time, the window hides, and the design size of
// 6900 × 5800 twips is saved.
void TestStartup::closingSavesOnceAndEnds()
{
    TestEnvironment env;
    Run run(env);
    QSignalSpy ended(&run.window, &Form1::ended);
    QVERIFY(run.shown());
    run.window.close();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!run.window.isVisible());
    QCOMPARE(run.saved({"Width", "Height"}), (QStringList{"6900", "5800"}));
    // Exit after the end does not save or end again.
    SettingsStore(env.settingsPath()).saveSetting("DURovoz", "Language", "Code", "0");
    // Exit through its action after the end neither overwrites the value just stored nor emits
    // ended again.
    run.window.ui().MnuFileExit->trigger();
    QCOMPARE(ended.count(), 1);
    QCOMPARE(run.saved("Language", "Code"), QStringLiteral("0"));
}

// A store file that is not a database gives one message naming its path, and the run goes on in
// English.
void TestStartup::unreadableStoreIsReported()
{
    TestEnvironment env;
    env.writeFile("config/durovoz/settings.sqlite", "not a database");
    Run run(env);
    QCOMPARE(run.messages.messages.size(), 1);
    QVERIFY(run.messages.messages[0].text.contains(env.settingsPath()));
    QCOMPARE(run.messages.messages[0].flags, 48);
    QCOMPARE(run.session.language().base(), qint16(1000));
    run.window.MnuFileExit_Click(); // reported once at start, not again at exit
    QCOMPARE(run.messages.messages.size(), 1);
}

void TestStartup::busyStoreIsReadAgainOnceFree_data()
{
    // Stored: German, WorkingDir A, Height 6000 and one custom application.
    // Before the other program lets go, the user does `meanwhile`; what is
    // his is kept and said in the title, the rest is read. The exit saves
    // what the user set and nothing of the defaults shown.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("language");      // shown once read
    QTest::addColumn<QString>("directory"); // chosen once read
    QTest::addColumn<bool>("kept");         // the note says so
    QTest::addColumn<QString>("savedLanguage");
    QTest::addColumn<QString>("savedDirectory");
    QTest::addColumn<int>("height"); // the window's outer height once read, in pixels

    QTest::newRow("nothing") << "nothing" << 3000 << "A" << false << "3000"
                             << "A" << 400;
    QTest::newRow("Dutch chosen") << "Dutch" << 5000 << "A" << true << "5000"
                                  << "A" << 400;
    QTest::newRow("directory B chosen") << "B" << 3000 << "B" << true << "3000"
                                        << "B" << 400;
    // The start's own directory is no choice: a launch leaves A stored.
    QTest::newRow("launched in the start directory") << "launch" << 3000 << "A" << false << "3000"
                                                     << "A" << 400;
    // The user's own height is kept: 300 pixels at 96 dpi, 4500 twips.
    QTest::newRow("window resized") << "resized" << 3000 << "A" << true << "3000"
                                    << "A" << 300;
}

// Another holder locks the store before the run starts. The run must show the defaults at once,
// let the user act, and read the store once the lock goes.
void TestStartup::busyStoreIsReadAgainOnceFree()
{
    QFETCH(QString, meanwhile);
    QFETCH(int, language);
    QFETCH(QString, directory);
    QFETCH(bool, kept);
    QFETCH(QString, savedLanguage);
    QFETCH(QString, savedDirectory);
    QFETCH(int, height);
    TestEnvironment env;
    const QString start = env.makeDirectory("start");
    const QString a = env.makeDirectory("A");
    const QString b = env.makeDirectory("B");
    const auto path = [&](const QString& name) {
        return name == "A" ? a : b;
    };
    QDir::setCurrent(start);
    seed(env, {{"Language", "Code", "3000"},
               {"DUROVOZ", "Height", "6000"},
               {"DUROVOZ", "WorkingDir", qPrintable(a)}});
    // A stored custom application. Its appearance as a seventh row shows that the store has been
    // read.
    SettingsStore(env.settingsPath()).saveSetting("DUROVOZ", "Applications", "APP01", "1;a;a;a");
    StoreFaults faults;
    StoreLock lock(env.settingsPath());
    // The lock must be held, or the run would simply read the store.
    QVERIFY(lock.held());
    Run run(env, {5, 0});
    // Busy is not broken, nor a reason to keep the window waiting: the
    // defaults show at once, with a note and no message.
    QVERIFY(faults.waitedMs() <= Session::StartWaitMs);
    QVERIFY(run.messages.messages.isEmpty());
    QCOMPARE(run.session.language().base(), Language::French); // until the options are read
    // Until the store is read, the start directory is used.
    QCOMPARE(run.session.workingDirectory().chosen(), start);
    // Still six rows, because the stored custom application has not been read yet.
    QCOMPARE(run.window.ui().LVApplications->model()->rowCount(), 6);
    QVERIFY(run.window.windowTitle().startsWith("TAV menu "));
    QVERIFY(run.window.windowTitle().contains(run.session.note()));
    QVERIFY(run.shown());
    if (meanwhile == "Dutch") {
        run.chooseLanguage(5);
    } else if (meanwhile == "B") {
        QVERIFY(!answerOf([&](auto answer) { run.window.chooseDirectory(b, answer); }));
    } else if (meanwhile == "resized") {
        // Sets the client height so that the outer frame, decoration included, is 300 pixels.
        run.window.resize(run.window.width(),
                          300 - (run.window.frameGeometry().height() - run.window.height()));
        // Polls for up to 60 seconds until the frame has that height.
        QTRY_COMPARE_WITH_TIMEOUT(run.window.frameGeometry().height(), 300, 60000);
    } else if (meanwhile == "launch") {
        QListView* list = run.window.ui().LVApplications;
        const QRect rect = list->visualRect(list->model()->index(0, 0));
        // The click selects the first application and the double-click launches it. The process
        // fake records the launch along with the start directory.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(run.processes.starts.size(), 1);
        QCOMPARE(run.processes.starts[0].currentDirectory, start);
    }
    // Neither showing, activating nor the user's doing waited or said anything.
    const long long waited = faults.waitedMs();
    QVERIFY(waited <= Session::StartWaitMs);
    QVERIFY(run.messages.messages.isEmpty());
    QVERIFY(!run.session.launchRecord().pending());

    // Once the lock is gone the store is read, and what the user left alone follows it.
    lock.release();
    // Seven rows means the store has been read. Polls for up to 60 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(run.window.ui().LVApplications->model()->rowCount(), 7, 60000);
    QCOMPARE(faults.waitedMs(), waited);
    QCOMPARE(run.session.language().base(), qint16(language));
    QCOMPARE(run.session.workingDirectory().chosen(), path(directory));
    QCOMPARE(run.window.ui().DirList->path(), path(directory));
    // The stored height, outer frame included, once the desktop has framed it.
    QCOMPARE(run.session.geometry().requested().height, height == 400 ? 6000.0f : 5800.0f);
    // The width of 460 is the design 6900 twips. The height is 400 when the stored height is
    // followed, and 300 when the user's resize was kept.
    QTRY_COMPARE_WITH_TIMEOUT(run.window.frameGeometry().size(), QSize(460, height), 60000);
    // The note stays, and the title keeps its suffix, only when something of the user's was kept.
    QCOMPARE(run.session.note().isEmpty(), !kept);
    QCOMPARE(run.window.windowTitle().startsWith("TAV menu "), kept);
    if (language == 3000)
        QCOMPARE(run.caption("Label1"), QStringLiteral("Arbeitsverzeichnis"));
    QVERIFY(run.messages.messages.isEmpty());
    run.window.MnuFileExit_Click();
    QVERIFY(run.messages.messages.isEmpty());
    const SettingsStore after(env.settingsPath());
    QCOMPARE(after.getSetting("DURovoz", "Language", "Code"), savedLanguage);
    // The height written is the shown outer height times 15: 400 gives 6000 and 300 gives 4500.
    QCOMPARE(after.getSetting("DURovoz", "DUROVOZ", "Height"), QString::number(height * 15));
    QCOMPARE(after.getSetting("DURovoz", "DUROVOZ", "WorkingDir"), path(savedDirectory));
}

// With a full store, the start reports nothing, and the save at close fails with one message
// naming the path.
void TestStartup::exitSaveFailureIsShown()
{
    TestEnvironment env;
    StoreFaults faults;
    // Set before the run, so the store cannot be made from the start.
    faults.setFull(true);
    Run run(env);
    QVERIFY(run.messages.messages.isEmpty());
    QVERIFY(run.shown());
    run.window.close();
    QCOMPARE(run.messages.messages.size(), 1);
    QVERIFY(run.messages.messages[0].text.contains(env.settingsPath()));
    QCOMPARE(run.messages.messages[0].flags, 16);
    // Nothing is left of the store that could not be made.
    QCOMPARE(QDir(env.configHome() + "/durovoz")
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
