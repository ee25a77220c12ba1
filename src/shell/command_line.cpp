// SPDX-License-Identifier: MIT
#include "shell/command_line.h"

#include "durovoz_version.h"
#include "platform/file_names.h"

#include <QDir>

#include <cerrno>

namespace {

const QString Program = QStringLiteral("durovoz");

QString usage()
{
    return QStringLiteral(
               "Usage: %1 [OPTION]... [DIRECTORY]\n"
               "       %1 -h | --help | --version\n"
               "The start window of the TAV data tools: starts a tool of its list in the\n"
               "working directory chosen in its panel.\n"
               "\n"
               "  DIRECTORY   open the panel on DIRECTORY, as if it had been chosen there;\n"
               "              a relative path is taken from the current directory. Like any\n"
               "              choice in the panel, it is saved at exit.\n"
               "  -h, --help  show this help and exit\n"
               "  --version   show the version and exit\n"
               "  --          end of options: what follows is the directory, even a name\n"
               "              that begins with '-' or is one of Qt's options (or write ./NAME)\n"
               "\n"
               "Qt's own options are handed to Qt, with one dash or two:\n"
               "  -platform NAME             the windowing system (xcb, wayland, offscreen)\n"
               "  -platformpluginpath DIR    where to look for windowing system plugins\n"
               "  -platformtheme NAME        the platform theme\n"
               "  -plugin NAME               load an extra input plugin\n"
               "  -style NAME                the widget style, also -style=NAME\n"
               "  -stylesheet FILE           a style sheet, also -stylesheet=FILE\n"
               "  -widgetcount               count the widgets left at exit\n"
               "  -reverse                   lay the window out from right to left\n"
               "  -qwindowgeometry GEOMETRY  the window's geometry, as in 800x600+0+0\n"
               "  -qwindowtitle TITLE        the window's title\n"
               "  -qwindowicon FILE          the window's icon\n"
               "  -session ID                the desktop session to restore\n"
               "  -display DISPLAY           the X11 display (X11 only)\n"
               "  -geometry GEOMETRY         as -qwindowgeometry (X11 only)\n"
               "\n"
               "Exit status: 0 when the window is closed or the help or version is shown;\n"
               "1 when the help or version cannot be written to standard output;\n"
               "2 when the command line is refused (an unknown option, an option without\n"
               "its value, more than one directory, a directory that is missing or cannot\n"
               "be read).\n")
        .arg(Program);
}

QString version()
{
    return QStringLiteral("DURovoz %1.%2.%3\n")
        .arg(DurovozVersionMajor)
        .arg(DurovozVersionMinor)
        .arg(DurovozVersionRevision);
}

// An argument as the user typed it, in quotes, on one line: a control
// character or a byte that is not UTF-8 is written as \xNN.
QString quoted(const QByteArray& argument)
{
    const QString name = FileNames::fromBytes(argument);
    QString text = QStringLiteral("'");
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // FileNames carries a byte that is not UTF-8 as a lone U+DC80..U+DCFF;
        // the low half of a surrogate pair is a character like any other.
        const bool lone = c >= 0xDC80 && c <= 0xDCFF &&
                          (i == 0 || !QChar::isHighSurrogate(name[i - 1].unicode()));
        if (lone || c < 0x20 || c == 0x7F)
            text += QStringLiteral("\\x%1").arg(lone ? c - 0xDC00 : c, 2, 16, QLatin1Char('0'));
        else
            text += name[i];
    }
    return text + QLatin1Char('\'');
}

// Qt's own options (QGuiApplication's and QApplication's that mean
// something on Linux), written with one dash or two.
enum class Takes {
    Nothing,
    Value,       // the next argument
    ValueOrJoin, // the next argument, or the rest after '=' as in -style=fusion
};
struct QtOption {
    QByteArrayView name;
    Takes takes;
};
constexpr QtOption QtOptions[] = {
    {"platform", Takes::Value},        {"platformpluginpath", Takes::Value},
    {"platformtheme", Takes::Value},   {"plugin", Takes::Value},
    {"style", Takes::ValueOrJoin},     {"stylesheet", Takes::ValueOrJoin},
    {"widgetcount", Takes::Nothing},   {"reverse", Takes::Nothing},
    {"qwindowgeometry", Takes::Value}, {"qwindowtitle", Takes::Value},
    {"qwindowicon", Takes::Value},     {"session", Takes::Value},
    {"display", Takes::Value},         {"geometry", Takes::Value},
};

// Whether `argument` is one of Qt's options, and then whether the next
// argument is its value.
std::optional<bool> qtOption(QByteArrayView argument)
{
    const QByteArrayView name = argument.sliced(argument.startsWith("--") ? 2 : 1);
    for (const QtOption& option : QtOptions) {
        if (name == option.name)
            return option.takes != Takes::Nothing;
        if (option.takes == Takes::ValueOrJoin && name.startsWith(option.name) &&
            name.sliced(option.name.size()).startsWith('='))
            return false;
    }
    return std::nullopt;
}

CommandLine refused(const QString& why)
{
    return {CommandLine::Outcome::Refused, {}, Program + QStringLiteral(": ") + why + u'\n', {}};
}

} // namespace

QString cannotOpenDirectory(const QByteArray& given, const Failure& failure)
{
    return refused(QStringLiteral("cannot open directory %1: %2")
                       .arg(quoted(given), failure.description))
        .text;
}

CommandLine parseCommandLine(const QList<QByteArray>& arguments, const QString& currentDirectory,
                             const DirectoryCheck& check)
{
    bool help = false;
    bool showVersion = false;
    bool optionsEnded = false;
    QList<QByteArray> directories;
    QList<QByteArray> qtArguments;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        const bool option = !optionsEnded && argument.size() > 1 && argument.startsWith('-');
        if (!option) {
            directories.append(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            showVersion = true;
        } else if (const std::optional<bool> takesValue = qtOption(argument)) {
            qtArguments.append(argument);
            if (*takesValue) {
                if (++i == arguments.size())
                    return refused(QStringLiteral("option %1 needs a value (see '%2 --help')")
                                       .arg(quoted(argument), Program));
                qtArguments.append(arguments[i]);
            }
        } else {
            return refused(QStringLiteral("unknown option %1 (see '%2 --help')")
                               .arg(quoted(argument), Program));
        }
    }
    if (directories.size() > 1)
        return refused(QStringLiteral("one directory at most, but %1 were given: %2 (see '%3 "
                                      "--help')")
                           .arg(QString::number(directories.size()),
                                quoted(directories[0]) + QStringLiteral(", ") +
                                    quoted(directories[1]) +
                                    (directories.size() > 2 ? QStringLiteral(", ...") : QString()),
                                Program));
    // Asked for help or the version, the user wants only that: the
    // directory is not looked at.
    if (help)
        return {CommandLine::Outcome::Help, {}, usage(), {}};
    if (showVersion)
        return {CommandLine::Outcome::Version, {}, version(), {}};
    if (directories.isEmpty())
        return {CommandLine::Outcome::Start, {}, {}, qtArguments};

    const QByteArray& given = directories.first();
    QString path = FileNames::fromBytes(given);
    // Only a leading '/' makes a path absolute: Qt's file classes would also
    // take one beginning with ':' for their resources, so ":x" is taken from
    // the current directory before any of them sees it.
    if (!given.isEmpty() && !given.startsWith('/')) {
        if (currentDirectory.isEmpty())
            return refused(QStringLiteral("cannot open directory %1: the current directory "
                                          "cannot be read")
                               .arg(quoted(given)));
        path = currentDirectory + u'/' + path;
    }
    path = QDir::cleanPath(path);
    // An empty name names no directory, as it names no file to the shell's tools.
    const std::optional<Failure> failure =
        given.isEmpty() ? Failure::fromErrno(ENOENT) : check(path);
    if (failure)
        return {CommandLine::Outcome::Refused, {}, cannotOpenDirectory(given, *failure), {}};
    return {CommandLine::Outcome::Start, QDir::toNativeSeparators(path), {}, qtArguments};
}
