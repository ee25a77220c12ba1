// SPDX-License-Identifier: MIT
#include "platform/icon_theme.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Two search paths (a user's and the system's) holding small themes laid
// out as installed themes are: an index and directories of pictures.
class Themes {
public:
    // Lays out the two search paths. Child spreads its directories over both paths, and one of its
    // sections uses CRLF line ends. Parent, hicolor, two themes that inherit each other, and a
    // theme whose index is malformed complete the set.
    Themes()
    {
        const auto index = [&](const QString& root, const QByteArray& text) {
            write(root + QStringLiteral("/index.theme"), text);
        };
        index(user(QStringLiteral("Child")),
              "[Icon Theme]\nName=Child\nInherits=Parent\n"
              "Directories=16x16/places,32x32/places,scalable/places\n\n"
              "[16x16/places]\nSize=16\nType=Fixed\n\n"
              "[32x32/places]\r\nSize=32\r\nType=Fixed\r\n\n"
              "[scalable/places]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        // Child's 16-pixel folder is only in the user path and its 32-pixel folder only in the
        // system path.
        picture(user(QStringLiteral("Child/16x16/places/folder.png")), 16);
        // A theme's directories are looked for under every search path.
        picture(system(QStringLiteral("Child/32x32/places/folder.png")), 32);
        // Side 0 writes an SVG for the scalable directory, which spans 8 to 512 pixels.
        picture(system(QStringLiteral("Child/scalable/places/edit.svg")), 0);
        // Parent's 16x16/places has no Type line, so the icon theme standard's default, Threshold,
        // applies. Its comment line and unused keys must be skipped.
        index(system(QStringLiteral("Parent")),
              "[Icon Theme]\nName=Parent\nDirectories=16x16/places\n"
              "ScaledDirectories=16x16@2/places\n"
              "# a comment, then keys this lookup does not use\n"
              "[16x16/places]\nSize=16\nContext=Places\nName[fr]=Lieux\n"
              "[16x16@2/places]\nSize=16\nScale=2\nType=Fixed\n");
        picture(system(QStringLiteral("Parent/16x16/places/folder-open.png")), 16);
        picture(system(QStringLiteral("Parent/16x16@2/places/folder-open.png")), 32);
        // The fallback theme, holding the one icon that neither Child nor Parent has.
        index(system(QStringLiteral("hicolor")),
              "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n"
              "[48x48/apps]\nSize=48\nType=Threshold\n");
        picture(system(QStringLiteral("hicolor/48x48/apps/only-in-hicolor.png")), 48);
        // LoopA and LoopB inherit each other, so the lookup must stop at themes it has already
        // seen. LoopB also inherits Child, so folder is still found.
        index(system(QStringLiteral("LoopA")), "[Icon Theme]\nInherits=LoopB\nDirectories=\n");
        index(system(QStringLiteral("LoopB")), "[Icon Theme]\nInherits=LoopA,Child\n");
        // No [Icon Theme] head and an unclosed section; the folder.png beside it must not be
        // found.
        index(system(QStringLiteral("Broken")), "Directories=16x16/places\n[16x16/places\nSize=\n");
        picture(system(QStringLiteral("Broken/16x16/places/folder.png")), 16);
    }

    // The user path comes first, so its pictures take precedence.
    QStringList searchPaths() const { return {m_user.path(), m_system.path()}; }
    QString user(const QString& path) const { return m_user.filePath(path); }
    QString system(const QString& path) const { return m_system.filePath(path); }

private:
    // A failing QVERIFY here only returns from write; the test goes on, and the missing file shows
    // up later.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A bitmap `side` pixels square whose colour tells the files apart, or
    // (side 0) a drawing.
    static void picture(const QString& path, int side)
    {
        if (side == 0) {
            write(path, "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                        "<rect width='16' height='16' fill='#2050c0'/></svg>");
            return;
        }
        QDir().mkpath(QFileInfo(path).path());
        QImage image(side, side, QImage::Format_ARGB32);
        // The hue, 0 to 359, comes from the path's hash, so pictures of the same size at different
        // paths can differ.
        image.fill(QColor::fromHsv(int(qHash(path) % 360), 200, 200));
        QVERIFY(image.save(path));
    }

    QTemporaryDir m_user;
    QTemporaryDir m_system;
};

} // namespace

class TestIconTheme : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_themes = std::make_unique<Themes>(); }
    void findsTheFileTheRulesChoose_data();
    void findsTheFileTheRulesChoose();
    void drawsWhatQtsOwnLoaderDraws();
    void looksNothingUpBeforeItIsDrawn();

private:
    std::unique_ptr<Themes> m_themes;
};

void TestIconTheme::findsTheFileTheRulesChoose_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("icon");
    // The files for pixel ratios 1, 2 and 3; "" for none.
    QTest::addColumn<QStringList>("expected");
    const Themes& themes = *m_themes;
    const QString childSmall = themes.user(QStringLiteral("Child/16x16/places/folder.png"));
    const QString childLarge = themes.system(QStringLiteral("Child/32x32/places/folder.png"));
    // At size 16, ratio 1 wants 16 pixels and finds the exact one in the user path. Ratios 2 and 3
    // want 32 and 48 pixels, and the nearest is the 32-pixel folder in the system path.
    QTest::newRow("exact size, then the nearest, along both search paths")
        << "Child"
        << "folder" << QStringList{childSmall, childLarge, childLarge};
    // Ratio 1 takes Parent's 16x16 picture; ratios 2 and 3 take the one in the Scale=2 directory.
    QTest::newRow("inherited theme, threshold and scaled directories")
        << "Child"
        << "folder-open"
        << QStringList{themes.system(QStringLiteral("Parent/16x16/places/folder-open.png")),
                       themes.system(QStringLiteral("Parent/16x16@2/places/folder-open.png")),
                       themes.system(QStringLiteral("Parent/16x16@2/places/folder-open.png"))};
    const QString drawing = themes.system(QStringLiteral("Child/scalable/places/edit.svg"));
    QTest::newRow("scalable") << "Child"
                              << "edit" << QStringList{drawing, drawing, drawing};
    const QString hicolor = themes.system(QStringLiteral("hicolor/48x48/apps/only-in-hicolor.png"));
    // Found only through the fallback theme named in the call.
    QTest::newRow("fallback theme") << "Child"
                                    << "only-in-hicolor" << QStringList{hicolor, hicolor, hicolor};
    QTest::newRow("no theme has it") << "Child"
                                     << "missing" << QStringList{"", "", ""};
    QTest::newRow("themes that inherit each other")
        << "LoopA"
        << "folder" << QStringList{childSmall, childLarge, childLarge};
    QTest::newRow("themes that inherit each other, icon missing")
        << "LoopA"
        << "missing" << QStringList{"", "", ""};
    // Broken yields nothing even though its folder.png exists, and hicolor has no folder.
    QTest::newRow("index without its head") << "Broken"
                                            << "folder" << QStringList{"", "", ""};
    // A theme that is not installed still falls back to hicolor.
    QTest::newRow("not installed") << "Nowhere"
                                   << "only-in-hicolor" << QStringList{hicolor, hicolor, hicolor};
    // Rejected even though it would reach Child's pictures.
    QTest::newRow("a name that climbs out of the search path")
        << "../Child"
        << "folder" << QStringList{"", "", ""};
}

void TestIconTheme::findsTheFileTheRulesChoose()
{
    QFETCH(QString, theme);
    QFETCH(QString, icon);
    QFETCH(QStringList, expected);
    // Returns one file per pixel ratio 1, 2 and 3 for a 16-pixel icon, with an empty string where
    // none is found.
    QCOMPARE(themeIconFiles(icon, 16, m_themes->searchPaths(), theme, QStringLiteral("hicolor")),
             expected);
}

void TestIconTheme::drawsWhatQtsOwnLoaderDraws()
{
    // Qt's own loader, pointed at the same themes, is the reference that themeIcons must match.
    QIcon::setThemeSearchPaths(m_themes->searchPaths());
    QIcon::setThemeName(QStringLiteral("Child"));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    // Not "folder-open": from a theme with a directory for pixel ratio 2,
    // Qt draws the ratio-2 picture at ratio 1 too, where the rules (and
    // this lookup) take the picture made for ratio 1.
    const QStringList names{QStringLiteral("folder"), QStringLiteral("edit"),
                            QStringLiteral("only-in-hicolor")};
    QList<QStringList> asked;
    for (const QString& name : names)
        asked << QStringList{name};
    // A list of names falls through to the next name: missing is absent, so the icon is folder's.
    // That is why each list is compared with fromTheme of its last name.
    asked << QStringList{QStringLiteral("missing"), QStringLiteral("folder")};
    const QList<QIcon> icons = themeIcons(asked, 16);
    QCOMPARE(icons.size(), asked.size());
    for (qsizetype i = 0; i < icons.size(); ++i) {
        const QIcon qts = QIcon::fromTheme(asked[i].last());
        // Both must agree on whether anything was found before their pixels are compared.
        QCOMPARE(icons[i].isNull(), qts.isNull());
        for (const qreal ratio : {1.0, 2.0, 3.0}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
                const auto drawn = [&](const QIcon& icon) {
                    // The image is 16 times the ratio in device pixels, with the ratio set, so the
                    // painter draws the icon at 16 logical pixels.
                    QImage image(QSize(16, 16) * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    icon.paint(&painter, QRect(0, 0, 16, 16), Qt::AlignCenter, mode);
                    return image;
                };
                // Checked both when painted and as a pixmap, since the two take separate paths
                // through QIcon.
                QVERIFY2(
                    drawn(icons[i]) == drawn(qts),
                    qPrintable(QStringLiteral("%1 at %2").arg(asked[i].join(u',')).arg(ratio)));
                QCOMPARE(icons[i].pixmap(QSize(16, 16), ratio, mode).toImage(),
                         qts.pixmap(QSize(16, 16), ratio, mode).toImage());
            }
        }
    }
}

void TestIconTheme::looksNothingUpBeforeItIsDrawn()
{
    // Made with a theme whose index is not there yet: nothing is read while
    // the icon is only made, so the picture installed before it is drawn is
    // the one drawn.
    QTemporaryDir later;
    // The only search path is empty, so the theme Late has no index when the icon is made.
    QIcon::setThemeSearchPaths({later.path()});
    QIcon::setThemeName(QStringLiteral("Late"));
    const QIcon icon = themeIcons({{QStringLiteral("folder")}}, 16).first();
    QDir().mkpath(later.filePath(QStringLiteral("Late/16x16")));
    QFile index(later.filePath(QStringLiteral("Late/index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nDirectories=16x16\n[16x16]\nSize=16\n");
    index.close();
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(later.filePath(QStringLiteral("Late/16x16/folder.png"))));
    // Checked only after the index and picture exist.
    QVERIFY(!icon.isNull());
    // The centre pixel is red, so the picture installed after the icon was made is the one drawn.
    QCOMPARE(icon.pixmap(QSize(16, 16), 1.0).toImage().pixelColor(8, 8), QColor(Qt::red));
}

QTEST_MAIN(TestIconTheme)
#include "test_icon_theme.moc"
