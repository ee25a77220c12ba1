// SPDX-License-Identifier: MIT
#pragma once

#include "launch/directory_completions.h"

#include <QLineEdit>
#include <QPointer>

class DirectoryCompleter;
class FileSystemWorker;

// A line in which a directory's path is typed or pasted, completing the
// names of directories as DirectoryCompletions offers them. Hidden until
// opened; while open it stands over the widgets it covers. Enter hands the
// text on; Escape, or the focus going elsewhere in the window, closes it.
class PathField : public QLineEdit {
    Q_OBJECT
public:
    // `lister` reads the directories offered as completions, in their
    // lanes of `fileSystem`.
    explicit PathField(FileSystemWorker& fileSystem, QWidget* parent = nullptr,
                       DirectoryCompletions::Lister lister = DirectoryCompletions::subdirectories);

    // The widgets (of the same parent) it stands over while open.
    void setCovered(const QList<QWidget*>& widgets) { m_covered = widgets; }
    // Shows the field with `text` selected and gives it the focus. A
    // relative path typed in it completes from `base`, the directory that
    // the path entered is read from.
    void open(const QString& text, const QString& base);
    // Hides the field; the focus goes back where it was before it opened.
    void dismiss();

signals:
    // Enter was pressed with `text` in the field.
    void entered(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    FileSystemWorker& m_fileSystem;
    DirectoryCompletions::Lister m_lister;
    DirectoryCompleter* m_completer = nullptr;
    QList<QWidget*> m_covered;
    QPointer<QWidget> m_returnFocusTo;
    bool m_dismissing = false;
};
