// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

class QIODevice;

// The large icon the desktop shows for a file.
class FileIcons {
public:
    // The side of a list icon in device-independent pixels.
    static constexpr int Size = 32;

    // A file's picture as it was found: an image of its own, or the names
    // of theme icons to try in turn. Theme icons are looked up on the GUI
    // thread (by themePicture()), the only one where Qt's theme may be used.
    struct Picture {
        QImage image;
        QStringList themeNames;
    };

    virtual ~FileIcons() = default;
    // The file's icon for a list icon of `side` device pixels; of several
    // sizes the one that suits it best. An empty or missing path, or a file
    // without an icon, gives no picture. Safe to call from any thread;
    // never throws.
    [[nodiscard]] virtual Picture ExtractIcon(const QString& file, int side) const = 0;
};

// An image file's own picture: of an icon file's several frames the one
// closest to `side` device pixels, of equally close ones the deepest (as
// QIcon picks an .ico's frame), found from the file's directory and alone
// decoded; a scalable picture drawn at that size. A null image when the
// file cannot be read as a picture. Any thread.
[[nodiscard]] QImage readPicture(const QString& path, int side);
// The same read from `device`, open for reading and able to seek, whose
// format `format` names as a lower-case file suffix would (empty: unknown).
// Any thread.
[[nodiscard]] QImage readPicture(QIODevice& device, const QByteArray& format, int side);
// The image of a picture's own, or of its first theme icon that the theme
// has, at `side` device pixels; a null image when neither. GUI thread only.
[[nodiscard]] QImage themePicture(const FileIcons::Picture& picture, int side);
// `picture` centred on a list icon surface over `background`, Size x Size
// at the pixel ratio `ratio`; the bare background for a null picture.
// Safe to call from any thread.
[[nodiscard]] QImage paintOver(const QImage& picture, const QColor& background, qreal ratio);
// The number of device pixels a list icon spans at `ratio`.
[[nodiscard]] int deviceSide(qreal ratio);
