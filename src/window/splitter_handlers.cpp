// SPDX-License-Identifier: MIT
#include "window/splitter_handlers.h"

#include "shell/persisted_values.h"
#include "shell/stored_number.h"
#include "window/form_layout.h"
#include "window/splitter_bar.h"
#include "window/splitter_drag.h"
#include "window/twips_placement.h"

namespace {
QColor windowColour(const SplitterBar& bar)
{
    return bar.palette().color(QPalette::Window);
}
} // namespace

SplitterHandlers::SplitterHandlers(SplitterBar& separator1, SplitterBar& separatorV,
                                   FormLayout& layout, SettingsStore& store,
                                   std::function<void()> placeWidgets, QObject* parent)
    : QObject(parent), m_separator1(separator1), m_separatorV(separatorV), m_layout(layout),
      m_store(store), m_placeWidgets(std::move(placeWidgets))
{
    connect(&separator1, &SplitterBar::pressed, this, &SplitterHandlers::Separator1_MouseDown);
    connect(&separator1, &SplitterBar::moved, this, [this](int buttons, int x, int y) {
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
    return pixelsToTwips(pixels, logicalDpi(m_separator1));
}

void SplitterHandlers::Separator1_MouseDown()
{
    m_separator1.setColour(Qt::black);
}

void SplitterHandlers::Separator1_MouseMove(int buttons, float, float y)
{
    // The bar's position comes from the model, not from its pixels, so that
    // a drag never drifts by rounding.
    SplitterDrag::moveSeparator1(m_layout, buttons, y);
    m_placeWidgets();
}

void SplitterHandlers::Separator1_MouseUp()
{
    m_separator1.setColour(windowColour(m_separator1));
    SplitterDrag::releaseSeparator1(m_layout);
    m_placeWidgets();
    // The drag reports nothing; a store that cannot be written was reported
    // at start, and the exit tells of any other write failure.
    if (Persisted::tryWrite(m_store, Persisted::DirlistHeight, storedText(m_layout.DirList.height)))
        Persisted::tryWrite(m_store, Persisted::FilelistHeight, storedText(m_layout.File1.height));
}

void SplitterHandlers::SeparatorV_MouseDown()
{
    m_separatorV.setColour(Qt::black);
}

void SplitterHandlers::SeparatorV_MouseMove(int buttons, float x, float)
{
    SplitterDrag::moveSeparatorV(m_layout, buttons, x);
    m_placeWidgets();
}

void SplitterHandlers::SeparatorV_MouseUp()
{
    m_separatorV.setColour(windowColour(m_separatorV));
    // Its position is not kept: every start shows DirList at its design width.
    SplitterDrag::releaseSeparatorV(m_layout);
    m_placeWidgets();
}
