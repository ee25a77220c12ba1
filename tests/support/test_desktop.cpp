// SPDX-License-Identifier: MIT
#include "test_desktop.h"

#include "platform/file_names.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace {

// Writes one argument per line, then "cwd=" and the working directory,
// "pid=" and the process id, and "fd=" for each descriptor it was started
// with (as listed by ls, which adds its own listing's descriptor); the record
// file is renamed into place so a reader never sees half of it.
QByteArray recorderScript(const QString& recordPath)
{
    // The descriptors are listed before the block's redirection opens the temporary file, so that
    // file is not among those recorded.
    return QByteArrayLiteral("#!/bin/sh\n"
                             "out='") +
           recordPath.toUtf8() +
           QByteArrayLiteral("'\n"
                             "ls /proc/self/fd > \"$out.fds\"\n"
                             "{ for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; printf "
                             "'cwd=%s\\n' \"$(pwd)\"; printf 'pid=%s\\n' \"$$\"; while read -r f; "
                             "do printf 'fd=%s\\n' \"$f\"; done < \"$out.fds\"; } > \"$out.tmp\"\n"
                             "rm -f \"$out.fds\"\n"
                             "mv \"$out.tmp\" \"$out\"\n");
}

std::optional<TestDesktop::Record> readRecord(const QString& path, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The record appears only after the script's final mv, so once it exists it is complete.
    while (!QFile::exists(path)) {
        if (timer.elapsed() > timeoutMs)
            return std::nullopt;
        // qWait also processes events, so the code under test keeps running between polls.
        QTest::qWait(20);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    TestDesktop::Record record;
    // The trailing newline leaves an empty last element, which matches no prefix and is skipped.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("arg=")) {
            // Kept both raw and decoded, so tests can check names that are not UTF-8.
            record.argumentBytes << line.mid(4);
            record.arguments << FileNames::fromBytes(line.mid(4));
        } else if (line.startsWith("cwd=")) {
            record.workingDirectoryBytes = line.mid(4);
            record.workingDirectory = FileNames::fromBytes(line.mid(4));
        } else if (line.startsWith("pid=")) {
            // toLongLong yields 0 on unreadable text, the same as the default.
            record.pid = line.mid(4).toLongLong();
        } else if (line.startsWith("fd=")) {
            // mid(3) because "fd=" is one character shorter than the other prefixes.
            record.descriptors << line.mid(3).toInt();
        }
    }
    return record;
}

} // namespace

TestDesktop::TestDesktop(TestEnvironment& environment) : m_env(environment)
{
    // Under root this is $XDG_DATA_HOME/applications, because TestEnvironment points XDG_DATA_HOME
    // at root/data.
    m_env.makeDirectory(QStringLiteral("data/applications"));
    // Only the test's own desktop: no system-wide entries answer.
    const QString systemData = m_env.makeDirectory(QStringLiteral("system-data"));
    m_env.setVariable("XDG_DATA_DIRS", systemData);
    m_env.setVariable("XDG_CONFIG_DIRS", m_env.makeDirectory(QStringLiteral("system-config")));
    // A desktop name of its own, so that desktop-specific lists from elsewhere do not apply.
    m_env.setVariable("XDG_CURRENT_DESKTOP", QStringLiteral("X-Test"));
    // Written at once with no defaults, so the file exists before any application is added.
    writeMimeApps();
}

QString TestDesktop::programOf(const QString& id) const
{
    // The same path that addApplication() writes the script to.
    return m_env.root() + QStringLiteral("/bin/") + id + QStringLiteral(".sh");
}

QString TestDesktop::addApplication(const QString& id, const QStringList& mimeTypes,
                                    const QString& iconName)
{
    const QString program = programOf(id);
    // The script writes to records/<id>, which waitForRecord() reads; true makes it executable.
    m_env.writeFile(QStringLiteral("bin/") + id + QStringLiteral(".sh"),
                    recorderScript(m_env.root() + QStringLiteral("/records/") + id), true);
    // The directory must exist before the script runs, or its final mv fails.
    m_env.makeDirectory(QStringLiteral("records"));
    // Example: id "viewer" with types text/plain and image/png gives
    // "MimeType=text/plain;image/png;", each type followed by ';'.
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + id +
                    QStringLiteral("\nExec=") + program + QStringLiteral(" %F\nMimeType=") +
                    mimeTypes.join(QLatin1Char(';')) + QStringLiteral(";\n");
    if (!iconName.isEmpty())
        entry += QStringLiteral("Icon=") + iconName + QLatin1Char('\n');
    const QString path = m_env.writeFile(
        QStringLiteral("data/applications/") + id + QStringLiteral(".desktop"), entry.toUtf8());
    // Appended, never replaced: a type given twice gets two lines in mimeapps.list.
    for (const QString& type : mimeTypes)
        m_defaults.append({type, id + QStringLiteral(".desktop")});
    // The whole file is rewritten from m_defaults each time.
    writeMimeApps();
    return path;
}

void TestDesktop::writeMimeApps() const
{
    QString text = QStringLiteral("[Default Applications]\n");
    // One line per pair, e.g. "text/plain=viewer.desktop".
    for (const auto& [type, id] : m_defaults)
        text += type + QLatin1Char('=') + id + QLatin1Char('\n');
    m_env.writeFile(QStringLiteral("config/mimeapps.list"), text.toUtf8());
}

std::optional<TestDesktop::Record> TestDesktop::waitForRecord(const QString& id,
                                                              int timeoutMs) const
{
    // Matches the `out` path baked into the script at addApplication().
    return readRecord(m_env.root() + QStringLiteral("/records/") + id, timeoutMs);
}

QString TestDesktop::addRecorderProgram(const QString& relativePath)
{
    const QString path = m_env.root() + QLatin1Char('/') + relativePath;
    // The record lands next to the script, its path with ".record" appended.
    m_env.writeFile(relativePath, recorderScript(path + QStringLiteral(".record")), true);
    return path;
}

std::optional<TestDesktop::Record> TestDesktop::waitForProgramRecord(const QString& programPath,
                                                                     int timeoutMs) const
{
    return readRecord(programPath + QStringLiteral(".record"), timeoutMs);
}
