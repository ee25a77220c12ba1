// SPDX-License-Identifier: MIT
#include "launch/recent_files_menu.h"

#include "language/language.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/logging.h"
#include "platform/message_boxes.h"
#include "shell/settings_store.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Set on each file item when the menu fills, so that popUpFileMenu offers Pin or Unpin from the
// item itself without reading the store again.
constexpr const char* PinnedProperty = "pinned";

// A full path's directory and name.
std::pair<QString, QString> split(const QString& path)
{
    // With no slash (-1) or a slash only at the start (0), the directory is the root. For example,
    // "/a" gives ("/", "a") and "/home/u/f.txt" gives ("/home/u", "f.txt").
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return {slash <= 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// What the user reads: the file's name, then its directory in the column
// where a menu shows shortcuts; '&' shown as itself, not as a mnemonic.
QString itemText(const QString& path)
{
    auto [directory, name] = split(FileNames::shown(path));
    return name.replace(QLatin1Char('&'), QLatin1String("&&")) + QLatin1Char('\t') +
           directory.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

RecentFilesMenu::RecentFilesMenu(SettingsStore& store, MessageBoxes& messages,
                                 const Language& language, CurrentEntry current, QWidget* parent)
    : QMenu(parent), m_store(store), m_messages(messages), m_language(language),
      m_current(std::move(current))
{
    // Filled each time just before it shows, so the list is the store's at that moment.
    connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::fill);
    connect(this, &QMenu::triggered, this, [this](QAction* action) {
        // Only file items raise chosen(). The disabled placeholder is never in m_fileActions.
        if (m_fileActions.contains(action)) {
            const auto [directory, name] = split(action->data().toString());
            emit chosen(directory, name);
        }
    });
}

void RecentFilesMenu::fill()
{
    // clear() deletes the items the menu owns, so the list of their pointers is emptied with them.
    clear();
    m_fileActions.clear();
    QList<LaunchMemory::RecentFile> files;
    // With no entry selected, files stays empty and only the placeholder shows.
    if (const std::optional<LaunchMemory::Entry> entry = m_current()) {
        try {
            const SettingsStore::BriefWait noWait(m_store);
            files = LaunchMemory(m_store).recentFiles(*entry);
        } catch (const Failure& failure) {
            // A read that fails, for instance on another program's lock, is only logged: the menu
            // then shows the placeholder.
            qCDebug(lcSettings) << "recent files not read:" << failure.description;
        }
    }
    bool pinned = false;
    for (const LaunchMemory::RecentFile& file : std::as_const(files)) {
        // The store lists pinned files first, so one separator falls between the last pinned file
        // and the first unpinned one. For example, pinned, pinned, unpinned gives a separator
        // before the third.
        if (pinned && !file.pinned)
            addSeparator();
        pinned = file.pinned;
        QAction* action = addAction(itemText(file.path));
        action->setData(file.path);
        action->setProperty(PinnedProperty, file.pinned);
        m_fileActions << action;
    }
    if (files.isEmpty())
        addAction(m_language.text(Text::NoRecentFiles))->setEnabled(false);
}

void RecentFilesMenu::popUpFileMenu(QAction* action, const QPoint& position)
{
    // Guards against the placeholder and any item not filled from the store.
    if (!m_fileActions.contains(action))
        return;
    const QString path = action->data().toString();
    const bool pinned = action->property(PinnedProperty).toBool();
    QMenu menu(this);
    QAction* pin =
        menu.addAction(m_language.text(pinned ? Text::UnpinRecentFile : Text::PinRecentFile));
    QAction* remove = menu.addAction(m_language.text(Text::RemoveRecentFile));
    // Blocks until chosen, with Pin or Unpin highlighted first. Escape gives null, and nothing
    // changes.
    QAction* taken = menu.exec(position, pin);
    if (taken == pin) {
        // The captures by reference are fine: change() runs before this function returns.
        change([&](LaunchMemory& memory, const LaunchMemory::Entry& entry) {
            (void)memory.setPinned(entry, path, !pinned);
        });
    } else if (taken == remove) {
        change([&](LaunchMemory& memory, const LaunchMemory::Entry& entry) {
            (void)memory.remove(entry, path);
        });
    }
}

void RecentFilesMenu::change(
    const std::function<void(LaunchMemory&, const LaunchMemory::Entry&)>& change)
{
    // The entry is asked again now, so a change applies to the entry selected when it is made.
    const std::optional<LaunchMemory::Entry> entry = m_current();
    if (!entry)
        return;
    try {
        // Asked for by the user: the store's own wait, as any command's.
        LaunchMemory memory(m_store);
        change(memory, *entry);
    } catch (const Failure& failure) {
        // Unlike a failed read while filling, a failed change was asked for by the user, so it is
        // said in a message box.
        m_messages.show(m_language.text(Text::RecentFilesNotKept).arg(failure.description),
                        MessageBoxes::Exclamation);
    }
    // Refilled only while open, so a removed or re-pinned file moves at once. The old items, and
    // pointers to them, are gone after this.
    if (isVisible())
        fill();
}

void RecentFilesMenu::mouseReleaseEvent(QMouseEvent* event)
{
    // The right button opens the file's own menu rather than choosing it.
    if (event->button() == Qt::RightButton) {
        // actionAt() takes the menu's own coordinates, while the file's menu is placed in global
        // ones.
        if (QAction* action = actionAt(event->position().toPoint());
            action && m_fileActions.contains(action)) {
            popUpFileMenu(action, event->globalPosition().toPoint());
            event->accept();
            return;
        }
    }
    // Every other release, including a right click on the placeholder, goes to QMenu as usual.
    QMenu::mouseReleaseEvent(event);
}

void RecentFilesMenu::keyPressEvent(QKeyEvent* event)
{
    QAction* action = activeAction();
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (action && m_fileActions.contains(action)) {
        if (menuKey) {
            // Placed at the middle of the highlighted item, since a key has no pointer position.
            popUpFileMenu(action, mapToGlobal(actionGeometry(action).center()));
            return;
        }
        // Removes the file at once, without asking. The menu stays open and is refilled.
        if (event->key() == Qt::Key_Delete) {
            const QString path = action->data().toString();
            change([&](LaunchMemory& memory, const LaunchMemory::Entry& entry) {
                (void)memory.remove(entry, path);
            });
            return;
        }
    }
    // Arrows, Enter, Escape and every other key keep QMenu's own handling.
    QMenu::keyPressEvent(event);
}
