// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <optional>

#include <map>

// A private home for one test: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and
// XDG_CACHE_HOME point into a temporary directory, and the current directory
// is restored afterwards, so no test touches the real user's files.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    [[nodiscard]] QString root() const { return m_dir.path(); }
    [[nodiscard]] QString home() const { return root() + QStringLiteral("/home"); }
    [[nodiscard]] QString configHome() const { return root() + QStringLiteral("/config"); }
    [[nodiscard]] QString dataHome() const { return root() + QStringLiteral("/data"); }
    [[nodiscard]] QString settingsPath() const
    {
        return configHome() + QStringLiteral("/durovoz/settings.sqlite");
    }
    // Makes a directory (and its parents) below the root; returns its path.
    QString makeDirectory(const QString& relative) const;
    // Writes a file below the root; returns its path.
    QString writeFile(const QString& relative, const QByteArray& contents = {},
                      bool executable = false) const;

    // As makeDirectory() and writeFile(), for a name given as bytes that
    // need not be UTF-8 (the parent must exist); return the full path's bytes.
    QByteArray makeDirectoryBytes(const QByteArray& relative) const;
    QByteArray writeFileBytes(const QByteArray& relative, const QByteArray& contents = {}) const;

    // Sets a variable for the test's lifetime.
    void setVariable(const char* name, const QString& value);

private:
    QTemporaryDir m_dir;
    QString m_oldCurrent;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};
