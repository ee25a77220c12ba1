// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The installed family that fontconfig shows a bold `family` in: the family
// itself when it is installed, else the one its rules put in its place
// (Liberation Sans for Arial, say), else the nearest one. Empty when
// fontconfig has no font at all.
[[nodiscard]] QString installedFamily(const QString& family, bool italic);
