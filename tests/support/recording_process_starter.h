// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"
#include "platform/process_starter.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QList>

#include <optional>

// Remembers every start instead of starting anything; can be told to fail.
class RecordingProcessStarter final : public ProcessStarter {
public:
    struct Start {
        QString target;                 // start(), startWith(): the target as given
        std::optional<QString> program; // startProgram(): the program
        QStringList arguments;
        QString workingDirectory;
        QString currentDirectory; // the process's own, at the moment of the start
        bool busyPointer = false; // the wait cursor was showing
    };

    void start(const QString& target, const QString& workingDirectory) override
    {
        starts.append({target, std::nullopt, {}, workingDirectory, QDir::currentPath(), busy()});
        if (failure)
            throw *failure;
    }
    void startWith(const QString& target, const QStringList& arguments,
                   const QString& workingDirectory) override
    {
        starts.append(
            {target, std::nullopt, arguments, workingDirectory, QDir::currentPath(), busy()});
        if (failure)
            throw *failure;
    }
    void startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override
    {
        starts.append({{}, program, arguments, workingDirectory, QDir::currentPath(), busy()});
        if (failure)
            throw *failure;
    }

    static bool busy()
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    }

    QList<Start> starts;
    std::optional<Failure> failure; // thrown by every start once set
};
