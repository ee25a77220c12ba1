// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <functional>

struct ApplicationEntry;
struct Failure;
class FileList;
class Language;
class MessageBoxes;
class ProcessStarter;
class QListWidget;
class WorkingDirectory;
struct ProgramInfo;

// Starts the application list's selected entry in the working directory
// chosen in the panel, and explains a start that fails.
class Launcher : public QObject {
    Q_OBJECT
public:
    // The entry at a 1-based list position; nullptr when there is none.
    using EntryLookup = std::function<const ApplicationEntry*(int position)>;

    struct Services {
        ProcessStarter& processes;
        MessageBoxes& messages;
        const ProgramInfo& program;
    };
    struct Widgets {
        QListWidget& applications;
        FileList& files;
    };

    // Every launch attempt enters `workingDirectory`, the directory chosen
    // in the panel. Double-click and Enter on the list launch from then on.
    Launcher(const Services& services, const Widgets& widgets, EntryLookup entryAt,
             const Language& language, WorkingDirectory& workingDirectory,
             QObject* parent = nullptr);

    // Saves the working directory, makes it current and starts the selected
    // entry there; any failure ends in a message and nothing is undone.
    void LanceApplic();
    void LVApplications_DblClick();
    // Enter (13) launches; other characters do nothing.
    void LVApplications_KeyPress(int keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report(const QString& commandLine, const Failure& failure);

    Services m_services;
    Widgets m_widgets;
    EntryLookup m_entryAt;
    const Language& m_language;
    WorkingDirectory& m_workingDirectory;
    QObject* m_viewport = nullptr; // the list's, where double-clicks land
};
