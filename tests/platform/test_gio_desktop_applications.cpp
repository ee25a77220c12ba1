// SPDX-License-Identifier: MIT
#include "leaked_descriptor.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/gio_desktop_applications.h"
#include "test_desktop.h"
#include "test_environment.h"

#include <QTest>

#include <memory>

// GIO reads the XDG directories once per process, so the whole class
// shares one desktop, built before the first GIO call.
class TestGioDesktopApplications : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void registeredProgramByContentType();
    void textEditorAndFileManager();
    void openHandsOverTheFullPath_data();
    void openHandsOverTheFullPath();
    void missingProgramFailsAsNotFound();
    void nameThatIsNotUtf8KeepsItsBytes();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestDesktop> m_desktop;
    QString m_binary;
    QString m_text;
    QString m_broken;
};

void TestGioDesktopApplications::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_desktop = std::make_unique<TestDesktop>(*m_env);
    m_desktop->addApplication("viewer", {"application/octet-stream"});
    m_desktop->addApplication("editor", {"text/plain"});
    m_desktop->addApplication("files", {"inode/directory"});
    m_broken = m_env->writeFile("data/applications/broken.desktop",
                                "[Desktop Entry]\nType=Application\nName=Broken\n"
                                "Exec=/no/such/program %F\n");
    m_binary = m_env->writeFile("my data/plot 1.eps", QByteArray("\x00\x01\x02\xff", 4));
    m_text = m_env->writeFile("my data/notes.prn", "plain words\n");
}

void TestGioDesktopApplications::registeredProgramByContentType()
{
    GioDesktopApplications desktop;
    const auto viewer = desktop.registeredFor(m_binary);
    QVERIFY(viewer);
    QCOMPARE(viewer->desktopFile, m_env->dataHome() + "/applications/viewer.desktop");
    QCOMPARE(viewer->executable, m_desktop->programOf("viewer"));
    const auto editor = desktop.registeredFor(m_text);
    QVERIFY(editor);
    QCOMPARE(editor->desktopFile, m_env->dataHome() + "/applications/editor.desktop");
    QCOMPARE(desktop.registeredFor(m_env->root() + "/missing.eps"), std::nullopt);
}

void TestGioDesktopApplications::textEditorAndFileManager()
{
    GioDesktopApplications desktop;
    QCOMPARE(desktop.textEditor()->executable, m_desktop->programOf("editor"));
    QCOMPARE(desktop.fileManager()->executable, m_desktop->programOf("files"));
}

void TestGioDesktopApplications::openHandsOverTheFullPath_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("path");
    QTest::newRow("data file with blanks") << "viewer"
                                           << "my data/plot 1.eps";
    QTest::newRow("directory") << "files"
                               << "my data";
}

void TestGioDesktopApplications::openHandsOverTheFullPath()
{
    QFETCH(QString, id);
    QFETCH(QString, path);
    GioDesktopApplications desktop;
    const QString full = m_env->root() + "/" + path;
    QFile::remove(m_env->root() + "/records/" + id);
    const LeakedDescriptor leaked;
    desktop.open({m_env->dataHome() + "/applications/" + id + ".desktop", {}}, full);
    const auto record = m_desktop->waitForRecord(id);
    QVERIFY(record);
    QCOMPARE(record->arguments, QStringList{full});
    // GIO hands on standard input, output and error only (the listing adds one).
    QVERIFY(!record->descriptors.contains(LeakedDescriptor::Number));
    QVERIFY(record->descriptors.size() <= 4);
}

void TestGioDesktopApplications::missingProgramFailsAsNotFound()
{
    GioDesktopApplications desktop;
    try {
        desktop.open({m_broken, "/no/such/program"}, m_text);
        QFAIL("opened");
    } catch (const Failure& failure) {
        QCOMPARE(failure.number, Failure::FileNotFound);
    }
}

void TestGioDesktopApplications::nameThatIsNotUtf8KeepsItsBytes()
{
    GioDesktopApplications desktop;
    const QByteArray file = m_env->writeFileBytes("my data/a\xff\xfe"
                                                  "DEG.deg",
                                                  QByteArray("\x00\x01\x02\xff", 4));
    const QString path = FileNames::fromBytes(file);
    const auto viewer = desktop.registeredFor(path);
    QVERIFY(viewer);
    QFile::remove(m_env->root() + "/records/viewer");
    desktop.open(*viewer, path);
    const auto record = m_desktop->waitForRecord("viewer");
    QVERIFY(record);
    QCOMPARE(record->argumentBytes, QList<QByteArray>{file});
}

QTEST_GUILESS_MAIN(TestGioDesktopApplications)
#include "test_gio_desktop_applications.moc"
