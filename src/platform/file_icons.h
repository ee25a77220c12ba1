// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// The large icon the desktop shows for a file.
class FileIcons {
public:
    static constexpr int Size = 32;

    virtual ~FileIcons() = default;
    // The file's icon drawn at Size x Size over `background`. An empty or
    // missing path, or a file without an icon, gives the bare background.
    // Never throws: a failure gives the bare background too.
    [[nodiscard]] virtual QPixmap ExtractIcon(const QString& file,
                                              const QColor& background) const = 0;
};
