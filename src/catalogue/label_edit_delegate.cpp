// SPDX-License-Identifier: MIT
#include "catalogue/label_edit_delegate.h"

#include <QLineEdit>

// Lets a callback veto an in-place edit. Each editor made gets an accessible name. When an edit is
// committed in a line edit, its text goes to the callback first, which can keep the model from
// taking it.
QWidget* LabelEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        editor->setAccessibleName(QStringLiteral("Application name"));
    return editor;
}

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const
{
    const auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString newString = line->text();
    // Rows count from 0 and positions from 1, so row 0 is position 1; without a callback the edit
    // always goes through.
    const bool cancel = m_afterLabelEdit && m_afterLabelEdit(index.row() + 1, newString);
    if (!cancel)
        QStyledItemDelegate::setModelData(editor, model, index);
}
