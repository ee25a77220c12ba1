// SPDX-License-Identifier: MIT
#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Lets the application list decide on an in-place edit before the item
// takes the new text. An edit abandoned with Escape never reaches it.
class LabelEditDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Given the edited item's 1-based position and the new text; returns
    // true to reject the edit, so that the item keeps its text.
    using AfterLabelEdit = std::function<bool(int position, const QString& newString)>;

    explicit LabelEditDelegate(AfterLabelEdit afterLabelEdit, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), m_afterLabelEdit(std::move(afterLabelEdit))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    AfterLabelEdit m_afterLabelEdit;
};
