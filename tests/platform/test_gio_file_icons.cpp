// SPDX-License-Identifier: MIT
#include "ico_file.h"
#include "platform/desktop_entry.h"
#include "platform/gio_file_icons.h"
#include "test_desktop.h"
#include "test_environment.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The colour the list paints behind icons; isBlank compares against a square of it to mean that
// nothing was drawn.
const QColor Background(212, 208, 200);

QImage plain(const QColor& colour, int size = 32)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The list icon of `path` at `side` device pixels, as the list draws it.
QImage rendered(const QString& path, int side = FileIcons::Size)
{
    // ExtractIcon gives either an image or theme names; themePicture turns them into a picture,
    // and paintOver lays it on the background at the device pixel ratio.
    const FileIcons::Picture picture = GioFileIcons().ExtractIcon(path, side);
    // For example, side 64 gives ratio 2.0, the ratio frameThatSuitsTheSide sets on its expected
    // image.
    const qreal ratio = qreal(side) / FileIcons::Size;
    return paintOver(themePicture(picture, side), Background, ratio)
        .convertToFormat(QImage::Format_ARGB32);
}

// Vertical stripes one device pixel wide at 64 pixels: drawn at 32 and
// scaled up, they would come out grey.
const QByteArray StripesSvg = [] {
    // The width and height are 32 but the viewBox is 64, so at 64 device pixels each one-unit rect
    // is exactly one pixel wide.
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' "
                     "viewBox='0 0 64 64'><rect width='64' height='64' fill='white'/>";
    // Thirty-two black stripes at the even x positions, over the white rect.
    for (int x = 0; x < 64; x += 2)
        svg += "<rect x='" + QByteArray::number(x) + "' width='1' height='64' fill='black'/>";
    return svg + "</svg>";
}();

QImage stripes(int side)
{
    // The expected drawing: a black column at every even x on white, side pixels square, which
    // matches StripesSvg drawn at that side.
    QImage image = plain(Qt::white, side);
    QPainter painter(&image);
    for (int x = 0; x < side; x += 2)
        painter.fillRect(x, 0, 1, side, Qt::black);
    return image;
}

bool isBlank(const QImage& image)
{
    // Compares with a 32-pixel square, so it only fits images rendered at the default side.
    return image == plain(Background);
}

// Programs that several desktop entries run, and the entry whose picture each
// shows. Every entry's icon is named "icon-<id>"; a program is added by the
// name `added`, a link to `program` when the two differ.
struct SharedProgram {
    const char* row;
    // The real file written under shared/ and named in every entry's Exec.
    const char* program;
    // The name the icon is asked for; a symbolic link to program when it differs.
    const char* added;
    struct Entry {
        const char* id;        // without ".desktop"
        const char* arguments; // after the program in Exec
        // Written as NoDisplay=true or false.
        bool noDisplay;
    };
    QList<Entry> entries;
    const char* expected; // the id of the entry whose picture is shown
};

// Each row's expected entry shows one preference among entries that run the same program. For
// example, in calc all four entries are equal, so the first by id, a-calc-window, wins even though
// it was written last.
const QList<SharedProgram> SharedPrograms{
    {"named after the program, though it passes an option",
     "filer",
     "filer",
     {{"filer-desktop-pref", "%U", false}, {"filer", "--new-window %U", false}},
     "filer"},
    {"named after the program behind a reverse-DNS prefix",
     "paint",
     "paint",
     {{"a-paint-helper", "%F", false}, {"org.example.Paint", "--fresh", false}},
     "org.example.Paint"},
    {"named after the program in another case",
     "notes",
     "notes",
     {{"a-notes-sync", "%F", false}, {"Notes", "--x", false}},
     "Notes"},
    {"named after the name the program was added by",
     "edit.real",
     "edit",
     {{"a-edit-helper", "%F", false}, {"edit", "--y", false}},
     "edit"},
    {"named after the program, though not shown",
     "mixer",
     "mixer",
     {{"a-mixer-panel", "%U", false}, {"mixer", "%U", true}},
     "mixer"},
    {"a name that only ends as the program's is no match",
     "view",
     "view",
     {{"a-preview", "--settings", false}, {"b-viewer", "%f", false}},
     "b-viewer"},
    {"no option before an option",
     "reader",
     "reader",
     {{"a-reader-prefs", "--preferences", false}, {"b-reader-window", "%f %u", false}},
     "b-reader-window"},
    {"shown before not shown",
     "player",
     "player",
     {{"a-player-tray", "%U", true}, {"b-player-window", "%U", false}},
     "b-player-window"},
    {"the first by id at last",
     "calc",
     "calc",
     {{"d-calc-window", "%F", false},
      {"c-calc-window", "%F", false},
      {"b-calc-window", "%F", false},
      {"a-calc-window", "%F", false}},
     "a-calc-window"},
};

} // namespace

// GLib reads the XDG directories once per process, so the whole test runs
// in one private desktop that initTestCase builds: a small icon theme,
// desktop entries and the files whose icons are asked for.
class TestGioFileIcons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void iconFileShowsItself();
    void pngShowsItself();
    void frameThatSuitsTheSide_data();
    void frameThatSuitsTheSide();
    void desktopEntryShowsItsIcon();
    void executableShowsTheIconOfItsEntry();
    void programOfSeveralEntriesShowsItsOwn_data();
    void programOfSeveralEntriesShowsItsOwn();
    void executableWithoutEntryShowsItsType();
    void documentShowsItsType();
    void nothingToShow_data();
    void nothingToShow();
    void nameOfDesktopEntry();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestDesktop> m_desktop;
    QString m_viewerEntry;
};

void TestGioFileIcons::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_desktop = std::make_unique<TestDesktop>(*m_env);
    // The system's MIME database, so that content types are known.
    m_env->setVariable("XDG_DATA_DIRS", m_env->root() + "/system-data:/usr/share");

    // Two fixed 32-pixel directories, so that lookups at the default side find an exact size.
    m_env->writeFile("data/icons/test/index.theme",
                     "[Icon Theme]\nName=Test\nDirectories=32x32/apps,32x32/mimetypes\n\n"
                     "[32x32/apps]\nSize=32\nType=Fixed\n\n"
                     "[32x32/mimetypes]\nSize=32\nType=Fixed\n");
    m_env->makeDirectory("data/icons/test/32x32/apps");
    m_env->makeDirectory("data/icons/test/32x32/mimetypes");
    // Red belongs to the viewer entry, so a red rendering shows that a picture came through that
    // entry.
    QVERIFY(plain(Qt::red).save(m_env->dataHome() + "/icons/test/32x32/apps/test-viewer.png"));
    // Blue for the executable and script types; executableWithoutEntryShowsItsType only needs a
    // type picture that is neither blank nor red.
    for (const char* name : {"application-x-executable", "application-x-shellscript",
                             "text-x-script", "application-x-sharedlib"}) {
        QVERIFY(plain(Qt::blue).save(m_env->dataHome() + "/icons/test/32x32/mimetypes/" + name +
                                     ".png"));
    }
    // Green for text types, which documentShowsItsType expects for notes.txt.
    for (const char* name : {"text-plain", "text-x-generic"}) {
        QVERIFY(plain(Qt::green).save(m_env->dataHome() + "/icons/test/32x32/mimetypes/" + name +
                                      ".png"));
    }
    // Qt's own theme lookup uses the same theme, so that themePicture can turn theme names into
    // pictures.
    QIcon::setThemeSearchPaths({m_env->dataHome() + "/icons"});
    QIcon::setThemeName("test");

    m_viewerEntry = m_desktop->addApplication("viewer", {"application/x-test-view"}, "test-viewer");
    for (const SharedProgram& shared : SharedPrograms) {
        // The last argument makes the script executable.
        const QString program =
            m_env->writeFile(QString("shared/") + shared.program, "#!/bin/sh\n", true);
        // Only the added name gets a link, while every Exec names the real program, so matching
        // must follow the link to find the entries.
        if (qstrcmp(shared.program, shared.added) != 0)
            QVERIFY(QFile::link(program, m_env->root() + "/shared/" + shared.added));
        for (const SharedProgram::Entry& entry : shared.entries) {
            // Name and Icon come from the id, so the theme name found identifies the chosen entry.
            m_env->writeFile(
                QString("data/applications/") + entry.id + ".desktop",
                QString("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %3\n"
                        "Icon=icon-%1\nNoDisplay=%4\n")
                    .arg(entry.id, program, entry.arguments, entry.noDisplay ? "true" : "false")
                    .toUtf8());
        }
    }
}

void TestGioFileIcons::iconFileShowsItself()
{
    // Left half transparent, right half blue: the background shows through.
    QImage icon = plain(Qt::transparent);
    // The temporary painter ends with the statement, which finishes the drawing before save.
    QPainter(&icon).fillRect(16, 0, 16, 32, Qt::blue);
    const QString path = m_env->root() + "/half.ico";
    QVERIFY(icon.save(path, "ICO"));
    QImage expected = plain(Background);
    QPainter(&expected).fillRect(16, 0, 16, 32, Qt::blue);
    // The transparent left half must show the background, and the right half stays blue.
    QCOMPARE(rendered(path), expected);
}

void TestGioFileIcons::pngShowsItself()
{
    const QString path = m_env->root() + "/small.png";
    // The 16-pixel file is expected at 32 pixels, the list's size.
    QVERIFY(plain(Qt::darkCyan, 16).save(path));
    // Drawn at the list's size.
    QCOMPARE(rendered(path), plain(Qt::darkCyan));
}

void TestGioFileIcons::frameThatSuitsTheSide_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("side");
    QTest::addColumn<QImage>("expected");

    // As the row names read, the first number is the frame's side and the second its bits per
    // pixel.
    const IcoFrame red4{32, 4, Qt::red};
    const IcoFrame blue32{32, 32, Qt::blue};
    // Of two frames of one size the deeper is shown, whichever comes first.
    QTest::newRow("4 bpp frame alone") << "paletted.ico" << icoFile({red4}) << 32 << plain(Qt::red);
    QTest::newRow("4 bpp, then 32 bpp")
        << "deep-last.ico" << icoFile({red4, blue32}) << 32 << plain(Qt::blue);
    QTest::newRow("32 bpp, then 4 bpp")
        << "deep-first.ico" << icoFile({blue32, red4}) << 32 << plain(Qt::blue);
    // At pixel ratio 2 the list icon spans 64 device pixels.
    const QByteArray twoSizes = icoFile({{32, 32, Qt::red}, {64, 32, Qt::green}});
    // The same file gives the 32-pixel red frame at side 32 and the 64-pixel green frame at side
    // 64.
    QTest::newRow("ico, side 32") << "sizes.ico" << twoSizes << 32 << plain(Qt::red);
    QTest::newRow("ico, side 64") << "sizes.ico" << twoSizes << 64 << plain(Qt::green, 64);
    // The drawing is rendered at 64 pixels directly, so the one-pixel stripes stay sharp.
    QTest::newRow("svg, side 64") << "stripes.svg" << StripesSvg << 64 << stripes(64);
}

void TestGioFileIcons::frameThatSuitsTheSide()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(int, side);
    QFETCH(QImage, expected);
    const QString path = m_env->writeFile(name, contents);
    // Gives the expected image the ratio that rendered uses for this side.
    expected.setDevicePixelRatio(qreal(side) / FileIcons::Size);
    QCOMPARE(rendered(path, side), expected);
}

void TestGioFileIcons::desktopEntryShowsItsIcon()
{
    // The .desktop file itself shows the picture its Icon names.
    QCOMPARE(rendered(m_viewerEntry), plain(Qt::red));
}

void TestGioFileIcons::executableShowsTheIconOfItsEntry()
{
    // The bare program path still shows the picture of the entry that runs it.
    QCOMPARE(rendered(m_desktop->programOf("viewer")), plain(Qt::red));
}

void TestGioFileIcons::programOfSeveralEntriesShowsItsOwn_data()
{
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("expected");
    for (const SharedProgram& shared : SharedPrograms) {
        QTest::newRow(shared.row) << m_env->root() + "/shared/" + shared.added
                                  << QString("icon-") + shared.expected;
    }
}

void TestGioFileIcons::programOfSeveralEntriesShowsItsOwn()
{
    QFETCH(QString, added);
    QFETCH(QString, expected);
    const FileIcons::Picture picture = GioFileIcons().ExtractIcon(added, FileIcons::Size);
    // The entry's icon comes back as a theme name, not as an image.
    QVERIFY(picture.image.isNull());
    // GIO adds the symbolic variant after the entry's own name.
    QCOMPARE(picture.themeNames.value(0), expected);
}

void TestGioFileIcons::executableWithoutEntryShowsItsType()
{
    // A program that no desktop entry runs.
    const QString program = m_desktop->addRecorderProgram("bin/lonely");
    const QImage image = rendered(program);
    QVERIFY(!isBlank(image));
    QVERIFY(image != plain(Qt::red));
}

void TestGioFileIcons::documentShowsItsType()
{
    const QString path = m_env->writeFile("notes.txt", "some words\n");
    QCOMPARE(rendered(path), plain(Qt::green));
}

void TestGioFileIcons::nothingToShow_data()
{
    QTest::addColumn<QString>("path");
    // An empty path, a missing absolute path and a missing relative path must all draw nothing.
    QTest::newRow("empty path") << QString();
    QTest::newRow("missing file") << "/nonexistent/durovoz/tool.exe";
    QTest::newRow("relative missing file") << "no such file.exe";
}

void TestGioFileIcons::nothingToShow()
{
    QFETCH(QString, path);
    QVERIFY(isBlank(rendered(path)));
}

void TestGioFileIcons::nameOfDesktopEntry()
{
    // A valid entry gives its id without ".desktop"; a file that is not an entry and a missing
    // file both give nothing.
    QCOMPARE(desktopEntryName(m_viewerEntry), std::optional<QString>("viewer"));
    QCOMPARE(desktopEntryName(m_env->writeFile("plain.desktop", "not an entry")), std::nullopt);
    QCOMPARE(desktopEntryName("/nonexistent/x.desktop"), std::nullopt);
}

QTEST_MAIN(TestGioFileIcons)
#include "test_gio_file_icons.moc"
