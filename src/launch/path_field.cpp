// SPDX-License-Identifier: MIT
#include "launch/path_field.h"

#include "launch/directory_completer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>

PathField::PathField(FileSystemWorker& fileSystem, QWidget* parent,
                     DirectoryCompletions::Lister lister)
    : QLineEdit(parent), m_fileSystem(fileSystem), m_lister(std::move(lister))
{
    hide();
}

void PathField::open(const QString& text, const QString& base)
{
    QRect area;
    for (const QWidget* widget : std::as_const(m_covered))
        area = area.united(widget->geometry());
    if (area.isValid())
        setGeometry(area.left(), area.top(), area.width(),
                    std::max(area.height(), sizeHint().height()));
    // The completer is made when the field is first wanted, not while the
    // window starts.
    if (!m_completer) {
        m_completer = new DirectoryCompleter(*this, m_fileSystem, m_lister, this);
        setCompleter(m_completer);
    }
    m_completer->setBase(base);
    // The list has no text of its own: it is the field's.
    m_completer->popup()->setAccessibleName(accessibleName());
    if (!isVisible())
        m_returnFocusTo = QApplication::focusWidget();
    setText(text);
    selectAll();
    show();
    raise();
    setFocus(Qt::ShortcutFocusReason);
}

void PathField::dismiss()
{
    // Moving the focus away runs focusOutEvent, which dismisses too.
    if (isHidden() || m_dismissing)
        return;
    const QScopedValueRollback dismissing(m_dismissing, true);
    if (completer())
        completer()->popup()->hide();
    if (hasFocus() && m_returnFocusTo && m_returnFocusTo->isVisible())
        m_returnFocusTo->setFocus(Qt::OtherFocusReason);
    hide();
}

void PathField::keyPressEvent(QKeyEvent* event)
{
    // While the completions show, Enter takes the highlighted one and
    // Escape closes the list: the completer's keys, not the field's.
    const bool completing = completer() && completer()->popup()->isVisible();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (completing && completer()->popup()->currentIndex().isValid())
            break;
        if (completer())
            completer()->popup()->hide();
        emit entered(text());
        return;
    case Qt::Key_Escape:
        if (completing)
            break;
        dismiss();
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void PathField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The completions' list and a message box take the focus for a while;
    // the user going elsewhere (Tab, a click) closes the field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        dismiss();
}
