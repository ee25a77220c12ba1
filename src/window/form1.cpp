// SPDX-License-Identifier: MIT
#include "window/form1.h"

#include "catalogue/application_list.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_commands.h"
#include "launch/directory_commands.h"
#include "launch/directory_list.h"
#include "launch/drive_list.h"
#include "launch/file_list.h"
#include "launch/launcher.h"
#include "launch/panel_commands.h"
#include "launch/working_directory_panel.h"
#include "platform/artwork.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "platform/program_info.h"
#include "platform/volumes.h"
#include "shell/persisted_values.h"
#include "shell/settings_store.h"
#include "shell/stored_number.h"
#include "window/about.h"
#include "window/splitter_bar.h"
#include "window/splitter_handlers.h"
#include "window/twips_placement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <cmath>

Form1::Form1(const Services& services, QWidget* parent) : QMainWindow(parent), m_services(services)
{
    m_ui.setupUi(this, services.volumes, m_workingDirectory);
    m_panel = new WorkingDirectoryPanel(*m_ui.DrvList, *m_ui.DirList, *m_ui.File1, services.volumes,
                                        m_workingDirectory, this);
    m_ui.File1->setPattern(QStringLiteral("*.deg;*.prn;*.eps"));
    // The lists start where the process starts, as a fresh directory list
    // does, or at the root when that directory has gone.
    if (m_ui.DirList->open(QDir::currentPath()).has_value())
        m_ui.DirList->setPath(QDir::rootPath());

    m_catalogue = new Catalogue(services.store, services.fileIcons, services.program, this);
    m_applicationList = new ApplicationList(*m_ui.LVApplications, *m_catalogue, this);
    m_launcher = new Launcher(
        {services.processes, services.messages, services.program}, *m_ui.File1,
        [this](int position) { return m_catalogue->entryAt(position); },
        [this] { return m_applicationList->selectedPosition(); }, m_language, m_workingDirectory,
        this);
    connect(m_applicationList, &ApplicationList::activated, m_launcher, &Launcher::LanceApplic);
    connect(m_applicationList, &ApplicationList::filesDroppedOn, m_launcher,
            &Launcher::startWithFiles);
    m_panelCommands =
        new PanelCommands(services.desktop, services.processes, services.messages, m_language,
                          {*m_ui.DirList, *m_ui.File1, *m_ui.mnuHidden}, this);
    connect(m_ui.mnuLaunchExplorer, &QAction::triggered, m_panelCommands,
            &PanelCommands::mnuLaunchExplorer_Click);
    connect(m_ui.mnuOpenTerminal, &QAction::triggered, m_panelCommands,
            &PanelCommands::mnuOpenTerminal_Click);
    m_directoryCommands =
        new DirectoryCommands(m_workingDirectory, services.messages, m_language,
                              {*m_ui.DirList, *m_ui.pathField, *m_ui.mnuRecent}, this);
    connect(m_ui.mnuGoTo, &QAction::triggered, m_directoryCommands,
            &DirectoryCommands::mnuGoTo_Click);
    connect(m_ui.MnuFile, &QMenu::aboutToShow, m_directoryCommands, &DirectoryCommands::fillRecent);
    connect(m_ui.mnuRefresh, &QAction::triggered, m_panelCommands,
            &PanelCommands::mnuRefresh_Click);

    connect(m_ui.MnuFileExit, &QAction::triggered, this, &Form1::MnuFileExit_Click);
    m_splitters = new SplitterHandlers(
        *m_ui.Separator1, *m_ui.SeparatorV, m_layout, services.store, [this] { placeWidgets(); },
        this);
    for (int i = 0; i < int(m_ui.MnuHelp.size()); ++i)
        connect(m_ui.MnuHelp[i], &QAction::triggered, this, [this, i] { MnuHelp_Click(i); });
    connect(m_applicationList, &ApplicationList::itemClick, this, &Form1::helpForPosition);
    m_catalogueCommands =
        new CatalogueCommands({*m_catalogue, *m_applicationList, services.CMDialog,
                               services.messages, m_language, m_ui.mnuProp},
                              this);
    connect(m_ui.mnuSetAppl, &QAction::triggered, m_catalogueCommands,
            &CatalogueCommands::mnuSetAppl_Click);
    for (int i = 0; i < int(m_ui.mnuProp.size()); ++i)
        connect(m_ui.mnuProp[i], &QAction::triggered, this,
                [this, i] { m_catalogueCommands->mnuProp_Click(i); });
    for (int i = 0; i < int(m_ui.MnuLang.size()); ++i)
        connect(m_ui.MnuLang[i], &QAction::triggered, this, [this, i] { MnuLang_Click(i); });

    Form_Load();

    const QString storeError = services.store.openError();
    if (!storeError.isEmpty()) {
        services.messages.show(
            m_language.text(Text::SettingsUnreadable).arg(services.store.path(), storeError),
            MessageBoxes::Exclamation);
    }
}

Form1::~Form1() = default;

void Form1::Form_Load()
{
    const QColor background = palette().color(QPalette::Window);
    m_ui.Separator1->setColour(background);
    m_layout.Separator1.height = FormLayout::BarThickness;
    m_ui.SeparatorV->setColour(background);
    m_layout.SeparatorV.width = FormLayout::BarThickness;
    // A list whose records cannot be read now keeps the built-in tools, and
    // the start says so as it does for the options.
    try {
        RedrawAll();
    } catch (const Failure& failure) {
        reportReadError(failure);
    }
    RecupOptions();
    InitShell();
    applyOuterGeometry();
}

std::optional<Failure> Form1::chooseDirectory(const QString& directory)
{
    return m_ui.DirList->open(directory);
}

void Form1::RedrawAll()
{
    m_catalogue->RedrawAll();
}

const QList<ApplicationEntry>& Form1::BuiltinTools() const
{
    return m_catalogue->BuiltinTools();
}

const ApplicationEntry* Form1::entryAt(int position) const
{
    return m_catalogue->entryAt(position);
}

void Form1::RecupOptions()
{
    using namespace Persisted;
    SettingsStore& store = m_services.store;
    // Every step that fails says so once and the next step still runs.
    const auto step = [this](auto&& body) {
        try {
            body();
        } catch (const Failure& failure) {
            reportReadError(failure);
        }
    };
    step([&] { m_language.setBase(toInteger16(read(store, LanguageCode))); });
    for (const Failure& failure : m_workingDirectory.restore())
        reportReadError(failure);
    step([&] { m_requested.top = toSingle(read(store, Top)); });
    step([&] { m_requested.left = toSingle(read(store, Left)); });
    step([&] { m_requested.height = toSingle(read(store, Height)); });
    step([&] { m_requested.width = toSingle(read(store, Width)); });
    step([&] { assignSize(m_layout.DirList.height, toSingle(read(store, DirlistHeight))); });
    step([&] { assignSize(m_layout.File1.height, toSingle(read(store, FilelistHeight))); });
}

void Form1::reportReadError(const Failure& failure)
{
    // The store's own failure (PathFileAccessError: busy past the wait, input
    // or output) is the same for every value it was asked for: said once.
    if (failure.number == Failure::PathFileAccessError) {
        if (m_optionsUnread)
            return;
        m_optionsUnread = true;
    }
    m_services.messages.show(m_language.text(Text::ReadOptionsError), MessageBoxes::OkOnly);
}

void Form1::InitShell()
{
    m_ui.captions.apply(m_language);
    // The file dialog and the in-place editor's menu are Qt's: they speak
    // the chosen language through Qt's own catalogue.
    m_qtTexts.follow(m_language);
}

void Form1::MnuLang_Click(int index)
{
    const std::optional<qint16> base = Language::baseForMenuIndex(index);
    if (!base) {
        m_services.messages.show(m_language.text(Text::FeatureUnavailable), MessageBoxes::OkOnly);
        return;
    }
    m_language.setBase(*base);
    m_languageChosen = true;
    InitShell();
    UpdateCurrentHelp(m_help.currentHelpIndex());
}

void Form1::UpdateCurrentHelp(const qint16& index)
{
    m_help.UpdateCurrentHelp(index, m_language.base());
}

void Form1::helpForPosition(int position)
{
    m_help.setCurrentHelpIndex(ContextHelp::toolIndexOfPosition(position));
    UpdateCurrentHelp(m_help.currentHelpIndex());
}

void Form1::MnuHelp_Click(int index)
{
    switch (index) {
    case 0:
        m_help.showHelp(m_language, m_services.messages, m_services.helpViewer);
        break;
    case 1: {
        About about(m_services.program, this);
        about.exec();
        break;
    }
    default:
        break;
    }
}

void Form1::MnuFileExit_Click()
{
    if (m_ended)
        return;
    using namespace Persisted;
    SettingsStore& store = m_services.store;
    try {
        // Saving the defaults shown in place of options that could not be
        // read would overwrite the user's own: then only a language chosen
        // since is saved (a launch has saved its working directory itself).
        if (!m_optionsUnread || m_languageChosen)
            write(store, LanguageCode, QString::number(m_language.base()));
        if (!m_optionsUnread)
            m_workingDirectory.save();
        if (!m_optionsUnread &&
            !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
            const QRect frame = savedFrame();
            write(store, Top, storedText(outerTwips(frame.y(), m_requested.top)));
            write(store, Left, storedText(outerTwips(frame.x(), m_requested.left)));
            write(store, Width, storedText(outerTwips(frame.width(), m_requested.width)));
            write(store, Height, storedText(outerTwips(frame.height(), m_requested.height)));
        }
    } catch (const Failure& failure) {
        // A store found unusable at start was reported then; any other
        // failure the user must hear about before the program ends.
        if (store.openError().isEmpty())
            m_services.messages.show(failure.description, MessageBoxes::Critical);
    }
    m_ended = true;
    close();
    emit ended();
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (!m_ended)
        MnuFileExit_Click();
    event->accept();
}

// The twips of an outer edge or size. While the window still stands where
// it was asked to, the value asked for is kept, so that saving and restoring
// never drifts by pixel rounding.
float Form1::outerTwips(int pixels, float requested) const
{
    const double dpi = logicalDpi(*this);
    return twipsToPixels(requested, dpi) == pixels ? requested : pixelsToTwips(pixels, dpi);
}

// The frame as the exit saves it. Where the desktop places the window, the
// program cannot know its position and keeps the one it was given.
QRect Form1::savedFrame() const
{
    QRect frame = frameGeometry();
    if (!m_canPlace) {
        const double d = logicalDpi(*this);
        frame.moveTopLeft({twipsToPixels(m_requested.left, d), twipsToPixels(m_requested.top, d)});
    }
    return frame;
}

namespace {
// The screens as they are now, the primary one first.
QList<ScreenArea> screenAreas()
{
    QList<ScreenArea> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append({primary->geometry(), primary->availableGeometry()});
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append({screen->geometry(), screen->availableGeometry()});
    }
    return areas;
}
} // namespace

void Form1::applyOuterGeometry()
{
    const double d = logicalDpi(*this);
    // Stored values may have been written for other screens, or by hand:
    // the window is given a geometry that can be seen and used.
    m_canPlace = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    m_requested = usableOuterGeometry(m_requested, d, screenAreas(), m_canPlace);
    // Before the desktop frames the window its frame is not known, so the
    // outer size goes to the client area for now and is put right in fitFrame().
    if (m_canPlace)
        move(twipsToPixels(m_requested.left, d), twipsToPixels(m_requested.top, d));
    resize(std::max(1, twipsToPixels(m_requested.width, d)),
           std::max(1, twipsToPixels(m_requested.height, d)));
    m_framePending = true;
}

void Form1::fitFrame()
{
    // Without a frame the outer size is already right; once the desktop puts
    // one round the window, shrink the client area so the outer size fits.
    if (!m_framePending || !isVisible() || frameGeometry() == geometry())
        return;
    m_framePending = false;
    const double d = logicalDpi(*this);
    const QRect frame = frameGeometry();
    resize(std::max(1, twipsToPixels(m_requested.width, d) - (frame.width() - width())),
           std::max(1, twipsToPixels(m_requested.height, d) - (frame.height() - height())));
    if (m_canPlace)
        move(twipsToPixels(m_requested.left, d), twipsToPixels(m_requested.top, d));
}

void Form1::readWindowSize()
{
    const double d = logicalDpi(*this);
    const QRect frame = frameGeometry();
    m_layout.outerWidth = outerTwips(frame.width(), m_requested.width);
    m_layout.outerHeight = outerTwips(frame.height(), m_requested.height);
    const int menuHeight = menuBar()->isVisible() ? menuBar()->height() : 0;
    m_layout.clientWidth = pixelsToTwips(width(), d);
    m_layout.clientHeight = pixelsToTwips(height() - menuHeight, d);
    m_layout.minimized = isMinimized();
}

void Form1::Form_Resize()
{
    readWindowSize();
    m_layout.Form_Resize();
    placeWidgets();
}

void Form1::placeWidgets()
{
    const double dpi = logicalDpi(*this);
    const std::pair<QWidget*, const TwipsRect&> widgets[] = {
        {m_ui.Label1, m_layout.Label1},
        {m_ui.DrvList, m_layout.DrvList},
        {m_ui.DirList, m_layout.DirList},
        {m_ui.File1, m_layout.File1},
        {m_ui.LVApplications, m_layout.LVApplications},
        {m_ui.Label2, m_layout.Label2},
        {m_ui.Separator1, m_layout.Separator1},
        {m_ui.SeparatorV, m_layout.SeparatorV},
    };
    for (const auto& [widget, rect] : widgets)
        placeInTwips(*widget, rect, dpi);
}

bool Form1::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Resize:
        fitFrame();
        Form_Resize();
        break;
    case QEvent::Show:
    case QEvent::Move:
        fitFrame();
        break;
    case QEvent::Paint:
        // A compositor that leaves the decoration to the program (Wayland)
        // gives the window its frame without a move or resize: it is known
        // once the first frame is drawn.
        if (m_framePending)
            QTimer::singleShot(0, this, &Form1::fitFrame);
        if (!m_iconGiven) {
            // The desktop draws the icon, not the window: it is given once
            // the first frame, whose paint is followed by its flush, is out.
            m_iconGiven = true;
            QTimer::singleShot(0, this,
                               [this] { setWindowIcon(Artwork::icon(QStringLiteral("durovoz"))); });
        }
        break;
    case QEvent::WindowStateChange:
        Form_Resize();
        break;
    case QEvent::WindowActivate:
        // Another copy of the program may have changed the applications
        // while this window was in the background.
        if (m_catalogueCommands)
            m_catalogueCommands->catchUp();
        break;
    default:
        break;
    }
    return handled;
}
