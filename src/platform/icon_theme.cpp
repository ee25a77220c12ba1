// SPDX-License-Identifier: MIT
#include "platform/icon_theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

// Keeps any theme the session chose other than hicolor; otherwise picks the first of four themes
// installed under any data directory. Themes are the outer loop, so Adwaita in a later directory
// wins over breeze in an earlier one.
void ensureIconTheme()
{
    // Set even when the current theme is kept, so every lookup can end in hicolor.
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != QLatin1String("hicolor"))
        return;
    const QStringList dataDirs =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const char* theme : {"Adwaita", "breeze", "Papirus", "gnome"}) {
        for (const QString& dir : dataDirs) {
            if (QDir(dir + QStringLiteral("/icons/") + QLatin1String(theme)).exists()) {
                QIcon::setThemeName(QLatin1String(theme));
                return;
            }
        }
    }
}

namespace {

// One directory of a theme, with the index's defaults filled in.
struct ThemeDirectory {
    enum class Type { Fixed, Scalable, Threshold };
    QString path;
    Type type = Type::Threshold;
    int size = 0;
    int scale = 1;
    int minSize = 0;
    int maxSize = 0;
    int threshold = 2;

    // The scale must be equal. With Size 48 and Threshold 2, a Threshold directory matches 46 to
    // 50; a Scalable one with MinSize 16 and MaxSize 256 matches anything from 16 to 256.
    bool matches(int iconSize, int iconScale) const
    {
        if (scale != iconScale)
            return false;
        switch (type) {
        case Type::Fixed:
            return size == iconSize;
        case Type::Scalable:
            return minSize <= iconSize && iconSize <= maxSize;
        case Type::Threshold:
            return size - threshold <= iconSize && iconSize <= size + threshold;
        }
        return false;
    }

    // How far, in device pixels, a directory that does not match is from the wanted size. A Fixed
    // 32 at scale 1 asked for 48 at scale 1 is 16 away; a Fixed 24 at scale 2 asked for 24 at
    // scale 1 is 24 away.
    int distance(int iconSize, int iconScale) const
    {
        const int wanted = iconSize * iconScale;
        switch (type) {
        case Type::Fixed:
            return std::abs(size * scale - wanted);
        case Type::Scalable:
            if (wanted < minSize * scale)
                return minSize * scale - wanted;
            if (wanted > maxSize * scale)
                return wanted - maxSize * scale;
            return 0;
        case Type::Threshold:
            if (wanted < (size - threshold) * scale)
                return minSize * scale - wanted;
            if (wanted > (size + threshold) * scale)
                return wanted - maxSize * scale;
            return 0;
        }
        return 0;
    }
};

struct Theme {
    QStringList roots; // <search path>/<theme> wherever it exists
    QList<ThemeDirectory> directories;
    // The Inherits list of the index, searched in order after the theme itself.
    QStringList parents;
};

// Any value that does not parse as an integer after trimming, an empty one included, gives
// `otherwise`.
int number(QByteArrayView value, int otherwise)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : otherwise;
}

// Splits a comma-separated value, trimming each item and dropping empty ones: "16x16, ,32x32,"
// gives two names.
QStringList list(QByteArrayView value)
{
    QStringList items;
    while (!value.isEmpty()) {
        qsizetype comma = value.indexOf(',');
        if (comma < 0)
            comma = value.size();
        const QByteArrayView item = value.first(comma).trimmed();
        if (!item.isEmpty())
            items << QString::fromUtf8(item);
        // min keeps the slice in range when the last item has no trailing comma.
        value = value.sliced(std::min(comma + 1, value.size()));
    }
    return items;
}

// The keys of one section of an index that a lookup uses, as written.
struct Section {
    // Views into the index's bytes, which must outlive the Section; readTheme keeps both in one
    // scope.
    QByteArrayView directories, scaledDirectories, inherits;
    QByteArrayView size, scale, type, minSize, maxSize, threshold;
};

// Reads the index of a theme: the first index.theme found along the search
// paths is the theme's, its directories are looked for under every root.
// The index is plain "key=value" lines under "[section]" heads; it is read
// in one pass over its bytes (a theme lists a hundred directories or more).
std::optional<Theme> readTheme(const QString& name, const QStringList& searchPaths)
{
    // Rejects a name that holds a path of its own, so each root is a direct child of a search
    // path.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return std::nullopt;
    Theme theme;
    QByteArray index;
    for (const QString& path : searchPaths) {
        const QString root = path + QLatin1Char('/') + name;
        if (!QFileInfo(root).isDir())
            continue;
        // Every root counts, even one without an index, since one theme's icons may lie under
        // several search paths.
        theme.roots << root;
        // Only the first readable index is used.
        if (index.isNull()) {
            QFile file(root + QStringLiteral("/index.theme"));
            if (file.open(QIODevice::ReadOnly))
                index = file.readAll();
        }
    }
    if (index.isNull())
        return std::nullopt;

    QHash<QByteArrayView, Section> sections;
    Section* section = nullptr;
    QByteArrayView rest(index);
    while (!rest.isEmpty()) {
        qsizetype end = rest.indexOf('\n');
        if (end < 0)
            end = rest.size();
        const QByteArrayView line = rest.first(end).trimmed();
        // min stops the slice at the end when the last line has no newline.
        rest = rest.sliced(std::min(end + 1, rest.size()));
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            // A repeated section head points back at the same entry, which goes on being filled.
            section = &sections[line.sliced(1, line.size() - 2)];
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Lines before any head, without '=', or with an empty key are skipped.
        if (!section || equals <= 0)
            continue;
        const QByteArrayView key = line.first(equals).trimmed();
        const QByteArrayView value = line.sliced(equals + 1);
        for (const auto& [known, field] : {std::pair{"Directories", &Section::directories},
                                           {"ScaledDirectories", &Section::scaledDirectories},
                                           {"Inherits", &Section::inherits},
                                           {"Size", &Section::size},
                                           {"Scale", &Section::scale},
                                           {"Type", &Section::type},
                                           {"MinSize", &Section::minSize},
                                           {"MaxSize", &Section::maxSize},
                                           {"Threshold", &Section::threshold}}) {
            if (key == known) {
                // A repeated key overwrites, so its last value wins; unknown keys are dropped.
                section->*field = value;
                break;
            }
        }
    }
    // Without an "Icon Theme" section the theme counts as absent.
    const auto head = sections.constFind("Icon Theme");
    if (head == sections.cend())
        return std::nullopt;
    theme.parents = list(head->inherits);
    QStringList names = list(head->directories);
    // Scaled directories follow the plain ones, so on equal rank a plain one is tried first.
    names << list(head->scaledDirectories);
    QSet<QString> seen;
    for (const QString& directoryName : std::as_const(names)) {
        const QByteArray key = directoryName.toUtf8();
        const auto found = sections.constFind(QByteArrayView(key));
        // A listed name with no section of its own, or listed twice, is skipped.
        if (found == sections.cend() || seen.contains(directoryName))
            continue;
        seen.insert(directoryName);
        ThemeDirectory directory;
        directory.path = directoryName;
        directory.size = number(found->size, 0);
        // A directory with no positive Size is left out.
        if (directory.size <= 0)
            continue;
        // A zero, negative or unparsable Scale counts as 1.
        directory.scale = std::max(1, number(found->scale, 1));
        // Any Type other than Fixed or Scalable, or none, keeps the Threshold default.
        const QByteArrayView type = found->type.trimmed();
        if (type == "Fixed")
            directory.type = ThemeDirectory::Type::Fixed;
        else if (type == "Scalable")
            directory.type = ThemeDirectory::Type::Scalable;
        // MinSize and MaxSize default to Size.
        directory.minSize = number(found->minSize, directory.size);
        directory.maxSize = number(found->maxSize, directory.size);
        directory.threshold = number(found->threshold, 2);
        theme.directories << directory;
    }
    return theme;
}

// A file of the icon and the pixel size its directory holds.
struct Found {
    QString path;
    int pixelSize = 0;
    // True only when a file was found; pixelSize is then the directory's Size times Scale.
    explicit operator bool() const { return !path.isEmpty(); }
};

class ThemeLookup {
public:
    // Keeps each theme it reads, so one lookup serves many icons without rereading an index.
    explicit ThemeLookup(const QStringList& searchPaths) : m_searchPaths(searchPaths) {}

    // The freedesktop FindIconHelper: the theme, then its parents, depth first.
    Found find(const QString& icon, int size, int scale, const QString& themeName,
               QSet<QString>& visited)
    {
        // Stops inheritance cycles and keeps a theme reached through two parents from being
        // searched twice.
        if (visited.contains(themeName))
            return {};
        visited.insert(themeName);
        const Theme* theme = load(themeName);
        if (!theme)
            return {};
        // The theme's own directories come before any parent's.
        if (Found file = lookup(icon, size, scale, *theme))
            return file;
        for (const QString& parent : theme->parents) {
            if (Found file = find(icon, size, scale, parent, visited))
                return file;
        }
        return {};
    }

private:
    const Theme* load(const QString& name)
    {
        // A theme that cannot be read is kept as nullopt too, so it is not looked for again.
        auto found = m_themes.find(name);
        if (found == m_themes.end())
            found = m_themes.insert(name, readTheme(name, m_searchPaths));
        return found->has_value() ? &found->value() : nullptr;
    }

    static Found fileIn(const Theme& theme, const ThemeDirectory& directory, const QString& icon)
    {
        // Roots are tried in search-path order, and within a root PNG, then SVG, then XPM; the
        // first file that exists wins.
        for (const QString& root : theme.roots) {
            const QString stem = root + QLatin1Char('/') + directory.path + QLatin1Char('/') + icon;
            for (const char* suffix : {".png", ".svg", ".xpm"}) {
                const QString file = stem + QLatin1String(suffix);
                if (QFileInfo::exists(file))
                    return {file, directory.size * directory.scale};
            }
        }
        return {};
    }

    // The freedesktop LookupIcon: the first directory that matches the
    // size, otherwise the first of the nearest. Directories are looked into
    // nearest first, so a lookup stops at the first one that has the icon
    // instead of trying every directory of the theme.
    static Found lookup(const QString& icon, int size, int scale, const Theme& theme)
    {
        for (const ThemeDirectory& directory : theme.directories) {
            if (directory.matches(size, scale)) {
                if (Found file = fileIn(theme, directory, icon))
                    return file;
            }
        }
        // Only directories that did not match are ranked, since the matching ones were already
        // looked into.
        QList<const ThemeDirectory*> nearest;
        for (const ThemeDirectory& directory : theme.directories) {
            if (!directory.matches(size, scale))
                nearest << &directory;
        }
        // stable_sort keeps index order among directories at equal distance, so a tie goes to the
        // one listed first.
        std::stable_sort(nearest.begin(), nearest.end(),
                         [&](const ThemeDirectory* a, const ThemeDirectory* b) {
                             return a->distance(size, scale) < b->distance(size, scale);
                         });
        for (const ThemeDirectory* directory : std::as_const(nearest)) {
            if (Found file = fileIn(theme, *directory, icon))
                return file;
        }
        return {};
    }

    QStringList m_searchPaths;
    QHash<QString, std::optional<Theme>> m_themes;
};

} // namespace

namespace {

// The fallback theme shares the visited set, so if inheritance already reached it, it is not
// searched again.
Found findFile(ThemeLookup& lookup, const QString& name, int logicalSize, int scale,
               const QString& theme, const QString& fallbackTheme)
{
    QSet<QString> visited;
    if (Found file = lookup.find(name, logicalSize, scale, theme, visited))
        return file;
    return lookup.find(name, logicalSize, scale, fallbackTheme, visited);
}

// Draws the first of its names the themes have, from the file the lookup
// chooses for the pixel ratio drawn at. Nothing is looked up or read before
// the icon is first drawn, and only for the ratios it is drawn at.
class ThemeFileEngine final : public QIconEngine {
public:
    // The theme names are read once here; a theme set later does not change an existing icon.
    ThemeFileEngine(std::shared_ptr<ThemeLookup> lookup, QStringList names, int logicalSize)
        : m_lookup(std::move(lookup)), m_names(std::move(names)), m_logicalSize(logicalSize),
          m_theme(QIcon::themeName()), m_fallbackTheme(QIcon::fallbackThemeName())
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QIcon& drawing = drawingFor(size);
        // `size` is already in device pixels, so the pixmap is asked for at ratio 1.
        return drawing.isNull() ? QPixmap() : drawing.pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is logical; scaling by the device's ratio asks for the pixels the device
        // shows: a 16 by 16 rect at ratio 2 asks for 32 by 32.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        if (!drawn.isNull())
            painter->drawPixmap(rect, drawn);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Any size asked for is drawn scaled to it, so each size is its own actual size; asking
        // also triggers the ratio-1 lookup through isNull.
        return isNull() ? QSize() : size;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return isNull() ? QList<QSize>() : QList<QSize>{QSize(m_logicalSize, m_logicalSize)};
    }

    // Null when no name is found at ratio 1, which is the ratio the logical size gives.
    bool isNull() override { return drawingFor(QSize(m_logicalSize, m_logicalSize)).isNull(); }
    QString key() const override { return QStringLiteral("DurovozThemeFile"); }
    // The copy shares the lookup and keeps the drawings already found.
    QIconEngine* clone() const override { return new ThemeFileEngine(*this); }

private:
    // The drawing for a pixel size: the file found for the nearest ratio.
    const QIcon& drawingFor(const QSize& size)
    {
        // The ratio is the pixel side over the logical size, rounded up and held to 1 through 3:
        // for a logical size of 16, a side of 16 gives 1, 20 gives 2, 100 gives 3. The max avoids
        // dividing by zero.
        const int side = std::max(size.width(), size.height());
        const int scale = std::clamp((side + m_logicalSize - 1) / std::max(1, m_logicalSize), 1, 3);
        // A drawing is kept per ratio, a null one included, so each ratio is looked up at most
        // once.
        auto found = m_drawings.find(scale);
        if (found != m_drawings.end())
            return *found;
        QIcon drawing;
        for (const QString& name : std::as_const(m_names)) {
            const Found file =
                findFile(*m_lookup, name, m_logicalSize, scale, m_theme, m_fallbackTheme);
            if (!file)
                continue;
            // A scalable drawing is Qt's own icon of the file (its SVG
            // engine); a bitmap is read once into a plain icon, which also
            // makes the disabled and selected looks of the style.
            if (file.path.endsWith(QLatin1String(".svg")))
                drawing = QIcon(file.path);
            else
                drawing.addPixmap(QPixmap(file.path));
            // Only the first name a theme has is used.
            break;
        }
        return *m_drawings.insert(scale, drawing);
    }

    std::shared_ptr<ThemeLookup> m_lookup;
    QStringList m_names;
    int m_logicalSize;
    QString m_theme;
    QString m_fallbackTheme;
    QHash<int, QIcon> m_drawings;
};

} // namespace

QStringList themeIconFiles(const QString& name, int logicalSize, const QStringList& searchPaths,
                           const QString& theme, const QString& fallbackTheme)
{
    // A fresh lookup, so each call reads the indexes anew.
    ThemeLookup lookup(searchPaths);
    QStringList paths;
    // Always three entries, for ratios 1, 2 and 3, each empty where no theme has the icon.
    for (int scale = 1; scale <= 3; ++scale)
        paths << findFile(lookup, name, logicalSize, scale, theme, fallbackTheme).path;
    return paths;
}

QList<QIcon> themeIcons(const QList<QStringList>& names, int logicalSize)
{
    // One lookup shared by every icon of this call, so each theme's index is read at most once for
    // all of them; the search paths are taken now.
    const auto lookup = std::make_shared<ThemeLookup>(QIcon::themeSearchPaths());
    QList<QIcon> icons;
    for (const QStringList& alternatives : names)
        icons << QIcon(new ThemeFileEngine(lookup, alternatives, logicalSize));
    return icons;
}
