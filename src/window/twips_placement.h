// SPDX-License-Identifier: MIT
#pragma once

#include "window/form_layout.h"

class QWidget;

// Widgets are laid out in twips and placed at twips * logical DPI / 1440
// pixels, so every window of the program scales the same way.

// The widget's logical dots per inch; 96 where the screen does not say.
[[nodiscard]] double logicalDpi(const QWidget& widget);
// Gives `widget` the geometry `rect`, in twips at `dpi`.
void placeInTwips(QWidget& widget, const TwipsRect& rect, double dpi);
