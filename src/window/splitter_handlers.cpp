// SPDX-License-Identifier: MIT
#include "window/splitter_handlers.h"

#include "window/splitter_bar.h"
#include "window/splitter_drag.h"
#include "window/twips_placement.h"
#include "window/window_geometry.h"

namespace {
// The colour a bar goes back to on release, taken from its own palette as at construction.
QColor windowColour(const SplitterBar& bar)
{
    return bar.palette().color(QPalette::Window);
}
} // namespace

SplitterHandlers::SplitterHandlers(SplitterBar& separator1, SplitterBar& separatorV,
                                   WindowGeometry& geometry, std::function<void()> placeWidgets,
                                   QObject* parent)
    : QObject(parent), m_separator1(separator1), m_separatorV(separatorV), m_geometry(geometry),
      m_placeWidgets(std::move(placeWidgets))
{
    // The bars are restyled thin, in the window's colour until pressed.
    for (SplitterBar* bar : {&separator1, &separatorV})
        bar->setColour(windowColour(*bar));
    // The model gets the thin bars too, so the releases lay the panes out around a bar
    // BarThickness twips thick.
    geometry.layout().Separator1.height = FormLayout::BarThickness;
    geometry.layout().SeparatorV.width = FormLayout::BarThickness;
    connect(&separator1, &SplitterBar::pressed, this, &SplitterHandlers::Separator1_MouseDown);
    connect(&separator1, &SplitterBar::moved, this, [this](int buttons, int x, int y) {
        // The bar reports pixels and SplitterDrag works in twips, so both coordinates are
        // converted here, the unused one included.
        Separator1_MouseMove(buttons, toTwips(x), toTwips(y));
    });
    connect(&separator1, &SplitterBar::released, this, &SplitterHandlers::Separator1_MouseUp);
    connect(&separatorV, &SplitterBar::pressed, this, &SplitterHandlers::SeparatorV_MouseDown);
    connect(&separatorV, &SplitterBar::moved, this, [this](int buttons, int x, int y) {
        SeparatorV_MouseMove(buttons, toTwips(x), toTwips(y));
    });
    connect(&separatorV, &SplitterBar::released, this, &SplitterHandlers::SeparatorV_MouseUp);
}

float SplitterHandlers::toTwips(int pixels) const
{
    // Both bars are converted at separator1's DPI. By the scaling twips_placement.h describes, 10
    // pixels at 96 dpi are 150 twips.
    return pixelsToTwips(pixels, logicalDpi(m_separator1));
}

void SplitterHandlers::Separator1_MouseDown()
{
    // A press only darkens the bar; the layout changes with the moves.
    m_separator1.setColour(Qt::black);
}

void SplitterHandlers::Separator1_MouseMove(int buttons, float, float y)
{
    // The bar's position comes from the model, not from its pixels, so that
    // a drag never drifts by rounding.
    SplitterDrag::moveSeparator1(m_geometry.layout(), buttons, y);
    // Called after every move, also when SplitterDrag changed nothing because of the mask.
    m_placeWidgets();
}

void SplitterHandlers::Separator1_MouseUp()
{
    m_separator1.setColour(windowColour(m_separator1));
    SplitterDrag::releaseSeparator1(m_geometry.layout());
    m_placeWidgets();
    // Saved after the release, which is what sets DirList's and File1's heights from the bar;
    // saving first would store the heights from before the drag.
    m_geometry.saveListHeights();
}

void SplitterHandlers::SeparatorV_MouseDown()
{
    m_separatorV.setColour(Qt::black);
}

void SplitterHandlers::SeparatorV_MouseMove(int buttons, float x, float)
{
    SplitterDrag::moveSeparatorV(m_geometry.layout(), buttons, x);
    m_placeWidgets();
}

void SplitterHandlers::SeparatorV_MouseUp()
{
    m_separatorV.setColour(windowColour(m_separatorV));
    // Its position is not kept: every start shows DirList at its design width.
    SplitterDrag::releaseSeparatorV(m_geometry.layout());
    // The widgets follow the new DirList width and File1 position.
    m_placeWidgets();
}
