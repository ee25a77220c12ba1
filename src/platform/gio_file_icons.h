// SPDX-License-Identifier: MIT
#pragma once

#include "platform/file_icons.h"

#include <QElapsedTimer>
#include <QHash>
#include <QIcon>

// File icons as a freedesktop session shows them, through GIO: an image
// file is its own picture, a desktop entry shows its Icon, an executable
// the Icon of a desktop entry that runs it, anything else the themed icon
// of its content type.
class GioFileIcons final : public FileIcons {
public:
    [[nodiscard]] QPixmap ExtractIcon(const QString& file, const QColor& background) const override;

private:
    [[nodiscard]] QIcon iconFor(const QString& path) const;

    static constexpr int EntriesKeptMs = 5000;
    mutable QHash<QString, QString> m_entriesByProgram; // program file -> desktop entry
    mutable QElapsedTimer m_entriesRead;
};
