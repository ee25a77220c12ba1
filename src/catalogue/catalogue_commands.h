// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/dropped_files.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <optional>

class ApplicationList;
class Catalogue;
class CommonDialog;
class Language;
class MessageBoxes;
class QAction;
struct ApplicationEntry;

// What the user does to the catalogue: add a custom application (through
// the file dialog or by dropping files on the list), change its icon or
// target, rename it in place, remove it, move it earlier or later (by the
// keyboard or by dragging it in the list). Only custom entries are ever
// written or deleted; the six built-in tools are refused whatever command
// reaches them. Before each command the list catches up with changes that
// another copy of the program made to the store.
class CatalogueCommands : public QObject {
    Q_OBJECT
public:
    // The commands on the selected custom entry, in the Options menu's order
    // (mnuProp_Click's index); a new one is a value here and its case there.
    // The moves change only the list's order, never a record.
    enum Property : int {
        ChangeIcon,
        ChangeTarget,
        Rename,
        Remove,
        MoveEarlier,
        MoveLater,
        PropertyCount
    };
    using PropertyActions = std::array<QAction*, PropertyCount>;

    struct Context {
        Catalogue& catalogue;
        ApplicationList& list;
        CommonDialog& CMDialog;
        MessageBoxes& messages;
        const Language& language;
        PropertyActions mnuProp;
    };

    // Takes the end of the list's in-place edits and its drops (DroppedFiles).
    explicit CatalogueCommands(const Context& context, QObject* parent = nullptr);

    void mnuSetAppl_Click();
    void mnuProp_Click(int index);
    // The entry commands are for custom entries: enabled from position 7 on.
    void LVApplications_ItemClick(int position);
    // The end of an in-place edit; returns true when the edit is rejected.
    bool LVApplications_AfterLabelEdit(int position, const QString& newString);
    // Moves the custom entry at `position` to position `to` (the entries
    // between shift by one), stores the order and selects it there. Nothing
    // for a built-in tool, a place outside the custom entries, or during an
    // in-place edit. When another copy of the program has changed the list
    // since it was shown, nothing is stored: the user is told and the list
    // shows what the store holds.
    void moveEntry(int position, int to);

    // Lists what the store holds if another program has changed it. For the
    // window's activation, which nobody asked for: a store that cannot be
    // read now is left to the next activation or command, without a word.
    void catchUp();

private:
    void addApplication();
    void changeIcon(int position);
    void changeTarget(int position);
    void rename(int position);
    void remove(int position);
    // Stores a new custom entry under the first free number and lists it.
    // Returns false, after telling the user, when it cannot be stored.
    bool addEntry(const QString& name, const QString& target, const QString& icon);
    // Writes `value` under the entry's key if the record there is still the
    // one listed; false, after telling the user why, when it was not written.
    bool store(const ApplicationEntry& entry, const QString& value);
    // Tells the user that the record listed has changed in the store
    // meanwhile, and lists what the store holds.
    void reportChangedElsewhere();
    // Lists the store's entries again, keeping the selected one selected if
    // it is still there; tells the user when they cannot be read.
    void rebuild();
    // Catches up with the store as catchUp() does; false when the selected
    // entry is no longer what the store holds, or the store cannot be read
    // (the user has been told, unless `quiet`).
    bool catchUpKeepingSelection(bool quiet = false);
    // The chosen file, or empty text when the user cancelled or chose none.
    QString chooseFile(const QString& filter, const QString* preset);
    // The custom entry selected for a command; null, after telling the user why, when none.
    const ApplicationEntry* selectedCustom(int position);
    bool refuseSeparator(const QString& path);
    // Why `entry` cannot be stored (a separator in its name or paths), in
    // the user's language; none when it can.
    [[nodiscard]] std::optional<QString> refusalOf(const ApplicationEntry& entry) const;
    void setCommandsEnabled(bool enabled);
    // The moves are enabled while the edits are and the selected entry has
    // a custom entry on that side.
    void updateMoves();
    void showFailure(const QString& description);
    // Tells the user that the store cannot be read or written now.
    void storeFailed(const QString& description);

    Context m_context;
    DroppedFiles m_droppedFiles;
    // Commands under way (a dialog or message of theirs may be open).
    int m_running = 0;
    struct Running {
        explicit Running(int& count) : m_count(count) { ++m_count; }
        ~Running() { --m_count; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
        int& m_count;
    };
};
