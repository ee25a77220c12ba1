// SPDX-License-Identifier: MIT
#include "catalogue/builtin_icons.h"

#include <array>

QString builtinPictureFile(int index)
{
    static constexpr std::array<const char*, 6> files = {
        ":/artwork/tool_tav.svg",     ":/artwork/tool_dareziv.svg", ":/artwork/tool_tavgri.svg",
        ":/artwork/tool_tavconv.svg", ":/artwork/tool_tavtabl.svg", ":/artwork/tool_zaverodu.svg"};
    if (index < 0 || index >= int(files.size()))
        return {};
    return QString::fromLatin1(files[std::size_t(index)]);
}
