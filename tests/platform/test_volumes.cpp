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
    // Each table is in the form of /proc/self/mountinfo: the mount point is the fifth field, and
    // the file system type follows the lone "-".
    QTest::addColumn<QByteArray>("table");
    // Mount points the usability check turns down.
    QTest::addColumn<QStringList>("unusable");
    QTest::addColumn<QStringList>("roots");

    // proc, sysfs and the tmpfs at /run are system file systems and are left out; ext4, vfat and
    // exfat are kept.
    const QByteArray machine = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                               "23 22 0:5 / /proc rw,nosuid shared:2 - proc proc rw\n"
                               "24 22 0:6 / /sys rw shared:3 - sysfs sysfs rw\n"
                               "25 22 0:22 / /run rw - tmpfs tmpfs rw\n"
                               "26 22 8:2 / /home rw,relatime shared:4 - ext4 /dev/sda2 rw\n"
                               "27 22 8:17 / /media/Usb rw shared:5 master:1 - vfat /dev/sdb1 rw\n"
                               "28 22 8:18 / /media/alpha rw - exfat /dev/sdb2 rw\n";
    // "alpha" sorts before "Usb" only because case is ignored.
    QTest::newRow("real file systems, sorted without regard to case")
        << machine << QStringList{} << QStringList{"/", "/home", "/media/alpha", "/media/Usb"};
    // A mount point the check rejects is dropped, while the others keep their order.
    QTest::newRow("a mount point out of reach")
        << machine << QStringList{"/home"} << QStringList{"/", "/media/alpha", "/media/Usb"};
    // The table escapes bytes in octal: \040 is a blank, \011 a tab, \134 a backslash, and \377 a
    // byte that FileNames::fromBytes must carry.
    QTest::newRow("names with spaces and other bytes")
        << QByteArray("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                      "30 22 8:33 / /media/My\\040Disk rw - ext4 /dev/sdc1 rw\n"
                      "31 22 8:34 / /media/tab\\011and\\134slash rw - ext4 /dev/sdc2 rw\n"
                      "32 22 8:35 / /media/\\377raw rw - ext4 /dev/sdc3 rw\n")
        << QStringList{}
        << QStringList{"/", "/media/My Disk", "/media/tab\tand\\slash",
                       FileNames::fromBytes("/media/\xffraw")};
    // Two mounts stacked on /data give one root, whatever their file system types.
    QTest::newRow("mounted twice, listed once")
        << QByteArray("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                      "40 22 8:2 / /data rw - ext4 /dev/sda2 rw\n"
                      "41 40 8:3 / /data rw - xfs /dev/sda3 rw\n")
        << QStringList{} << QStringList{"/", "/data"};
    // A RAM disk the user mounted is a volume; the system's own are not.
    const QByteArray memory = "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                              "50 22 0:40 / /mnt/ram rw - tmpfs tmpfs rw,size=1g\n"
                              "51 22 0:41 / /media/fast rw - ramfs ramfs rw\n"
                              "52 22 0:42 / /run/media/alice/scratch rw - tmpfs tmpfs rw\n"
                              "53 22 0:43 / /home/alice/ram rw - tmpfs tmpfs rw\n"
                              "54 22 0:44 / /runner rw - tmpfs tmpfs rw\n"
                              "60 22 0:25 / /run rw - tmpfs tmpfs rw\n"
                              "61 60 0:26 / /run/lock rw - tmpfs tmpfs rw\n"
                              "62 60 0:27 / /run/user/1000 rw - tmpfs tmpfs rw\n"
                              "63 22 0:28 / /dev/shm rw - tmpfs tmpfs rw\n"
                              "64 22 0:29 / /tmp rw - tmpfs tmpfs rw\n"
                              "65 22 0:30 / /sys/fs/cgroup ro - tmpfs tmpfs ro\n"
                              "66 22 0:31 / /proc/driver/ram rw - ramfs ramfs rw\n"
                              "67 22 0:32 / /dev rw - devtmpfs udev rw\n"
                              "68 22 0:33 / /mnt/pts rw - devpts devpts rw\n";
    QTest::newRow("RAM disks the user mounted")
        << memory << QStringList{}
        << QStringList{"/",        "/home/alice/ram",          "/media/fast",
                       "/mnt/ram", "/run/media/alice/scratch", "/runner"};
    // The usability check applies to RAM disks as it does to disks.
    QTest::newRow("a RAM disk out of reach") << memory << QStringList{"/mnt/ram"}
                                             << QStringList{"/", "/home/alice/ram", "/media/fast",
                                                            "/run/media/alice/scratch", "/runner"};
    // The root is always there, even in a table that cannot be read.
    QTest::newRow("no table") << QByteArray() << QStringList{} << QStringList{"/"};
    // The first line ends after the mount point and the /home line ends at "-" with no type, so
    // both are skipped; the /srv line is complete though it has no final newline.
    QTest::newRow("lines cut short")
        << QByteArray("22 1 8:1 / /\n26 22 8:2 / /home rw -\n27 22 8:3 / /srv rw - ext4 x rw")
        << QStringList{} << QStringList{"/", "/srv"};
}

void TestVolumes::rootsOfTheMountTable()
{
    QFETCH(QByteArray, table);
    QFETCH(QStringList, unusable);
    QFETCH(QStringList, roots);
    // The check is called with each root and keeps the ones it accepts.
    QCOMPARE(volumeRoots(table, [&](const QString& root) { return !unusable.contains(root); }),
             roots);
}

void TestVolumes::theMachinesOwnTable()
{
    // Whatever this machine mounts, its root is a volume and every path is on one.
    FileSystemWorker fileSystem(FileSystemWorker::Forever);
    // The machine's real mount table is read here, so only results that hold on any machine are
    // checked.
    const MountedVolumes volumes(fileSystem);
    QVERIFY(volumes.roots().contains(QStringLiteral("/")));
    // The temporary directory, wherever it is, must be found on some volume.
    QVERIFY(!volumes.volumeOf(QDir::tempPath()).isEmpty());
}

QTEST_GUILESS_MAIN(TestVolumes)
#include "test_volumes.moc"
