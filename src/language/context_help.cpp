// SPDX-License-Identifier: MIT
#include "language/context_help.h"

#include "language/language.h"
#include "platform/failure.h"
#include "platform/help_viewer.h"
#include "platform/message_boxes.h"
#include "platform/program_info.h"

#include <QFileInfo>

// Maps a list position to a tool index, and that index and a language base to a help file beside
// the program, which showHelp opens on request. The file path starts empty, so UpdateCurrentHelp
// must run before showHelp can find anything. An empty path, or one that no file matches in any
// case, gives the unavailable message instead.
ContextHelp::ContextHelp(const ProgramInfo& program) : m_program(program) {}

// Position 1 and every position past 6 map to 0; position 4 gives index 3.
qint16 ContextHelp::toolIndexOfPosition(int position)
{
    // Positions 2 to 6: DAReziv, TAVGri, TAVConv, TAVTabl, ZAVerodu.
    return position >= 2 && position <= 6 ? qint16(position - 1) : qint16(0);
}

QString ContextHelp::helpFileName(qint16 index, qint16 base)
{
    // Stems[index - 1] is the name's stem: index 3 with base 1000 (English) gives "tavconv" + 'e'
    // + ".hlp".
    static constexpr const char* Stems[] = {"dareziv", "tavgri", "tavconv", "tavtabl", "tavsimp"};
    if (index < 1 || index > 5)
        return {};
    // A base that names no language gets the English files.
    const InterfaceLanguage* language = Language::find(base);
    const char suffix = language ? language->helpSuffix : 'e';
    return QLatin1String(Stems[index - 1]) + QLatin1Char(suffix) + QLatin1String(".hlp");
}

void ContextHelp::UpdateCurrentHelp(const qint16& index, qint16 base)
{
    const QString name = helpFileName(index, base);
    m_applicationHelpFile =
        name.isEmpty() ? QString() : m_program.directory + QLatin1Char('/') + name;
}

void ContextHelp::showHelp(const Language& language, MessageBoxes& messages,
                           HelpViewer& viewer) const
{
    const QFileInfo chosen(m_applicationHelpFile);
    // Help files beside the program may be spelt in any case.
    const std::optional<QString> file = m_applicationHelpFile.isEmpty()
                                            ? std::nullopt
                                            : findFileNoCase(chosen.path(), chosen.fileName());
    if (!file) {
        messages.show(language.text(Text::HelpUnavailable), MessageBoxes::Exclamation);
        return;
    }
    try {
        // A Failure from the viewer becomes a critical message naming the file, then the system's
        // description after a carriage return; other exceptions pass on.
        viewer.showHelp(*file);
    } catch (const Failure& failure) {
        messages.show(language.text(Text::HelpCannotOpen).arg(*file) + QLatin1Char('\r') +
                          failure.description,
                      MessageBoxes::Critical);
    }
}
