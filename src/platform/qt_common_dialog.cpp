// SPDX-License-Identifier: MIT
#include "platform/qt_common_dialog.h"

#include "platform/file_name_patterns.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

// Lists the files that the dialog's chosen filter takes. Qt's own filter
// only matches names, and an executable file on Linux has no name of its
// own kind: the file system model greys out nothing and hides nothing, and
// this reads the chosen filter's patterns from it and decides.
class ChosenFilter final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Every file listed can be chosen, also one that no name pattern takes.
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return QSortFilterProxyModel::flags(index) | Qt::ItemIsEnabled;
    }

    // The file system model sorts as a file dialog should (directories
    // first); this keeps its order.
    void sort(int column, Qt::SortOrder order) override { sourceModel()->sort(column, order); }

    // The file system model writes sizes and dates in the system's locale;
    // the dialog speaks the interface language, whose locale is the default
    // one. Both come from what the model has already read, so the file
    // system is not asked again here.
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole &&
            (index.column() == SizeColumn || index.column() == DateColumn)) {
            const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
            const QModelIndex source = mapToSource(index);
            if (index.column() == DateColumn)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            if (!files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
        }
        return QSortFilterProxyModel::data(index, role);
    }

protected:
    [[nodiscard]] bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
        const QModelIndex index = files->index(row, 0, parent);
        // Directories stay, so that every file can be reached.
        if (files->isDir(index))
            return true;
        readPatterns(files->nameFilters());
        if (m_every || m_names.matches(files->fileName(index)))
            return true;
        if (!m_executables)
            return false;
        const QFileInfo file = files->fileInfo(index);
        return file.isFile() && file.isExecutable();
    }

private:
    // The file system model's columns: name, size, type, date modified.
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;

    void readPatterns(const QStringList& patterns) const
    {
        if (patterns == m_patterns)
            return;
        m_patterns = patterns;
        QStringList names = patterns;
        m_executables = names.removeAll(QLatin1String(CommonDialog::ExecutableFiles)) > 0;
        m_every = patterns.isEmpty() || names.contains(QLatin1String("*"));
        m_names = FileNamePatterns(names.join(QLatin1Char(';')));
    }

    mutable QStringList m_patterns{QStringLiteral("<none read>")};
    mutable FileNamePatterns m_names;
    mutable bool m_executables = false;
    mutable bool m_every = true;
};

// Qt sizes the detail columns for short English texts ("128.88 GB"), so a
// longer size or date is cut. As rows come in, each column grows to what
// its texts need, never shrinking one the user widened, and the dialog
// widens to show them all where the screen has room.
void fitColumns(QFileDialog& dialog, QTreeView& details)
{
    QHeaderView* header = details.header();
    // What a column's texts need is public as an item view's, not as a tree's.
    const QAbstractItemView& view = details;
    for (int column = 1; column < header->count(); ++column) {
        const int needed =
            std::max(view.sizeHintForColumn(column), header->sectionSizeHint(column));
        if (header->sectionSize(column) < needed)
            header->resizeSection(column, needed);
    }
    // Before it is shown the dialog has no layout to measure.
    const int missing = header->length() - details.viewport()->width();
    if (!dialog.isVisible() || missing <= 0)
        return;
    const QScreen* screen = dialog.screen();
    const int room =
        screen ? screen->availableGeometry().width() - dialog.frameGeometry().width() : missing;
    if (room > 0)
        dialog.resize(dialog.width() + std::min(missing, room), dialog.height());
}

} // namespace

QStringList QtCommonDialog::nameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // Qt reads the patterns from the last parentheses, separated by
        // blanks, and with their details hidden shows what comes before:
        // the description as it was given.
        result << parts.at(i).trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')');
    }
    return result;
}

std::unique_ptr<QFileDialog> QtCommonDialog::makeDialog(const QString& filter,
                                                        const QString& fileName) const
{
    auto dialog = std::make_unique<QFileDialog>(m_parent);
    dialog->setObjectName(QStringLiteral("CMDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    auto* chosen = new ChosenFilter(dialog.get());
    dialog->setProxyModel(chosen);
    // The filter decides what is listed; the model only keeps the chosen
    // filter's patterns for it.
    if (auto* files = qobject_cast<QFileSystemModel*>(chosen->sourceModel()))
        files->setNameFilterDisables(true);
    // Qt's file dialog has one detail view. The model changes in bursts
    // while a directory is read: its columns are fitted once a burst is over.
    if (auto* details = dialog->findChild<QTreeView*>()) {
        auto* fit = new QTimer(details);
        fit->setSingleShot(true);
        fit->setInterval(0);
        QObject::connect(fit, &QTimer::timeout, details,
                         [shown = dialog.get(), details] { fitColumns(*shown, *details); });
        const auto later = [fit] {
            fit->start();
        };
        QObject::connect(chosen, &QAbstractItemModel::rowsInserted, fit, later);
        QObject::connect(chosen, &QAbstractItemModel::dataChanged, fit, later);
        QObject::connect(chosen, &QAbstractItemModel::layoutChanged, fit, later);
        QObject::connect(chosen, &QAbstractItemModel::modelReset, fit, later);
    }
    const QStringList filters = nameFilters(filter);
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    if (!fileName.isEmpty()) {
        const QFileInfo last(fileName);
        if (last.dir().exists())
            dialog->setDirectory(last.dir());
        dialog->selectFile(last.fileName());
    }
    return dialog;
}

std::optional<QString> QtCommonDialog::askOpenFile(const QString& filter, const QString& fileName)
{
    const std::unique_ptr<QFileDialog> dialog = makeDialog(filter, fileName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog->selectedFiles().constFirst());
}
