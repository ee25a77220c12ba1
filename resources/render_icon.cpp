// SPDX-License-Identifier: MIT
// Build helper: renders the vector icon as a square PNG for desktops that
// look for fixed sizes. Usage: render_icon <svg> <size> <png>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv); // the icon's lettering needs the font database
    if (argc != 4) {
        std::fputs("usage: render_icon <svg> <size> <png>\n", stderr);
        return 2;
    }
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "render_icon: %s\n", qPrintable(reader.errorString()));
        return 1;
    }
    return 0;
}
