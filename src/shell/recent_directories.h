// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// The last working directories, newest first, each once: the list that
// "RecentDirs" holds. Another copy of the program may add to it at the same
// time; an addition reads the list and writes it in one transaction, so
// neither copy loses the other's directory.
class RecentDirectories {
public:
    static constexpr int Kept = 8;

    explicit RecentDirectories(SettingsStore& store) : m_store(store) {}

    // Newest first, at most Kept. Throws Failure when the store cannot be read now.
    [[nodiscard]] QStringList read() const;
    // Puts `directory` first in the list as stored now and keeps the Kept
    // newest. A directory whose name holds a line break is not kept. Throws
    // Failure.
    void add(const QString& directory);

    // `list` with `directory` first, once, cut to Kept entries.
    [[nodiscard]] static QStringList withNewest(const QStringList& list, const QString& directory);
    // The stored text's directories, and the text that stores `list`.
    [[nodiscard]] static QStringList fromText(const QString& text);
    [[nodiscard]] static QString toText(const QStringList& list);

private:
    SettingsStore& m_store;
};
