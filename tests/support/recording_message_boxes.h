// SPDX-License-Identifier: MIT
#pragma once

#include "platform/message_boxes.h"

#include <QList>

// Remembers every message instead of showing it.
class RecordingMessageBoxes final : public MessageBoxes {
public:
    // One call to show(), kept as given; an absent title stays nullopt, so a test can tell it from
    // an empty title.
    struct Message {
        QString text;
        int flags = 0;
        std::optional<QString> title;
    };

    void show(const QString& text, int flags, const std::optional<QString>& title) override
    {
        messages.append({text, flags, title});
    }

    QList<Message> messages;
};
