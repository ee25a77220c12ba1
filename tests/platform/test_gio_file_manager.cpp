// SPDX-License-Identifier: MIT
// A desktop where this program's own entry is the default for folders, as a
// remembered "Open with" makes it: its entry claims no type, the user's
// associations do. GIO reads the XDG directories once per process, so this
// desktop has a test of its own.
#include "durovoz_version.h"
#include "platform/gio_desktop_applications.h"
#include "test_desktop.h"
#include "test_environment.h"

#include <QTest>

class TestGioFileManager : public QObject {
    Q_OBJECT
private slots:
    void fileManagerIsNeverThisProgram();
};

void TestGioFileManager::fileManagerIsNeverThisProgram()
{
    TestEnvironment env;
    TestDesktop desktop(env);
    desktop.addApplication(QStringLiteral("files"), {QStringLiteral("inode/directory")});
    const QString entry = QString::fromLatin1(DurovozDesktopEntry);
    // GIO passes over an entry whose program is not there.
    const QString program = desktop.addRecorderProgram(QStringLiteral("bin/durovoz"));
    env.writeFile(QStringLiteral("data/applications/") + entry,
                  "[Desktop Entry]\nType=Application\nName=DURovoz\nExec=" + program.toUtf8() +
                      " %f\n");
    // The file manager is associated here too: the test's desktop has no
    // MIME database, without which GIO reads no entry's MimeType.
    env.writeFile(QStringLiteral("config/mimeapps.list"),
                  "[Added Associations]\ninode/directory=" + entry.toUtf8() +
                      ";files.desktop;\n[Default Applications]\ninode/directory=" + entry.toUtf8() +
                      ";\n");

    const std::optional<DesktopApplication> manager = GioDesktopApplications().fileManager();
    QVERIFY(manager);
    QCOMPARE(manager->desktopFile, env.dataHome() + QStringLiteral("/applications/files.desktop"));
    QCOMPARE(manager->executable, desktop.programOf(QStringLiteral("files")));
}

QTEST_GUILESS_MAIN(TestGioFileManager)
#include "test_gio_file_manager.moc"
