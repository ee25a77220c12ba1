// SPDX-License-Identifier: MIT
#include "durovoz_version.h"
#include "platform/directory_check.h"
#include "platform/file_names.h"
#include "platform/process_directory.h"
#include "shell/command_line.h"
#include "shell/settings_store.h"
#include "test_environment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Registers CommandLine::Outcome with Qt's meta-type system, which QTest needs before a data
// column can hold values of that type through addColumn<Outcome> and QFETCH.
Q_DECLARE_METATYPE(CommandLine::Outcome)

namespace {

using Outcome = CommandLine::Outcome;
using Bytes = QList<QByteArray>;

// The bytes of a file, or nothing when there is none.
std::optional<QByteArray> contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty optional, not an empty array, so
    // programAnswersWithoutDisplay can tell a store that was never created from one that exists
    // but holds no bytes.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Starts the built program in `directory` as from a terminal with no
// display at all, with Qt's warnings about its platform plugins on;
// arguments "-c", SCRIPT run SCRIPT in the shell instead, with the program
// as $0.
void runWithoutDisplay(QProcess& program, const QStringList& arguments, const QString& directory)
{
    // Starts from the test's own environment and strips only the variables that name a display or
    // force a platform, so the child inherits everything else, such as the settings location
    // TestEnvironment may set.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    // With this category's warnings on, any platform-plugin warning reaches standard error, which
    // programAnswersWithoutDisplay compares exactly against the expected text.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("qt.qpa.plugin.warning=true"));
    program.setProcessEnvironment(environment);
    // Relative names and the program's idea of its current directory are then taken from the test
    // environment's root.
    program.setWorkingDirectory(directory);
    // Every caller passes at least one argument, so first() is defined here. For {"-c", "exec
    // \"$0\" --help >/dev/full"} the shell receives the program's path as its next argument, which
    // it binds to $0.
    if (arguments.first() == QLatin1String("-c"))
        program.start(QStringLiteral("/bin/sh"),
                      {arguments[0], arguments[1], QStringLiteral(DUROVOZ_PROGRAM)});
    else
        program.start(QStringLiteral(DUROVOZ_PROGRAM), arguments);
}

} // namespace

// Each _data slot fills a table whose rows QTest runs one by one through the slot of the same name
// without the suffix.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void qtOptionsGoToQt_data();
    void qtOptionsGoToQt();
    void helpAndVersion();
    void realDirectoryCheck_data();
    void realDirectoryCheck();
    void currentDirectoryKeepsItsBytes();
    void programAnswersWithoutDisplay_data();
    void programAnswersWithoutDisplay();
    void qtIsHandedItsOptions();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<Bytes>("arguments");
    QTest::addColumn<QString>("current");
    QTest::addColumn<Outcome>("outcome");
    // Start: the directory opened; Refused: the line printed.
    QTest::addColumn<QString>("result");
    // The paths the directory check was asked about, in order.
    QTest::addColumn<QStringList>("checked");

    // The current directory the parser is given in most rows; parse() builds its small file system
    // under this same path.
    const QString cwd = QStringLiteral("/data");
    // Appended to refusals of options and of too many directories, but never to a directory that
    // failed its check.
    const QString see = QStringLiteral(" (see 'durovoz --help')\n");
    // With no arguments the program starts with an empty directory and the check is never called.
    QTest::newRow("nothing") << Bytes{} << cwd << Outcome::Start << "" << QStringList{};
    QTest::newRow("absolute") << Bytes{"/data/work"} << cwd << Outcome::Start << "/data/work"
                              << QStringList{"/data/work"};
    // Expects "." and ".." to be removed from the text before the check, so the check sees
    // /data/work and never the raw form.
    QTest::newRow("cleaned") << Bytes{"/data/./old/../work"} << cwd << Outcome::Start
                             << "/data/work" << QStringList{"/data/work"};
    QTest::newRow("relative") << Bytes{"work"} << cwd << Outcome::Start << "/data/work"
                              << QStringList{"/data/work"};
    // The current directory comes from the row here, so ".." from /data/work resolves to /data.
    QTest::newRow("parent") << Bytes{".."} << "/data/work" << Outcome::Start << "/data"
                            << QStringList{"/data"};
    QTest::newRow("current") << Bytes{"."} << cwd << Outcome::Start << "/data"
                             << QStringList{"/data"};
    // The root stays "/" after cleaning rather than becoming an empty name.
    QTest::newRow("root") << Bytes{"/"} << cwd << Outcome::Start << "/" << QStringList{"/"};
    // A name that is not UTF-8 keeps its bytes, in the directory given and
    // in the current directory it is taken from.
    const QString latin1 = FileNames::fromBytes("/data/r\xe9sum\xe9");
    QTest::newRow("not UTF-8") << Bytes{"r\xe9sum\xe9"} << cwd << Outcome::Start << latin1
                               << QStringList{latin1};
    // Here the current directory itself holds a byte that is not UTF-8, and the joined path must
    // keep it.
    QTest::newRow("current not UTF-8")
        << Bytes{"work"} << FileNames::fromBytes("/d\xff") << Outcome::Start
        << FileNames::fromBytes("/d\xff/work") << QStringList{FileNames::fromBytes("/d\xff/work")};
    // After "--" every argument is a name, even one that starts with a dash.
    QTest::newRow("after --") << Bytes{"--", "-x"} << cwd << Outcome::Start << "/data/-x"
                              << QStringList{"/data/-x"};
    QTest::newRow("--help after --") << Bytes{"--", "--help"} << cwd << Outcome::Start
                                     << "/data/--help" << QStringList{"/data/--help"};
    // A lone "-" is not an option and is joined to the current directory like any name.
    QTest::newRow("dash alone is a name")
        << Bytes{"-"} << cwd << Outcome::Start << "/data/-" << QStringList{"/data/-"};
    // A leading ':' is Qt's mark of its resources, never of a path here.
    QTest::newRow("colon first") << Bytes{":x"} << cwd << Outcome::Start << "/data/:x"
                                 << QStringList{"/data/:x"};
    // Each colon row expects the name to be joined to the current directory, never passed on as it
    // stands.
    QTest::newRow("colon alone") << Bytes{":"} << cwd << Outcome::Start
                                 << "/data/:" << QStringList{"/data/:"};
    QTest::newRow("colon after ./")
        << Bytes{"./:x"} << cwd << Outcome::Start << "/data/:x" << QStringList{"/data/:x"};
    QTest::newRow("two colons") << Bytes{"::y"} << cwd << Outcome::Start << "/data/::y"
                                << QStringList{"/data/::y"};
    // ":x/../y" joined gives /data/:x/../y, which cleans to /data/y: the colon part is cleaned
    // away like any other directory name.
    QTest::newRow("colon, then the parent")
        << Bytes{":x/../y"} << cwd << Outcome::Start << "/data/y" << QStringList{"/data/y"};
    QTest::newRow("a Qt option's name after --")
        << Bytes{"--", "-platform"} << cwd << Outcome::Start << "/data/-platform"
        << QStringList{"/data/-platform"};
    // Prefixing "./" is how a user names a directory that would otherwise be read as one of Qt's
    // options.
    QTest::newRow("a Qt option's name as ./") << Bytes{"./-style"} << cwd << Outcome::Start
                                              << "/data/-style" << QStringList{"/data/-style"};

    QTest::newRow("help") << Bytes{"--help"} << cwd << Outcome::Help << "" << QStringList{};
    QTest::newRow("short help") << Bytes{"-h"} << cwd << Outcome::Help << "" << QStringList{};
    // "-platform xcb" and "-reverse" are taken as Qt's options, so only --help is left for the
    // parser and it answers Help.
    QTest::newRow("help beside Qt's options") << Bytes{"-platform", "xcb", "--help", "-reverse"}
                                              << cwd << Outcome::Help << "" << QStringList{};
    QTest::newRow("version") << Bytes{"--version"} << cwd << Outcome::Version << ""
                             << QStringList{};
    // Help and the version are all the user asked for: the directory is not looked at.
    QTest::newRow("help with a directory")
        << Bytes{"/no/such", "--help"} << cwd << Outcome::Help << "" << QStringList{};
    // With --version given first and --help after it, the outcome is still Help.
    QTest::newRow("help wins over version")
        << Bytes{"--version", "--help"} << cwd << Outcome::Help << "" << QStringList{};

    // The message quotes the name as the user typed it, while the check sees the absolute path;
    // the "missing, relative" row shows both, 'gone' against /data/gone.
    QTest::newRow("missing") << Bytes{"/no/such/dir"} << cwd << Outcome::Refused
                             << "durovoz: cannot open directory '/no/such/dir': No such file or "
                                "directory\n"
                             << QStringList{"/no/such/dir"};
    QTest::newRow("missing, relative")
        << Bytes{"gone"} << cwd << Outcome::Refused
        << "durovoz: cannot open directory 'gone': No such file or directory\n"
        << QStringList{"/data/gone"};
    // The wording after the colon follows each errno value that the fake check returns: EACCES
    // here, ENOTDIR for the file, ENOENT for missing paths.
    QTest::newRow("unreadable") << Bytes{"/data/locked"} << cwd << Outcome::Refused
                                << "durovoz: cannot open directory '/data/locked': Permission "
                                   "denied\n"
                                << QStringList{"/data/locked"};
    QTest::newRow("a file") << Bytes{"/data/notes.deg"} << cwd << Outcome::Refused
                            << "durovoz: cannot open directory '/data/notes.deg': Not a "
                               "directory\n"
                            << QStringList{"/data/notes.deg"};
    // An empty name is refused with ENOENT's wording and without calling the check at all.
    QTest::newRow("empty name") << Bytes{""} << cwd << Outcome::Refused
                                << "durovoz: cannot open directory '': No such file or directory\n"
                                << QStringList{};
    // An empty current directory stands for one that cannot be read; a relative name then has
    // nothing to join to, so it is refused with its own message and no check.
    QTest::newRow("relative, no current directory")
        << Bytes{"work"} << "" << Outcome::Refused
        << "durovoz: cannot open directory 'work': the current directory cannot be read\n"
        << QStringList{};
    // The message stays one line whatever the name holds.
    QTest::newRow("missing, not UTF-8, new line")
        << Bytes{"/no/r\xe9sum\xe9\nx"} << cwd << Outcome::Refused
        << "durovoz: cannot open directory '/no/r\\xe9sum\\xe9\\x0ax': No such file or "
           "directory\n"
        << QStringList{FileNames::fromBytes("/no/r\xe9sum\xe9\nx")};

    // Refusals of options are found before any directory is checked, which is why "checked" is
    // empty in every row from here on.
    QTest::newRow("unknown option") << Bytes{"--bogus"} << cwd << Outcome::Refused
                                    << "durovoz: unknown option '--bogus'" + see << QStringList{};
    QTest::newRow("short option") << Bytes{"-x"} << cwd << Outcome::Refused
                                  << "durovoz: unknown option '-x'" + see << QStringList{};
    // A prefix of a Qt option is not accepted as an abbreviation.
    QTest::newRow("a Qt option cut short")
        << Bytes{"-plat", "xcb"} << cwd << Outcome::Refused
        << "durovoz: unknown option '-plat'" + see << QStringList{};
    QTest::newRow("a Qt option with three dashes")
        << Bytes{"---platform", "xcb"} << cwd << Outcome::Refused
        << "durovoz: unknown option '---platform'" + see << QStringList{};
    // "-platform=xcb" joined is refused, while qtOptionsGoToQt expects "-style=fusion" joined to
    // reach Qt.
    QTest::newRow("a Qt option joined that takes no value")
        << Bytes{"-platform=xcb"} << cwd << Outcome::Refused
        << "durovoz: unknown option '-platform=xcb'" + see << QStringList{};
    // A value-taking Qt option at the end with nothing after it is refused, and the directory
    // before it is still not checked.
    QTest::newRow("a Qt option without its value")
        << Bytes{"/data/work", "-platform"} << cwd << Outcome::Refused
        << "durovoz: option '-platform' needs a value" + see << QStringList{};
    QTest::newRow("a Qt option without its value, two dashes")
        << Bytes{"--style"} << cwd << Outcome::Refused
        << "durovoz: option '--style' needs a value" + see << QStringList{};
    // Unlike --version, an unknown option beats --help, whichever comes first.
    QTest::newRow("unknown option beside help")
        << Bytes{"--help", "--bogus"} << cwd << Outcome::Refused
        << "durovoz: unknown option '--bogus'" + see << QStringList{};
    QTest::newRow("unknown option beside a directory")
        << Bytes{"/data/work", "--bogus"} << cwd << Outcome::Refused
        << "durovoz: unknown option '--bogus'" + see << QStringList{};
    // The count and each name are quoted as given, relative or absolute.
    QTest::newRow("two directories")
        << Bytes{"/data/a", "b"} << cwd << Outcome::Refused
        << "durovoz: one directory at most, but 2 were given: '/data/a', 'b'" + see
        << QStringList{};
    // With three or more names only the first two are quoted, followed by "...".
    QTest::newRow("three directories")
        << Bytes{"a", "b", "c"} << cwd << Outcome::Refused
        << "durovoz: one directory at most, but 3 were given: 'a', 'b', ..." + see << QStringList{};
    // Too many directories is refused even with --help present.
    QTest::newRow("two directories with help")
        << Bytes{"--help", "a", "b"} << cwd << Outcome::Refused
        << "durovoz: one directory at most, but 2 were given: 'a', 'b'" + see << QStringList{};
}

void TestCommandLine::parse()
{
    QFETCH(Bytes, arguments);
    QFETCH(QString, current);
    QFETCH(Outcome, outcome);
    QFETCH(QString, result);
    QFETCH(QStringList, checked);

    // A small file system: /data/work and a few others are directories.
    QStringList asked;
    // Stands in for the real directory check: records each path asked about, in order, and answers
    // from a fixed table.
    const auto check = [&asked](const QString& path) -> std::optional<Failure> {
        asked << path;
        if (path == QLatin1String("/data/locked"))
            return Failure::fromErrno(EACCES);
        if (path == QLatin1String("/data/notes.deg"))
            return Failure::fromErrno(ENOTDIR);
        // Anything under /no or ending in "gone" is missing; every other path counts as a readable
        // directory.
        if (path.startsWith(QLatin1String("/no")) || path.endsWith(QLatin1String("gone")))
            return Failure::fromErrno(ENOENT);
        return std::nullopt;
    };
    const CommandLine commandLine = parseCommandLine(arguments, current, check);
    QCOMPARE(commandLine.outcome, outcome);
    // Proves both which paths were checked and that Help and refused lines never reached the
    // check.
    QCOMPARE(asked, checked);
    if (outcome == Outcome::Start) {
        QCOMPARE(commandLine.directory, result);
        QCOMPARE(FileNames::toBytes(commandLine.directory), FileNames::toBytes(result));
    } else {
        // Help and Refused must leave the directory empty, so a caller cannot act on it by
        // mistake.
        QVERIFY(commandLine.directory.isEmpty());
    }
    // The text is compared only for refusals; for Start the result column holds the directory
    // instead.
    if (outcome == Outcome::Refused)
        QCOMPARE(commandLine.text, result);
}

void TestCommandLine::qtOptionsGoToQt_data()
{
    QTest::addColumn<Bytes>("arguments");
    // The arguments the parser must hand to Qt, in the order given.
    QTest::addColumn<Bytes>("qt");
    QTest::addColumn<QString>("directory");

    QTest::newRow("platform") << Bytes{"-platform", "offscreen"} << Bytes{"-platform", "offscreen"}
                              << "";
    // Two dashes are passed on as written, not rewritten to one.
    QTest::newRow("two dashes") << Bytes{"--platform", "xcb"} << Bytes{"--platform", "xcb"} << "";
    QTest::newRow("style and its value")
        << Bytes{"-style", "fusion"} << Bytes{"-style", "fusion"} << "";
    // A joined value stays one argument, passed as it came.
    QTest::newRow("style joined") << Bytes{"-style=fusion"} << Bytes{"-style=fusion"} << "";
    // Everything after the option's name is passed on, including a second '='.
    QTest::newRow("style sheet joined, two dashes")
        << Bytes{"--stylesheet=a=b.qss"} << Bytes{"--stylesheet=a=b.qss"} << "";
    // Options that take no value consume only themselves.
    QTest::newRow("no values") << Bytes{"-widgetcount", "--reverse"}
                               << Bytes{"-widgetcount", "--reverse"} << "";
    QTest::newRow("the window's") << Bytes{"-qwindowgeometry", "800x600+0+0", "-qwindowtitle", "T",
                                           "-qwindowicon",     "i.png"}
                                  << Bytes{"-qwindowgeometry", "800x600+0+0", "-qwindowtitle", "T",
                                           "-qwindowicon",     "i.png"}
                                  << "";
    QTest::newRow("X11's") << Bytes{"-display", ":1", "-geometry", "1x1"}
                           << Bytes{"-display", ":1", "-geometry", "1x1"} << "";
    // A value is the value, whatever it looks like.
    QTest::newRow("a value like an option")
        << Bytes{"-qwindowtitle", "--help"} << Bytes{"-qwindowtitle", "--help"} << "";
    // The first "work" is the style's value and goes to Qt; the second is the directory, giving
    // /data/work.
    QTest::newRow("a value like a directory, then one")
        << Bytes{"-style", "work", "work"} << Bytes{"-style", "work"} << "/data/work";
    // "-reverse" goes to Qt, and after "--" the name "-style" is a directory rather than an
    // option.
    QTest::newRow("around a directory, then one named like an option")
        << Bytes{"-reverse", "--", "-style"} << Bytes{"-reverse"} << "/data/-style";
    QTest::newRow("nothing of Qt's") << Bytes{"work"} << Bytes{} << "/data/work";
}

void TestCommandLine::qtOptionsGoToQt()
{
    QFETCH(Bytes, arguments);
    QFETCH(Bytes, qt);
    QFETCH(QString, directory);
    // The check always succeeds, so every row must reach Start.
    const CommandLine commandLine =
        parseCommandLine(arguments, QStringLiteral("/data"),
                         [](const QString&) { return std::optional<Failure>(); });
    QCOMPARE(commandLine.outcome, Outcome::Start);
    QCOMPARE(commandLine.qtArguments, qt);
    QCOMPARE(commandLine.directory, directory);
}

void TestCommandLine::helpAndVersion()
{
    // Parses a single option with "/" as the current directory and returns only the printed text.
    const auto text = [](const char* option) {
        return parseCommandLine({option}, QStringLiteral("/"),
                                [](const QString&) { return std::optional<Failure>(); })
            .text;
    };
    const QString help = text("--help");
    QVERIFY(help.startsWith(QLatin1String("Usage: durovoz [OPTION]... [DIRECTORY]\n")));
    // The help must describe "--" and the "./NAME" form as well as its own options.
    for (const char* option : {"-h, --help", "--version", "DIRECTORY", "--  ", "./NAME"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    // Each of Qt's options is listed, and taken.
    for (const char* option :
         {"-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-style", "-stylesheet",
          "-widgetcount", "-reverse", "-qwindowgeometry", "-qwindowtitle", "-qwindowicon",
          "-session", "-display", "-geometry"}) {
        // Each of Qt's options must start its own line, indented two spaces and followed by a
        // space.
        const QString line = QStringLiteral("\n  %1 ").arg(QLatin1String(option));
        QVERIFY2(help.contains(line), option);
        // Passing the option with a value shows it is also accepted by the parser and handed first
        // to Qt.
        const CommandLine given =
            parseCommandLine(Bytes{QByteArray(option), "value"}, QStringLiteral("/"),
                             [](const QString&) { return std::nullopt; });
        QVERIFY2(!given.qtArguments.isEmpty(), option);
        QCOMPARE(given.qtArguments.first(), QByteArray(option));
    }
    // The version line is built from the same constants the program is built with.
    QCOMPARE(text("--version"), QStringLiteral("DURovoz %1.%2.%3\n")
                                    .arg(DurovozVersionMajor)
                                    .arg(DurovozVersionMinor)
                                    .arg(DurovozVersionRevision));
}

void TestCommandLine::realDirectoryCheck_data()
{
    QTest::addColumn<QByteArray>("relative");
    // The expected Failure::number, or 0 when the directory is readable.
    QTest::addColumn<int>("failure"); // 0: none

    QTest::newRow("directory") << QByteArray("dir") << 0;
    QTest::newRow("not UTF-8") << QByteArray("r\xe9sum\xe9") << 0;
    QTest::newRow("link to a directory") << QByteArray("link") << 0;
    QTest::newRow("missing") << QByteArray("missing") << int(Failure::PathNotFound);
    // A file is reported with the same number as a missing path.
    QTest::newRow("file") << QByteArray("file.deg") << int(Failure::PathNotFound);
    QTest::newRow("below a file") << QByteArray("file.deg/x") << int(Failure::PathNotFound);
    // Only a directory whose mode grants nothing should report PermissionDenied.
    QTest::newRow("unreadable") << QByteArray("locked") << int(Failure::PermissionDenied);
}

void TestCommandLine::realDirectoryCheck()
{
    QFETCH(QByteArray, relative);
    QFETCH(int, failure);
    TestEnvironment env;
    env.makeDirectoryBytes("dir");
    // Qt's own clean-up cannot name a directory that is not UTF-8.
    const QByteArray latin1 = env.makeDirectoryBytes("r\xe9sum\xe9");
    // Declared after env, so it runs before env's own clean-up and the byte-named directory is
    // gone by then.
    const auto removeLatin1 = qScopeGuard([&] { ::rmdir(latin1.constData()); });
    env.writeFileBytes("file.deg");
    const QByteArray root = QFile::encodeName(env.root());
    // The link points to an absolute path, so it resolves whatever the current directory is.
    QVERIFY(::symlink((root + "/dir").constData(), (root + "/link").constData()) == 0);
    const QByteArray locked = env.makeDirectoryBytes("locked");
    // Mode 0 takes away all access, including the right to list the directory.
    QVERIFY(::chmod(locked.constData(), 0) == 0);
    // Restores access before env's destructor runs, which, as declared earlier, is destroyed
    // later; otherwise the clean-up could not enter the directory.
    const auto unlock = qScopeGuard([&] { ::chmod(locked.constData(), 0700); });
    // Skipped only for this row, after the guards exist, so the mode is still put back.
    if (relative == "locked" && ::geteuid() == 0)
        QSKIP("root reads every directory");

    // Built from bytes so the name that is not UTF-8 reaches the check unchanged.
    const std::optional<Failure> result =
        checkReadableDirectory(FileNames::fromBytes(root + '/' + relative));
    QCOMPARE(result ? result->number : 0, failure);
}

void TestCommandLine::currentDirectoryKeepsItsBytes()
{
    TestEnvironment env; // puts the current directory back
    const QByteArray path = env.makeDirectoryBytes("r\xe9sum\xe9");
    // Qt's own clean-up cannot name a directory that is not UTF-8.
    const auto remove = qScopeGuard([&] {
        QDir::setCurrent(env.root());
        ::rmdir(path.constData());
    });
    // Changes directory with the raw bytes, bypassing Qt's name conversion.
    QVERIFY(::chdir(path.constData()) == 0);
    // currentDirectory must give back a string whose bytes are exactly those of the path.
    QCOMPARE(FileNames::toBytes(currentDirectory()), path);
}

// The built program, run as from a terminal with no display at all.
void TestCommandLine::programAnswersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // Standard output only has to start with this text; an empty value means nothing may be
    // printed.
    QTest::addColumn<QString>("out");
    // Standard error must equal this text exactly.
    QTest::addColumn<QString>("err");
    // Whether the store holds settings of an earlier run; then it must be
    // left as it was, and otherwise not created.
    QTest::addColumn<bool>("seeded");

    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("DURovoz %1.%2.%3\n")
                                    .arg(DurovozVersionMajor)
                                    .arg(DurovozVersionMinor)
                                    .arg(DurovozVersionRevision)
                             << "" << false;
    // Only the first line's start is checked; helpAndVersion checks the help's content.
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: durovoz [OPTION]..."
                          << "" << false;
    QTest::newRow("short help") << QStringList{"-h"} << 0 << "Usage: durovoz [OPTION]..."
                                << "" << false;
    // A platform and a style that do not exist must not stop the version being printed, with
    // status 0 and nothing on standard error.
    QTest::newRow("version beside Qt's options")
        << QStringList{"-platform", "no-such-platform", "-style=none", "--version"} << 0
        << "DURovoz "
        << "" << false;
    // Text that cannot be written ends the program with status 1, and
    // nothing more said.
    QTest::newRow("help to a full device")
        << QStringList{"-c", "exec \"$0\" --help >/dev/full"} << 1 << ""
        << "" << false;
    QTest::newRow("version to a full device")
        << QStringList{"-c", "exec \"$0\" --version >/dev/full"} << 1 << ""
        << "" << false;
    const QString missing = QStringLiteral(
        "durovoz: cannot open directory '/no/such/dir': No such file or directory\n");
    // A refused command line ends with status 2 and only the one line on standard error.
    QTest::newRow("missing directory")
        << QStringList{"/no/such/dir"} << 2 << "" << missing << false;
    // The same refusal after a run that left settings: the store must keep its bytes, time and
    // neighbours.
    QTest::newRow("missing directory, store kept")
        << QStringList{"/no/such/dir"} << 2 << "" << missing << true;
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                    << "durovoz: unknown option '--bogus' (see 'durovoz "
                                       "--help')\n"
                                    << true;
    QTest::newRow("two directories") << QStringList{"/", "/tmp"} << 2 << ""
                                     << "durovoz: one directory at most, but 2 were given: '/', "
                                        "'/tmp' (see 'durovoz --help')\n"
                                     << true;
    // The shell hands over bytes that are not UTF-8, which QProcess cannot.
    QTest::newRow("missing, not UTF-8")
        << QStringList{"-c", "exec \"$0\" \"$(printf 'no-such-r\\351sum\\351')\""} << 2 << ""
        << "durovoz: cannot open directory 'no-such-r\\xe9sum\\xe9': No such file or "
           "directory\n"
        << false;
}

void TestCommandLine::programAnswersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, seeded);
    TestEnvironment env;
    // The file's bytes and its time of change, as an earlier run left them.
    struct Written {
        // Empty when the settings file does not exist, as contents() reports.
        std::optional<QByteArray> bytes;
        // Kept to the nanosecond, so rewriting the same bytes would still show as a change.
        timespec changed{};
        // Entries of the config home and files in its durovoz directory, so a newly created
        // directory or stray file is caught too.
        QStringList beside;
        // Compares member by member, since timespec has no equality operator of its own.
        bool operator==(const Written& o) const
        {
            return bytes == o.bytes && changed.tv_sec == o.changed.tv_sec &&
                   changed.tv_nsec == o.changed.tv_nsec && beside == o.beside;
        }
    };
    const auto written = [&env] {
        Written w{contents(env.settingsPath()), {}, {}};
        struct stat info {};
        // When stat fails because the file is absent, the time stays zero.
        if (::stat(QFile::encodeName(env.settingsPath()).constData(), &info) == 0)
            w.changed = info.st_mtim;
        w.beside = QDir(env.configHome()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        w.beside += QDir(env.configHome() + QStringLiteral("/durovoz")).entryList(QDir::Files);
        return w;
    };
    // Seeds the store through the program's own SettingsStore with one setting, as an earlier run
    // would have written it.
    if (seeded) {
        SettingsStore store(env.settingsPath());
        store.saveSetting(QStringLiteral("DURovoz"), QStringLiteral("DUROVOZ"),
                          QStringLiteral("WorkingDir"), env.root());
    }
    const Written before = written();
    // Confirms the seeding took effect, and that an unseeded run begins with no store at all.
    QCOMPARE(before.bytes.has_value(), seeded);

    QProcess program;
    runWithoutDisplay(program, arguments, env.root());
    // Fails the row if the program has not ended within a minute rather than waiting forever.
    QVERIFY(program.waitForFinished(60000));
    // A crash would end the run abnormally, which none of these rows allows.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.startsWith(out), qPrintable(printed));
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), err);
    // Bytes, time of change and the files beside the store must all be as they were before the
    // run.
    QVERIFY(written() == before);
}

void TestCommandLine::qtIsHandedItsOptions()
{
    TestEnvironment env;
    QProcess program;
    // Qt ends a program whose platform it cannot load with abort(): no core file.
    program.setChildProcessModifier([] {
        // Soft and hard limits of zero stop any core file from being written.
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
    });
    // Started directly, without a shell, so -platform reaches the program as its own argument.
    runWithoutDisplay(program, {"-platform", "no-such-platform"}, env.root());
    QVERIFY(program.waitForFinished(60000));
    const QString said = QString::fromUtf8(program.readAllStandardError());
    // The quoted platform name on standard error shows the option reached Qt rather than being
    // refused by the parser.
    QVERIFY2(said.contains(QLatin1String("\"no-such-platform\"")), qPrintable(said));
    // Either Qt's abort() or a non-zero exit status is accepted.
    QVERIFY(program.exitStatus() == QProcess::CrashExit || program.exitCode() != 0);
    // The program must end before creating any settings file.
    QVERIFY(!QFile::exists(env.settingsPath()));
}

// The test needs no application window of its own: it calls the parser directly and runs the
// program as a child process.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
