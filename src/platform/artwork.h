// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>

// The program's own pictures. Each is vector art (":/artwork/<name>.svg")
// and, made from it at build time, bitmaps at the sizes that pixel ratios
// 1, 2 and 3 show it at, so that showing it there draws nothing from
// vectors; any other size is drawn from the vector art, as sharp.
namespace Artwork {
// The file that holds `name` drawn `side` device pixels square: its bitmap
// of that size when one was made, else its vector art. Any thread.
[[nodiscard]] QString file(const QString& name, int side);
// `name` as an icon that draws each size from file(): a scalable icon with
// no fixed sizes, as its vector art would be. The same in every mode.
[[nodiscard]] QIcon icon(const QString& name);
} // namespace Artwork
