// SPDX-License-Identifier: MIT
#include "launch/directory_completer.h"

#include <QAbstractItemView>
#include <QLineEdit>

DirectoryCompleter::DirectoryCompleter(QLineEdit& field, FileSystemWorker& fileSystem,
                                       DirectoryCompletions::Lister lister, QObject* parent)
    : QCompleter(parent), m_field(field),
      m_completions(new DirectoryCompletions(fileSystem, std::move(lister), this))
{
    setModel(m_completions);
    setCaseSensitivity(Qt::CaseSensitive);
    setCompletionMode(QCompleter::PopupCompletion);
    // Only what the user types asks for names: a completion highlighted in
    // the list, or a text set by the program, leaves the list as it is.
    connect(&m_field, &QLineEdit::textEdited, this, &DirectoryCompleter::textEdited);
    connect(m_completions, &DirectoryCompletions::listed, this, &DirectoryCompleter::show);
}

void DirectoryCompleter::textEdited(const QString& text)
{
    m_completions->complete(text);
    show();
}

void DirectoryCompleter::show()
{
    // Names that come after the field was closed, or while a message has
    // the focus, show nothing.
    if (!m_field.isVisible() || !(m_field.hasFocus() || popup()->isVisible()))
        return;
    setCompletionPrefix(m_field.text());
    complete();
}
