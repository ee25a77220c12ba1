// SPDX-License-Identifier: MIT
#include "catalogue/dropped_files.h"

#include "catalogue/application_entry.h"
#include "catalogue/application_records.h"
#include "catalogue/catalogue.h"
#include "language/language.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

#include <QFileInfo>
#include <QLocale>
#include <QScopedValueRollback>

DroppedFiles::DroppedFiles(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{
    // A timer of no interval fires on the loop's next turn, after the
    // paints and the input that came meanwhile.
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    connect(&m_nextTurn, &QTimer::timeout, this, &DroppedFiles::takeBatch);
}

void DroppedFiles::add(const QList<DroppedFile>& files)
{
    if (files.isEmpty())
        return;
    m_drops.push_back({files});
    // While a batch's message is open, the batch asks for the next turn once it is closed.
    if (!m_taking && !m_nextTurn.isActive())
        m_nextTurn.start();
}

void DroppedFiles::takeBatch()
{
    if (m_drops.empty())
        return;
    {
        // A message shown by the batch runs an event loop, which may bring
        // another drop: it waits in line, behind the one in front.
        const QScopedValueRollback taking(m_taking, true);
        if (takeBatchOf(m_drops.front()))
            m_drops.pop_front();
    }
    if (!m_drops.empty())
        m_nextTurn.start();
}

bool DroppedFiles::takeBatchOf(Drop& drop)
{
    if (!drop.started) {
        drop.started = true;
        if (!m_context.catchUp())
            return true;
    }
    QList<ApplicationEntry> entries;
    std::optional<QString> refusal;
    while (drop.next < drop.files.size() && entries.size() < BatchSize) {
        const DroppedFile& file = drop.files.at(drop.next);
        ApplicationEntry entry;
        entry.Name = file.name.value_or(QFileInfo(file.path).fileName());
        entry.Target = file.path;
        entry.Icon = file.path;
        refusal = m_context.refusalOf(entry);
        if (refusal)
            break;
        entries << std::move(entry);
        ++drop.next;
    }
    MessageBoxes& messages = m_context.messages;
    const Language& language = m_context.language;
    QList<ApplicationEntry> added;
    try {
        // The free numbers are found and taken in the transaction, so that
        // another copy of the program adding at the same time loses nothing.
        if (!entries.isEmpty())
            added = m_context.catalogue.records().addAll(entries);
    } catch (const Failure& failure) {
        // Nothing of this batch was stored, and the rest is not tried; what
        // the batches before it stored stays, and the user is told so.
        const QLocale locale; // the interface language's
        messages.show(drop.stored == 0
                          ? language.text(Text::ApplicationsNotStored).arg(failure.description)
                          : language.text(Text::DropPartlyStored)
                                .arg(failure.description, locale.toString(drop.stored),
                                     locale.toString(drop.files.size())),
                      MessageBoxes::Critical);
        return true;
    }
    drop.stored += added.size();
    // Listed only once stored, so that the list never shows an entry the
    // next start would not find.
    m_context.catalogue.appendCustom(added);
    if (added.size() < entries.size()) {
        // Every number is taken; overwriting one would lose an application.
        messages.show(language.text(Text::AllNumbersTaken), MessageBoxes::Exclamation);
        return true;
    }
    if (refusal) {
        messages.show(*refusal, MessageBoxes::Exclamation);
        return true;
    }
    return drop.next >= drop.files.size();
}
