// SPDX-License-Identifier: MIT
#include "window/help_commands.h"

#include "language/language.h"
#include "window/about.h"

// Forwards the Help menu's two entries to the context help or a modal About dialog; a click in the
// application list sets which tool's help is current, and both that click and a language change
// reload the help for it in the current base language.
HelpCommands::HelpCommands(const ProgramInfo& program, const Language& language,
                           MessageBoxes& messages, HelpViewer& viewer, QWidget& window)
    : m_program(program), m_language(language), m_messages(messages), m_viewer(viewer),
      m_window(window)
{
}

void HelpCommands::MnuHelp_Click(int index)
{
    switch (index) {
    case 0:
        m_help.showHelp(m_language, m_messages, m_viewer);
        break;
    case 1: {
        // Lives on the stack: exec() runs it modally, so it is closed before it is destroyed.
        About about(m_program, &m_window);
        about.exec();
        break;
    }
    default:
        break;
    }
}

void HelpCommands::helpForPosition(int position)
{
    // The list position is turned into a tool index before it is stored.
    m_help.setCurrentHelpIndex(ContextHelp::toolIndexOfPosition(position));
    UpdateCurrentHelp();
}

void HelpCommands::UpdateCurrentHelp()
{
    m_help.UpdateCurrentHelp(m_help.currentHelpIndex(), m_language.base());
}
