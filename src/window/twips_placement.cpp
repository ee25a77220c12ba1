// SPDX-License-Identifier: MIT
#include "window/twips_placement.h"

#include <QWidget>

double logicalDpi(const QWidget& widget)
{
    const int dpi = widget.logicalDpiY();
    // A zero or negative report falls back to 96, so the conversions never get a factor of zero.
    return dpi > 0 ? dpi : 96.0;
}

void placeInTwips(QWidget& widget, const TwipsRect& rect, double dpi)
{
    widget.setGeometry(twipsToPixels(rect.left, dpi), twipsToPixels(rect.top, dpi),
                       twipsToPixels(rect.width, dpi), twipsToPixels(rect.height, dpi));
}
