// SPDX-License-Identifier: MIT
#include "window/form1_ui.h"

#include "launch/directory_list.h"
#include "launch/drive_list.h"
#include "launch/file_filter_field.h"
#include "launch/file_list.h"
#include "launch/path_field.h"
#include "window/design_fonts.h"
#include "window/form_layout.h"
#include "window/splitter_bar.h"
#include "window/twips_placement.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

void Form1Ui::setupUi(QMainWindow* window, const Volumes& volumes,
                      WorkingDirectory& workingDirectory)
{
    window->setObjectName(QStringLiteral("Form1"));
    window->setWindowTitle(QStringLiteral("TAV menu"));

    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    window->setCentralWidget(client);

    // Created back to front, so that the bars end up in front of the lists.
    Label1 = captions.bind(named(new QLabel(QStringLiteral("Working directory"), client), "Label1"),
                           Text::WorkingDirectory);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DesignFonts fonts;
    Label1->setFont(fonts.font(QStringLiteral("MS Sans Serif"), 9.75));
    // The lists, the selector and the bars show no caption: their
    // accessible names follow the language as captions do.
    DrvList = captions.bind(named(new DriveList(volumes, client), "DrvList"), Text::DrivesList);
    DirList = captions.bind(named(new DirectoryList(workingDirectory, client), "DirList"),
                            Text::DirectoriesList);
    DirList->setIconSize(QSize(16, 16));
    // A sibling over the list, not its child: a screen reader reads a list's
    // items only.
    notAnswering = named(new QLabel(client), "notAnswering");
    File1 = captions.bind(named(new FileList(workingDirectory.fileSystem(), client), "File1"),
                          Text::DataFilesList);
    Label2 = named(new QLabel(QStringLiteral("ZAReraz 2.1.3"), client), "Label2");
    Label2->setFont(fonts.font(QStringLiteral("Arial"), 9.75, true));
    LVApplications =
        captions.bind(named(new QListView(client), "LVApplications"), Text::ApplicationsList);
    LVApplications->setViewMode(QListView::IconMode);
    LVApplications->setIconSize(QSize(32, 32));
    LVApplications->setResizeMode(QListView::Adjust);
    LVApplications->setMovement(QListView::Static);
    LVApplications->setWordWrap(true);
    LVApplications->setFont(fonts.font(QStringLiteral("Arial"), 8.25));
    Separator1 = captions.bind(named(new SplitterBar(Qt::Horizontal, client), "Separator1"),
                               Text::HorizontalSplitter);
    SeparatorV = captions.bind(named(new SplitterBar(Qt::Vertical, client), "SeparatorV"),
                               Text::VerticalSplitter);
    Label1->setBuddy(DrvList);
    pathField =
        captions.bind(named(new PathField(workingDirectory.fileSystem(), client), "pathField"),
                      Text::DirectoryPath);
    pathField->setCovered({Label1, DrvList});
    filterField = captions.bind(named(new FileFilterField(*File1, client), "filterField"),
                                Text::FilterDataFiles);
    // The keyboard goes through the panel as the eye reads it, then to the
    // applications, whatever order the widgets were made in; the filter
    // field only while it shows.
    QWidget::setTabOrder(DrvList, DirList);
    QWidget::setTabOrder(DirList, filterField);
    QWidget::setTabOrder(filterField, File1);
    QWidget::setTabOrder(File1, LVApplications);

    // Menus and commands by object name and design caption; those whose
    // caption follows the language are bound to their text as they are made.
    QMenuBar* bar = window->menuBar();
    const auto menu = [bar](const char* name, const char* caption) {
        return named(bar->addMenu(QString::fromUtf8(caption)), name);
    };
    const auto item = [](QMenu* menu, const QString& name, const char* caption) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        return action;
    };
    MnuFile = captions.bind(menu("MnuFile", "&File"), Text::FileMenu);
    mnuGoTo = captions.bind(item(MnuFile, QStringLiteral("mnuGoTo"), "&Go to directory..."),
                            Text::GoToDirectory);
    mnuGoTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuRecent =
        captions.bind(named(MnuFile->addMenu(QStringLiteral("&Recent directories")), "mnuRecent"),
                      Text::RecentDirectories);
    MnuFile->addSeparator();
    MnuFileExit = captions.bind(item(MnuFile, QStringLiteral("MnuFileExit"), "E&xit"), Text::Exit);

    MnuOption = captions.bind(menu("MnuOption", "&Options"), Text::OptionsMenu);
    mnuSetAppl = captions.bind(item(MnuOption, QStringLiteral("mnuSetAppl"), "Add &application"),
                               Text::AddApplication);
    MnuOptLang = captions.bind(named(MnuOption->addMenu(QStringLiteral("&Language")), "MnuOptLang"),
                               Text::LanguageMenu);
    static constexpr const char* languages[] = {"&French", "&English", "&Spanish",
                                                "&German", "&Italian", "&Dutch"};
    for (int i = 0; i < 6; ++i)
        MnuLang[i] = item(MnuOptLang, QStringLiteral("MnuLang_%1").arg(i), languages[i]);
    // Italian and Dutch keep their design captions in every language.
    captions.bind(MnuLang[0], Text::French);
    captions.bind(MnuLang[1], Text::English);
    captions.bind(MnuLang[2], Text::Spanish);
    captions.bind(MnuLang[3], Text::German);
    mnuSepar = MnuOption->addSeparator();
    mnuSepar->setObjectName(QStringLiteral("mnuSepar"));
    static constexpr auto properties = std::to_array<std::pair<const char*, Text::Offset>>({
        {"Change &icon", Text::ChangeIcon},
        {"Change &target", Text::ChangeTarget},
        {"&Rename", Text::Rename},
        {"Remo&ve", Text::Remove},
        {"Move &earlier", Text::MoveEarlier},
        {"&Move later", Text::MoveLater},
    });
    static_assert(properties.size() == std::size_t(CatalogueCommands::PropertyCount),
                  "a caption for every entry command");
    for (int i = 0; i < int(properties.size()); ++i) {
        mnuProp[i] =
            captions.bind(item(MnuOption, QStringLiteral("mnuProp_%1").arg(i), properties[i].first),
                          properties[i].second);
        mnuProp[i]->setEnabled(false);
    }
    // The moves' keys follow the list's flow (left to right, then down) and
    // act where the list has the focus: elsewhere they select words.
    mnuProp[CatalogueCommands::MoveEarlier]->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)});
    mnuProp[CatalogueCommands::MoveLater]->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)});
    // The entry's pop-up holds the same commands as the Options menu.
    mnuEntry = named(new QMenu(QStringLiteral("entry"), window), "mnuEntry");
    for (QAction* action : mnuProp)
        mnuEntry->addAction(action);
    for (const auto move : {CatalogueCommands::MoveEarlier, CatalogueCommands::MoveLater}) {
        mnuProp[move]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        LVApplications->addAction(mnuProp[move]);
    }

    mnuView = menu("mnuView", "&View");
    mnuRefresh = item(mnuView, QStringLiteral("mnuRefresh"), "&Refresh");
    mnuRefresh->setShortcut(QKeySequence(Qt::Key_F5));

    mnuH = captions.bind(menu("mnuH", "&Help"), Text::HelpMenu);
    MnuHelp[0] = captions.bind(item(mnuH, QStringLiteral("MnuHelp_0"), "&Help"), Text::Help);
    MnuHelp[0]->setShortcut(QKeySequence(Qt::Key_F1));
    MnuHelp[1] = captions.bind(item(mnuH, QStringLiteral("MnuHelp_1"), "&About"), Text::About);

    mnuHidden = named(new QMenu(QStringLiteral("hidden"), window), "mnuHidden");
    mnuLaunchExplorer =
        captions.bind(item(mnuHidden, QStringLiteral("mnuLaunchExplorer"), "Launch explorer"),
                      Text::LaunchExplorer);
    mnuOpenTerminal =
        captions.bind(item(mnuHidden, QStringLiteral("mnuOpenTerminal"), "Open a &terminal here"),
                      Text::OpenTerminal);

    // The menu bar's actions stay reachable by their shortcuts everywhere in the window.
    for (QAction* action : {mnuGoTo, mnuRefresh, MnuHelp[0]})
        action->setShortcutContext(Qt::WindowShortcut);
    // Keys with no menu item: the window holds their actions.
    mnuFilter = new QAction(window);
    mnuFilter->setObjectName(QStringLiteral("mnuFilter"));
    mnuFilter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    for (int i = 0; i < int(mnuStartEntry.size()); ++i) {
        mnuStartEntry[i] = new QAction(window);
        mnuStartEntry[i]->setObjectName(QStringLiteral("mnuStartEntry_%1").arg(i + 1));
        mnuStartEntry[i]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
    }
    window->addAction(mnuFilter);
    window->addActions({mnuStartEntry.begin(), mnuStartEntry.end()});
    for (QAction* action : window->actions())
        action->setShortcutContext(Qt::WindowShortcut);
}

void Form1Ui::place(const FormLayout& layout, double dpi) const
{
    const std::pair<QWidget*, const TwipsRect&> widgets[] = {
        {Label1, layout.Label1},
        {DrvList, layout.DrvList},
        {DirList, layout.DirList},
        {File1, layout.File1},
        {LVApplications, layout.LVApplications},
        {Label2, layout.Label2},
        {Separator1, layout.Separator1},
        {SeparatorV, layout.SeparatorV},
    };
    for (const auto& [widget, rect] : widgets)
        placeInTwips(*widget, rect, dpi);
    // The filter field, while it shows, takes the top of the data-file
    // list's place: the panel keeps its design and its splitters.
    if (!filterField->isHidden()) {
        const QRect place = File1->geometry();
        const int height = std::min(filterField->sizeHint().height(), place.height() / 2);
        filterField->setGeometry(place.left(), place.top(), place.width(), height);
        File1->setGeometry(place.adjusted(0, height, 0, 0));
    }
}
