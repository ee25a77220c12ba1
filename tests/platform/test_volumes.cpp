// SPDX-License-Identifier: MIT
#include "platform/file_names.h"
#include "platform/file_system_worker.h"
#include "platform/volumes.h"

#include <QDir>
#include <QTest>

class TestVolumes : public QObject {
    Q_OBJECT
private slots:
    void rootsOfTheMountTable_data();
    void rootsOfTheMountTable();
    void theMachinesOwnTable();
};

void TestVolumes::rootsOfTheMountTable_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("unusable");
    QTest::addColumn<QStringList>("roots");

    const QByteArray machine = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                               "23 22 0:5 / /proc rw,nosuid shared:2 - proc proc rw\n"
                               "24 22 0:6 / /sys rw shared:3 - sysfs sysfs rw\n"
                               "25 22 0:22 / /run rw - tmpfs tmpfs rw\n"
                               "26 22 8:2 / /home rw,relatime shared:4 - ext4 /dev/sda2 rw\n"
                               "27 22 8:17 / /media/Usb rw shared:5 master:1 - vfat /dev/sdb1 rw\n"
                               "28 22 8:18 / /media/alpha rw - exfat /dev/sdb2 rw\n";
    QTest::newRow("real file systems, sorted without regard to case")
        << machine << QStringList{} << QStringList{"/", "/home", "/media/alpha", "/media/Usb"};
    QTest::newRow("a mount point out of reach")
        << machine << QStringList{"/home"} << QStringList{"/", "/media/alpha", "/media/Usb"};
    QTest::newRow("names with spaces and other bytes")
        << QByteArray("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                      "30 22 8:33 / /media/My\\040Disk rw - ext4 /dev/sdc1 rw\n"
                      "31 22 8:34 / /media/tab\\011and\\134slash rw - ext4 /dev/sdc2 rw\n"
                      "32 22 8:35 / /media/\\377raw rw - ext4 /dev/sdc3 rw\n")
        << QStringList{}
        << QStringList{"/", "/media/My Disk", "/media/tab\tand\\slash",
                       FileNames::fromBytes("/media/\xffraw")};
    QTest::newRow("mounted twice, listed once")
        << QByteArray("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                      "40 22 8:2 / /data rw - ext4 /dev/sda2 rw\n"
                      "41 40 8:3 / /data rw - xfs /dev/sda3 rw\n")
        << QStringList{} << QStringList{"/", "/data"};
    // The root is always there, even in a table that cannot be read.
    QTest::newRow("no table") << QByteArray() << QStringList{} << QStringList{"/"};
    QTest::newRow("lines cut short")
        << QByteArray("22 1 8:1 / /\n26 22 8:2 / /home rw -\n27 22 8:3 / /srv rw - ext4 x rw")
        << QStringList{} << QStringList{"/", "/srv"};
}

void TestVolumes::rootsOfTheMountTable()
{
    QFETCH(QByteArray, table);
    QFETCH(QStringList, unusable);
    QFETCH(QStringList, roots);
    QCOMPARE(volumeRoots(table, [&](const QString& root) { return !unusable.contains(root); }),
             roots);
}

void TestVolumes::theMachinesOwnTable()
{
    // Whatever this machine mounts, its root is a volume and every path is on one.
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    const MountedVolumes volumes(fileSystem);
    QVERIFY(volumes.roots().contains(QStringLiteral("/")));
    QVERIFY(!volumes.volumeOf(QDir::tempPath()).isEmpty());
}

QTEST_GUILESS_MAIN(TestVolumes)
#include "test_volumes.moc"
