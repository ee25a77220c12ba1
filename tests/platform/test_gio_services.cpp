// SPDX-License-Identifier: MIT
#include "platform/failure.h"
#include "platform/gio_services.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool gioMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgio-2.0");
}

// Run by a copy of this test placed where no module is: what the program
// does when the module cannot be loaded. Prints what it saw.
int withoutModule()
{
    QString why;
    const bool loaded = gioServices(&why) != nullptr;
    const bool noAnswer = !DesktopApplicationsOnUse().textEditor().has_value() &&
                          FileIconsOnUse().ExtractIcon(QStringLiteral("/"), 32).image.isNull();
    QString failure;
    try {
        DesktopApplicationsOnUse().open({{}, QStringLiteral("true")}, QStringLiteral("/"));
    } catch (const Failure& f) {
        failure = f.description;
    }
    std::printf("loaded=%d noAnswer=%d failure=%s\n", int(loaded), int(noAnswer),
                failure.toUtf8().constData());
    return 0;
}

} // namespace

class TestGioServices : public QObject {
    Q_OBJECT
private slots:
    void loadedByTheFirstUse();
    void withoutTheModuleNothingAnswersAndOpeningFails();
};

void TestGioServices::loadedByTheFirstUse()
{
    // GIO and its libraries are not part of a start that uses no desktop service.
    QVERIFY(!gioMapped());
    const FileIconsOnUse icons;
    QVERIFY(!gioMapped());

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("red.png"));
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(png));
    const QImage picture = icons.ExtractIcon(png, 32).image;
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.pixelColor(4, 4), QColor(Qt::red));
    QVERIFY(gioMapped());
    QVERIFY(gioServices() != nullptr);
}

void TestGioServices::withoutTheModuleNothingAnswersAndOpeningFails()
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("alone"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DUROVOZ_TEST_WITHOUT_MODULE"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(copy, {});
    QVERIFY(child.waitForFinished(60000));
    const QString seen = QString::fromUtf8(child.readAllStandardOutput());
    QVERIFY2(seen.startsWith(QLatin1String("loaded=0 noAnswer=1 failure=The desktop's services "
                                           "cannot be loaded: ")),
             qPrintable(seen));
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("DUROVOZ_TEST_WITHOUT_MODULE"))
        return withoutModule();
    TestGioServices test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_gio_services.moc"
