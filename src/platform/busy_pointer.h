// SPDX-License-Identifier: MIT
#pragma once

// Shows the wait cursor application-wide while it lives; the default pointer
// comes back however the scope is left.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};
