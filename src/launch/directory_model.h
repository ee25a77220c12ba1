// SPDX-License-Identifier: MIT
#pragma once

#include "launch/directory_names_model.h"
#include "platform/failure.h"

#include <QIcon>
#include <QStringList>

#include <array>
#include <optional>

#include "shell/working_directory.h"

// The chosen working directory's place in the tree, as a classic directory
// list shows it: its ancestors from the root down, then its subdirectories
// one level deeper. List indexes: -1 the chosen directory, -2, -3 ... its
// ancestors, 0 and up its subdirectories. The model follows the directory:
// subdirectories created, removed or renamed there come and go after a
// re-read on a worker thread. Paths are in FileNames' form: a name that is
// not UTF-8 keeps its bytes and shows with replacement characters.
class DirectoryModel : public DirectoryNamesModel {
    Q_OBJECT
public:
    // A row's depth in the tree: 0 for the root.
    static constexpr int DepthRole = Qt::UserRole + 1;

    explicit DirectoryModel(WorkingDirectory& workingDirectory, QObject* parent = nullptr);

    // The directory shown: the chosen one, native form, no trailing
    // separator but at "/".
    [[nodiscard]] QString path() const;
    // Chooses `path` as the working directory, which this model then shows
    // (raising changed()), and answers. When it is not a directory that can
    // be read (it may have gone), answers why and nothing changes.
    void open(const QString& path, WorkingDirectory::Answer answer = {});
    // The row of a list index, and the list index of a row.
    [[nodiscard]] int rowOf(int listIndex) const { return listIndex + ancestorCount(); }
    [[nodiscard]] int listIndexOf(int row) const { return row - ancestorCount(); }
    // The full path of the entry at a list index; empty when there is none.
    [[nodiscard]] QString entry(int listIndex) const;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

signals:
    // Another directory is shown, or the same one anew.
    void changed();
    // The directory shown is gone: removed, renamed (or a directory above
    // it), or its volume unmounted. The model still shows it as it was.
    void vanished();

protected:
    [[nodiscard]] int namesRow() const override { return ancestorCount(); }

private:
    void show();
    [[nodiscard]] int ancestorCount() const { return int(m_ancestors.size()); }
    // The theme's folder picture, closed or open.
    [[nodiscard]] QIcon folderIcon(bool open) const;

    WorkingDirectory& m_workingDirectory;
    // From the root down to the directory shown, absolute with "/".
    QStringList m_ancestors;
    // Looked up in the theme when first drawn, then once per theme, not
    // twice for every row of a long list.
    mutable std::optional<QString> m_iconTheme;
    mutable std::array<QIcon, 2> m_folderIcons;
};
