// SPDX-License-Identifier: MIT
#include "test_environment.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

// The old current directory is taken before anything else; m_dir, a member, is already created
// here, so root() is valid.
TestEnvironment::TestEnvironment() : m_oldCurrent(QDir::currentPath())
{
    QDir().mkpath(home());
    QDir().mkpath(configHome());
    QDir().mkpath(dataHome());
    // Each setVariable() saves the earlier value first, so the destructor can restore it.
    setVariable("HOME", home());
    setVariable("XDG_CONFIG_HOME", configHome());
    setVariable("XDG_DATA_HOME", dataHome());
    // The cache directory is only pointed at, not created.
    setVariable("XDG_CACHE_HOME", root() + QStringLiteral("/cache"));
}

TestEnvironment::~TestEnvironment()
{
    // Restored before removal, since a test may have moved into a folder below the root.
    QDir::setCurrent(m_oldCurrent);
    // Each variable holds its value from before the first setVariable(); unset ones are unset
    // again.
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
    // Removed by bytes: QTemporaryDir cannot remove a name that is not
    // UTF-8, and tests make such names on purpose.
    const QByteArray path = QFile::encodeName(root());
    // FTW_DEPTH visits a directory's contents before the directory, so remove() finds it empty;
    // FTW_PHYS removes links themselves rather than following them.
    nftw(
        path.constData(),
        [](const char* name, const struct stat*, int, struct FTW*) { return ::remove(name); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

void TestEnvironment::setVariable(const char* name, const QString& value)
{
    const QByteArray key(name);
    // Only the first call saves, so setting a variable twice still restores its original value.
    if (m_saved.find(key) == m_saved.end()) {
        m_saved[key] =
            qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    qputenv(name, value.toUtf8());
}

QString TestEnvironment::makeDirectory(const QString& relative) const
{
    const QString path = root() + QLatin1Char('/') + relative;
    QDir().mkpath(path);
    return path;
}

QString TestEnvironment::writeFile(const QString& relative, const QByteArray& contents,
                                   bool executable) const
{
    const QString path = root() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // If the file cannot be opened, nothing is written and the path is still returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                            QFileDevice::ExeOther);
    return path;
}

QByteArray TestEnvironment::makeDirectoryBytes(const QByteArray& relative) const
{
    const QByteArray path = QFile::encodeName(root()) + '/' + relative;
    ::mkdir(path.constData(), 0700);
    return path;
}

QByteArray TestEnvironment::writeFileBytes(const QByteArray& relative,
                                           const QByteArray& contents) const
{
    const QByteArray path = QFile::encodeName(root()) + '/' + relative;
    // O_CLOEXEC keeps this descriptor out of programs the tests start and whose descriptors they
    // record.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (::write(fd, contents.constData(), std::size_t(contents.size())) != contents.size())
            qWarning("short write to %s", path.constData());
        ::close(fd);
    }
    return path;
}
