// SPDX-License-Identifier: MIT
#pragma once

#include "platform/desktop_applications.h"
#include "platform/failure.h"

#include <QFileInfo>
#include <QHash>
#include <QList>

// A desktop whose programs are chosen by the test: registered programs by
// file suffix, a text editor, a file manager, a terminal. Records what it opens.
class FakeDesktopApplications final : public DesktopApplications {
public:
    [[nodiscard]] std::optional<DesktopApplication>
    registeredFor(const QString& path) const override
    {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (!bySuffix.contains(suffix))
            return std::nullopt;
        return bySuffix.value(suffix);
    }
    [[nodiscard]] std::optional<DesktopApplication> textEditor() const override { return editor; }
    [[nodiscard]] std::optional<DesktopApplication> fileManager() const override { return manager; }
    [[nodiscard]] std::optional<DesktopApplication> terminal() const override { return console; }
    void open(const DesktopApplication& application, const QString& path) override
    {
        opened.append({application, path});
        if (failure)
            throw *failure;
    }

    QHash<QString, DesktopApplication> bySuffix;
    std::optional<DesktopApplication> editor;
    std::optional<DesktopApplication> manager;
    std::optional<DesktopApplication> console;
    std::optional<Failure> failure;
    QList<std::pair<DesktopApplication, QString>> opened;
};
