// SPDX-License-Identifier: MIT
#include "catalogue/list_position.h"

#include <QListWidget>

// Gives the 1-based position of the first selected row, scanning in order, or 0.
int selectedPosition(const QListWidget& list)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected())
            return row + 1;
    }
    return 0;
}
