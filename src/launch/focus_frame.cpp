// SPDX-License-Identifier: MIT
#include "launch/focus_frame.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Pen width in logical pixels; the painter scales it with the pixel ratio.
constexpr int FocusFrameWidth = 2;

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double contrastRatio(const QColor& first, const QColor& second)
{
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double value) {
            // Each channel is made linear: small values are scaled down, larger ones raised to the
            // power 2.4.
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
               0.0722 * channel(colour.blueF());
    };
    const double a = luminance(first);
    const double b = luminance(second);
    // The 0.05 added to each side keeps the ratio finite on black: white against black gives (1 +
    // 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor focusFrameColour(const QPalette& palette)
{
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    // The highlight is kept only at a ratio of 3 or more against the list's background; otherwise
    // the text colour is used.
    return contrastRatio(highlight, palette.color(QPalette::Active, QPalette::Base)) >= 3.0
               ? highlight
               : palette.color(QPalette::Active, QPalette::Text);
}

} // namespace

void paintFocusFrame(QWidget& viewport)
{
    QPainter painter(&viewport);
    painter.setPen(QPen(focusFrameColour(viewport.palette()), FocusFrameWidth));
    painter.setBrush(Qt::NoBrush);
    // The stroke is centred on the rectangle's edge, so insetting by half its width keeps all 2
    // pixels inside the viewport rather than half clipped.
    const qreal inset = FocusFrameWidth / 2.0;
    painter.drawRect(QRectF(viewport.rect()).adjusted(inset, inset, -inset, -inset));
}
