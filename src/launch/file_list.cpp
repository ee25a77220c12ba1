// SPDX-License-Identifier: MIT
#include "launch/file_list.h"

#include "platform/directory_scan.h"
#include "platform/file_names.h"

#include <QAbstractListModel>
#include <QDir>

#include <memory>

namespace {

// Entries read on the spot before the rest goes to the worker: enough for
// any ordinary directory, little enough to keep the window responsive.
constexpr int EntriesReadAtOnce = 2048;
// Entries the worker reads between checks that its read is still wanted.
constexpr int EntriesPerStep = 4096;

} // namespace

class FileNameModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_names.size());
    }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_names.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return FileNames::shown(m_names.at(index.row()));
        return {};
    }
    [[nodiscard]] QString name(int row) const { return m_names.value(row); }
    [[nodiscard]] int rowOf(const QString& name) const { return int(m_names.indexOf(name)); }
    void setNames(QStringList names)
    {
        beginResetModel();
        m_names = std::move(names);
        endResetModel();
    }

private:
    QStringList m_names;
};

FileList::FileList(QWidget* parent) : QListView(parent), m_model(new FileNameModel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // Lays a long list out in slices between events.
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    m_pool.setMaxThreadCount(1);
}

FileList::~FileList()
{
    ++m_generation;
    m_pool.waitForDone();
}

void FileList::setPath(const QString& path)
{
    const bool same = path == m_path;
    m_path = path;
    read(same);
}

void FileList::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    read(false);
}

void FileList::refresh()
{
    read(true);
}

void FileList::read(bool keepShown)
{
    const quint64 generation = ++m_generation;
    const QString keepName = keepShown ? fileName() : QString();
    // Names of another directory must never stand beside this path.
    if (!keepShown && count() > 0)
        m_model->setNames({});
    auto scan = std::make_shared<DirectoryScan>(QDir::fromNativeSeparators(m_path),
                                                FileNamePatterns(m_pattern));
    if (scan->read(EntriesReadAtOnce)) {
        QStringList names = scan->takeNames();
        DirectoryScan::sortNames(names);
        showNames(generation, std::move(names), keepName);
        return;
    }
    m_reading = true;
    m_pool.start([this, scan, generation, keepName] {
        const auto wanted = [&] {
            return m_generation.load() == generation;
        };
        while (wanted() && !scan->read(EntriesPerStep)) {
        }
        if (!wanted())
            return;
        QStringList names = scan->takeNames();
        DirectoryScan::sortNames(names);
        if (!wanted())
            return;
        // The window waits for this object's worker before it goes, so
        // `this` outlives the call; a delivery it no longer wants is dropped.
        QMetaObject::invokeMethod(
            this,
            [this, generation, names = std::move(names), keepName]() mutable {
                showNames(generation, std::move(names), keepName);
            },
            Qt::QueuedConnection);
    });
}

void FileList::showNames(quint64 generation, QStringList names, const QString& keepName)
{
    if (generation != m_generation.load())
        return;
    m_reading = false;
    m_model->setNames(std::move(names));
    if (!keepName.isEmpty()) {
        const int row = m_model->rowOf(keepName);
        if (row >= 0)
            setCurrentRow(row);
    }
    emit listed();
}

QString FileList::fileName() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return {};
    return m_model->name(current.row());
}

int FileList::count() const
{
    return m_model->rowCount();
}

QString FileList::name(int row) const
{
    return m_model->name(row);
}

void FileList::setCurrentRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid()) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}
