// SPDX-License-Identifier: MIT
#include "platform/desktop_entry.h"
#include "platform/gio_file_icons.h"
#include "test_desktop.h"
#include "test_environment.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

const QColor Background(212, 208, 200);

QImage plain(const QColor& colour, int size = 32)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QImage rendered(const QString& path)
{
    return GioFileIcons()
        .ExtractIcon(path, Background)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

bool isBlank(const QImage& image)
{
    return image == plain(Background);
}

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
    void desktopEntryShowsItsIcon();
    void executableShowsTheIconOfItsEntry();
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

    m_env->writeFile("data/icons/test/index.theme",
                     "[Icon Theme]\nName=Test\nDirectories=32x32/apps,32x32/mimetypes\n\n"
                     "[32x32/apps]\nSize=32\nType=Fixed\n\n"
                     "[32x32/mimetypes]\nSize=32\nType=Fixed\n");
    m_env->makeDirectory("data/icons/test/32x32/apps");
    m_env->makeDirectory("data/icons/test/32x32/mimetypes");
    QVERIFY(plain(Qt::red).save(m_env->dataHome() + "/icons/test/32x32/apps/test-viewer.png"));
    for (const char* name : {"application-x-executable", "application-x-shellscript",
                             "text-x-script", "application-x-sharedlib"}) {
        QVERIFY(plain(Qt::blue).save(m_env->dataHome() + "/icons/test/32x32/mimetypes/" + name +
                                     ".png"));
    }
    for (const char* name : {"text-plain", "text-x-generic"}) {
        QVERIFY(plain(Qt::green).save(m_env->dataHome() + "/icons/test/32x32/mimetypes/" + name +
                                      ".png"));
    }
    QIcon::setThemeSearchPaths({m_env->dataHome() + "/icons"});
    QIcon::setThemeName("test");

    m_viewerEntry = m_desktop->addApplication("viewer", {"application/x-test-view"}, "test-viewer");
}

void TestGioFileIcons::iconFileShowsItself()
{
    // Left half transparent, right half blue: the background shows through.
    QImage icon = plain(Qt::transparent);
    QPainter(&icon).fillRect(16, 0, 16, 32, Qt::blue);
    const QString path = m_env->root() + "/half.ico";
    QVERIFY(icon.save(path, "ICO"));
    QImage expected = plain(Background);
    QPainter(&expected).fillRect(16, 0, 16, 32, Qt::blue);
    QCOMPARE(rendered(path), expected);
}

void TestGioFileIcons::pngShowsItself()
{
    const QString path = m_env->root() + "/small.png";
    QVERIFY(plain(Qt::darkCyan, 16).save(path));
    // Drawn at the list's size.
    QCOMPARE(rendered(path), plain(Qt::darkCyan));
}

void TestGioFileIcons::desktopEntryShowsItsIcon()
{
    QCOMPARE(rendered(m_viewerEntry), plain(Qt::red));
}

void TestGioFileIcons::executableShowsTheIconOfItsEntry()
{
    QCOMPARE(rendered(m_desktop->programOf("viewer")), plain(Qt::red));
}

void TestGioFileIcons::executableWithoutEntryShowsItsType()
{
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
    QCOMPARE(desktopEntryName(m_viewerEntry), std::optional<QString>("viewer"));
    QCOMPARE(desktopEntryName(m_env->writeFile("plain.desktop", "not an entry")), std::nullopt);
    QCOMPARE(desktopEntryName("/nonexistent/x.desktop"), std::nullopt);
}

QTEST_MAIN(TestGioFileIcons)
#include "test_gio_file_icons.moc"
