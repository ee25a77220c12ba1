// SPDX-License-Identifier: MIT
#pragma once

#include "platform/common_dialog.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class QFileDialog;

// The open-file dialog as a Qt file dialog, modal to the main window.
class QtCommonDialog final : public CommonDialog {
public:
    void setParentWindow(QWidget* window) { m_parent = window; }

    // The Qt name filters for a "description|patterns|..." filter: each
    // description as it is, then its patterns, which the dialog hides.
    // Patterns compare without regard to case, and "*.*" means every file,
    // as it does where the filters come from.
    [[nodiscard]] static QStringList nameFilters(const QString& filter);
    // The dialog that ShowOpen shows, for `filter` and opening on
    // `fileName`; not shown yet. It lists directories, and the files that
    // the chosen filter's patterns take.
    [[nodiscard]] std::unique_ptr<QFileDialog> makeDialog(const QString& filter,
                                                          const QString& fileName) const;

protected:
    std::optional<QString> askOpenFile(const QString& filter, const QString& fileName) override;

private:
    QPointer<QWidget> m_parent;
};
