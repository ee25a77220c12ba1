// SPDX-License-Identifier: MIT
#include "platform/common_dialog.h"

#include "platform/failure.h"

void CommonDialog::ShowOpen()
{
    const std::optional<QString> chosen = askOpenFile(m_filter, m_fileName);
    if (!chosen) {
        if (m_cancelError)
            throw Failure{Failure::CancelError, QStringLiteral("Cancel was selected.")};
        return;
    }
    m_fileName = *chosen;
}
