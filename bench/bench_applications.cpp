// SPDX-License-Identifier: MIT
#include "bench_applications.h"

#include "catalogue/application_entry.h"
#include "catalogue/application_record.h"
#include "shell/persisted_values.h"
#include "shell/settings_store.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace BenchApplications {

// Draws each picture in memory and saves it, so every path names a real file to decode; path i is
// picture i.
QStringList makePictures(const QString& dir, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Hue steps 7 degrees and value rises with the index, so neighbours differ: picture 3 gets
        // hue 21, value 103.
        painter.setBrush(QColor::fromHsv(i * 7 % 360, 200, 100 + i % 150));
        painter.drawEllipse(2, 2, 28, 28);
        // The number drawn is i modulo 100, so picture 123 shows 23.
        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i % 100));
        painter.end();
        // Even indices save as PNG and odd ones as ICO, so 1000 pictures split 500 and 500.
        const bool png = i % 2 == 0;
        const QString path =
            QStringLiteral("%1/picture%2.%3").arg(dir).arg(i).arg(png ? "png" : "ico");
        image.save(path, png ? "PNG" : "ICO");
        paths << path;
    }
    return paths;
}

void seed(SettingsStore& store, const QStringList& pictures)
{
    for (int i = 0; i < int(pictures.size()); ++i) {
        ApplicationEntry entry;
        // Numbering starts at 1, so picture i becomes application i + 1, the same number that keys
        // its record.
        entry.Number = qint16(i + 1);
        entry.Target = pictures.at(i);
        entry.Name = QStringLiteral("Application %1").arg(i + 1);
        entry.Icon = pictures.at(i);
        Persisted::write(store, Persisted::Applications, ApplicationRecord::key(i + 1),
                         ApplicationRecord::format(entry));
    }
}

} // namespace BenchApplications
