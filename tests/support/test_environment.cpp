// SPDX-License-Identifier: MIT
#include "test_environment.h"

#include <QFile>
#include <QFileInfo>

TestEnvironment::TestEnvironment() : m_oldCurrent(QDir::currentPath())
{
    QDir().mkpath(home());
    QDir().mkpath(configHome());
    QDir().mkpath(dataHome());
    setVariable("HOME", home());
    setVariable("XDG_CONFIG_HOME", configHome());
    setVariable("XDG_DATA_HOME", dataHome());
    setVariable("XDG_CACHE_HOME", root() + QStringLiteral("/cache"));
}

TestEnvironment::~TestEnvironment()
{
    QDir::setCurrent(m_oldCurrent);
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

void TestEnvironment::setVariable(const char* name, const QString& value)
{
    const QByteArray key(name);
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
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                            QFileDevice::ExeOther);
    return path;
}
