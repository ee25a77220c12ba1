// SPDX-License-Identifier: MIT
#include "platform/file_names.h"
#include "platform/recently_used.h"
#include "test_environment.h"

#include <QFile>
#include <QTest>

#include <glib.h>

namespace {

// The applications the list holds for `path`; none when it lacks the file.
QStringList applicationsOf(const QString& path)
{
    // The list is read with GLib's own bookmark parser, and the path is turned into a file URI,
    // the form the list keys its items by.
    GBookmarkFile* bookmarks = g_bookmark_file_new();
    QStringList names;
    // A list that cannot be loaded yields no names, the same as a file it does not hold.
    if (g_bookmark_file_load_from_file(bookmarks, FileNames::toBytes(RecentlyUsed::listFile()),
                                       nullptr)) {
        gchar* uri = g_filename_to_uri(FileNames::toBytes(path).constData(), nullptr, nullptr);
        gchar** apps = g_bookmark_file_get_applications(bookmarks, uri, nullptr, nullptr);
        // The applications array is null when the URI is not in the list; the loop then runs no
        // times, and g_strfreev accepts null.
        for (gchar** app = apps; app && *app; ++app)
            names << QString::fromUtf8(*app);
        g_strfreev(apps);
        g_free(uri);
    }
    g_bookmark_file_free(bookmarks);
    return names;
}

} // namespace

class TestRecentlyUsed : public QObject {
    Q_OBJECT
private slots:
    void addedBesideWhatOthersListed();
    void aListThatCannotBeReadIsLeftAlone();
};

void TestRecentlyUsed::addedBesideWhatOthersListed()
{
    TestEnvironment env;
    // The list file lies under the test's private root, so the user's own list is never written.
    QVERIFY(RecentlyUsed::listFile().startsWith(env.root()));
    const QString other = env.writeFile("files/other.txt");
    // The name holds a blank, an ampersand and a byte that is not valid UTF-8, all of which must
    // survive being turned into a URI.
    const QString odd = FileNames::fromBytes(env.writeFileBytes("files/a b&\xff.prn"));
    // Another program's entry first, as a desktop keeps it.
    GBookmarkFile* bookmarks = g_bookmark_file_new();
    gchar* uri = g_filename_to_uri(FileNames::toBytes(other).constData(), nullptr, nullptr);
    // Written straight through GLib before addNow runs, so addNow must load and keep what is
    // already in the list.
    g_bookmark_file_add_application(bookmarks, uri, "Editor", "editor %u");
    QVERIFY(
        g_bookmark_file_to_file(bookmarks, FileNames::toBytes(RecentlyUsed::listFile()), nullptr));
    g_free(uri);
    g_bookmark_file_free(bookmarks);

    QVERIFY(RecentlyUsed::addNow(odd));
    // The second call must neither add a second item nor list the application twice for the same
    // file.
    QVERIFY(RecentlyUsed::addNow(odd)); // again: still one item
    QCOMPARE(applicationsOf(odd), QStringList{"DURovoz"});
    // The other program's item is still there, with only its own application.
    QCOMPARE(applicationsOf(other), QStringList{"Editor"});
}

void TestRecentlyUsed::aListThatCannotBeReadIsLeftAlone()
{
    TestEnvironment env;
    // XML cut off in the middle of an attribute, so it cannot be parsed.
    const QByteArray broken = "<xbel version=\"1.0\"><bookmark href=";
    QFile list(RecentlyUsed::listFile());
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(broken);
    list.close();
    // addNow reports failure instead of overwriting the list, and the file's bytes are left
    // exactly as written.
    QVERIFY(!RecentlyUsed::addNow(env.writeFile("x.prn")));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), broken);
}

QTEST_GUILESS_MAIN(TestRecentlyUsed)
#include "test_recently_used.moc"
