// SPDX-License-Identifier: MIT
#pragma once

#include "platform/common_dialog.h"

#include <QList>

// Answers the open-file dialog from a script and remembers what each use
// showed: the filter and the file name the dialog opened on.
class ScriptedCommonDialog final : public CommonDialog {
public:
    struct Shown {
        QString filter;
        QString fileName;
    };

    // The next answers, in order: a path, or none for Cancel. With no
    // answer left the dialog is cancelled.
    QList<std::optional<QString>> answers;
    QList<Shown> shown;

protected:
    std::optional<QString> askOpenFile(const QString& filter, const QString& fileName) override
    {
        shown.append({filter, fileName});
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};
