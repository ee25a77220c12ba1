// SPDX-License-Identifier: MIT
#include "catalogue/catalogue_commands.h"

#include "catalogue/application_list.h"
#include "catalogue/application_record.h"
#include "catalogue/application_records.h"
#include "catalogue/catalogue.h"
#include "catalogue/file_kind.h"
#include "language/language.h"
#include "platform/common_dialog.h"
#include "platform/failure.h"
#include "platform/logging.h"
#include "platform/message_boxes.h"

#include <QAction>
#include <QTimer>

namespace {

// The descriptions the user reads are the program's own; what they list is
// what a Linux user picks besides: any executable file and desktop entry,
// and for icons the pictures the list shows well.
const QString ApplicationsFilter = QStringLiteral("Applications (*.exe;*.bat;*.com)|") +
                                   QLatin1String(ProgramNamePatterns) + QLatin1Char(';') +
                                   QLatin1String(CommonDialog::ExecutableFiles) +
                                   QStringLiteral("|All files (*.*)|*.*");
const QString IconFilter =
    QStringLiteral("Icon files (*.ico;*.exe)|*.ico;*.exe;*.png;*.svg;*.xpm;*.desktop;") +
    QLatin1String(CommonDialog::ExecutableFiles);

} // namespace

// The drop handler gets the catalogue, the messages and the language, plus two callbacks. The
// first catches up the list as a command does. The second gives the same refusal that additions
// from the dialog get.
CatalogueCommands::CatalogueCommands(const Context& context, QObject* parent)
    : QObject(parent), m_context(context),
      m_droppedFiles({m_context.catalogue, m_context.messages, m_context.language,
                      [this] {
                          // Counted as a running command, so a window activation while a message
                          // of this catch-up is open does not call catchUp() again.
                          const Running running(m_running);
                          return catchUpKeepingSelection();
                      },
                      [this](const ApplicationEntry& entry) {
                          return refusalOf(entry);
                      }})
{
    ApplicationList& list = m_context.list;
    // The list calls this when an in-place edit ends and takes its result as the rejection: true
    // leaves the old text in place.
    list.setAfterLabelEdit([this](int position, const QString& newString) {
        return LVApplications_AfterLabelEdit(position, newString);
    });
    connect(&list, &ApplicationList::itemClick, this, &CatalogueCommands::LVApplications_ItemClick);
    connect(&list, &ApplicationList::filesDropped, &m_droppedFiles, &DroppedFiles::add);
    // Dragging an entry within the list reaches the same move as the menu's Move earlier and Move
    // later.
    connect(&list, &ApplicationList::entryMoved, this, &CatalogueCommands::moveEntry);
    // An entry added after the selected last one gives it somewhere to go.
    connect(&m_context.catalogue, &QAbstractItemModel::rowsInserted, this,
            &CatalogueCommands::updateMoves);
}

// Adds only after the list has caught up; when catching up fails, the user has already been told
// why.
void CatalogueCommands::mnuSetAppl_Click()
{
    const Running running(m_running);
    if (catchUpKeepingSelection())
        addApplication();
}

void CatalogueCommands::mnuProp_Click(int index)
{
    const Running running(m_running);
    // Read before any catch-up: a move compares this position, as the user saw it, with the store.
    int position = m_context.list.selectedPosition();
    // A move checks what the user saw against the store itself: caught up
    // first, it would move the entry among neighbours never shown.
    if (index == MoveEarlier || index == MoveLater) {
        // For example, selected 8 moves to 7 or 9; from 7, the target 6 is a built-in tool and
        // moveEntry does nothing.
        moveEntry(position, index == MoveEarlier ? position - 1 : position + 1);
        return;
    }
    if (!catchUpKeepingSelection())
        return;
    // Read again, because catching up may have selected the same entry at a new position.
    position = m_context.list.selectedPosition();
    switch (index) {
    case ChangeIcon:
        changeIcon(position);
        break;
    case ChangeTarget:
        changeTarget(position);
        break;
    case Rename:
        rename(position);
        break;
    case Remove:
        remove(position);
        break;
    default:
        break;
    }
}

void CatalogueCommands::LVApplications_ItemClick(int position)
{
    // For example, position 7 is the first custom entry; 0 (nothing selected) and 1 to 6 disable
    // every entry command.
    setCommandsEnabled(Catalogue::isCustom(position));
}

void CatalogueCommands::updateMoves()
{
    const Catalogue& catalogue = m_context.catalogue;
    const int position = m_context.list.selectedPosition();
    // The enabled state of the Remove action stands for that of all the entry edits.
    const bool edits = m_context.mnuProp[Remove] && m_context.mnuProp[Remove]->isEnabled() &&
                       Catalogue::isCustom(position) && catalogue.entryAt(position);
    // For example, with custom entries at 7 to 9: selected 7 gets only MoveLater, because 6 is
    // built-in; selected 9 gets only MoveEarlier, because entryAt(10) is null.
    const std::pair<Property, bool> moves[] = {
        {MoveEarlier, edits && Catalogue::isCustom(position - 1)},
        {MoveLater, edits && catalogue.entryAt(position + 1)},
    };
    for (const auto& [move, enabled] : moves) {
        // A slot of mnuProp may hold no action; it is skipped.
        if (QAction* action = m_context.mnuProp[move])
            action->setEnabled(enabled);
    }
}

bool CatalogueCommands::LVApplications_AfterLabelEdit(int position, const QString& newString)
{
    Catalogue& catalogue = m_context.catalogue;
    // Messages wait until the edit has ended: shown from inside it, the key
    // that closes them would reach the editor's list.
    const auto afterEdit = [this](auto&& tell) {
        // A zero-interval single shot runs `tell` on the event loop's next turn, after this
        // handler has returned.
        QTimer::singleShot(0, this, tell);
    };
    // A built-in tool or a position with no entry rejects the edit, so the shown name stays as it
    // was.
    if (!Catalogue::isCustom(position) || !catalogue.entryAt(position))
        return true;
    if (!ApplicationRecord::canHold(newString)) {
        afterEdit([this, newString] {
            m_context.messages.show(m_context.language.text(Text::NameHasSeparator).arg(newString),
                                    MessageBoxes::Exclamation);
        });
        return true;
    }
    // Copied, so the entry and its stored text stay as they were listed while the record is
    // replaced.
    const ApplicationEntry entry = *catalogue.entryAt(position);
    // Only the name field of the stored text is replaced; target and icon keep their stored
    // values.
    const QString value =
        ApplicationRecord::withField(entry.Stored, ApplicationRecord::Field::Name, newString);
    bool written = false;
    try {
        // Per store()'s rule, replace writes only while the record under the key is still
        // entry.Stored; otherwise it returns false.
        written = catalogue.records().replace(entry, value);
    } catch (const Failure& failure) {
        afterEdit([this, description = failure.description] { storeFailed(description); });
        return true;
    }
    if (!written) {
        // The list cannot be rebuilt under the edit: it is, once the edit has ended.
        afterEdit([this] { reportChangedElsewhere(); });
        return true;
    }
    // The row takes the new name and stored text without a rebuild; false accepts the edit.
    catalogue.setName(position, newString, value);
    return false;
}

void CatalogueCommands::moveEntry(int position, int to)
{
    const Running running(m_running);
    Catalogue& catalogue = m_context.catalogue;
    // The entry being renamed keeps its place until the edit has ended.
    if (m_context.list.isEditing() || position == to || !Catalogue::isCustom(position) ||
        !Catalogue::isCustom(to) || !catalogue.entryAt(position) || !catalogue.entryAt(to))
        return;
    // The shown order goes with the move so that records().move can refuse when the store differs.
    // Indexes count from 0 among custom entries: position 8 is index 1.
    const QList<ApplicationEntry> shown = catalogue.CustomApplications();
    const ApplicationEntry entry = *catalogue.entryAt(position);
    const int first = Catalogue::BuiltinCount + 1;
    bool moved = false;
    try {
        moved = catalogue.records().move(shown, position - first, to - first);
    } catch (const Failure& failure) {
        storeFailed(failure.description);
        return;
    }
    // Another copy reordered or changed the list meanwhile: nothing was stored, and the list is
    // rebuilt to show the store.
    if (!moved) {
        m_context.messages.show(m_context.language.text(Text::ListChangedElsewhere),
                                MessageBoxes::Exclamation);
        rebuild();
        return;
    }
    rebuild();
    // Found by key and stored text, because its position changed with the move.
    m_context.list.select(catalogue.positionOfRecord(entry.Key, entry.Stored));
}

void CatalogueCommands::catchUp()
{
    // Not under an edit or a command: the window is activated again when
    // one of their dialogs closes, and they act on what they have read.
    if (m_running > 0 || m_context.list.isEditing())
        return;
    // Quiet: a failure here only goes to the debug log.
    catchUpKeepingSelection(true);
}

bool CatalogueCommands::catchUpKeepingSelection(bool quiet)
{
    ApplicationList& list = m_context.list;
    // The selection is captured before refreshing, so it can be found again afterwards.
    const int position = list.selectedPosition();
    const ApplicationEntry* selected = m_context.catalogue.entryAt(position);
    const std::optional<ApplicationEntry> before =
        selected ? std::optional(*selected) : std::nullopt;
    try {
        // false means nothing changed since the last rebuild, so the selection still holds.
        if (!m_context.catalogue.refreshIfChanged())
            return true;
    } catch (const Failure& failure) {
        if (quiet)
            qCDebug(lcCatalogue) << "applications not caught up:" << failure.description;
        else
            storeFailed(failure.description);
        return false;
    }
    if (!before)
        return true;
    // Built-in tools keep positions 1 to 6 across rebuilds, so the same position is selected
    // again.
    if (!Catalogue::isCustom(position)) {
        list.select(position);
        return true;
    }
    // positionOfRecord gives 0 when no listed entry has this key with this stored text, which
    // falls through below.
    if (const int now = m_context.catalogue.positionOfRecord(before->Key, before->Stored)) {
        list.select(now);
        return true;
    }
    // The entry the user chose is not what the store holds any more.
    setCommandsEnabled(false);
    m_context.messages.show(m_context.language.text(Text::RecordChangedElsewhere),
                            MessageBoxes::Exclamation);
    return false;
}

void CatalogueCommands::addApplication()
{
    const QString path = chooseFile(ApplicationsFilter, nullptr);
    if (path.isEmpty())
        return;
    // The chosen path serves as name, target and icon at once.
    addEntry(path, path, path);
}

std::optional<QString> CatalogueCommands::refusalOf(const ApplicationEntry& entry) const
{
    // The target and the icon are checked before the name; the first refusal found is the one
    // returned.
    for (const QString& path : {entry.Target, entry.Icon}) {
        if (!ApplicationRecord::canHold(path))
            return m_context.language.text(Text::PathHasSeparator).arg(path);
    }
    if (!ApplicationRecord::canHold(entry.Name))
        return m_context.language.text(Text::NameHasSeparator).arg(entry.Name);
    return std::nullopt;
}

bool CatalogueCommands::addEntry(const QString& name, const QString& target, const QString& icon)
{
    ApplicationEntry entry;
    entry.Name = name;
    entry.Target = target;
    entry.Icon = icon;
    if (const std::optional<QString> refusal = refusalOf(entry)) {
        m_context.messages.show(*refusal, MessageBoxes::Exclamation);
        return false;
    }
    Catalogue& catalogue = m_context.catalogue;
    // The number is looked up and taken in one step, so that another copy
    // of the program adding at the same time cannot take it too.
    std::optional<ApplicationEntry> added;
    try {
        // add returns no entry when every number is taken; a Failure means the store could not be
        // written.
        added = catalogue.records().add(entry);
    } catch (const Failure& failure) {
        storeFailed(failure.description);
        return false;
    }
    if (!added) {
        // Every number is taken; overwriting one would lose an application.
        m_context.messages.show(m_context.language.text(Text::AllNumbersTaken),
                                MessageBoxes::Exclamation);
        return false;
    }
    // Listed only once stored, so that the list never shows an entry the
    // next start would not find.
    catalogue.appendCustom(*added);
    return true;
}

void CatalogueCommands::changeIcon(int position)
{
    const ApplicationEntry* selected = selectedCustom(position);
    if (!selected)
        return;
    ApplicationEntry entry = *selected;
    // No preset here, unlike changeTarget, which starts from the current target.
    const QString path = chooseFile(IconFilter, nullptr);
    if (path.isEmpty() || refuseSeparator(path))
        return;
    if (!store(entry,
               ApplicationRecord::withField(entry.Stored, ApplicationRecord::Field::Icon, path)))
        return;
    // The whole list is read again and the selection restored by rebuild, instead of updating one
    // row as changeTarget does.
    rebuild();
}

void CatalogueCommands::changeTarget(int position)
{
    const ApplicationEntry* selected = selectedCustom(position);
    if (!selected)
        return;
    ApplicationEntry entry = *selected;
    // The dialog opens on the entry's current target.
    const QString path = chooseFile(ApplicationsFilter, &entry.Target);
    if (path.isEmpty() || refuseSeparator(path))
        return;
    const QString value =
        ApplicationRecord::withField(entry.Stored, ApplicationRecord::Field::Target, path);
    if (!store(entry, value))
        return;
    // The dialog ran an event loop: change the entry wherever it is now.
    if (const int now = m_context.catalogue.positionOfRecord(entry.Key, entry.Stored))
        m_context.catalogue.setTarget(now, path, value);
}

void CatalogueCommands::rename(int position)
{
    if (!selectedCustom(position))
        return;
    // The edit ends in LVApplications_AfterLabelEdit, which stores the name.
    m_context.list.StartLabelEdit(position);
}

void CatalogueCommands::remove(int position)
{
    const ApplicationEntry* selected = selectedCustom(position);
    if (!selected)
        return;
    const ApplicationEntry entry = *selected;
    bool removed = false;
    try {
        // remove returns false when the record is no longer the one listed.
        removed = m_context.catalogue.records().remove(entry);
    } catch (const Failure& failure) {
        storeFailed(failure.description);
        return;
    }
    // Either branch rebuilds the list; reportChangedElsewhere tells the user first.
    if (removed)
        rebuild();
    else
        reportChangedElsewhere();
    // Selecting position 0 clears the selection, and the entry commands go off with it.
    m_context.list.select(0);
    setCommandsEnabled(false);
}

void CatalogueCommands::rebuild()
{
    const int position = m_context.list.selectedPosition();
    const ApplicationEntry* selected = m_context.catalogue.entryAt(position);
    const std::optional<ApplicationEntry> before =
        selected ? std::optional(*selected) : std::nullopt;
    try {
        m_context.catalogue.RedrawAll();
    } catch (const Failure& failure) {
        m_context.messages.show(
            m_context.language.text(Text::ApplicationsNotRead).arg(failure.description),
            MessageBoxes::Critical);
        return;
    }
    // A built-in tool is selected again at its position; a custom entry is found by its record,
    // and 0 clears the selection when it is gone.
    if (before && !Catalogue::isCustom(position))
        m_context.list.select(position);
    else if (before)
        m_context.list.select(m_context.catalogue.positionOfRecord(before->Key, before->Stored));
}

bool CatalogueCommands::store(const ApplicationEntry& entry, const QString& value)
{
    bool written = false;
    try {
        // Written only while the record under the key is still entry.Stored.
        written = m_context.catalogue.records().replace(entry, value);
    } catch (const Failure& failure) {
        storeFailed(failure.description);
        return false;
    }
    if (!written)
        reportChangedElsewhere();
    return written;
}

void CatalogueCommands::reportChangedElsewhere()
{
    m_context.messages.show(m_context.language.text(Text::RecordChangedElsewhere),
                            MessageBoxes::Exclamation);
    rebuild();
}

QString CatalogueCommands::chooseFile(const QString& filter, const QString* preset)
{
    CommonDialog& dialog = m_context.CMDialog;
    dialog.setFilter(filter);
    if (preset)
        dialog.setFileName(*preset);
    // With this set, cancelling the dialog throws a Failure numbered CancelError, which is caught
    // below.
    dialog.setCancelError(true);
    try {
        dialog.ShowOpen();
    } catch (const Failure& failure) {
        // A cancel gives empty text without a message; any other failure is shown.
        if (failure.number != Failure::CancelError)
            showFailure(failure.description);
        return {};
    }
    return dialog.fileName();
}

const ApplicationEntry* CatalogueCommands::selectedCustom(int position)
{
    // With no entry at the position, the user is told none is selected; a built-in tool gets its
    // own message.
    const ApplicationEntry* entry = m_context.catalogue.entryAt(position);
    if (!entry) {
        showFailure(m_context.language.text(Text::NoEntrySelected));
        return nullptr;
    }
    if (!Catalogue::isCustom(position)) {
        m_context.messages.show(m_context.language.text(Text::BuiltinToolUnchangeable),
                                MessageBoxes::Exclamation);
        return nullptr;
    }
    return entry;
}

bool CatalogueCommands::refuseSeparator(const QString& path)
{
    // The path goes into a record field, so a separator in it is refused.
    if (ApplicationRecord::canHold(path))
        return false;
    m_context.messages.show(m_context.language.text(Text::PathHasSeparator).arg(path),
                            MessageBoxes::Exclamation);
    return true;
}

void CatalogueCommands::setCommandsEnabled(bool enabled)
{
    // This covers the moves too; updateMoves then sets them again from Remove's state. For
    // example, enabling on the last custom entry turns MoveLater back off.
    for (QAction* action : m_context.mnuProp) {
        if (action)
            action->setEnabled(enabled);
    }
    updateMoves();
}

void CatalogueCommands::storeFailed(const QString& description)
{
    // The failure's own description is set into the user's-language message.
    m_context.messages.show(m_context.language.text(Text::ApplicationsNotStored).arg(description),
                            MessageBoxes::Critical);
}

void CatalogueCommands::showFailure(const QString& description)
{
    // The text is shown as given, as a critical message.
    m_context.messages.show(description, MessageBoxes::Critical);
}
