// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"
#include "window/form_layout.h"
#include "window/outer_geometry.h"

#include <QList>
#include <QRect>

class SettingsStore;

// The window as the exit finds it.
struct ShownGeometry {
    QRect frame;     // the outer rectangle, frame included, in device-independent pixels
    double dpi = 96; // the window's logical dots per inch
    Qt::WindowStates state;
    // False where the desktop places windows itself (Wayland): the position
    // shown is not known to the program.
    bool placed = true;
};

// The window's kept geometry: the outer geometry asked for and the layout
// model, whose list heights are kept. The one place that reads and writes
// "Top", "Left", "Height", "Width", "DirlistHeight" and "FilelistHeight".
class WindowGeometry {
public:
    explicit WindowGeometry(SettingsStore& store) : m_store(store) {}

    // The layout model; DirList's and File1's heights are the kept ones.
    [[nodiscard]] FormLayout& layout() { return m_layout; }
    [[nodiscard]] const FormLayout& layout() const { return m_layout; }
    // The outer geometry asked for, in twips: the design's until restore(),
    // then the stored one, then what the window was given of it.
    [[nodiscard]] const OuterGeometry& requested() const { return m_requested; }
    void setRequested(const OuterGeometry& requested) { m_requested = requested; }

    // Start-up: reads each value on its own; one that cannot be read keeps
    // its default and the others still apply. Returns the failures in order.
    [[nodiscard]] QList<Failure> restore();
    // After a splitter drag. Says nothing when they cannot be saved: a store
    // found unusable was reported at start, and the exit tells of any other
    // write failure.
    void saveListHeights();
    // The exit: saves the outer geometry `shown`, nothing while the window
    // is minimised, maximised or full screen. Throws Failure.
    void save(const ShownGeometry& shown);

private:
    SettingsStore& m_store;
    FormLayout m_layout;
    OuterGeometry m_requested = DefaultOuterGeometry;
};
