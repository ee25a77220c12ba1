// SPDX-License-Identifier: MIT
#include "window/form_layout.h"

#include <algorithm>
#include <cmath>

void assignSize(float& size, float value)
{
    if (value >= 0)
        size = value;
}

void FormLayout::Form_Resize()
{
    // A minimised window reports a size below both limits.
    if (minimized || outerHeight < MinimumOuterHeight || outerWidth < MinimumOuterWidth)
        return;
    assignSize(Label2.width, clientWidth);
    Label2.top = clientHeight - Label2.height;
    assignSize(LVApplications.width, clientWidth);
    LVApplications.top = File1.top + File1.height;
    assignSize(LVApplications.height, clientHeight - LVApplications.top - Label2.height);
    assignSize(File1.width, clientWidth - (DirList.left + DirList.width) - 65);
    assignSize(Separator1.width, outerWidth - 100);
    Separator1.top = LVApplications.top - Separator1.height;
    assignSize(SeparatorV.height, DirList.height - 200);
    SeparatorV.top = DirList.top;
    SeparatorV.left = DirList.left + DirList.width;
}

int twipsToPixels(float twips, double dpi)
{
    // Stored twips can be any number; rounding one beyond the int range would
    // be undefined.
    const double pixels = double(twips) * dpi / 1440.0;
    if (std::isnan(pixels))
        return 0;
    return int(std::lround(std::clamp(pixels, -double(MaximumPixels), double(MaximumPixels))));
}

float pixelsToTwips(int pixels, double dpi)
{
    return float(double(pixels) * 1440.0 / dpi);
}
