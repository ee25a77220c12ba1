// SPDX-License-Identifier: MIT
#include "window/design_fonts.h"

#include <QFontInfo>
#include <QTest>

namespace {

struct Request {
    QString family;
    qreal points;
    bool italic;
};

// What a font is shown in.
struct Face {
    QString family, style;
    int pixelSize;
    bool bold, italic;
    bool operator==(const Face&) const = default;
};

QDebug operator<<(QDebug debug, const Face& face)
{
    return debug << face.family << face.style << face.pixelSize << face.bold << face.italic;
}

Face faceOf(const QFont& font)
{
    const QFontInfo info(font);
    return {info.family(), info.styleName(), info.pixelSize(), info.bold(), info.italic()};
}

// The design's font asked for by its own name, each on its own; "MS Sans
// Serif" by Arial's, whose metrics its successor shares.
QFont asDesigned(const Request& request)
{
    QFont font(request.family == QLatin1String("MS Sans Serif") ? QStringLiteral("Arial")
                                                                : request.family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(request.points);
    font.setBold(true);
    font.setItalic(request.italic);
    return font;
}

} // namespace

Q_DECLARE_METATYPE(QList<Request>)

class TestDesignFonts : public QObject {
    Q_OBJECT
private slots:
    void shownInTheFaceAskedFor_data();
    void shownInTheFaceAskedFor();
    void theWindowNeedsOneFamily();
};

void TestDesignFonts::shownInTheFaceAskedFor_data()
{
    QTest::addColumn<QList<Request>>("requests");
    const QString sansSerif = QStringLiteral("MS Sans Serif");
    const QString arial = QStringLiteral("Arial");
    QTest::newRow("main window") << QList<Request>{
        {sansSerif, 9.75, false}, {arial, 9.75, true}, {arial, 8.25, false}};
    QTest::newRow("upright first") << QList<Request>{{arial, 8.25, false}, {arial, 9.75, true}};
    QTest::newRow("About") << QList<Request>{{sansSerif, 18, false}, {sansSerif, 8.25, false}};
    QTest::newRow("an installed family")
        << QList<Request>{{QStringLiteral("DejaVu Sans"), 10, true}, {sansSerif, 10, false}};
    QTest::newRow("a family nowhere")
        << QList<Request>{{QStringLiteral("No Such Family"), 9, false},
                          {arial, 9, true},
                          {QStringLiteral("No Such Family"), 12, true}};
}

void TestDesignFonts::shownInTheFaceAskedFor()
{
    QFETCH(QList<Request>, requests);
    // Each family resolved once gives every font the face that asking
    // for the design's family gives: nothing looks otherwise.
    DesignFonts fonts;
    for (const Request& request : requests) {
        const QFont font = fonts.font(request.family, request.points, request.italic);
        QCOMPARE(font.pointSizeF(), request.points);
        QCOMPARE(faceOf(font), faceOf(asDesigned(request)));
    }
}

void TestDesignFonts::theWindowNeedsOneFamily()
{
    // The window's three fonts come from one installed family: its bold and
    // bold italic faces are the only ones loaded besides Qt's own.
    DesignFonts fonts;
    const QFont label = fonts.font(QStringLiteral("MS Sans Serif"), 9.75);
    const QFont version = fonts.font(QStringLiteral("Arial"), 9.75, true);
    const QFont list = fonts.font(QStringLiteral("Arial"), 8.25);
    QCOMPARE(faceOf(label).family, faceOf(list).family);
    QCOMPARE(faceOf(version).family, faceOf(list).family);
    QCOMPARE(label.family(), faceOf(label).family);
}

QTEST_MAIN(TestDesignFonts)
#include "test_design_fonts.moc"
