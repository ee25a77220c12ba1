// SPDX-License-Identifier: MIT
#include "platform/file_icons.h"

#include <QIcon>
#include <QImageReader>
#include <QPainter>

#include <cmath>

int deviceSide(qreal ratio)
{
    return int(std::lround(FileIcons::Size * std::max<qreal>(1.0, ratio)));
}

QImage readPicture(const QString& path, int side)
{
    // No separate check that the file can be read: reading it tells.
    QImageReader reader(path);
    if (reader.supportsOption(QImageIOHandler::ScaledSize) && reader.format() == "svg")
        reader.setScaledSize(QSize(side, side));
    const auto distance = [side](const QImage& image) {
        const int longest = std::max(image.width(), image.height());
        // A larger picture scales down better than a smaller one scales up.
        return longest >= side ? longest - side : 2 * (side - longest);
    };
    const auto depth = [](const QImage& image) {
        bool known = false;
        const int original = image.text(QStringLiteral("_q_icoOrigDepth")).toInt(&known);
        return known ? original : image.depth();
    };
    const auto better = [&](const QImage& next, const QImage& best) {
        if (best.isNull())
            return true;
        const int a = distance(next);
        const int b = distance(best);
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
