// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The suite's own 32 x 32 pictures of its six tools, by list position 0 to 5.
[[nodiscard]] QIcon builtinIcon(int index);
// The white picture that stands first in the list's image list.
[[nodiscard]] QPixmap dummyPicture();
