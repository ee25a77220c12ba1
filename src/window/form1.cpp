// SPDX-License-Identifier: MIT
#include "window/form1.h"

#include "launch/directory_list.h"
#include "launch/drive_list.h"
#include "launch/file_filter_field.h"
#include "launch/file_list.h"
#include "platform/failure.h"
#include "platform/logging.h"
#include "platform/message_boxes.h"
#include "platform/volumes.h"
#include "shell/settings_store.h"
#include "window/session.h"
#include "window/twips_placement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QListView>
#include <QMenu>

Form1::Form1(const Services& services, Session& session, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_session(session),
      m_frame(*this, session.geometry()), m_ui(this, services.volumes, session.workingDirectory()),
      m_panel(*m_ui.DrvList, *m_ui.DirList, *m_ui.File1, *m_ui.notAnswering, services.volumes,
              session.workingDirectory(), session.language()),
      m_catalogue(services.store, services.fileIcons, services.program),
      m_applicationList(*m_ui.LVApplications, m_catalogue, session.workingDirectory().fileSystem()),
      m_launcher(
          {services.processes, services.messages, services.program}, *m_ui.File1,
          [this](int position) { return m_catalogue.entryAt(position); },
          [this] { return m_applicationList.selectedPosition(); }, session.language(),
          session.workingDirectory(), session.launchRecord()),
      m_panelCommands(services.desktop, services.processes, session.workingDirectory().fileSystem(),
                      services.messages, session.language(),
                      {*m_ui.DirList, *m_ui.File1, *m_ui.mnuHidden}),
      m_directoryCommands(session.workingDirectory(), services.messages, session.language(),
                          {*m_ui.DirList, *m_ui.pathField, *m_ui.mnuRecent}),
      m_launchRecall(services.store, session.workingDirectory(), *m_ui.File1, m_applicationList),
      m_recentFiles(
          services.store, services.messages, session.language(),
          [this]() -> std::optional<LaunchMemory::Entry> {
              const int position = m_applicationList.selectedPosition();
              const ApplicationEntry* entry = m_catalogue.entryAt(position);
              if (!entry)
                  return std::nullopt;
              return LaunchRecall::entryOf(position, *entry);
          },
          this),
      m_catalogueCommands({m_catalogue, m_applicationList, services.CMDialog, services.messages,
                           session.language(), m_ui.mnuProp}),
      m_splitters(*m_ui.Separator1, *m_ui.SeparatorV, session.geometry(),
                  [this] { placeWidgets(); }),
      m_helpCommands(services.program, session.language(), services.messages, services.helpViewer,
                     *this)
{
    m_ui.File1->setPattern(QStringLiteral("*.deg;*.prn;*.eps"));
    // The lists start where the process starts, as a fresh directory list
    // does, or at the root when that directory has gone.
    m_ui.DirList->open(QDir::currentPath(), [this](const std::optional<Failure>& failure) {
        if (failure)
            m_ui.DirList->open(QDir::rootPath());
    });

    m_applicationList.setPopup(m_ui.mnuEntry);
    connect(&m_applicationList, &ApplicationList::activated, &m_launcher, &Launcher::LanceApplic);
    connect(&m_applicationList, &ApplicationList::filesDroppedOn, &m_launcher,
            &Launcher::startWithFiles);
    // Selecting an entry chooses whose help F1 opens.
    connect(&m_applicationList, &ApplicationList::itemClick, this,
            [this](int position) { m_helpCommands.helpForPosition(position); });
    connect(m_ui.MnuFile, &QMenu::aboutToShow, &m_directoryCommands,
            &DirectoryCommands::fillRecent);
    connect(m_ui.mnuLaunchExplorer, &QAction::triggered, &m_panelCommands,
            &PanelCommands::mnuLaunchExplorer_Click);
    connect(m_ui.mnuOpenTerminal, &QAction::triggered, &m_panelCommands,
            &PanelCommands::mnuOpenTerminal_Click);
    connect(m_ui.mnuRefresh, &QAction::triggered, &m_panelCommands,
            &PanelCommands::mnuRefresh_Click);
    connect(m_ui.mnuGoTo, &QAction::triggered, &m_directoryCommands,
            &DirectoryCommands::mnuGoTo_Click);
    connect(m_ui.mnuFilter, &QAction::triggered, m_ui.filterField, &FileFilterField::open);
    connect(m_ui.filterField, &FileFilterField::shownChanged, this, &Form1::placeWidgets);
    for (int i = 0; i < int(m_ui.mnuStartEntry.size()); ++i)
        connect(m_ui.mnuStartEntry[i], &QAction::triggered, this,
                [this, i] { m_applicationList.activateAt(i + 1); });
    connect(m_ui.MnuFileExit, &QAction::triggered, this, &Form1::MnuFileExit_Click);
    connect(m_ui.mnuSetAppl, &QAction::triggered, &m_catalogueCommands,
            &CatalogueCommands::mnuSetAppl_Click);
    for (int i = 0; i < int(m_ui.mnuProp.size()); ++i)
        connect(m_ui.mnuProp[i], &QAction::triggered, this,
                [this, i] { m_catalogueCommands.mnuProp_Click(i); });
    m_recentFiles.setObjectName(QStringLiteral("mnuRecentFiles"));
    m_ui.MnuOption->addMenu(&m_recentFiles);
    m_ui.mnuEntry->addSeparator();
    m_ui.mnuEntry->addMenu(&m_recentFiles);
    m_ui.captions.bind(static_cast<QMenu*>(&m_recentFiles), Text::RecentFiles);
    // A recent file: its directory becomes the working directory, the file
    // is highlighted and the entry starts with it, as Enter would.
    connect(&m_recentFiles, &RecentFilesMenu::chosen, this,
            [this](const QString& directory, const QString& name) {
                const int position = m_applicationList.selectedPosition();
                m_directoryCommands.openDirectory(directory, [this, position, name] {
                    m_applicationList.select(position);
                    m_ui.File1->highlightWhenListed(name);
                    m_launcher.startOn(position, name);
                });
            });
    for (int i = 0; i < int(m_ui.MnuLang.size()); ++i) {
        connect(m_ui.MnuLang[i], &QAction::triggered, this, [this, i] {
            if (m_session.chooseLanguage(i))
                InitShell();
        });
    }
    for (int i = 0; i < int(m_ui.MnuHelp.size()); ++i)
        connect(m_ui.MnuHelp[i], &QAction::triggered, this,
                [this, i] { m_helpCommands.MnuHelp_Click(i); });
    m_title = windowTitle();
    connect(&m_session, &Session::noteChanged, this, &Form1::showNote);
    connect(&m_session, &Session::storedRead, this, &Form1::takeStored);

    Form_Load();
}

Form1::~Form1()
{
    // The child widgets go after the members: the filter field, losing the
    // focus as it goes, must not have a window whose parts are gone laid out.
    disconnect(m_ui.filterField, nullptr, this, nullptr);
}

void Form1::Form_Load()
{
    // The start is one step: a store locked past one short wait is read
    // again later (Session), and keeps the window waiting no longer.
    const SettingsStore::SharedWait oneWait(m_services.store);
    const SettingsStore::BriefWait briefly(m_services.store, Session::StartWaitMs);
    // A list whose records cannot be read now keeps the built-in tools, and
    // the start says so as it does for the options.
    m_session.attempt([this] { m_catalogue.RedrawAll(); });
    // The panel shows the restored working directory as it is chosen.
    m_session.restore();
    InitShell();
    m_frame.apply();
    // The window is there to start a tool in the restored working
    // directory: the keyboard starts on the applications, where the first
    // key (Enter) starts the first one; Tab goes on round the panel.
    m_ui.LVApplications->setFocus(Qt::OtherFocusReason);
}

void Form1::chooseDirectory(const QString& directory, WorkingDirectory::Answer answer)
{
    m_ui.DirList->open(directory, std::move(answer));
}

void Form1::InitShell()
{
    m_ui.captions.apply(m_session.language());
    m_panel.languageChanged();
    // The file dialog and the in-place editor's menu are Qt's: they speak
    // the chosen language through Qt's own catalogue.
    m_qtTexts.follow(m_session.language());
    m_helpCommands.UpdateCurrentHelp();
    showNote();
}

void Form1::showNote()
{
    // The design's window is laid out to the twip and has no status bar:
    // the title carries the note, where a screen reader reads it too.
    const QString note = m_session.note();
    setWindowTitle(note.isEmpty() ? m_title : m_title + QStringLiteral(" \u2013 ") + note);
}

void Form1::takeStored()
{
    const bool geometryTaken = m_session.applyStored(m_frame.shown());
    try {
        // The list the start could not read; should the store be busy
        // again already, the list stays as the start made it.
        const SettingsStore::BriefWait noWait(m_services.store);
        m_catalogue.RedrawAll();
    } catch (const Failure& failure) {
        qCDebug(lcSettings) << "applications not read:" << failure.description;
    }
    InitShell();
    if (geometryTaken) {
        m_frame.apply();
        Form_Resize();
    }
}

void Form1::MnuFileExit_Click()
{
    if (m_ended)
        return;
    m_session.save(m_frame.shown());
    m_ended = true;
    close();
    emit ended();
}

void Form1::closeEvent(QCloseEvent* event)
{
    MnuFileExit_Click();
    event->accept();
}

void Form1::Form_Resize()
{
    m_frame.measure();
    m_session.geometry().layout().Form_Resize();
    placeWidgets();
}

void Form1::placeWidgets()
{
    m_ui.place(m_session.geometry().layout(), logicalDpi(*this));
}

bool Form1::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (m_frame.follow(event->type()))
        Form_Resize();
    // Another copy of the program may have changed the applications while
    // this window was in the background.
    if (event->type() == QEvent::WindowActivate) {
        // Never worth keeping the window waiting for another program's lock.
        const SettingsStore::BriefWait noWait(m_services.store);
        m_catalogueCommands.catchUp();
    }
    return handled;
}
