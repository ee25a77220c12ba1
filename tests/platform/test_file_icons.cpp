// SPDX-License-Identifier: MIT
#include "ico_file.h"
#include "platform/file_icons.h"
#include "test_environment.h"

#include <QImageReader>
#include <QTest>
#include <QtEndian>

#include <limits>

namespace {

// The rule a picture file is read by, stated plainly: every frame decoded,
// the reader finding the format from the content; of the frames the one
// closest to `side` (a larger one counting half as far as a smaller one),
// of equally close ones the deepest (an icon's as its directory gives it),
// of equal ones the first.
QImage everyFrameRead(const QString& path, int side)
{
    QImageReader reader(path);
    if (reader.format() == "svg")
        reader.setScaledSize(QSize(side, side));
    const auto distance = [side](const QImage& image) {
        const int longest = std::max(image.width(), image.height());
        return longest >= side ? longest - side : 2 * (side - longest);
    };
    const auto depth = [](const QImage& image) {
        bool known = false;
        const int listed = image.text("_q_icoOrigDepth").toInt(&known);
        return known ? listed : image.depth();
    };
    QImage best;
    for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        const QImage next = reader.read();
        if (!next.isNull() && (best.isNull() || distance(next) < distance(best) ||
                               (distance(next) == distance(best) && depth(next) > depth(best))))
            best = next;
    }
    return best;
}

// An icon file whose first frame, a bitmap the directory lists as 256
// pixels (0), says `width` and `height` in its own header, followed by a
// good 32 pixel frame.
QByteArray withBrokenFirstFrame(qint32 width, qint32 height)
{
    QByteArray file = icoFile({{16, 32, Qt::red, false, 0}, {32, 32, Qt::green}});
    const qsizetype header = qFromLittleEndian<quint32>(file.constData() + 6 + 12);
    qToLittleEndian(width, file.data() + header + 4);
    qToLittleEndian(height, file.data() + header + 8);
    return file;
}

QByteArray pngFile(int side, const QColor& colour)
{
    return icoFile({{side, 32, colour, true}}).mid(6 + 16);
}

} // namespace

class TestFileIcons : public QObject {
    Q_OBJECT
private slots:
    void readsTheFrameEveryFrameWouldGive_data();
    void readsTheFrameEveryFrameWouldGive();
    void implausibleFrameSizesAreLeftOut_data();
    void implausibleFrameSizesAreLeftOut();
};

void TestFileIcons::readsTheFrameEveryFrameWouldGive_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");

    const auto row = [](const char* what, const char* name, const QByteArray& contents) {
        QTest::newRow(what) << QString::fromLatin1(name) << contents;
    };
    row("three sizes", "sizes.ico",
        icoFile({{16, 32, Qt::red}, {32, 32, Qt::green}, {48, 32, Qt::blue}}));
    row("one size at 4 and 32 bpp", "deep-last.ico",
        icoFile({{32, 4, Qt::red}, {32, 32, Qt::blue}}));
    row("one size at 32 and 4 bpp", "deep-first.ico",
        icoFile({{32, 32, Qt::blue}, {32, 4, Qt::red}}));
    row("two equal frames", "twins.ico", icoFile({{32, 32, Qt::blue}, {32, 32, Qt::red}}));
    // 256 pixels is listed as 0 in the directory.
    row("256 bitmap", "large.ico", icoFile({{32, 32, Qt::red}, {256, 32, Qt::green}}));
    row("256 PNG", "large-png.ico", icoFile({{256, 32, Qt::green, true}, {48, 4, Qt::red}}));
    // What the directory says is not always what the frame holds.
    row("PNG larger than listed", "listed-small.ico",
        icoFile({{48, 32, Qt::red, true, 16}, {32, 32, Qt::green}}));
    row("depths listed 0 and 24", "listed-depths.ico",
        icoFile({{32, 32, Qt::red, false, -1, 0}, {32, 32, Qt::green, false, -1, 24}}));
    row("best frame undecodable", "broken-best.ico",
        icoFile({{32, 16, Qt::red}, {16, 32, Qt::green}}));
    row("cursor", "pointer.cur", icoFile({{16, 32, Qt::red}, {32, 32, Qt::green}}, 2));
    row("PNG", "plain.png", pngFile(20, Qt::cyan));
    // A suffix that does not say what the file holds.
    row("PNG named .ico", "png.ico", pngFile(24, Qt::magenta));
    row("icon named .png", "ico.png", icoFile({{16, 32, Qt::red}, {48, 32, Qt::green}}));
    row("PNG named .jpg", "png.jpg", pngFile(24, Qt::yellow));
    row("PNG without suffix", "picture", pngFile(24, Qt::darkRed));
    row("SVG", "vector.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
        "<circle cx='5' cy='5' r='4' fill='blue'/></svg>");
}

void TestFileIcons::readsTheFrameEveryFrameWouldGive()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    TestEnvironment env;
    const QString path = env.writeFile(name, contents);
    // The sides of a list icon at pixel ratios 0.5 to 8.
    for (int side : {16, 32, 40, 48, 64, 96, 256}) {
        const QImage expected = everyFrameRead(path, side);
        QVERIFY(!expected.isNull());
        QCOMPARE(readPicture(path, side), expected);
    }
}

void TestFileIcons::implausibleFrameSizesAreLeftOut_data()
{
    QTest::addColumn<qint32>("width");
    QTest::addColumn<qint32>("height"); // as the header gives it: twice the frame's
    QTest::newRow("most negative")
        << std::numeric_limits<qint32>::min() << std::numeric_limits<qint32>::min();
    QTest::newRow("negative width") << qint32(-16) << qint32(32);
    QTest::newRow("zero") << qint32(0) << qint32(0);
    QTest::newRow("largest") << std::numeric_limits<qint32>::max()
                             << std::numeric_limits<qint32>::max();
    QTest::newRow("a million") << qint32(1000000) << qint32(2000000);
}

// Sizes come from the file: a frame whose header gives one that is not
// positive or not plausible is never chosen, and nothing is computed from it.
void TestFileIcons::implausibleFrameSizesAreLeftOut()
{
    QFETCH(qint32, width);
    QFETCH(qint32, height);
    TestEnvironment env;
    const QString path = env.writeFile("broken.ico", withBrokenFirstFrame(width, height));
    for (int side : {16, 32, 256}) {
        const QImage picture = readPicture(path, side);
        QCOMPARE(picture.size(), QSize(32, 32));
        QCOMPARE(picture.pixelColor(16, 16), QColor(Qt::green));
    }
}

QTEST_MAIN(TestFileIcons)
#include "test_file_icons.moc"
