// SPDX-License-Identifier: MIT
#pragma once

#include <fcntl.h>
#include <unistd.h>

// A descriptor left open across exec for as long as this lives, as a
// careless library leaves one: a started program must not get it.
class LeakedDescriptor {
public:
    static constexpr int Number = 251;

    LeakedDescriptor()
    {
        int ends[2] = {-1, -1};
        if (::pipe(ends) == 0) {
            ::dup2(ends[0], Number);
            ::close(ends[0]);
            ::close(ends[1]);
        }
    }
    ~LeakedDescriptor() { ::close(Number); }
    LeakedDescriptor(const LeakedDescriptor&) = delete;
    LeakedDescriptor& operator=(const LeakedDescriptor&) = delete;

    // Open, and kept open across exec.
    [[nodiscard]] static bool isOpen() { return ::fcntl(Number, F_GETFD) == 0; }
};
