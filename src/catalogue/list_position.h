// SPDX-License-Identifier: MIT
#pragma once

class QListWidget;

// The application list addresses its entries by position, from 1: the
// built-in tools first, then the custom applications.

// The position of the list's selected item; 0 when none is selected.
[[nodiscard]] int selectedPosition(const QListWidget& list);
