// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <functional>

struct Failure;
class DirectoryList;
class Language;
class MessageBoxes;
class PathField;
class QMenu;
class WorkingDirectory;

// Going to a directory without walking the directory list there: one of
// the recent working directories (File > Recent directories), or a path
// typed or pasted into the path field (Ctrl+L). Either opens the directory
// in the directory list, as opening it there would; one that cannot be
// opened is explained, and nothing changes.
class DirectoryCommands : public QObject {
    Q_OBJECT
public:
    struct Widgets {
        DirectoryList& directories;
        PathField& pathField;
        QMenu& mnuRecent;
    };

    DirectoryCommands(const WorkingDirectory& workingDirectory, MessageBoxes& messages,
                      const Language& language, const Widgets& widgets, QObject* parent = nullptr);

    // Opens the path field on the opened directory's path.
    void mnuGoTo_Click();
    // Fills the Recent directories menu from the store, newest first; the
    // menu is disabled while there are none. A store that cannot be read
    // now leaves the menu as it was.
    void fillRecent();
    // Greys the recent directories that cannot be opened now, as each
    // answers: one that does not answer keeps its state. Run as that menu
    // opens, so that the File menu never waits on a slow disk.
    void markRecentGone();
    // Opens `path` in the directory list, then `opened` runs; says why when
    // it cannot.
    void openDirectory(const QString& path, const std::function<void()>& opened = {});

private:
    void pathEntered(const QString& text);
    // Says why `path` could not be opened.
    void cannotOpen(const QString& path, const Failure& failure);
    // A typed path made absolute: "~" is the home directory, a file: URL its
    // local path, and a relative path starts at the opened directory.
    [[nodiscard]] QString resolve(const QString& text) const;

    const WorkingDirectory& m_workingDirectory;
    MessageBoxes& m_messages;
    const Language& m_language;
    Widgets m_widgets;
};
