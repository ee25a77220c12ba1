// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The suite's own pictures of its six tools, by list position 0 to 5: the
// file (a resource) that holds each drawn `side` device pixels square;
// empty for any other index.
[[nodiscard]] QString builtinPictureFile(int index, int side);
