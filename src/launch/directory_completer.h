// SPDX-License-Identifier: MIT
#pragma once

#include "launch/directory_completions.h"

#include <QCompleter>

class FileSystemWorker;
class QLineEdit;

// Completes the path typed in `field` with the names of directories, as
// DirectoryCompletions offers them: the list shows as soon as the typed
// path's directory has been listed, which never holds up the typing.
class DirectoryCompleter : public QCompleter {
    Q_OBJECT
public:
    DirectoryCompleter(QLineEdit& field, FileSystemWorker& fileSystem,
                       DirectoryCompletions::Lister lister, QObject* parent = nullptr);

    // Relative paths typed from now on complete from `directory`; the
    // directories are read anew.
    void setBase(const QString& directory) { m_completions->setBase(directory); }

private:
    void textEdited(const QString& text);
    void show();

    QLineEdit& m_field;
    DirectoryCompletions* m_completions;
};
