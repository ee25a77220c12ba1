// SPDX-License-Identifier: MIT
#pragma once

#include "platform/file_icons.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

// Gives each file a plain picture of its own colour and remembers every
// request. Pictures are asked for on worker threads, so the record is locked.
class RecordingFileIcons final : public FileIcons {
public:
    [[nodiscard]] Picture ExtractIcon(const QString& file, int side) const override
    {
        {
            const QMutexLocker lock(&m_lock);
            m_requests << file;
        }
        if (file.isEmpty())
            return {};
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(colourOf(file));
        return {picture, {}};
    }

    [[nodiscard]] static QColor colourOf(const QString& file)
    {
        const uint hash = qHash(file);
        return QColor(int(hash & 0xff), int((hash >> 8) & 0xff), int((hash >> 16) & 0xff));
    }

    [[nodiscard]] QStringList requests() const
    {
        const QMutexLocker lock(&m_lock);
        return m_requests;
    }

private:
    mutable QMutex m_lock;
    mutable QStringList m_requests;
};
