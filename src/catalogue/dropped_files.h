// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/application_list.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

class Catalogue;
class Language;
class MessageBoxes;
struct ApplicationEntry;

// Files dropped on the application list, added as custom entries in their
// order. A drop of any size is taken in batches, one per turn of the event
// loop, each stored in one transaction and listed as soon as it is stored,
// so that the window paints and answers between them; a drop made while
// another is being taken waits behind it. The files up to the first that
// cannot be added are stored, and why the rest were not is said once, after
// the last batch. Other commands may run between batches: each batch lists
// what it stored, after whatever they did to the list.
class DroppedFiles : public QObject {
    Q_OBJECT
public:
    // The most entries stored in one transaction. Its work and its listing
    // take about a millisecond for 100; the commit's wait for the disk comes
    // on top, once per batch, whatever its size.
    static constexpr int BatchSize = 100;

    struct Context {
        Catalogue& catalogue;
        MessageBoxes& messages;
        const Language& language;
        // Catches up with the store before a drop is taken; false, once the
        // user has been told why, when the drop must not be taken.
        std::function<bool()> catchUp;
        // Why `entry` cannot be stored, in the user's language; none when it can.
        std::function<std::optional<QString>(const ApplicationEntry&)> refusalOf;
    };

    explicit DroppedFiles(Context context, QObject* parent = nullptr);

    // Adds each file as the add command does, without the dialog, after the
    // drops before it; a desktop entry under its own name.
    void add(const QList<DroppedFile>& files);
    // Whether a drop is being taken or waits to be.
    [[nodiscard]] bool busy() const { return !m_drops.empty(); }

private:
    struct Drop {
        QList<DroppedFile> files;
        qsizetype next = 0;   // the first file not yet stored
        qsizetype stored = 0; // entries stored by its batches
        bool started = false; // caught up with the store
    };
    // Takes a batch of the first drop, and asks for the next turn if there
    // is more to take.
    void takeBatch();
    // Stores and lists the next batch of `drop`; true when the drop has
    // ended, its last batch taken or the rest refused.
    bool takeBatchOf(Drop& drop);

    Context m_context;
    std::deque<Drop> m_drops;
    QTimer m_nextTurn;
    bool m_taking = false; // in takeBatch: a message of it may be open
};
