// SPDX-License-Identifier: MIT
#pragma once

class QCompleter;
class QObject;

// Completes typed paths with the names of directories (hidden ones left
// out, as the directory list leaves them out), read as the user types.
[[nodiscard]] QCompleter* directoryCompleter(QObject* parent);
