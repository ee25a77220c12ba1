// SPDX-License-Identifier: MIT
#include "platform/file_icons.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>

int deviceSide(qreal ratio)
{
    return int(std::lround(FileIcons::Size * std::max<qreal>(1.0, ratio)));
}

namespace {

// How far a frame's size is from the side wanted: a larger picture scales
// down better than a smaller one scales up.
int distance(int longest, int side)
{
    return longest >= side ? longest - side : 2 * (side - longest);
}

// The largest side an icon frame is believed to have. Sizes come from the
// file: anything not positive or larger is a broken or hostile frame.
constexpr qint64 MaxFrameSide = 65535;

bool isPlausibleSide(qint64 side)
{
    return side > 0 && side <= MaxFrameSide;
}

// One frame of an .ico or .cur file as its directory tells it.
struct IcoFrame {
    int index = 0;
    int longest = 0; // the longer side the decoded frame will have
    int depth = 0;   // the directory's bit count, what Qt gives as its original depth
};

// The frames of an icon file, read from its directory without decoding
// any; none when it is not one. A frame stored as PNG has its own size; a
// bitmap has the directory's, or its header's where the directory says 0
// (256 pixels), as Qt's reader takes them.
QList<IcoFrame> icoFrames(QIODevice& file)
{
    const QByteArray head = file.read(6);
    if (head.size() != 6 || qFromLittleEndian<quint16>(head.constData()) != 0)
        return {};
    const quint16 type = qFromLittleEndian<quint16>(head.constData() + 2);
    if (type != 1 && type != 2)
        return {};
    const int count = qFromLittleEndian<quint16>(head.constData() + 4);
    const QByteArray directory = file.read(qint64(count) * 16);
    QList<IcoFrame> frames;
    for (int i = 0; i < count && (i + 1) * 16 <= directory.size(); ++i) {
        const char* entry = directory.constData() + i * 16;
        IcoFrame frame{i, std::max<int>(quint8(entry[0]), quint8(entry[1])),
                       qFromLittleEndian<quint16>(entry + 6)};
        // A PNG frame: signature, IHDR length and type, then width and height.
        // A frame said to start past the end has nothing there to read.
        const qint64 offset = qFromLittleEndian<quint32>(entry + 12);
        QByteArray start;
        if (offset < file.size()) {
            if (!file.seek(offset))
                continue;
            start = file.read(24);
        }
        // Sizes read from the frame are checked before anything is computed
        // from them; a frame with an implausible one is left out.
        if (start.startsWith("\x89PNG\r\n\x1a\n") && start.size() == 24) {
            const qint64 width = qFromBigEndian<quint32>(start.constData() + 16);
            const qint64 height = qFromBigEndian<quint32>(start.constData() + 20);
            if (!isPlausibleSide(width) || !isPlausibleSide(height))
                continue;
            frame.longest = int(std::max(width, height));
        } else if ((entry[0] == 0 || entry[1] == 0) && start.size() >= 12) {
            const qint64 width =
                entry[0] ? quint8(entry[0]) : qFromLittleEndian<qint32>(start.constData() + 4);
            const qint64 height =
                entry[1] ? quint8(entry[1]) : qFromLittleEndian<qint32>(start.constData() + 8) / 2;
            if (!isPlausibleSide(width) || !isPlausibleSide(height))
                continue;
            frame.longest = int(std::max(width, height));
        }
        frames.append(frame);
    }
    return frames;
}

// Of an icon file's frames only the one that suits `side` is decoded: the
// closest in size, of equally close ones the deepest, of equal ones the
// first. A null image when it cannot be.
QImage readIcoFrame(QIODevice& file, int side)
{
    const QList<IcoFrame> frames = icoFrames(file);
    const auto best = std::min_element(frames.cbegin(), frames.cend(),
                                       [side](const IcoFrame& a, const IcoFrame& b) {
                                           const int da = distance(a.longest, side);
                                           const int db = distance(b.longest, side);
                                           return da < db || (da == db && a.depth > b.depth);
                                       });
    if (best == frames.cend() || !file.seek(0))
        return {};
    QImageReader reader(&file, "ico");
    reader.setAutoDetectImageFormat(false);
    return reader.jumpToImage(best->index) ? reader.read() : QImage();
}

// Any picture file, its format told or found from its content: of several
// frames the one closest to `side`, of equally close ones the deepest.
QImage readFrames(QImageReader& reader, int side)
{
    if (reader.format() == "svg" || reader.format() == "svgz")
        reader.setScaledSize(QSize(side, side));
    const auto depth = [](const QImage& image) {
        bool known = false;
        const int original = image.text(QStringLiteral("_q_icoOrigDepth")).toInt(&known);
        return known ? original : image.depth();
    };
    const auto better = [&](const QImage& next, const QImage& best) {
        if (best.isNull())
            return true;
        const int a = distance(std::max(next.width(), next.height()), side);
        const int b = distance(std::max(best.width(), best.height()), side);
        return a < b || (a == b && depth(next) > depth(best));
    };
    QImage best = reader.read();
    for (int i = 1; i < reader.imageCount() && reader.jumpToNextImage(); ++i) {
        QImage next = reader.read();
        if (!next.isNull() && better(next, best))
            best = std::move(next);
    }
    return best;
}

} // namespace

QImage readPicture(QIODevice& device, const QByteArray& format, int side)
{
    // The format named is tried first, so that no reader has to guess it
    // from the content (which loads and asks every image plugin); the
    // content decides only when the name was wrong. Reading tells whether
    // the bytes are a picture: there is no separate check.
    if (format == "ico" || format == "cur") {
        if (QImage image = readIcoFrame(device, side); !image.isNull())
            return image;
        // Not an icon after all, or a frame that cannot be decoded: every
        // frame is tried below.
    } else if (!format.isEmpty() && device.seek(0)) {
        QImageReader reader(&device, format);
        reader.setAutoDetectImageFormat(false);
        if (QImage image = readFrames(reader, side); !image.isNull())
            return image;
    }
    if (!device.seek(0))
        return {};
    QImageReader reader(&device);
    return readFrames(reader, side);
}

QImage readPicture(const QString& path, int side)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The file's suffix names its format.
    return readPicture(file, QFileInfo(path).suffix().toLower().toLatin1(), side);
}

QImage themePicture(const FileIcons::Picture& picture, int side)
{
    if (!picture.image.isNull())
        return picture.image;
    for (const QString& name : picture.themeNames) {
        if (!QIcon::hasThemeIcon(name))
            continue;
        const QImage image = QIcon::fromTheme(name).pixmap(QSize(side, side), 1.0).toImage();
        if (!image.isNull())
            return image;
    }
    return {};
}

QImage paintOver(const QImage& picture, const QColor& background, qreal ratio)
{
    ratio = std::max<qreal>(1.0, ratio);
    const int side = deviceSide(ratio);
    QImage surface(side, side, QImage::Format_ARGB32_Premultiplied);
    surface.fill(background);
    if (!picture.isNull()) {
        // Drawn in device pixels, so that a picture made for this ratio is
        // copied as it is, not scaled twice.
        QPainter painter(&surface);
        const QSize drawn = picture.size().scaled(side, side, Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(
            QRect(QPoint((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn), picture);
    }
    surface.setDevicePixelRatio(ratio);
    return surface;
}
