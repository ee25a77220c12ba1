// SPDX-License-Identifier: MIT
#include "platform/common_dialog.h"

#include "platform/failure.h"
#include "platform/file_names.h"

void CommonDialog::ShowOpen()
{
    const std::optional<QString> chosen = askOpenFile(m_filter, m_fileName);
    if (!chosen) {
        if (m_cancelError)
            throw Failure{Failure::CancelError, QStringLiteral("Cancel was selected.")};
        return;
    }
    // Qt's dialog shows, and answers with, names that are not UTF-8 with
    // replacement characters: the file chosen is the one on disk.
    m_fileName = FileNames::onDisk(*chosen);
}
