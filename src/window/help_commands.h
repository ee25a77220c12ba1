// SPDX-License-Identifier: MIT
#pragma once

#include "language/context_help.h"

class HelpViewer;
class Language;
class MessageBoxes;
class QWidget;
struct ProgramInfo;

// The Help menu. Help (F1) opens the help of the tool last clicked in the
// application list, in the current language; About shows the About window
// over `window`.
class HelpCommands {
public:
    HelpCommands(const ProgramInfo& program, const Language& language, MessageBoxes& messages,
                 HelpViewer& viewer, QWidget& window);

    [[nodiscard]] const ContextHelp& help() const { return m_help; }
    // Help > Help (0) or Help > About (1).
    void MnuHelp_Click(int index);
    // The list's entry at `position` was clicked: Help opens its help from now on.
    void helpForPosition(int position);
    // The language changed: Help opens the file in the new one.
    void UpdateCurrentHelp();

private:
    const ProgramInfo& m_program;
    const Language& m_language;
    MessageBoxes& m_messages;
    HelpViewer& m_viewer;
    QWidget& m_window;
    ContextHelp m_help{m_program};
};
