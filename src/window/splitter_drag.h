// SPDX-License-Identifier: MIT
#pragma once

#include "window/form_layout.h"

#include <QtGlobal>

// What dragging the two splitter bars does to the layout, in twips. Moves
// reposition the bar within its limits; the release lays the panes out from
// the bar's position. No state of its own: whether a drag is on is read from
// the button mask that comes with every move.
namespace SplitterDrag {

// Button mask of a move: 1 left, 2 right, 4 middle, added up.
inline constexpr int LeftButton = 1;
// How far inside a limit a bar dragged past it is put.
inline constexpr qint32 Inset = 10;

struct Limits {
    qint32 lower = 0;
    qint32 upper = 0;
};

// A computed limit as a whole number of twips: nearest, halves to even,
// saturated to the 32-bit range.
[[nodiscard]] qint32 wholeTwips(double twips);

// Separator1 keeps the two lists and the application list at least 500 twips high.
[[nodiscard]] Limits separator1Limits(const FormLayout& layout);
// SeparatorV keeps DirList at least 1500 twips wide and File1 clear of the right edge.
[[nodiscard]] Limits separatorVLimits(const FormLayout& layout);

// A move over the bar (or anywhere while the button pressed on it is held);
// `y` / `x` is the pointer relative to the bar, in twips. Only the left
// button alone moves the bar; its leading edge jumps to the pointer.
void moveSeparator1(FormLayout& layout, int buttons, float y);
void moveSeparatorV(FormLayout& layout, int buttons, float x);

// The release: the lists end at the bar and the application list (or File1)
// starts after it. A size that would come out negative is not applied.
void releaseSeparator1(FormLayout& layout);
void releaseSeparatorV(FormLayout& layout);

} // namespace SplitterDrag
