// SPDX-License-Identifier: MIT
#pragma once

#include "platform/file_icons.h"

#include <QHash>
#include <QStringList>

#include <functional>

// Gives each file a plain picture of its own colour and remembers every
// request; a test can also run code while an icon is being "extracted".
class RecordingFileIcons final : public FileIcons {
public:
    [[nodiscard]] QPixmap ExtractIcon(const QString& file, const QColor& background) const override
    {
        requests << file;
        if (whileExtracting)
            whileExtracting(file);
        QPixmap picture(Size, Size);
        picture.fill(file.isEmpty() ? background : colourOf(file));
        return picture;
    }

    [[nodiscard]] static QColor colourOf(const QString& file)
    {
        const uint hash = qHash(file);
        return QColor(int(hash & 0xff), int((hash >> 8) & 0xff), int((hash >> 16) & 0xff));
    }

    mutable QStringList requests;
    std::function<void(const QString&)> whileExtracting;
};
