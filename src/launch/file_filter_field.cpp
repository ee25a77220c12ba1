// SPDX-License-Identifier: MIT
#include "launch/file_filter_field.h"

#include "launch/file_list.h"

#include <QKeyEvent>

FileFilterField::FileFilterField(FileList& list, QWidget* parent) : QLineEdit(parent), m_list(list)
{
    hide();
    connect(this, &QLineEdit::textChanged, &m_list, &FileList::setFilter);
    // Emptied by the user or by the program, it goes unless it has the focus.
    connect(this, &QLineEdit::textChanged, this, &FileFilterField::followUse);
}

void FileFilterField::open()
{
    if (isHidden()) {
        show();
        emit shownChanged();
    }
    selectAll();
    setFocus(Qt::ShortcutFocusReason);
}

void FileFilterField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // The highlight stays as it was: the file the user had chosen.
        clear();
        m_list.setFocus(Qt::OtherFocusReason);
        return;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        toList();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void FileFilterField::toList()
{
    // The focus goes where a file can be highlighted and opened; the first
    // one shown is highlighted when none is.
    if (m_list.fileName().isEmpty() && m_list.count() > 0)
        m_list.setCurrentRow(0);
    m_list.setFocus(Qt::OtherFocusReason);
    followUse();
}

void FileFilterField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    followUse();
}

void FileFilterField::followUse()
{
    if (isHidden() || hasFocus() || !text().isEmpty())
        return;
    hide();
    emit shownChanged();
}
