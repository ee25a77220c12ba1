// SPDX-License-Identifier: MIT
#pragma once

#include "platform/file_icons.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>

// File icons as a freedesktop session shows them, through GIO: an image
// file is its own picture, a desktop entry shows its Icon, an executable
// the Icon of a desktop entry that runs it, anything else the themed icon
// of its content type.
class GioFileIcons final : public FileIcons {
public:
    [[nodiscard]] Picture ExtractIcon(const QString& file, int side) const override;

private:
    [[nodiscard]] Picture pictureFor(const QString& path, int side) const;
    // The desktop entry that runs `program` (a canonical path); empty when none.
    [[nodiscard]] QString entryRunning(const QString& program) const;

    static constexpr int EntriesKeptMs = 5000;
    mutable QMutex m_entriesLock;                       // pictures are extracted on several threads
    mutable QHash<QString, QString> m_entriesByProgram; // program file -> desktop entry
    mutable QElapsedTimer m_entriesRead;
};
