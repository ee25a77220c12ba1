// SPDX-License-Identifier: MIT
// Build helper: renders vector artwork as square PNGs, for desktops that
// look for fixed sizes and for the program's own pictures at the sizes it
// shows them. Usage: render_icon <svg> <size> <png> [<size> <png>]...
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv); // lettering in the artwork needs the font database
    if (argc < 4 || argc % 2 != 0) {
        std::fputs("usage: render_icon <svg> <size> <png> [<size> <png>]...\n", stderr);
        return 2;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        // Drawn as the program draws the artwork itself: through the SVG
        // reader at the size asked for.
        QImageReader reader(QString::fromLocal8Bit(argv[1]), "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
            std::fprintf(stderr, "render_icon: %s at %d: %s\n", argv[1], size,
                         qPrintable(reader.errorString()));
            return 1;
        }
    }
    return 0;
}
