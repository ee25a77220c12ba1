// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// The window's one open-file dialog. It keeps its settings between uses,
// the last chosen file name included.
class CommonDialog {
public:
    // No file name pattern holds a "/", so this one never names a file.
    static constexpr const char* ExecutableFiles = "application/x-executable";

    virtual ~CommonDialog() = default;

    // Pairs of description and patterns, all separated by "|":
    // "Icon files (*.ico;*.exe)|*.ico;*.exe". Patterns are separated by ";"
    // and compare without regard to case; "*.*" is every file. The pattern
    // ExecutableFiles lists every file the user may execute, whatever its name.
    void setFilter(const QString& filter) { m_filter = filter; }
    [[nodiscard]] QString filter() const { return m_filter; }
    // The file the dialog opens on, and after a choice the full path chosen.
    void setFileName(const QString& name) { m_fileName = name; }
    [[nodiscard]] QString fileName() const { return m_fileName; }
    // With cancel-as-error on, Cancel throws Failure::CancelError.
    void setCancelError(bool on) { m_cancelError = on; }
    [[nodiscard]] bool cancelError() const { return m_cancelError; }

    // Shows the modal open-file dialog and keeps the chosen path as the file
    // name. Cancel leaves the file name as it was and, with cancel-as-error
    // on, throws Failure::CancelError. Other failures throw Failure too.
    void ShowOpen();

protected:
    // Asks the user for an existing file; none when the user cancelled.
    [[nodiscard]] virtual std::optional<QString> askOpenFile(const QString& filter,
                                                             const QString& fileName) = 0;

private:
    QString m_filter;
    QString m_fileName;
    bool m_cancelError = false;
};
