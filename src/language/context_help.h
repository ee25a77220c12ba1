// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

class HelpViewer;
class Language;
class MessageBoxes;
struct ProgramInfo;

// The Help command's state: the current-help index (which tool's help the
// user asks for) and the application help file chosen from it and the
// language. The help files lie beside the program, one per tool and language.
class ContextHelp {
public:
    explicit ContextHelp(const ProgramInfo& program);

    // The tool index of a list position (1-based): the five tools after TAV
    // have help files, indices 1 to 5; every other entry has none (0).
    [[nodiscard]] static qint16 toolIndexOfPosition(int position);
    // The help file's name for a tool and a language base ("tavconve.hlp"):
    // French has its own files, every other language the English ones. Empty
    // when the index names no tool.
    [[nodiscard]] static QString helpFileName(qint16 index, qint16 base);

    [[nodiscard]] qint16 currentHelpIndex() const { return m_currentHelpIndex; }
    void setCurrentHelpIndex(qint16 index) { m_currentHelpIndex = index; }
    // The full path of the help file that Help opens; empty for none.
    [[nodiscard]] QString applicationHelpFile() const { return m_applicationHelpFile; }

    // Chooses the application help file for tool `index` in the language of
    // `base`. Whether the file exists is found out only when Help opens it.
    void UpdateCurrentHelp(const qint16& index, qint16 base);

    // Help > Help: opens the application help file with the help viewer, or
    // says in the current language that there is none (also when it is set
    // but missing) or that it could not be opened.
    void showHelp(const Language& language, MessageBoxes& messages, HelpViewer& viewer) const;

private:
    const ProgramInfo& m_program;
    qint16 m_currentHelpIndex = 0;
    QString m_applicationHelpFile;
};
