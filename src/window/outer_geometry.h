// SPDX-License-Identifier: MIT
#pragma once

#include "window/form_layout.h"

#include <QList>
#include <QRect>

// The window's outer geometry in twips, frame included, as it is stored.
using OuterGeometry = TwipsRect;
// The design's outer geometry, which stands until the stored one is read.
inline constexpr OuterGeometry DefaultOuterGeometry{0, 0, 6900, 5800};

// A screen in device-independent pixels: the whole of it, and the part that
// panels and docks leave to windows.
struct ScreenArea {
    QRect geometry;
    QRect available;
};

// The geometry to give a window restored as `requested`, at `dpi` logical dots
// per inch over `screens` (the primary one first). A usable geometry comes back
// as it is. A width or height that is not positive, below the layout's minimum,
// beyond every screen's available area or not a number of pixels at all is
// replaced by the default, each on its own. A position that shows none of the
// title bar on any screen is moved, as little as it takes, into the available
// area of the nearest screen. Without `canPlace` (the desktop places windows
// itself) the position is left alone.
[[nodiscard]] OuterGeometry usableOuterGeometry(const OuterGeometry& requested, double dpi,
                                                const QList<ScreenArea>& screens, bool canPlace);

// The twips of an outer edge or size shown as `pixels` at `dpi`. While the
// window still stands where it was asked to (`requested` twips), the value
// asked for is kept, so that saving and restoring never drifts by rounding.
[[nodiscard]] float keptTwips(int pixels, float requested, double dpi);
