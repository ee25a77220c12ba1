// SPDX-License-Identifier: MIT
#include "window/outer_geometry.h"

#include "window/form_layout.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The top strip of the outer rectangle that is taken as the title bar: no
// desktop draws a thinner one, so a window showing part of it can be dragged.
constexpr double TitleBarPixels = 20;

// Pixels as twipsToPixels() rounds them, but without its clamp, so that a
// far-off value stays far off.
double pixelsOf(float twips, double dpi)
{
    return std::round(double(twips) * dpi / 1440.0);
}

bool usableSize(float twips, float minimum, double dpi, int largest)
{
    // NaN fails the first test, infinity the second.
    return twips >= minimum && std::isfinite(twips) && pixelsOf(twips, dpi) <= largest;
}

// The distance between two rectangles, 0 where they touch or overlap.
double distance(const QRectF& a, const QRectF& b)
{
    const double dx = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
    const double dy = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
    return std::hypot(dx, dy);
}

// `start` moved as little as it takes to bring [start, start + length) within
// [low, low + room); the low end where it cannot fit.
double within(double start, double length, double low, double room)
{
    return std::max(low, std::min(start, low + room - length));
}
} // namespace

OuterGeometry usableOuterGeometry(const OuterGeometry& requested, double dpi,
                                  const QList<ScreenArea>& screens, bool canPlace)
{
    OuterGeometry usable = requested;
    const OuterGeometry defaults = DefaultOuterGeometry;
    int widest = screens.isEmpty() ? MaximumPixels : 0;
    int tallest = screens.isEmpty() ? MaximumPixels : 0;
    for (const ScreenArea& screen : screens) {
        widest = std::max(widest, screen.available.width());
        tallest = std::max(tallest, screen.available.height());
    }
    if (!usableSize(usable.width, FormLayout::MinimumOuterWidth, dpi, widest))
        usable.width = defaults.width;
    if (!usableSize(usable.height, FormLayout::MinimumOuterHeight, dpi, tallest))
        usable.height = defaults.height;
    if (!canPlace)
        return usable;

    if (screens.isEmpty()) {
        // Nothing to place it on: only what no window can take is replaced.
        for (float* edge : {&usable.left, &usable.top}) {
            if (!std::isfinite(*edge) || std::fabs(pixelsOf(*edge, dpi)) > MaximumPixels)
                *edge = 0;
        }
        return usable;
    }

    // A position that is no number starts from the primary screen's corner.
    const QRect& primary = screens.front().available;
    if (!std::isfinite(usable.left))
        usable.left = pixelsToTwips(primary.x(), dpi);
    if (!std::isfinite(usable.top))
        usable.top = pixelsToTwips(primary.y(), dpi);
    const double left = pixelsOf(usable.left, dpi);
    const double top = pixelsOf(usable.top, dpi);
    const double width = pixelsOf(usable.width, dpi);
    const double height = pixelsOf(usable.height, dpi);
    const QRectF titleBar(left, top, width, TitleBarPixels);
    const ScreenArea* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const ScreenArea& screen : screens) {
        const QRectF area(screen.geometry);
        if (titleBar.intersects(area))
            return usable;
        const double d = distance(titleBar, area);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = &screen;
        }
    }
    if (!nearest)
        nearest = &screens.front();
    const QRect& area = nearest->available;
    const double placedLeft = within(left, width, area.x(), area.width());
    const double placedTop = within(top, height, area.y(), area.height());
    // A coordinate that did not move keeps its twips, so it is saved as it was read.
    if (placedLeft != left)
        usable.left = pixelsToTwips(int(placedLeft), dpi);
    if (placedTop != top)
        usable.top = pixelsToTwips(int(placedTop), dpi);
    return usable;
}

float keptTwips(int pixels, float requested, double dpi)
{
    return twipsToPixels(requested, dpi) == pixels ? requested : pixelsToTwips(pixels, dpi);
}
