// SPDX-License-Identifier: MIT
#pragma once

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QList>

// One frame of an .ico file: a square of one colour, as a bitmap at 4 bits
// a pixel (through a 16-colour palette), 16 (which Qt cannot decode) or 32,
// or as a PNG. The directory may say otherwise than the frame holds.
struct IcoFrame {
    int side;
    int depth;
    QColor colour;
    bool png = false;
    int listedSide = -1;  // the directory's side: the frame's, or 0 from 256 up
    int listedDepth = -1; // the directory's bit count: the frame's depth
};

// An .ico file (`type` 1) or a .cur (2) as the Windows tools write them: a
// directory of entries, each bitmap frame of doubled height (colours, then
// an all-opaque mask).
inline QByteArray icoFile(const QList<IcoFrame>& frames, quint16 type = 1)
{
    QList<QByteArray> data;
    for (const IcoFrame& frame : frames) {
        QByteArray bytes;
        if (frame.png) {
            QImage image(frame.side, frame.side, QImage::Format_ARGB32);
            image.fill(frame.colour);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            data << bytes;
            continue;
        }
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        const bool paletted = frame.depth == 4;
        const int colourRow = (frame.side * frame.depth + 31) / 32 * 4;
        const int maskRow = (frame.side + 31) / 32 * 4;
        out << quint32(40) << qint32(frame.side) << qint32(2 * frame.side) << quint16(1)
            << quint16(frame.depth) << quint32(0) << quint32(frame.side * (colourRow + maskRow))
            << qint32(0) << qint32(0) << quint32(paletted ? 16 : 0) << quint32(0);
        if (paletted) {
            // Entry 1 is the frame's colour; the rest stay black.
            for (int i = 0; i < 16; ++i) {
                const QColor c = i == 1 ? frame.colour : QColor(Qt::black);
                out << quint8(c.blue()) << quint8(c.green()) << quint8(c.red()) << quint8(0);
            }
            bytes.append(QByteArray(frame.side * colourRow, '\x11'));
        } else if (frame.depth == 32) {
            for (int i = 0; i < frame.side * frame.side; ++i) {
                const QColor& c = frame.colour;
                out << quint8(c.blue()) << quint8(c.green()) << quint8(c.red())
                    << quint8(c.alpha());
            }
        } else {
            bytes.append(QByteArray(frame.side * colourRow, '\0'));
        }
        bytes.append(QByteArray(frame.side * maskRow, '\0'));
        data << bytes;
    }

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << type << quint16(frames.size());
    quint32 offset = 6 + 16 * frames.size();
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const IcoFrame& frame = frames[i];
        const int side = frame.listedSide >= 0 ? frame.listedSide : frame.side;
        const int depth = frame.listedDepth >= 0 ? frame.listedDepth : frame.png ? 32 : frame.depth;
        out << quint8(side < 256 ? side : 0) << quint8(side < 256 ? side : 0)
            << quint8(frame.depth == 4 ? 16 : 0) << quint8(0) << quint16(1) << quint16(depth)
            << quint32(data[i].size()) << offset;
        offset += data[i].size();
    }
    for (const QByteArray& bytes : data)
        file.append(bytes);
    return file;
}
