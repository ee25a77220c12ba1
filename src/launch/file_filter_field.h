// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

class FileList;

// The line in which a filter for the data-file list is typed: the list
// shows only the names that contain its text, letter case ignored. It shows
// while it is in use (it has the focus or holds a text), so the panel looks
// as designed for whoever never filters. Escape empties it and hands the
// focus to the list; Down, Enter and Return hand the focus to the list
// with a file highlighted.
class FileFilterField : public QLineEdit {
    Q_OBJECT
public:
    explicit FileFilterField(FileList& list, QWidget* parent = nullptr);

    // Shows the field and gives it the focus, its text selected.
    void open();

signals:
    // The field was shown or hidden: the panel places the list again.
    void shownChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Hides the field when it is no longer in use.
    void followUse();
    void toList();

    FileList& m_list;
};
