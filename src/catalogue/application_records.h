// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/application_entry.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class SettingsStore;

// The custom applications' records in the settings store, one key per
// application ("APP" + its number). A new record takes the first free
// number; an existing one is written and deleted under the key it was read
// from, and only while it still holds what was read, so that another copy
// of the program changing the store meanwhile loses nothing. Each operation
// checks and writes in one store transaction (SettingsStore::transact).
// The list's order is a value of its own (Persisted::ApplicationOrder),
// stored once the user moves an entry, so records keep their keys.
class ApplicationRecords {
public:
    static constexpr int HighestNumber = 1000;

    explicit ApplicationRecords(SettingsStore& store) : m_store(store) {}

    // Every key and stored value in the list's order (ordered()). Throws
    // Failure when the store cannot be read now.
    [[nodiscard]] QList<std::pair<QString, QString>> pairs() const;
    // `records`, read in the store's order, in the list's order: those whose
    // keys `order` names (one per line, in any letter case), in its order,
    // then the others in the store's order. A name without a record is
    // passed over, so an order never hides or invents an application.
    [[nodiscard]] static QList<std::pair<QString, QString>>
    ordered(QList<std::pair<QString, QString>> records, const QString& order);
    // Stores `entry` under the first number from 1 to 1000 whose key is
    // absent or empty, found and taken in one transaction; the entry as
    // stored (Number, Key and Stored filled in), or none when every number
    // is taken and nothing was written. Throws Failure.
    [[nodiscard]] std::optional<ApplicationEntry> add(ApplicationEntry entry);
    // Stores `entries` in their order as add() does each, all in one
    // transaction: the entries stored, the first of them when the numbers
    // ran out before the rest. Throws Failure, and then stores none.
    [[nodiscard]] QList<ApplicationEntry> addAll(const QList<ApplicationEntry>& entries);
    // Writes `value` under the entry's Key while the record there is still
    // the entry's Stored value; whether it was written. Throws Failure.
    [[nodiscard]] bool replace(const ApplicationEntry& entry, const QString& value);
    // Deletes the record under the entry's Key while it is still the entry's
    // Stored value; whether it was deleted. Throws Failure.
    [[nodiscard]] bool remove(const ApplicationEntry& entry);
    // Moves the entry at index `from` of `shown` to index `to` (both within
    // it) and stores the list's order, while the store still lists exactly
    // `shown`, each record as it was read, in that order; whether it was
    // moved. The records themselves are never rewritten. Throws Failure.
    [[nodiscard]] bool move(const QList<ApplicationEntry>& shown, int from, int to);

private:
    SettingsStore& m_store;
};
