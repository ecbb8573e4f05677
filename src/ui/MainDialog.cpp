/*
 * Builds and runs the main window. The constructor wires a Workspace from the injected prompts,
 * clipboard and file system, or from its own when none are passed, together with callbacks into
 * this window. OnInitDialog then makes the progress dialog, one action per command, the menus, two
 * vertical toolbars and the list view, which it lays out by hand. Every command goes through
 * OnCommand: RunHandler runs it, recording name steps in m_steps. RefreshMarks then re-marks the
 * rows unless the command leaves the plan alone, first dropping the cached folder listings when
 * the disk may have changed, and UpdateMenuState follows. Drops and double clicks take the same
 * refresh path.
 */
#include "MainDialog.h"

#include "CommandPicture.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>

#include "AddFiles.h"
#include "Columns.h"
#include "CommandTable.h"
#include "DroppedPaths.h"
#include "EntryDetails.h"
#include "EntryRows.h"
#include "FileSystem.h"
#include "IconQuery.h"
#include "ListEditing.h"
#include "MediaReading.h"
#include "PresetCommands.h"
#include "PresetStore.h"
#include "Progress.h"
#include "ProgressDialog.h"
#include "QtPrompts.h"
#include "ReportView.h"
#include "RowMarks.h"
#include "StepCommands.h"
#include "StepRunner.h"
#include "TransformCommands.h"
#include "UndoApply.h"
#include "ViewFlags.h"

// The pictures live in this library; a static library needs their registration asked for.
static void LoadPictures() {
    Q_INIT_RESOURCE(resources);
}

namespace {
// The width of each side toolbar; the view gets the client width less twice this.
constexpr int kToolbarWidth = 44;
constexpr int kStatusHeight = 18;
constexpr int kBottomGap = 20;  // status line plus a 2-pixel gap

// How one list column first looks. A width of 0 keeps an optional column hidden until its view
// flag is set.
struct ColumnLook {
    const char* header;
    Qt::Alignment alignment;
    int width;
};
// Indexed by column number; OnInitDialog passes each entry to the list in order.
const ColumnLook kColumnLooks[ListControl::kColumns] = {
    {"현재이름", Qt::AlignLeft, 150}, {"바꿀이름", Qt::AlignLeft, 150},
    {"파일위치", Qt::AlignLeft, 100}, {"전체경로", Qt::AlignLeft, 0},
    {"파일크기", Qt::AlignRight, 0},  {"변경시각", Qt::AlignLeft, 0},
    {"생성시각", Qt::AlignLeft, 0},
};

// A row that will fail is tinted red; one that only holds decomposed Hangul, yellow;
// one whose file lacked a field of the template, pale blue.
QVariant MarkLook(std::uint8_t mark, int role) {
    // Colors are tested in order: a problem outranks decomposed Hangul, which outranks missing
    // info, so a row with both of the latter two is yellow.
    if (role == Qt::ToolTipRole)
        return PlanMarkReason(mark);
    if (PlanMark::ProblemOf(mark) != PlanMark::None)
        return QColor(255, 214, 214);
    if (mark & PlanMark::kDecomposed)
        return QColor(255, 243, 196);
    if (mark & PlanMark::kLacksInfo)
        return QColor(226, 234, 250);
    return {};
}

// Commands after which the plan is as it was: no marking needed.
bool LeavesPlanAlone(int id) {
    // These only copy or save names and paths, toggle a column or show the version, so existing
    // marks stay valid; every other id, unknown ones included, is re-marked.
    switch (id) {
        case ID_COPY_NAMES:
        case ID_SAVE_NAMES:
        case ID_COPY_PATHS:
        case ID_SAVE_PATHS:
        case ID_VIEW_FULLPATH:
        case ID_VIEW_SIZE:
        case ID_VIEW_MODIFIED:
        case ID_VIEW_CREATED:
        case ID_APP_VERSION:
            return true;
        default:
            return false;
    }
}

// Commands after which the folders may hold other names than they did.
bool ChangesTheDisk(int id) {
    // After these commands the cached folder listings are dropped and the folders are read again.
    return id == ID_APPLY_RENAMES || id == ID_ADD_FILES || id == ID_LOAD_PATHS ||
           id == ID_CLEAR_LIST;
}
}  // namespace

// The own prompts and clipboard exist only when the caller passes none. m_ws holds references to
// whichever is used, which works because the header declares those members, m_list and m_icons
// before m_ws, so they are built first. The callbacks let workspace code report counts, status
// text and focus back to this window.
MainDialog::MainDialog(Prompts* prompts, Clipboard* clipboard, FileSystem* fs)
    : m_ownPrompts(prompts ? nullptr : std::make_unique<QtPrompts>(this)),
      m_ownClipboard(clipboard ? nullptr : std::make_unique<QtClipboard>()),
      m_icons(m_list, QueryIcon),
      m_client(new QWidget(this)),
      m_toolbarEdit(nullptr),
      m_toolbarList(nullptr),
      m_view(new ReportView(m_client)),
      m_status(new QLabel(m_client)),
      m_ws{m_list,
           m_icons,
           prompts ? *prompts : *m_ownPrompts,
           fs ? *fs : SystemFileSystem(),
           clipboard ? *clipboard : *m_ownClipboard,
           ViewFlags,
           [this](int count) { UpdateItemCount(count); },
           [this](const QString& text) { SetStatus(text); },
           [this] { m_view->setFocus(); }} {
    OnInitDialog();
}

MainDialog::~MainDialog() {
    // Undoes the application-wide filter installed in OnInitDialog, so no later event is routed to
    // a destroyed window.
    qApp->removeEventFilter(this);
}

void MainDialog::OnInitDialog() {
    LoadPictures();
    // When progress ends, the callback puts the row count back in the status line.
    m_progress = std::make_unique<ProgressDialog>(
        this, m_status, [this] { UpdateItemCount(m_list.GetItemCount()); });
    m_ws.progress = m_progress.get();
    m_ws.takenTimes = ReadTakenTimes;
    // Only the window's own prompts are tied to the progress dialog; injected prompts are left as
    // passed.
    if (auto* own = dynamic_cast<QtPrompts*>(m_ownPrompts.get()))
        own->SetProgress(m_progress.get());
    // The folder cache reads through the same file system the workspace uses.
    m_folderNames = std::make_unique<FolderListingCache>(m_ws.fs);
    m_list.SetMarkLook(MarkLook);
    setWindowTitle(QStringLiteral("Morvantix"));
    setWindowIcon(CommandPicture(QStringLiteral("morvantix")));
    setAcceptDrops(true);
    setCentralWidget(m_client);
    BuildMenus();
    // The toolbars come after BuildMenus because they add the actions stored in m_actions.
    m_toolbarEdit = BuildToolbar(static_cast<int>(Toolbar::Edit));
    m_toolbarList = BuildToolbar(static_cast<int>(Toolbar::List));

    m_view->setModel(&m_list);
    // The view's default selection model is swapped for the list's own, so the selection lives in
    // ListControl. The old model is deleted by hand because setSelectionModel does not delete it.
    QItemSelectionModel* ownSelection = m_view->selectionModel();
    m_view->setSelectionModel(m_list.selectionModel());
    delete ownSelection;
    // The list does not touch the view directly; it signals column widths and rows to reveal, and
    // the view acts on them.
    connect(&m_list, &ListControl::columnWidthChanged, m_view->header(),
            [this](int column, int width) { m_view->header()->resizeSection(column, width); });
    connect(&m_list, &ListControl::ensureVisibleRequested, m_view, [this](int row) {
        m_view->scrollTo(m_list.index(row, 0), QAbstractItemView::EnsureVisible);
    });
    for (int column = 0; column < ListControl::kColumns; ++column) {
        const ColumnLook& look = kColumnLooks[column];
        m_list.SetColumn(column, QString::fromUtf8(look.header), look.alignment, look.width);
    }
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] { OnListDblClk(); });

    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_status->setAlignment(Qt::AlignCenter);

    // The commands' states follow the list: its rows and its selection.
    connect(m_list.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainDialog::ScheduleMenuState);
    connect(&m_list, &QAbstractItemModel::rowsInserted, this, &MainDialog::ScheduleMenuState);
    connect(&m_list, &QAbstractItemModel::rowsRemoved, this, &MainDialog::ScheduleMenuState);
    connect(&m_list, &QAbstractItemModel::modelReset, this, &MainDialog::ScheduleMenuState);

    // The application-wide filter sees key and resize events before the target widgets do;
    // eventFilter keeps only those that belong to this window.
    qApp->installEventFilter(this);
    UpdateMenuState();
    resize(640, 480);
    // m_client has no layout, so the children are positioned here and again on every client
    // resize.
    LayoutControls();
    m_view->setFocus();
    // An apply that a crash cut short is offered back once the window is up.
    QMetaObject::invokeMethod(
        this, [this] { RecoverUnfinishedApplies(m_ws); }, Qt::QueuedConnection);
}

void MainDialog::BuildMenus() {
    // One action per command, stored by id, so menus, toolbars and UpdateMenuState all share the
    // same action.
    for (const CommandInfo& command : Commands()) {
        auto* action = new QAction(QString::fromUtf8(command.menuText), this);
        // The tooltip is the menu text before any tab, without & markers, e.g. "&Open\tCtrl+O"
        // gives "Open"; a command's own tooltip replaces it.
        const QString plain = QString::fromUtf8(command.menuText).section(u'\t', 0, 0);
        action->setToolTip(QString(plain).remove(u'&'));
        if (command.picture)
            action->setIcon(CommandPicture(QString::fromLatin1(command.picture)));
        action->setCheckable(command.rule == EnableRule::Check);
        if (const char* tip = CommandToolTip(command.id))
            action->setToolTip(QString::fromUtf8(tip));
        const int id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_actions[id] = action;
    }
    for (const MenuInfo& info : Menus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(info.title));
        for (int id : info.items) {
            // Id 0 marks a separator in both the menu and the toolbar lists.
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(m_actions[id]);
            // A menu shows tooltips only if one of its items has a tooltip of its own.
            if (id != 0 && CommandToolTip(id))
                menu->setToolTipsVisible(true);
        }
    }
    menuBar()->addAction(m_actions[kMenuBarCommand]);
}

QToolBar* MainDialog::BuildToolbar(int which) {
    auto* bar = new QToolBar(m_client);
    bar->setOrientation(Qt::Vertical);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(38, 24));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setStyleSheet(
        QStringLiteral("QToolBar { border: none; spacing: 1px; padding: 1px; }"
                       "QToolButton { padding: 1px; margin: 0px; }"));
    for (int id : ToolbarButtons(static_cast<Toolbar>(which))) {
        if (id == 0)
            bar->addSeparator();
        else
            bar->addAction(m_actions[id]);
    }
    // Screen readers say the button's own name, not the menu text with its shortcut.
    for (QAction* action : bar->actions())
        if (QWidget* button = bar->widgetForAction(action); button && !action->isSeparator())
            button->setAccessibleName(action->toolTip());
    return bar;
}

// find is used rather than operator[], so an unknown id returns null instead of inserting an
// entry.
QAction* MainDialog::Action(int id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void MainDialog::LayoutControls() {
    // With a 600×400 client, the edit toolbar spans x 0–44 and the list toolbar x 556–600, and the
    // view is 512 wide; all are 380 tall, and the status line runs from y 382 to 400.
    const int w = m_client->width(), h = m_client->height();
    m_toolbarEdit->setGeometry(0, 0, kToolbarWidth, h - kBottomGap);
    m_toolbarList->setGeometry(w - kToolbarWidth, 0, kToolbarWidth, h - kBottomGap);
    m_view->setGeometry(kToolbarWidth, 0, w - 2 * kToolbarWidth, h - kBottomGap);
    m_status->setGeometry(0, h - kStatusHeight, w, kStatusHeight);
}

void MainDialog::RunHandler(int id) {
    const CommandInfo* command = FindCommand(id);
    if (id == ID_RESTORE_NAMES || id == ID_CLEAR_LIST)
        m_steps.clear();  // the names start afresh, and so do the steps
    // Preset commands run here; if the table also gives them a handler, that handler runs
    // afterwards.
    if (id == ID_SAVE_PRESET)
        OnSavePreset(m_ws, m_steps, PresetStore());
    if (id == ID_APPLY_PRESET)
        OnApplyPreset(m_ws, m_steps, PresetStore());
    if (command && command->handler) {
        // Step commands go through RunAndRecord, which records them in m_steps; other handlers
        // just run.
        if (const StepCommand* step = StepCommandOf(command->handler))
            RunAndRecord(m_ws, *step, m_steps);
        else
            command->handler(m_ws);
        return;
    }
    // View toggles have no handler. 1 - bit flips the flag between 0 and 1, and the column is then
    // shown or hidden to match.
    if (id >= ID_VIEW_FULLPATH && id <= ID_VIEW_CREATED) {
        const int n = ViewColumnOf(id);
        SetFlagBit(ViewFlags, n, 1 - TestFlagBit(ViewFlags, n));
        RefreshOptionalColumn(n);
    }
}

bool MainDialog::OnCommand(int id) {
    // Cancel is handled before the command-table lookup and skips marking and menu refresh.
    if (id == ID_CANCEL_COMMAND) {
        OnCancel();
        return true;
    }
    // False tells the caller that no command with this id ran.
    if (!FindCommand(id))
        return false;
    RunHandler(id);
    if (!LeavesPlanAlone(id))
        RefreshMarks(ChangesTheDisk(id));
    UpdateMenuState();
    return true;
}

void MainDialog::DeleteSelectedRows() {
    ::DeleteSelectedRows(m_ws);
}

void MainDialog::OnListDblClk() {
    // Direct edits re-mark the rows but keep the cached folder listings.
    OnEditDirect(m_ws);
    RefreshMarks();
    UpdateMenuState();
}

void MainDialog::OnCancel() {
    // close() leads to closeEvent, which sees m_closing set and skips a second ClearList.
    if (m_closing)
        return;
    m_closing = true;
    ClearList(m_ws);
    close();
}

void MainDialog::closeEvent(QCloseEvent* event) {
    if (!m_closing) {
        m_closing = true;
        ClearList(m_ws);
    }
    event->accept();
}

void MainDialog::DropPaths(const QStringList& paths) {
    // Only the window's own prompts note the last dropped path.
    if (auto* own = dynamic_cast<QtPrompts*>(m_ownPrompts.get()); own && !paths.isEmpty())
        own->NoteFile(paths.back());
    AddBatch(m_ws, paths);
    // true drops the cached listings, since the new files may come from folders not yet read.
    RefreshMarks(true);
    UpdateMenuState();
}

void MainDialog::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry URLs are accepted; without this, dropEvent is never reached.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainDialog::dropEvent(QDropEvent* event) {
    const QStringList paths = DroppedPaths(*event->mimeData());
    event->acceptProposedAction();
    DropPaths(paths);
}
