// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/application_entry.h"

#include <QList>
#include <QString>

#include <optional>

class SettingsStore;

// The custom applications' records in the settings store, one key per
// application ("APP" + its number). The key of a record is always formed
// from the entry's own number, never from its place in the list.
class ApplicationRecords {
public:
    static constexpr int HighestNumber = 1000;

    explicit ApplicationRecords(SettingsStore& store) : m_store(store) {}

    // The stored values in the store's order (keys are not used). Throws
    // Failure when the store cannot be read now.
    [[nodiscard]] QStringList values() const;
    // The first number from 1 to 1000 whose key is absent or empty; none when
    // all are taken. Throws Failure when the store cannot be read now.
    [[nodiscard]] std::optional<qint16> firstFreeNumber() const;
    // Writes the whole record under the entry's own key. Throws Failure.
    void write(const ApplicationEntry& entry);
    // Deletes the record numbered `number`. Throws Failure.
    void remove(int number);

private:
    SettingsStore& m_store;
};
