// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// The last working directories, newest first, each once: the list that
// "RecentDirs" holds. Another copy of the program may add to it at the same
// time; an addition is written only over the list it was made to, so
// neither copy loses the other's directory.
class RecentDirectories {
public:
    static constexpr int Kept = 8;

    explicit RecentDirectories(SettingsStore& store) : m_store(store) {}

    // Newest first, at most Kept. Throws Failure when the store cannot be read now.
    [[nodiscard]] QStringList read() const;
    // Puts `directory` first and keeps the Kept newest; reads again and
    // retries when another copy wrote in between. A directory whose name
    // holds a line break is not kept. Throws Failure.
    void add(const QString& directory);

    // `list` with `directory` first, once, cut to Kept entries.
    [[nodiscard]] static QStringList withNewest(const QStringList& list, const QString& directory);
    // The stored text's directories, and the text that stores `list`.
    [[nodiscard]] static QStringList fromText(const QString& text);
    [[nodiscard]] static QString toText(const QStringList& list);
    // One attempt of add(): writes only while the store still holds `asRead`;
    // whether it did (or had nothing to write).
    [[nodiscard]] bool addTo(const QString& asRead, const QString& directory);

private:
    SettingsStore& m_store;
};
