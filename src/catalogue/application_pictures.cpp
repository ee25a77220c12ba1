// SPDX-License-Identifier: MIT
#include "catalogue/application_pictures.h"

#include "catalogue/builtin_icons.h"
#include "platform/logging.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

ApplicationPictures::ApplicationPictures(const FileIcons& icons, QObject* parent)
    : QObject(parent), m_icons(icons)
{
    // The blank is paintOver() given no picture on the default surface (ratio 1.0, white), so
    // blank() has something to return before setSurface() is first called.
    m_blank = QPixmap::fromImage(paintOver({}, m_background, m_ratio));
}

ApplicationPictures::~ApplicationPictures() = default;

void ApplicationPictures::setSurface(qreal ratio, const QColor& background)
{
    // A ratio below 1 is raised to 1, so 0.5 is treated as 1.0. Catalogue::setSurface clamps the
    // same way before comparing, so both agree on when nothing changed.
    ratio = std::max<qreal>(1.0, ratio);
    // An unchanged surface keeps every cached picture and every decode in flight.
    if (qFuzzyCompare(ratio, m_ratio) && background == m_background)
        return;
    m_ratio = ratio;
    m_background = background;
    // Pictures under way for the old surface are dropped when they arrive.
    ++m_surface;
    // Clearing drops every picture with its stamp and pending flag. The next want() for any key
    // creates a fresh entry whose checked is 0, below every generation, so it decodes again, and
    // find() gives none until that arrives.
    m_imageList1.clear();
    m_blank = QPixmap::fromImage(paintOver({}, m_background, m_ratio));
}

QString ApplicationPictures::keyOf(const Source& source)
{
    // A negative builtin marks an entry's own icon, keyed by its path alone. A tool's key carries
    // its index: builtin 2 with file "a.png" gives "builtin 2:a.png", so the same file shown for a
    // tool and for an added entry is cached apart.
    if (source.builtin < 0)
        return source.file;
    return QStringLiteral("builtin %1:").arg(source.builtin) + source.file;
}

std::optional<QPixmap> ApplicationPictures::find(const Source& source) const
{
    // An entry that want() created and that is still pending holds a null pixmap, and so counts as
    // none.
    const auto found = m_imageList1.constFind(keyOf(source));
    if (found == m_imageList1.cend() || found->picture.isNull())
        return std::nullopt;
    return found->picture;
}

void ApplicationPictures::want(const Source& source)
{
    const QString key = keyOf(source);
    // operator[] creates the entry on the first request, so from then on the pending flag and the
    // generation stop any second decode of the same key.
    Cached& cached = m_imageList1[key];
    if (cached.pending || cached.checked == m_generation)
        return;
    cached.pending = true;
    cached.checked = m_generation;
    // The old stamp is passed only when a picture exists. A first decode, or one after a surface
    // change, therefore never comes back unchanged.
    const std::optional<Stamp> known = cached.picture.isNull() ? std::nullopt : cached.stamp;
    // Decoding is mostly waiting for files: two lanes per directory keep a
    // long list coming without taking the machine, and a directory that
    // stopped answering holds its own two only. Every picture asked for is
    // wanted (want() asks once per key).
    const QString lane = QFileInfo(source.file).path() + QStringLiteral("\n%1").arg(++m_asked % 2);
    // The job captures the ratio, background and surface number as they are now. A later
    // setSurface() leaves a running decode alone, and deliver() can tell that its result is stale.
    m_workers.ask(
        lane, FileSystemWorker::Each,
        [&icons = m_icons, source, key, known, surface = m_surface, ratio = m_ratio,
         background = m_background,
         self = QPointer(this)](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
            // draw() is static and uses only the captured values and the icons reference, so it
            // touches no member of this object.
            Drawn drawn = draw(icons, source, key, known, surface, ratio, background);
            return [self, drawn = std::move(drawn)]() mutable {
                // The QPointer discards a result that arrives after this object has been
                // destroyed.
                if (self)
                    self->deliver(std::move(drawn));
            };
        },
        FileSystemWorker::Wait::No);
}

void ApplicationPictures::ResetImageList()
{
    // Only the counter moves. Cached pictures stay shown, and each is compared with its file's
    // stamp when it is next wanted.
    ++m_generation;
}

void ApplicationPictures::waitForDone() const
{
    m_workers.waitUntilIdle();
}

ApplicationPictures::Stamp ApplicationPictures::stampOf(const QString& file)
{
    const QFileInfo info(file);
    // A missing file gets the default stamp (modified 0, size -1). A file missing at both readings
    // counts as unchanged, and one that has vanished counts as changed.
    if (!info.exists())
        return {};
    // A change is seen when either the modification time in milliseconds or the size differs.
    return {info.lastModified().toMSecsSinceEpoch(), info.size()};
}

ApplicationPictures::Drawn ApplicationPictures::draw(const FileIcons& icons, const Source& source,
                                                     const QString& key, std::optional<Stamp> known,
                                                     quint64 surface, qreal ratio,
                                                     const QColor& background)
{
    Drawn drawn{key, surface, stampOf(source.file), false, {}, {}};
    // When the stamp equals the one the cached picture was read with, nothing is decoded, and
    // deliver() only clears the pending flag.
    if (known && *known == drawn.stamp) {
        drawn.unchanged = true;
        return drawn;
    }
    const int side = deviceSide(ratio);
    QImage image;
    // A tool's icon file is tried first. An empty file name goes straight to the suite's picture.
    if (source.builtin >= 0) {
        // An icon file that cannot be read as a picture gets the suite's own.
        if (!source.file.isEmpty())
            image = readPicture(source.file, side);
        if (image.isNull()) {
            if (!source.file.isEmpty())
                qCDebug(lcIcons) << "icon file" << source.file
                                 << "cannot be read as a picture: the suite's own is shown";
            image = readPicture(builtinPictureFile(source.builtin, side), side);
        }
    } else {
        FileIcons::Picture picture = icons.ExtractIcon(source.file, side);
        // A result with theme names but no image is returned with surfaceImage left null;
        // deliver() takes that as the sign to draw the theme picture.
        if (picture.image.isNull() && !picture.themeNames.isEmpty()) {
            drawn.themed = std::move(picture);
            return drawn;
        }
        image = std::move(picture.image);
        if (image.isNull() && !source.file.isEmpty())
            qCDebug(lcIcons) << "no picture for" << source.file << "- the entry shows none";
    }
    // A null image is painted over too, as the blank is.
    drawn.surfaceImage = paintOver(image, background, ratio);
    return drawn;
}

void ApplicationPictures::deliver(Drawn drawn)
{
    // Results for an older surface are dropped without touching the pending flag; setSurface() has
    // already cleared the entries they would fill.
    if (drawn.surface != m_surface)
        return;
    const auto found = m_imageList1.find(drawn.key);
    if (found == m_imageList1.end())
        return;
    // The flag is cleared before the unchanged case returns, so that key can be checked again
    // after the next ResetImageList().
    found->pending = false;
    if (drawn.unchanged)
        return;
    if (drawn.surfaceImage.isNull()) {
        // The theme picture is drawn at the current ratio and background. These still match the
        // request's, because the surface check above passed.
        const QImage themed = themePicture(drawn.themed, deviceSide(m_ratio));
        if (themed.isNull())
            qCDebug(lcIcons) << "no theme icon of" << drawn.themed.themeNames << "for" << drawn.key
                             << "- the entry shows none";
        drawn.surfaceImage = paintOver(themed, m_background, m_ratio);
    }
    found->picture = QPixmap::fromImage(std::move(drawn.surfaceImage));
    // The stamp is kept with the picture for the comparison in the next want(), and ready() lets
    // the rows that show this key repaint.
    found->stamp = drawn.stamp;
    emit ready(drawn.key);
}
