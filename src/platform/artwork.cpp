// SPDX-License-Identifier: MIT
#include "platform/artwork.h"

#include "platform/file_icons.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {

// Draws every size of one picture from the file Artwork::file picks for that size, ignoring mode
// and state.
class ArtworkIconEngine : public QIconEngine {
public:
    explicit ArtworkIconEngine(QString name) : m_name(std::move(name)) {}

    // Always square: a 32×24 request gives 24×24.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const int side = actualSize(size, mode, state).width();
        // An empty or negative size gives a null pixmap without reading anything.
        if (side <= 0)
            return {};
        return QPixmap::fromImage(readPicture(Artwork::file(m_name, side), side));
    }
    // The square pixmap is drawn unscaled at the top-left, so a non-square rect keeps a margin on
    // its longer side.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap drawn = pixmap(rect.size(), mode, state);
        painter->drawPixmap(rect.topLeft(), drawn);
    }
    [[nodiscard]] QIconEngine* clone() const override { return new ArtworkIconEngine(m_name); }
    [[nodiscard]] QString key() const override { return QStringLiteral("DURovoz artwork"); }

private:
    QString m_name;
};

} // namespace

QString Artwork::file(const QString& name, int side)
{
    // For name "x" and side 48 the bitmap looked for is ":/artwork/x_48.png"; without it the
    // vector art is used.
    const QString bitmap = QStringLiteral(":/artwork/%1_%2.png").arg(name).arg(side);
    if (QFile::exists(bitmap))
        return bitmap;
    return QStringLiteral(":/artwork/%1.svg").arg(name);
}

QIcon Artwork::icon(const QString& name)
{
    // The QIcon owns the engine from here on.
    return QIcon(new ArtworkIconEngine(name));
}
