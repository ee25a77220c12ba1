// SPDX-License-Identifier: MIT
#include "window/window_geometry.h"

#include "shell/persisted_values.h"
#include "shell/stored_number.h"

#include <functional>

QList<Failure> WindowGeometry::restore()
{
    using namespace Persisted;
    QList<Failure> failures;
    // Each value gets its own try, so a Failure only loses that value, which keeps its default;
    // the failures are collected in reading order.
    const auto readInto = [&](const PersistedValue& value,
                              const std::function<void(float)>& apply) {
        try {
            apply(toSingle(Persisted::read(m_store, value)));
        } catch (const Failure& failure) {
            failures.append(failure);
        }
    };
    // Top, Left, Height and Width go to the requested outer geometry; the list heights go through
    // assignSize, which leaves a negative one unapplied.
    readInto(Top, [this](float twips) { m_requested.top = twips; });
    readInto(Left, [this](float twips) { m_requested.left = twips; });
    readInto(Height, [this](float twips) { m_requested.height = twips; });
    readInto(Width, [this](float twips) { m_requested.width = twips; });
    readInto(DirlistHeight, [this](float twips) { assignSize(m_layout.DirList.height, twips); });
    readInto(FilelistHeight, [this](float twips) { assignSize(m_layout.File1.height, twips); });
    return failures;
}

void WindowGeometry::saveListHeights()
{
    using namespace Persisted;
    // FilelistHeight is only tried when DirlistHeight was written, so a store that refused the
    // first write is not asked again.
    if (tryWrite(m_store, DirlistHeight, storedText(m_layout.DirList.height)))
        tryWrite(m_store, FilelistHeight, storedText(m_layout.File1.height));
}

void WindowGeometry::save(const ShownGeometry& shown)
{
    // Such a window is not where it will come back to: the geometry it had
    // stays stored.
    if (shown.state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    using namespace Persisted;
    const double dpi = shown.dpi;
    // Where the window is not placed by the program, the top left is replaced by the requested
    // position converted to pixels, which then goes through the same conversion below as the other
    // values.
    QRect frame = shown.frame;
    // Where the desktop places the window, its position is the one it was given.
    if (!shown.placed)
        frame.moveTopLeft(
            {twipsToPixels(m_requested.left, dpi), twipsToPixels(m_requested.top, dpi)});
    // write throws on failure, so a failure on Top leaves Left, Width and Height unwritten.
    write(m_store, Top, storedText(keptTwips(frame.y(), m_requested.top, dpi)));
    write(m_store, Left, storedText(keptTwips(frame.x(), m_requested.left, dpi)));
    write(m_store, Width, storedText(keptTwips(frame.width(), m_requested.width, dpi)));
    write(m_store, Height, storedText(keptTwips(frame.height(), m_requested.height, dpi)));
}
