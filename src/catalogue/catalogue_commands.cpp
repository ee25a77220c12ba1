// SPDX-License-Identifier: MIT
#include "catalogue/catalogue_commands.h"

#include "catalogue/application_record.h"
#include "catalogue/catalogue.h"
#include "catalogue/label_edit_delegate.h"
#include "language/language.h"
#include "platform/common_dialog.h"
#include "platform/desktop_entry.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {
const QString ApplicationsFilter =
    QStringLiteral("Applications (*.exe;*.bat;*.com)|*.exe;*.bat;*.com|All files (*.*)|*.*");
const QString IconFilter = QStringLiteral("Icon files (*.ico;*.exe)|*.ico;*.exe");

QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files << url.toLocalFile();
    }
    return files;
}
} // namespace

CatalogueCommands::CatalogueCommands(const Context& context, QObject* parent)
    : QObject(parent), m_context(context)
{
    QListWidget& list = m_context.catalogue.list();
    list.setItemDelegate(new LabelEditDelegate(
        [this](int position, const QString& newString) {
            return LVApplications_AfterLabelEdit(position, newString);
        },
        &list));
    m_list = &list;
    m_viewport = list.viewport();
    list.installEventFilter(this);
    list.viewport()->installEventFilter(this);
    list.viewport()->setAcceptDrops(true);
}

void CatalogueCommands::mnuSetAppl_Click()
{
    m_context.catalogue.whenIdle([this] { addApplication(); });
}

void CatalogueCommands::mnuProp_Click(int index)
{
    m_context.catalogue.whenIdle([this, index] {
        const int position = m_context.catalogue.selectedPosition();
        switch (index) {
        case ChangeIcon:
            changeIcon(position);
            break;
        case ChangeTarget:
            changeTarget(position);
            break;
        case Rename:
            rename(position);
            break;
        case Remove:
            remove(position);
            break;
        default:
            break;
        }
    });
}

void CatalogueCommands::LVApplications_ItemClick(int position)
{
    setCommandsEnabled(Catalogue::isCustom(position));
}

void CatalogueCommands::LVApplications_KeyUp(int key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift);
    if (key != Qt::Key_F2)
        return;
    m_context.catalogue.whenIdle([this] {
        const int position = m_context.catalogue.selectedPosition();
        // The built-in tools' items are not editable, so F2 on them does nothing.
        QListWidgetItem* item = m_context.catalogue.list().item(position - 1);
        if (item && (item->flags() & Qt::ItemIsEditable))
            m_context.catalogue.list().editItem(item);
    });
}

bool CatalogueCommands::LVApplications_AfterLabelEdit(int position, const QString& newString)
{
    Catalogue& catalogue = m_context.catalogue;
    // Reported by nothing but the item keeping its text: a built-in tool,
    // an item that a rebuild is replacing.
    if (catalogue.isRebuilding() || !Catalogue::isCustom(position) || !catalogue.entryAt(position))
        return true;
    if (!ApplicationRecord::canHold(newString)) {
        m_context.messages.show(m_context.language.text(Text::NameHasSeparator).arg(newString),
                                MessageBoxes::Exclamation);
        return true;
    }
    const ApplicationEntry entry = *catalogue.entryAt(position);
    const QString value =
        ApplicationRecord::withField(entry.Stored, ApplicationRecord::Field::Name, newString);
    // The item keeps its text unless the record was written. The user is
    // told once the edit has ended, and the list, which cannot be rebuilt
    // under the edit, is rebuilt then.
    bool written = false;
    try {
        written = catalogue.records().replace(entry, value);
    } catch (const Failure& failure) {
        QTimer::singleShot(0, this,
                           [this, description = failure.description] { showFailure(description); });
        return true;
    }
    if (!written) {
        QTimer::singleShot(0, this, [this] {
            m_context.catalogue.whenIdle([this] { reportChangedElsewhere(); });
        });
        return true;
    }
    catalogue.setName(position, newString, value);
    return false;
}

void CatalogueCommands::addDroppedFiles(const QStringList& paths)
{
    m_context.catalogue.whenIdle([this, paths] {
        for (const QString& path : paths) {
            const QFileInfo file(path);
            std::optional<QString> name;
            if (file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
                name = desktopEntryName(path);
            if (!addEntry(name.value_or(file.fileName()), path, path))
                break;
        }
    });
}

bool CatalogueCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Compared by address only: the list may be part-way through its
    // destruction when its last events arrive.
    if (watched == m_list && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        LVApplications_KeyUp(key->key(), key->modifiers());
    } else if (watched == m_viewport) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (localFiles(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = localFiles(drop->mimeData());
            if (files.isEmpty())
                return false;
            drop->acceptProposedAction();
            addDroppedFiles(files);
            return true;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CatalogueCommands::addApplication()
{
    const QString path = chooseFile(ApplicationsFilter, nullptr);
    if (path.isEmpty())
        return;
    addEntry(path, path, path);
}

bool CatalogueCommands::addEntry(const QString& name, const QString& target, const QString& icon)
{
    if (refuseSeparator(target) || refuseSeparator(icon))
        return false;
    if (!ApplicationRecord::canHold(name)) {
        m_context.messages.show(m_context.language.text(Text::NameHasSeparator).arg(name),
                                MessageBoxes::Exclamation);
        return false;
    }
    Catalogue& catalogue = m_context.catalogue;
    ApplicationEntry entry;
    entry.Name = name;
    entry.Target = target;
    entry.Icon = icon;
    // The number is looked up and taken in one step, so that another copy
    // of the program adding at the same time cannot take it too.
    std::optional<ApplicationEntry> added;
    try {
        added = catalogue.records().add(entry);
    } catch (const Failure& failure) {
        showFailure(failure.description);
        return false;
    }
    if (!added) {
        // Every number is taken; overwriting one would lose an application.
        m_context.messages.show(m_context.language.text(Text::AllNumbersTaken),
                                MessageBoxes::Exclamation);
        return false;
    }
    // Listed only once stored, so that the list never shows an entry the
    // next start would not find.
    catalogue.appendCustom(*added);
    return true;
}

void CatalogueCommands::changeIcon(int position)
{
    const ApplicationEntry* selected = selectedCustom(position);
    if (!selected)
        return;
    ApplicationEntry entry = *selected;
    const QString path = chooseFile(IconFilter, nullptr);
    if (path.isEmpty() || refuseSeparator(path))
        return;
    if (!store(entry,
               ApplicationRecord::withField(entry.Stored, ApplicationRecord::Field::Icon, path)))
        return;
    rebuild();
}

void CatalogueCommands::changeTarget(int position)
{
    const ApplicationEntry* selected = selectedCustom(position);
    if (!selected)
        return;
    ApplicationEntry entry = *selected;
    const QString path = chooseFile(ApplicationsFilter, &entry.Target);
    if (path.isEmpty() || refuseSeparator(path))
        return;
    const QString value =
        ApplicationRecord::withField(entry.Stored, ApplicationRecord::Field::Target, path);
    if (!store(entry, value))
        return;
    // The dialog ran an event loop: change the entry only if it is still there.
    const ApplicationEntry* now = m_context.catalogue.entryAt(position);
    if (now && now->Key == entry.Key && now->Stored == entry.Stored)
        m_context.catalogue.setTarget(position, path, value);
}

void CatalogueCommands::rename(int position)
{
    if (!selectedCustom(position))
        return;
    m_context.catalogue.list().editItem(m_context.catalogue.list().item(position - 1));
}

void CatalogueCommands::remove(int position)
{
    const ApplicationEntry* selected = selectedCustom(position);
    if (!selected)
        return;
    const ApplicationEntry entry = *selected;
    bool removed = false;
    try {
        removed = m_context.catalogue.records().remove(entry);
    } catch (const Failure& failure) {
        showFailure(failure.description);
        return;
    }
    if (removed)
        rebuild();
    else
        reportChangedElsewhere();
    m_context.catalogue.list().clearSelection();
    setCommandsEnabled(false);
}

void CatalogueCommands::rebuild()
{
    try {
        m_context.catalogue.RedrawAll();
    } catch (const Failure& failure) {
        showFailure(failure.description);
    }
}

bool CatalogueCommands::store(const ApplicationEntry& entry, const QString& value)
{
    bool written = false;
    try {
        written = m_context.catalogue.records().replace(entry, value);
    } catch (const Failure& failure) {
        showFailure(failure.description);
        return false;
    }
    if (!written)
        reportChangedElsewhere();
    return written;
}

void CatalogueCommands::reportChangedElsewhere()
{
    m_context.messages.show(m_context.language.text(Text::RecordChangedElsewhere),
                            MessageBoxes::Exclamation);
    rebuild();
}

QString CatalogueCommands::chooseFile(const QString& filter, const QString* preset)
{
    CommonDialog& dialog = m_context.CMDialog;
    dialog.setFilter(filter);
    if (preset)
        dialog.setFileName(*preset);
    dialog.setCancelError(true);
    try {
        dialog.ShowOpen();
    } catch (const Failure& failure) {
        if (failure.number != Failure::CancelError)
            showFailure(failure.description);
        return {};
    }
    return dialog.fileName();
}

const ApplicationEntry* CatalogueCommands::selectedCustom(int position)
{
    const ApplicationEntry* entry = m_context.catalogue.entryAt(position);
    if (!entry) {
        showFailure(m_context.language.text(Text::NoEntrySelected));
        return nullptr;
    }
    if (!Catalogue::isCustom(position)) {
        m_context.messages.show(m_context.language.text(Text::BuiltinToolUnchangeable),
                                MessageBoxes::Exclamation);
        return nullptr;
    }
    return entry;
}

bool CatalogueCommands::refuseSeparator(const QString& path)
{
    if (ApplicationRecord::canHold(path))
        return false;
    m_context.messages.show(m_context.language.text(Text::PathHasSeparator).arg(path),
                            MessageBoxes::Exclamation);
    return true;
}

void CatalogueCommands::setCommandsEnabled(bool enabled)
{
    for (QAction* action : m_context.mnuProp) {
        if (action)
            action->setEnabled(enabled);
    }
}

void CatalogueCommands::showFailure(const QString& description)
{
    m_context.messages.show(description, MessageBoxes::Critical);
}
