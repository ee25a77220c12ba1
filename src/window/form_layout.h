// SPDX-License-Identifier: MIT
#pragma once

// The main window's geometry in twips (1/1440 inch), single precision. The
// layout rules work on this model; the window then places its widgets from
// it, so repeated layouts never drift by pixel rounding.
struct TwipsRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    [[nodiscard]] float bottom() const { return top + height; }
    [[nodiscard]] float right() const { return left + width; }
};

// A widget rejects a negative size; the layout skips such an assignment
// and keeps the old value, as the window system would.
void assignSize(float& size, float value);

struct FormLayout {
    // The whole window, frame included, and the area below the menu bar.
    float outerWidth = 0;
    float outerHeight = 0;
    float clientWidth = 0;
    float clientHeight = 0;
    bool minimized = false;

    // Design-time geometry; the splitter bars are restyled to 50 twips.
    TwipsRect Label1{120, 120, 2775, 375};
    TwipsRect DrvList{2940, 120, 3855, 315};
    TwipsRect DirList{60, 600, 4095, 990};
    TwipsRect File1{4200, 600, 2535, 1065};
    TwipsRect Separator1{120, 1920, 4815, 135};
    TwipsRect SeparatorV{4200, 2160, 135, 350};
    TwipsRect LVApplications{0, 2580, 6795, 2055};
    TwipsRect Label2{0, 4680, 6675, 315};

    static constexpr float MinimumOuterWidth = 5000;
    static constexpr float MinimumOuterHeight = 3300;
    static constexpr float BarThickness = 50;

    // The window's resize rules: lays the panes out from the current sizes.
    // Does nothing while the window is minimised or below the minimum size.
    void Form_Resize();
};

// The most pixels a widget's size or position takes (Qt's largest widget
// size), so that a position plus a size still fits an int.
inline constexpr int MaximumPixels = (1 << 24) - 1;

// Twips to device-independent pixels at `dpi` logical dots per inch, and back.
// Pixels are held within +-MaximumPixels; NaN gives 0.
[[nodiscard]] int twipsToPixels(float twips, double dpi);
[[nodiscard]] float pixelsToTwips(int pixels, double dpi);
