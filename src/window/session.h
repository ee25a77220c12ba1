// SPDX-License-Identifier: MIT
#pragma once

#include "language/language.h"
#include "shell/working_directory.h"
#include "window/window_geometry.h"

#include <QString>

#include <functional>

class FileSystemWorker;
class MessageBoxes;
class SettingsStore;
class Volumes;

// What the window keeps from one run to the next: the interface language,
// the working directory, the window's geometry and the list heights. It
// reads them at start-up, saying once when the store itself fails, and
// saves them at the exit under one policy.
class Session {
public:
    Session(SettingsStore& store, const Volumes& volumes, FileSystemWorker& fileSystem,
            MessageBoxes& messages);

    [[nodiscard]] const Language& language() const { return m_language; }
    [[nodiscard]] WorkingDirectory& workingDirectory() { return m_workingDirectory; }
    [[nodiscard]] const WorkingDirectory& workingDirectory() const { return m_workingDirectory; }
    [[nodiscard]] WindowGeometry& geometry() { return m_geometry; }
    [[nodiscard]] const WindowGeometry& geometry() const { return m_geometry; }

    // Start-up: reads the language, the working directory (chosen, and made
    // the process's current one), the window's geometry and the list
    // heights, each as a step of its own (attempt()), then says when the
    // store was found unusable.
    void restore();
    // Runs one start-up step. A Failure it throws is told as the read error,
    // once for all of the store's own failures (busy past the wait, input or
    // output) and once for each other one; the next step still runs.
    void attempt(const std::function<void()>& step);
    // Options > Language's item `menuIndex`: its language becomes the
    // current one, to be saved at the exit. An item whose language has no
    // texts changes nothing and says so. Whether the language was set.
    bool chooseLanguage(int menuIndex);
    // The exit: saves the language, the chosen working directory and the
    // geometry `shown`. Where the options could not be read at start, only a
    // language chosen since is saved, so that the defaults shown never
    // overwrite the user's own. A failure is shown as critical, unless the
    // store was found unusable at start and said so then.
    void save(const ShownGeometry& shown);

private:
    void report(const Failure& failure);

    SettingsStore& m_store;
    MessageBoxes& m_messages;
    Language m_language;
    WorkingDirectory m_workingDirectory;
    WindowGeometry m_geometry;
    // The store itself failed while the options were read: what shows are
    // defaults, not the user's values.
    bool m_optionsUnread = false;
    bool m_languageChosen = false; // in this run
};
