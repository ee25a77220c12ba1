// SPDX-License-Identifier: MIT
#pragma once

#include "platform/message_boxes.h"

#include <QPointer>
#include <QWidget>

// Message boxes as Qt dialogs, modal to the main window.
class QtMessageBoxes final : public MessageBoxes {
public:
    void setParentWindow(QWidget* window) { m_parent = window; }
    void show(const QString& text, int flags, const std::optional<QString>& title) override;

private:
    QPointer<QWidget> m_parent;
};
