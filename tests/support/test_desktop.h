// SPDX-License-Identifier: MIT
#pragma once

#include "test_environment.h"

#include <QStringList>

// A desktop that the test builds for itself inside a TestEnvironment:
// desktop entries in $XDG_DATA_HOME/applications whose program is a small
// script that writes down its arguments, working directory, process id and
// open descriptors, and a
// mimeapps.list in $XDG_CONFIG_HOME that makes them the default for types.
// GIO reads both, so the real desktop services can be tested against it.
class TestDesktop {
public:
    explicit TestDesktop(TestEnvironment& environment);

    // Adds `<id>.desktop` (Exec = recorder script %F) and makes it the
    // default application of each MIME type. Returns the entry's path.
    QString addApplication(const QString& id, const QStringList& mimeTypes,
                           const QString& iconName = {});
    // Path of the recorder script of an entry; running it writes a record.
    [[nodiscard]] QString programOf(const QString& id) const;

    struct Record {
        QStringList arguments;
        QList<QByteArray> argumentBytes; // the same, as the program got them
        QString workingDirectory;
        QByteArray workingDirectoryBytes;
        qint64 pid = 0;
        QList<int> descriptors; // open when it started, and one for listing them
    };
    // Waits up to `timeoutMs` for the entry's program to have run and returns
    // what it wrote down; none if it did not run.
    [[nodiscard]] std::optional<Record> waitForRecord(const QString& id,
                                                      int timeoutMs = 5000) const;

    // A recorder script outside any desktop entry, for process-start tests.
    QString addRecorderProgram(const QString& relativePath);
    [[nodiscard]] std::optional<Record> waitForProgramRecord(const QString& programPath,
                                                             int timeoutMs = 5000) const;

private:
    void writeMimeApps() const;

    TestEnvironment& m_env;
    QList<std::pair<QString, QString>> m_defaults; // MIME type, desktop id
};
