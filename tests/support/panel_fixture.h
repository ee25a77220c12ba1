// SPDX-License-Identifier: MIT
#pragma once

#include "fake_desktop_applications.h"
#include "fixed_volumes.h"
#include "language/language.h"
#include "launch/directory_list.h"
#include "launch/drive_list.h"
#include "launch/file_list.h"
#include "launch/panel_commands.h"
#include "launch/working_directory_panel.h"
#include "platform/file_system_worker.h"
#include "recording_message_boxes.h"
#include "recording_process_starter.h"
#include "shell/settings_store.h"
#include "shell/working_directory.h"
#include "test_environment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

// Programs a test's desktop may offer.
inline const DesktopApplication Viewer{QStringLiteral("/apps/viewer.desktop"),
                                       QStringLiteral("/usr/bin/viewer")};
inline const DesktopApplication Editor{QStringLiteral("/apps/editor.desktop"),
                                       QStringLiteral("/usr/bin/editor")};
inline const DesktopApplication Files{QStringLiteral("/apps/files.desktop"),
                                      QStringLiteral("/usr/bin/files")};

// The names a file list shows, in FileNames' form.
inline QStringList texts(const FileList& list)
{
    QStringList result;
    for (int i = 0; i < list.count(); ++i)
        result << list.name(i);
    return result;
}

// The entries a directory list shows, as the user reads them.
inline QStringList texts(const DirectoryList& list)
{
    QStringList result;
    for (int row = 0; row < list.count(); ++row)
        result << list.model()->index(row, 0).data().toString();
    return result;
}

// A table of changes another program makes below the test's root, and of
// what a list shows after each: `change` is what changeTree() makes, then
// come the names `listed` and the one `highlighted`.
inline void addTreeChangeColumns()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("highlighted");
}
inline void addTreeChange(const char* row, const char* change, const QStringList& listed,
                          const char* highlighted)
{
    QTest::newRow(row) << QString::fromUtf8(change) << listed << QString::fromUtf8(highlighted);
}

// Changes the tree below the test's root as another program would, by a
// line of words: "create <file>", "mkdir <directory>", "remove <path>" (with
// all it holds), "rename <from> <to>", "link <to> <link>", and "replace
// <directory> <file>", which removes the directory and writes the file in
// a new one of its name. False when it failed.
inline bool changeTree(const TestEnvironment& env, const QString& change)
{
    const QStringList words = change.split(QLatin1Char(' '));
    const QString root = env.root() + QLatin1Char('/');
    const QString first = root + words.value(1);
    const QString second = root + words.value(2);
    const auto remove = [&] {
        return QFileInfo(first).isDir() ? QDir(first).removeRecursively() : QFile::remove(first);
    };
    const QString operation = words.value(0);
    if (operation == QLatin1String("create"))
        return !env.writeFile(words.value(1)).isEmpty();
    if (operation == QLatin1String("mkdir"))
        return !env.makeDirectory(words.value(1)).isEmpty();
    if (operation == QLatin1String("remove"))
        return remove();
    if (operation == QLatin1String("rename"))
        return QDir().rename(first, second);
    if (operation == QLatin1String("link"))
        return QFile::link(first, second);
    if (operation == QLatin1String("replace"))
        return remove() && !env.writeFile(words.value(2)).isEmpty();
    return false;
}

// Where a row of a list shows, in its viewport.
inline QRect rowRect(const QAbstractItemView& list, int row)
{
    return list.visualRect(list.model()->index(row, 0));
}

// The working-directory panel over real lists, as the window wires it: the
// volumes "/", the test's root and `moreRoots`, and a private store for the
// working directory it keeps.
struct PanelFixture {
    // `waitMs`: how long a question to a directory waits for its answer.
    explicit PanelFixture(const TestEnvironment& env, const QStringList& moreRoots = {},
                          int waitMs = FileSystemWorker::Forever)
        : volumes(QStringList{QStringLiteral("/"), env.root()} + moreRoots),
          store(env.settingsPath()), fileSystem(waitMs)
    {
    }

    FixedVolumes volumes;
    SettingsStore store;
    // Every answer on the spot unless the test asks otherwise, as a
    // directory that answers at once gives it.
    FileSystemWorker fileSystem;
    WorkingDirectory workingDirectory{store, volumes, fileSystem};
    DriveList drives{volumes};
    DirectoryList directories{workingDirectory};
    FileList files{fileSystem};
    QLabel notAnswering;
    Language language;
    WorkingDirectoryPanel panel{drives,  directories,      files,   notAnswering,
                                volumes, workingDirectory, language};
};

// The panel's commands over the panel, its lists in a window of their own
// after a line that has the focus first, so that Tab brings the focus into
// them as a user does. The lists show "my data": its subdirectories alpha,
// beta, gamma, old and say "hi", its data files notes.prn, plot.eps and
// sample.deg. The desktop has no program until the test gives it one.
struct PanelCommandsFixture {
    // The commands ask `asked` for the desktop's programs, or a fake desktop.
    explicit PanelCommandsFixture(DesktopApplications* asked = nullptr)
        : data(env.makeDirectory(QStringLiteral("my data"))), commands{asked ? *asked : desktop,
                                                                       processes,
                                                                       panel.fileSystem,
                                                                       messages,
                                                                       language,
                                                                       PanelCommands::Widgets{
                                                                           directories, files,
                                                                           mnuHidden}}
    {
        for (const char* sub : {"alpha", "beta", "gamma", "old", "say \"hi\""})
            env.makeDirectory(QStringLiteral("my data/") + QLatin1String(sub));
        for (const char* name : {"notes.prn", "plot.eps", "sample.deg"})
            env.writeFile(QStringLiteral("my data/") + QLatin1String(name));
        language.setBase(Language::English);
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* widget : {static_cast<QWidget*>(before), static_cast<QWidget*>(&directories),
                                static_cast<QWidget*>(&files)})
            layout->addWidget(widget);
        QObject::connect(explorer, &QAction::triggered, &commands,
                         &PanelCommands::mnuLaunchExplorer_Click);
        files.setPattern(QStringLiteral("*.deg;*.prn;*.eps"));
        directories.open(data);
        window.resize(300, 600);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the panel's window did not become active");
        before->setFocus();
    }
    ~PanelCommandsFixture() { mnuHidden.hide(); }

    // The row of the entry the directory list shows as `name`; -1 when none.
    [[nodiscard]] int rowOf(const QString& name) const { return texts(directories).indexOf(name); }

    TestEnvironment env;
    QString data;
    FakeDesktopApplications desktop;
    RecordingProcessStarter processes;
    RecordingMessageBoxes messages;
    Language language;
    // Made before the lists, so that the lists, which it holds, go first.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    PanelFixture panel{env};
    DirectoryList& directories = panel.directories;
    FileList& files = panel.files;
    QMenu mnuHidden;
    QAction* explorer = mnuHidden.addAction(QStringLiteral("Open in windows explorer"));
    PanelCommands commands;
};
