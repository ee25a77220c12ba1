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
               "Usage: %1 [DIRECTORY]\n"
               "       %1 --help | --version\n"
               "The start window of the TAV data tools: starts a tool of its list in the\n"
               "working directory chosen in its panel.\n"
               "\n"
               "  DIRECTORY  open the panel on DIRECTORY, as if it had been chosen there;\n"
               "             a relative path is taken from the current directory. Like any\n"
               "             choice in the panel, it is saved at exit.\n"
               "  --help     show this help and exit\n"
               "  --version  show the version and exit\n"
               "  --         end of options: a directory whose name begins with '-' follows\n"
               "\n"
               "Exit status: 0 when the window is closed or the help or version is shown;\n"
               "2 when the command line is refused (an unknown option, more than one\n"
               "directory, a directory that is missing or cannot be read).\n")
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

CommandLine refused(const QString& why)
{
    return {CommandLine::Outcome::Refused, {}, Program + QStringLiteral(": ") + why + u'\n'};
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
    for (const QByteArray& argument : arguments) {
        if (!optionsEnded && argument == "--")
            optionsEnded = true;
        else if (!optionsEnded && argument == "--help")
            help = true;
        else if (!optionsEnded && argument == "--version")
            showVersion = true;
        else if (!optionsEnded && argument.size() > 1 && argument.startsWith('-'))
            return refused(QStringLiteral("unknown option %1 (see '%2 --help')")
                               .arg(quoted(argument), Program));
        else
            directories.append(argument);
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
        return {CommandLine::Outcome::Help, {}, usage()};
    if (showVersion)
        return {CommandLine::Outcome::Version, {}, version()};
    if (directories.isEmpty())
        return {};

    const QByteArray& given = directories.first();
    QString path = FileNames::fromBytes(given);
    if (!given.isEmpty() && QDir::isRelativePath(path)) {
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
        return {CommandLine::Outcome::Refused, {}, cannotOpenDirectory(given, *failure)};
    return {CommandLine::Outcome::Start, QDir::toNativeSeparators(path), {}};
}
