// SPDX-License-Identifier: MIT
#pragma once

#include "platform/file_icons.h"

#include <QElapsedTimer>
#include <QFileInfo>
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
    // A desktop entry as a candidate for the picture of a program it runs.
    struct ProgramEntry {
        QString file;       // the entry's file
        QString id;         // its desktop id, without ".desktop"
        bool plain = false; // its command is the program and file codes alone
        bool shown = true;  // not NoDisplay
    };

    [[nodiscard]] Picture pictureFor(const QString& path, int side) const;
    // The desktop entry whose picture `program` shows; empty when none runs it.
    [[nodiscard]] QString entryRunning(const QFileInfo& program) const;
    // Every desktop entry by the program it runs (a canonical path).
    [[nodiscard]] static QHash<QString, QList<ProgramEntry>> entriesByProgram();
    // Of the entries that run one program, known by `names`, the file of the
    // one whose picture it shows: one whose id is a name of the program
    // (alone or after a reverse-DNS prefix, in any case) first, then one that
    // runs it with no option of its own, then one shown in menus, then the
    // first by id.
    [[nodiscard]] static QString bestEntry(const QList<ProgramEntry>& entries,
                                           const QStringList& names);

    static constexpr int EntriesKeptMs = 5000;
    mutable QMutex m_entriesLock; // pictures are extracted on several threads
    mutable QHash<QString, QList<ProgramEntry>> m_entriesByProgram; // program file -> entries
    mutable QElapsedTimer m_entriesRead;
};
