// SPDX-License-Identifier: MIT
#pragma once

#include "platform/message_boxes.h"
#include "window/desktop_services.h"
#include "window/form1.h"

namespace Bench {

// Counts the messages instead of showing them, so that a benchmark runs
// on without a box waiting for a click.
class CountedMessages final : public MessageBoxes {
public:
    void show(const QString&, int, const std::optional<QString>&) override { ++count; }
    int count = 0;
};

// The window's services from `services`, its messages counted by `messages`.
inline Form1::Services quietServices(DesktopServices& services, MessageBoxes& messages)
{
    const Form1::Services real = services.forWindow();
    return {real.store,     messages,     real.volumes,   real.program, real.helpViewer,
            real.processes, real.desktop, real.fileIcons, real.CMDialog};
}

} // namespace Bench
