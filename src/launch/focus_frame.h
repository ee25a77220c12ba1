// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Draws the frame that marks a focused list round the whole of its
// `viewport`, in the desktop's highlight colour, or in the text colour
// where the highlight is too close to the list's background to be seen;
// drawn in logical pixels, so it keeps its width at any pixel ratio. For
// a list whose own marks of the focus cannot be seen; call from its paint
// event.
void paintFocusFrame(QWidget& viewport);
