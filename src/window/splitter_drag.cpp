// SPDX-License-Identifier: MIT
#include "window/splitter_drag.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SplitterDrag {

qint32 wholeTwips(double twips)
{
    constexpr double Lowest = std::numeric_limits<qint32>::min();
    constexpr double Highest = std::numeric_limits<qint32>::max();
    // NaN is answered with 0 before the clamp, and the clamp comes before the cast, since
    // converting a NaN or an out-of-range double to qint32 is undefined. Example: 2500.5 gives
    // 2500 and 2501.5 gives 2502.
    if (std::isnan(twips))
        return 0;
    // rint rounds halves to even under the default rounding mode, which
    // nothing in the program changes.
    return qint32(std::clamp(std::rint(twips), Lowest, Highest));
}

// Example: DirList at top 360 and LVApplications at top 4000, 2000 high, give the limits 860 and
// 5500.
Limits separator1Limits(const FormLayout& layout)
{
    // The sums are single precision, as every other layout value.
    return {wholeTwips(layout.DirList.top + 500.0f),
            wholeTwips(layout.LVApplications.top + layout.LVApplications.height - 500.0f)};
}

Limits separatorVLimits(const FormLayout& layout)
{
    return {1500, wholeTwips(layout.clientWidth - 1000.0f)};
}

void moveSeparator1(FormLayout& layout, int buttons, float y)
{
    const Limits limits = separator1Limits(layout);
    // The limits are computed first, yet any other mask, such as 0 with no button or 3 with left
    // and right, changes nothing.
    if (buttons != LeftButton)
        return;
    // Each limit is compared as a double, so the qint32 is not rounded to float. Example: top 3000
    // and y -2500 propose 500, which is below 860, so the top becomes 870.
    const float proposed = layout.Separator1.top + y;
    // Lower limit first.
    if (double(proposed) < double(limits.lower))
        layout.Separator1.top = float(limits.lower + Inset);
    else if (double(proposed) > double(limits.upper))
        layout.Separator1.top = float(limits.upper - Inset);
    else
        layout.Separator1.top = proposed;
    layout.Separator1.left = 0;
}

void moveSeparatorV(FormLayout& layout, int buttons, float x)
{
    const Limits limits = separatorVLimits(layout);
    if (buttons != LeftButton)
        return;
    const float proposed = layout.SeparatorV.left + x;
    // Upper limit first.
    if (double(proposed) > double(limits.upper))
        layout.SeparatorV.left = float(limits.upper - Inset);
    else if (double(proposed) < double(limits.lower))
        layout.SeparatorV.left = float(limits.lower + Inset);
    else
        layout.SeparatorV.left = proposed;
    // The vertical bar's top is put back to DirList's on every move.
    layout.SeparatorV.top = layout.DirList.top;
}

void releaseSeparator1(FormLayout& layout)
{
    const TwipsRect& bar = layout.Separator1;
    layout.LVApplications.top = bar.top + bar.height;
    // Example: the bar at top 3000, 50 high, in a client area 7000 high with Label2 300 high, puts
    // LVApplications at 3050 and makes it 3650 high.
    assignSize(layout.LVApplications.height,
               layout.clientHeight - layout.LVApplications.top - layout.Label2.height);
    assignSize(layout.DirList.height, bar.top - layout.DirList.top);
    assignSize(layout.File1.height, bar.top - layout.File1.top);
    // The vertical bar is kept as tall as DirList, after DirList's own height has been set.
    assignSize(layout.SeparatorV.height, layout.DirList.height);
}

void releaseSeparatorV(FormLayout& layout)
{
    const TwipsRect& bar = layout.SeparatorV;
    assignSize(layout.DirList.width, bar.left);
    layout.File1.left = bar.left + bar.width;
    assignSize(layout.File1.width, layout.clientWidth - layout.File1.left);
}

} // namespace SplitterDrag
