// SPDX-License-Identifier: MIT
// libFuzzer target: the pattern list parser and its matcher over name bytes.
#include "entries.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Fuzz::PatternMatch match = Fuzz::matchPatterns(data, size);
    // A name carried as text is the same name: both ways agree.
    if (match.asBytes != match.asText)
        std::abort();
    return 0;
}
