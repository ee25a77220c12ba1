// SPDX-License-Identifier: MIT
#include "catalogue/catalogue.h"

#include "catalogue/application_record.h"
#include "catalogue/builtin_icons.h"
#include "catalogue/list_position.h"
#include "platform/failure.h"
#include "platform/file_icons.h"

#include <QCoreApplication>
#include <QIcon>
#include <QListWidget>
#include <QTimer>

#include <optional>

namespace {

constexpr int ImageSize = FileIcons::Size;

QPixmap toImageSize(const QPixmap& picture)
{
    if (picture.isNull() || picture.size() == QSize(ImageSize, ImageSize))
        return picture;
    return picture.scaled(ImageSize, ImageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

Catalogue::Catalogue(QListWidget& list, SettingsStore& store, const FileIcons& icons,
                     const ProgramInfo& program, QColor background, QObject* parent)
    : QObject(parent), m_list(list), m_records(store), m_icons(icons), m_program(program),
      m_background(background)
{
    for (int i = 0; i < BuiltinCount; ++i)
        m_imageList2 << builtinIcon(i).pixmap(QSize(ImageSize, ImageSize), 1.0);
}

void Catalogue::RedrawAll()
{
    if (m_rebuilding) {
        // Asked for from an event handled at one of the rebuild's yields:
        // the store may have changed, so build once more when this one ends.
        m_rebuildAgain = true;
        return;
    }
    m_rebuilding = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_rebuilding};
    // Records that cannot be read now leave the built-in tools listed; the
    // failure goes to the caller once the rebuild has ended as usual.
    std::optional<Failure> unread;
    do {
        m_rebuildAgain = false;
        unread.reset();
        try {
            rebuildOnce();
        } catch (const Failure& failure) {
            unread = failure;
        }
    } while (m_rebuildAgain);
    m_rebuilding = false;
    emit rebuilt();
    if (!m_deferred.isEmpty())
        QTimer::singleShot(0, this, &Catalogue::runDeferred);
    if (unread)
        throw *unread;
}

void Catalogue::whenIdle(std::function<void()> command)
{
    if (!m_rebuilding) {
        command();
        return;
    }
    m_deferred.append(std::move(command));
}

void Catalogue::runDeferred()
{
    while (!m_deferred.isEmpty() && !m_rebuilding)
        m_deferred.takeFirst()();
}

bool Catalogue::ResetImageList()
{
    m_imageList1.clear();
    addImage(dummyPicture(), QStringLiteral("dummy"));
    m_list.setViewMode(QListView::IconMode);
    m_list.setIconSize(QSize(ImageSize, ImageSize));
    // A long list is laid out a batch at a time between events, so neither
    // the rebuild nor the window waits for all of it.
    m_list.setLayoutMode(QListView::Batched);
    return true;
}

void Catalogue::rebuildOnce()
{
    ResetImageList();
    // The items go even if the reset had failed, so that the list never
    // holds more items than the tables describe.
    m_list.clear();
    m_builtinTools.clear();
    m_customApplications.clear();
    yieldToEvents();

    m_builtinTools = builtinTools(m_program);
    for (int i = 0; i < int(m_builtinTools.size()); ++i) {
        const ApplicationEntry& tool = m_builtinTools.at(i);
        addItem(tool.Name, addImage(builtinPicture(i, tool)), false);
    }

    const QList<std::pair<QString, QString>> records = m_records.pairs();
    for (const auto& [key, value] : records) {
        ApplicationEntry entry;
        try {
            entry = ApplicationRecord::parse(value);
        } catch (const Failure&) {
            // An unreadable record stays in the store as it is, and the
            // records after it are still listed.
            continue;
        }
        entry.Key = key;
        entry.Stored = value;
        const QPixmap picture = m_icons.ExtractIcon(entry.Icon, m_background);
        m_customApplications.append(entry);
        addItem(entry.Name, addImage(picture), true);
        // Yielding after every item would lay the whole list out and paint
        // it again for each one; once a frame keeps the window as live.
        if (m_sinceYield.elapsed() >= YieldIntervalMs)
            yieldToEvents();
    }
    yieldToEvents();
}

void Catalogue::yieldToEvents()
{
    // Lets the window paint and take input while the list is being built.
    QCoreApplication::processEvents();
    m_sinceYield.start();
}

QPixmap Catalogue::builtinPicture(int index, const ApplicationEntry& tool) const
{
    if (tool.Icon != QLatin1String(InternIcon)) {
        // An icon file that cannot be read as a picture gets the suite's own.
        const QPixmap picture =
            toImageSize(QIcon(tool.Icon).pixmap(QSize(ImageSize, ImageSize), 1.0));
        if (!picture.isNull())
            return picture;
    }
    return m_imageList2.value(index);
}

int Catalogue::addImage(const QPixmap& picture, const QString& key)
{
    m_imageList1.append({toImageSize(picture), key});
    return int(m_imageList1.size());
}

void Catalogue::addItem(const QString& text, int imageIndex, bool editable)
{
    auto* item = new QListWidgetItem(QIcon(m_imageList1.at(imageIndex - 1).picture), text);
    item->setData(ImageIndexRole, imageIndex);
    if (editable)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    else
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    m_list.addItem(item);
}

const ApplicationEntry* Catalogue::entryAt(int position) const
{
    if (position >= 1 && position <= int(m_builtinTools.size()))
        return &m_builtinTools.at(position - 1);
    const int slot = position - BuiltinCount;
    if (position > BuiltinCount && slot <= int(m_customApplications.size()))
        return &m_customApplications.at(slot - 1);
    return nullptr;
}

int Catalogue::selectedPosition() const
{
    return ::selectedPosition(m_list);
}

void Catalogue::appendCustom(const ApplicationEntry& entry)
{
    const QPixmap picture = m_icons.ExtractIcon(entry.Icon, m_background);
    m_customApplications.append(entry);
    addItem(entry.Name, addImage(picture), true);
}

void Catalogue::setTarget(int position, const QString& target, const QString& stored)
{
    if (!isCustom(position) || !entryAt(position))
        return;
    ApplicationEntry& entry = m_customApplications[position - BuiltinCount - 1];
    entry.Target = target;
    entry.Stored = stored;
}

void Catalogue::setName(int position, const QString& name, const QString& stored)
{
    if (!isCustom(position) || !entryAt(position))
        return;
    ApplicationEntry& entry = m_customApplications[position - BuiltinCount - 1];
    entry.Name = name;
    entry.Stored = stored;
    if (QListWidgetItem* item = m_list.item(position - 1); item && item->text() != name)
        item->setText(name);
}
