// SPDX-License-Identifier: MIT
#include "launch/directory_commands.h"

#include "language/language.h"
#include "launch/directory_list.h"
#include "launch/path_field.h"
#include "platform/directory_check.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/file_system_worker.h"
#include "platform/logging.h"
#include "platform/message_boxes.h"
#include "shell/working_directory.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QUrl>

namespace {
// The property under which each recent-directory action carries its raw path, for markRecentGone
// to read back.
constexpr const char* PathProperty = "directory";
// What the recent directories' menu asks each directory's lane.
constexpr quintptr RecentCheck = 16;
} // namespace

DirectoryCommands::DirectoryCommands(const WorkingDirectory& workingDirectory,
                                     MessageBoxes& messages, const Language& language,
                                     const Widgets& widgets, QObject* parent)
    : QObject(parent), m_workingDirectory(workingDirectory), m_messages(messages),
      m_language(language), m_widgets(widgets)
{
    // The Recent menu is checked each time it opens, and stays disabled until fillRecent finds
    // entries.
    connect(&m_widgets.pathField, &PathField::entered, this, &DirectoryCommands::pathEntered);
    connect(&m_widgets.mnuRecent, &QMenu::aboutToShow, this, &DirectoryCommands::markRecentGone);
    m_widgets.mnuRecent.setEnabled(false);
}

void DirectoryCommands::mnuGoTo_Click()
{
    // Relative paths complete from the directory Enter reads them from.
    const QString opened = m_widgets.directories.path();
    m_widgets.pathField.open(FileNames::shown(opened), opened);
}

void DirectoryCommands::fillRecent()
{
    QStringList recent;
    try {
        recent = m_workingDirectory.recent();
    } catch (const Failure& failure) {
        // The menu keeps what it showed last.
        qCDebug(lcSettings) << "recent directories not read:" << failure.description;
        return;
    }
    QMenu& menu = m_widgets.mnuRecent;
    menu.clear();
    for (int i = 0; i < recent.size(); ++i) {
        QString shown = FileNames::shown(recent.at(i));
        // Doubled so that a '&' in a name shows as itself; the number before it keeps its
        // mnemonic, so the first entry reads "&1 path" and Alt+1 picks it.
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        action->setProperty(PathProperty, recent.at(i));
        // Opens the stored path, not the displayed text with its doubled ampersands.
        connect(action, &QAction::triggered, this,
                [this, path = recent.at(i)] { openDirectory(path); });
    }
    menu.setEnabled(!recent.isEmpty());
}

void DirectoryCommands::markRecentGone()
{
    const QList<QAction*> actions = m_widgets.mnuRecent.actions();
    for (QAction* action : actions) {
        const QString path = action->property(PathProperty).toString();
        // Each path is asked about on the RecentCheck lane; the outer function checks the
        // directory, and the function it returns applies that answer to the action.
        m_workingDirectory.fileSystem().ask(
            QDir::cleanPath(path), RecentCheck,
            [path, action = QPointer(action)](const FileSystemWorker::Post&) {
                const bool openable = canOpenDirectory(path);
                return [action, openable] {
                    if (action)
                        action->setEnabled(openable);
                };
            });
    }
}

void DirectoryCommands::openDirectory(const QString& path, const std::function<void()>& opened)
{
    // The directory list reports the outcome through the callback: `opened` runs only on success,
    // and a failure is explained instead.
    m_widgets.directories.open(path, [this, path, opened](const std::optional<Failure>& failure) {
        if (failure)
            cannotOpen(path, *failure);
        else if (opened)
            opened();
    });
}

void DirectoryCommands::cannotOpen(const QString& path, const Failure& failure)
{
    // The usual reasons in the user's language; the system's words for the rest.
    const QString shown = FileNames::shown(path);
    QString text;
    if (failure.number == Failure::PathNotFound)
        text = m_language.text(Text::NoSuchDirectory).arg(shown);
    else if (failure.number == Failure::PermissionDenied)
        text = m_language.text(Text::DirectoryNotReadable).arg(shown);
    else
        text = m_language.text(Text::DirectoryCannotOpen).arg(shown, failure.description);
    m_messages.show(text, MessageBoxes::Exclamation);
}

QString DirectoryCommands::resolve(const QString& text) const
{
    QString path = text;
    // Only a local file: URL is turned into its path; any other text stays as typed.
    if (path.startsWith(QLatin1String("file:"))) {
        const QUrl url(path);
        if (url.isLocalFile())
            path = url.toLocalFile();
    }
    // Only "~" alone or "~/..." expands: "~/src" becomes the home directory followed by "/src".
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    if (!FileNames::isAbsolute(path))
        path = withTrailingSeparator(m_widgets.directories.path()) + path;
    // A name completed from the file system shows each byte that is not
    // UTF-8 as U+FFFD; the working directory finds the one on disk as it
    // checks it, off the GUI thread.
    return QDir::cleanPath(path);
}

void DirectoryCommands::pathEntered(const QString& text)
{
    // Blank text does nothing and leaves the field open.
    if (text.trimmed().isEmpty())
        return;
    // A pasted path often brings blanks round it; a name may hold them too.
    const QString path = resolve(text);
    const auto dismiss = [this] {
        m_widgets.pathField.dismiss();
    };
    // Text without blanks at its ends is opened once; the field closes only when it opens, and
    // otherwise stays for the user to correct.
    if (text.trimmed() == text) {
        openDirectory(path, dismiss);
        return;
    }
    // Text with blanks at its ends is first tried as typed, with no message: " a b " tries "<dir>/
    // a b ", and only if that fails is "<dir>/a b" opened, whose failure alone is shown.
    m_widgets.directories.open(path,
                               [this, path, text, dismiss](const std::optional<Failure>& failure) {
                                   if (!failure)
                                       dismiss();
                                   else
                                       openDirectory(resolve(text.trimmed()), dismiss);
                               });
}
