// SPDX-License-Identifier: MIT
#include "platform/failure.h"
#include "platform/gio_services.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

bool gioMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgio-2.0");
}

// What every question of `desktop` says: the failure's number and
// description, one line a question; "none" for an answer.
QStringList failures(DesktopApplications& desktop)
{
    const QString path = QStringLiteral("/");
    const std::function<void()> questions[] = {
        [&] { (void)desktop.registeredFor(path); },
        [&] { (void)desktop.textEditor(); },
        [&] { (void)desktop.fileManager(); },
        [&] { (void)desktop.terminal(); },
        [&] {
            desktop.open({{}, QStringLiteral("true")}, path);
        },
    };
    QStringList seen;
    for (const std::function<void()>& question : questions) {
        try {
            question();
            seen.append(QStringLiteral("none"));
        } catch (const Failure& failure) {
            seen.append(QString::number(failure.number) + QLatin1Char(' ') + failure.description);
        }
    }
    return seen;
}

// Run by a copy of this test placed where no module is: what the program
// does when its own module cannot be loaded. Prints what it saw.
int withoutModule()
{
    const bool loaded = gioServices() != nullptr;
    const bool noPicture = FileIconsOnUse().ExtractIcon(QStringLiteral("/"), 32).image.isNull();
    DesktopApplicationsOnUse desktop;
    std::printf("loaded=%d noPicture=%d\n%s\n", int(loaded), int(noPicture),
                failures(desktop).join(QLatin1Char('\n')).toUtf8().constData());
    return 0;
}

} // namespace

class TestGioServices : public QObject {
    Q_OBJECT
private slots:
    void loadedByTheFirstUse();
    void withoutTheModuleEveryQuestionSaysWhy();
    void withoutTheProgramsModuleEveryQuestionSaysWhy();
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

// A module that cannot be loaded is a failure with dlerror's reason for
// every question, never "no program".
void TestGioServices::withoutTheModuleEveryQuestionSaysWhy()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("durovoz-gio.so"));
    GioModule module(missing);
    DesktopApplicationsOnUse desktop(module);
    const QString why =
        QStringLiteral("48 %1: cannot open shared object file: No such file or directory")
            .arg(missing);
    QCOMPARE(failures(desktop), QStringList(5, why));
    QCOMPARE(module.services(), nullptr);
}

// A copy of the program that finds no module beside it says so the same way.
void TestGioServices::withoutTheProgramsModuleEveryQuestionSaysWhy()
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
    const QStringList seen =
        QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    QVERIFY2(seen.size() == 7, qPrintable(seen.join(QLatin1Char('\n'))));
    QCOMPARE(seen.first(), QStringLiteral("loaded=0 noPicture=1"));
    for (const QString& line : seen.mid(1, 5))
        QVERIFY2(line.startsWith(QLatin1String("48 ")) &&
                     line.contains(QLatin1String("durovoz-gio.so")),
                 qPrintable(line));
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
