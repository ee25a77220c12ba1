// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// A desktop entry that can open files or directories, or a program alone.
struct DesktopApplication {
    QString desktopFile; // the entry's .desktop file; empty for a program alone
    QString executable;  // its program, as shown to the user

    friend bool operator==(const DesktopApplication&, const DesktopApplication&) = default;
};

// The desktop's choice of program for a file, a text file, a directory and
// a terminal. Having no such program is an answer (none), not a failure;
// a desktop that cannot be asked at all (its services cannot be loaded)
// is, and every function throws the Failure that says why. Paths are in
// FileNames' form.
class DesktopApplications {
public:
    virtual ~DesktopApplications() = default;

    // The default program for the content type of the file at `path`.
    [[nodiscard]] virtual std::optional<DesktopApplication>
    registeredFor(const QString& path) const = 0;
    // The default program for plain text.
    [[nodiscard]] virtual std::optional<DesktopApplication> textEditor() const = 0;
    // The default program for directories: the file manager.
    [[nodiscard]] virtual std::optional<DesktopApplication> fileManager() const = 0;
    // The terminal: the program $TERMINAL names (one program, never a shell
    // command), else x-terminal-emulator, each only when it is there; else
    // the first desktop entry of category TerminalEmulator whose program is
    // there, the user's own entries before the system's.
    [[nodiscard]] virtual std::optional<DesktopApplication> terminal() const = 0;
    // Starts `application` with the file or directory `path` and returns at
    // once. Throws Failure (53 when its program is not found).
    virtual void open(const DesktopApplication& application, const QString& path) = 0;
};
