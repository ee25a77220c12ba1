// SPDX-License-Identifier: MIT
#include "platform/qt_common_dialog.h"

#include "platform/file_name_patterns.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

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
