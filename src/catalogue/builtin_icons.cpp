// SPDX-License-Identifier: MIT
#include "catalogue/builtin_icons.h"

#include "platform/artwork.h"

#include <array>

QString builtinPictureFile(int index, int side)
{
    static constexpr std::array<const char*, 6> names = {
        "tool_tav", "tool_dareziv", "tool_tavgri", "tool_tavconv", "tool_tavtabl", "tool_zaverodu"};
    // An index outside the six names, such as -1 or 6, returns an empty string instead of reading
    // past the table.
    if (index < 0 || index >= int(names.size()))
        return {};
    return Artwork::file(QLatin1String(names[std::size_t(index)]), side);
}
