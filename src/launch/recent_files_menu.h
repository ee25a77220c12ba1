// SPDX-License-Identifier: MIT
#pragma once

#include "shell/launch_memory.h"

#include <QMenu>

#include <functional>
#include <optional>

class Language;
class MessageBoxes;
class SettingsStore;

// The data files last started with the selected entry, newest first, pinned
// ones on top: choosing one raises chosen(). Each file's own menu (the right
// button, the Menu key or Shift+F10 on it) pins, unpins or removes it;
// Delete removes it too. Filled from the store each time it opens, without
// waiting for another program's lock.
class RecentFilesMenu : public QMenu {
    Q_OBJECT
public:
    // The entry whose files are listed; none when no entry is selected.
    using CurrentEntry = std::function<std::optional<LaunchMemory::Entry>()>;

    RecentFilesMenu(SettingsStore& store, MessageBoxes& messages, const Language& language,
                    CurrentEntry current, QWidget* parent = nullptr);

    // The item of each recent file as last filled, in order; its data is
    // the file's path.
    [[nodiscard]] QList<QAction*> fileActions() const { return m_fileActions; }
    // Lists the entry's files now (as opening the menu does).
    void fill();
    // The menu of `action`'s file, at `position` (global).
    void popUpFileMenu(QAction* action, const QPoint& position);

signals:
    // A recent file was chosen: its directory and its name, in FileNames' form.
    void chosen(const QString& directory, const QString& name);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Pins, unpins or removes `path`, then lists the files again.
    void change(const std::function<void(LaunchMemory&, const LaunchMemory::Entry&)>& change);

    SettingsStore& m_store;
    MessageBoxes& m_messages;
    const Language& m_language;
    CurrentEntry m_current;
    QList<QAction*> m_fileActions;
};
