/*
 * Builds the program's main window: a welcome panel above a splitter. The splitter's left side
 * lists the HotKeys; its right side shows the chosen HotKey's details, its action lists as a tree
 * and their actions as a list. HotKeyRowDelegate paints the HotKey rows straight from the engine's
 * HotKeys, indexed by row, so the engine must exist before the views and outlive them. The
 * constructor creates the engine before building the window, and the destructor removes the views
 * first. ActionParamDisplayText turns an action's stored parameter into the text of the value
 * column, filling in placeholder names and spelling out wait times.
 */
#include "app/u_prog.h"

#include "app/PrinterNames.h"
#include "app/u_dialog_check.h"
#include "app/u_dialog_startup_replacements.h"
#include "base/RegionalSettings.h"
#include "controls/ApplicationIconImage.h"
#include "controls/ColumnLabel.h"
#include "controls/RawPanel.h"
#include "controls/SplitterPanel.h"
#include "controls/StyleSplitter.h"
#include "controls/VirtualIDTreeView.h"
#include "controls/VirtualListView.h"
#include "engine/KeyCombinationTexts.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QORProgObj.h"
#include "framework/QRLInstanceManager.h"
#include "lang/SprResGlobal.h"
#include "platform/ShownText.h"

#include <cmath>

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace zarnic {

using QRLHotKeyActions::THotKeyRec;
using QRLHotKeyActionsSpr::THotKeyActionsObjSpr;

namespace {

// Without a primary screen the standard 96 dots per inch is assumed, so scaled returns sizes
// unchanged.
double pixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

int scaled(int pixels)
{
    // Scales a size laid out for 96 dots per inch, rounded to the nearest pixel. At 144 dots per
    // inch, 50 becomes 75.
    return static_cast<int>(std::lround(pixels * pixelsPerInch() / 96.0));
}

QColor colorOf(uint32_t color)
{
    // Reads the lowest byte as red, the next as green and the third as blue; the top byte is
    // ignored. For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// kGrey dims the name of an inactive HotKey and draws the key line of an active one. kSilver draws
// the key line of an inactive one.
const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);

// The second line of a HotKey row: its key combination in the engine's language.
std::string rowKeyText(const THotKeyActionsObjSpr &engine, const THotKeyRec &hotKey)
{
    return GetHotKeyDisplayText(engine.keyboardLayout(), hotKey.VKMod, hotKey.VKKey,
                                engine.Texts.Language);
}

// One HotKey per row: the name, and below it the key combination.
class HotKeyRowDelegate final : public QStyledItemDelegate
{
public:
    // The delegate only refers to the engine and does not own it. The engine must outlive the list
    // that owns the delegate.
    HotKeyRowDelegate(THotKeyActionsObjSpr &engine, QObject *parent)
        : QStyledItemDelegate(parent), m_engine(engine)
    {
    }

    // As wide as its texts: the list scrolls sideways only for a name it cannot show whole.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        int32_t width = 0;
        const int32_t i = index.row();
        // A row the engine does not hold gets only the margin as its width, and paint draws it as
        // bare background.
        if (m_engine.IsValidHotKeyIndex(i)) {
            const THotKeyRec &hotKey = m_engine.HotKeys[static_cast<size_t>(i)];
            QFont bold = option.font;
            bold.setBold(true);
            width = std::max(
                QFontMetrics(bold).horizontalAdvance(toShownQString(hotKey.Name)),
                option.fontMetrics.horizontalAdvance(toQString(rowKeyText(m_engine, hotKey))));
        }
        // The 16 covers the 8-pixel indent that paint uses on each side. The height holds two
        // lines placed scaled(25) apart.
        return QSize(width + 16, scaled(50));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        // Selected rows use the same kSelectionColor that setUpViews gives the tree and the action
        // list.
        painter->fillRect(r, selected ? colorOf(kSelectionColor) : option.palette.base().color());
        const int32_t i = index.row();
        if (m_engine.IsValidHotKeyIndex(i)) {
            const THotKeyRec &hotKey = m_engine.HotKeys[static_cast<size_t>(i)];
            QFont bold = option.font;
            bold.setBold(true);
            painter->setFont(bold);
            const int ascent = painter->fontMetrics().ascent();
            // Inactive HotKeys draw both lines one shade lighter than active ones.
            painter->setPen(hotKey.Active ? QColor(Qt::black) : kGrey);
            painter->drawText(r.left() + 8, r.top() + 8 + ascent, toShownQString(hotKey.Name));
            painter->setPen(hotKey.Active ? kGrey : kSilver);
            // The second baseline scales with the screen, while the first keeps a fixed 8-pixel
            // top, to match the scaled(50) row height.
            painter->drawText(r.left() + 8, r.top() + scaled(25) + ascent,
                              toQString(rowKeyText(m_engine, hotKey)));
        }
        // save and restore keep the font and pen set here from carrying over into the next row
        // drawn.
        painter->restore();
    }

private:
    THotKeyActionsObjSpr &m_engine;
};

QLabel *boldLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Buttons sit left to right from the left edge, and the stretch after them takes the spare width.
QWidget *bottomRow(QWidget *parent, std::initializer_list<QPushButton *> buttons)
{
    auto *row = new TRawPanel(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 7, 0, 0);
    layout->setSpacing(7);
    for (QPushButton *button : buttons)
        layout->addWidget(button);
    layout->addStretch(1);
    return row;
}

// Accepts an optional sign followed by one or more ASCII digits and nothing else. "+12" gives 12,
// while "-" and "1.5" fail. On failure value is left as it was.
bool wholeNumber(const std::string &text, int64_t &value)
{
    if (text.empty())
        return false;
    size_t pos = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        pos = 1;
    }
    if (pos == text.size())
        return false;
    int64_t n = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9')
            return false;
        n = n * 10 + (text[pos] - '0');
    }
    value = negative ? -n : n;
    return true;
}

} // namespace

std::string ActionParamDisplayText(int32_t AActionType, const std::string &AParam)
{
    std::string text = AParam;
    // Only texts with a percent sign are searched. Each placeholder found is replaced everywhere
    // by the global text paired with it.
    if (text.find('%') != std::string::npos) {
        const std::pair<const char *, int32_t> placeholders[] = {
            {"%LASTFILE%", 1046},      {"%DIROFLASTFILE%", 1052},   {"%LASTDIR%", 1047},
            {"%FORELASTFILE%", 1048},  {"%FORELASTDIR%", 1049},     {"%TARGETDIR%", 283},
            {"%CLIPBOARDTEXT%", 1070}, {"%TARGETDIR_FILES%", 1050}, {"%TARGETDIR_DIRS%", 1051},
            {"%DEFAULT_PRINTER%", 244}};
        // Built anew per placeholder: replacing in place moves the rest of a long text each time.
        for (const auto &[name, number] : placeholders)
            if (text.find(name) != std::string::npos)
                text = ReplaceAll(text, name, GlobalText(number));
    }
    int64_t n = 0;
    // Only a wait is a time; a number elsewhere is a name or a text.
    if (AActionType == QRLHotKeyActions::atWait && text.size() < 7 && wholeNumber(text, n)) {
        // Below one second the value is shown in milliseconds, singular only for exactly 1. For
        // example, 250 gives "250" with the plural word. Negative values land here too.
        if (n < 1000)
            return std::to_string(n) + " " +
                   GlobalText(n == 1 ? kTxtMillisecond : kTxtMilliseconds);
        // Whole seconds drop the fraction: 2000 gives "2" with the plural word, and 1000 gives the
        // singular.
        if (n % 1000 == 0)
            return std::to_string(n / 1000) + " " +
                   GlobalText(n == 1000 ? kTxtSecond : kTxtSeconds);
        // Other values show three decimals with the regional separator. For 1005, ms is "5" and is
        // padded to "005", giving "1", the separator, then "005".
        const std::string ms = std::to_string(n % 1000);
        return std::to_string(n / 1000) + RegionalSettings().DecimalSeparator +
               std::string(3 - ms.size(), '0') + ms + " " + GlobalText(kTxtSeconds);
    }
    // Texts of other types, and wait texts that are not whole numbers, come back with only the
    // placeholders replaced.
    return text;
}

Tprog::Tprog(QRLHotKeyObjects::THotKeyObj &AHotKeyObj, const TKeyboardLayout &ALayout,
             const QRLHotKeyActions::TActionServices &AServices, QWidget *AParent)
    : QMainWindow(AParent)
{
    // The component comes first, as it is streamed with the form: it switches the text table
    // to the default language.
    SP = new TQORProgObj(this);
    setUpProgObj();
    SelectedHotKeyID = -1;
    SelectedActionListID = -1;
    // The engine must exist before buildWindow, because buildLeftSide hands it to the row
    // delegate.
    m_hotKeyActions = std::make_unique<THotKeyActionsObjSpr>(AHotKeyObj, ALayout, AServices);
    m_hotKeyActions->SetFileExtensionHotKeys("znhk");
    m_hotKeyActions->SetFileExtensionActionLists(kActionListFileExtension);
    // A later start's files that came during a run wait for its end.
    m_hotKeyActions->runFinished = [this] {
        // The zero-delay timer defers runWaitingLists to the event loop, so it does not run inside
        // the engine's own finishing call.
        QTimer::singleShot(0, this, &Tprog::runWaitingLists);
    };
    // A press waits as well while list files are read and run, whatever boxes they show.
    m_hotKeyActions->pressesWait = [this] { return m_batchRunning || m_listFilesRunning > 0; };
    m_clipboard = AServices.Clipboard;
    m_printers = AServices.Printers;
    // The printer names are built from the same printer service the engine was given.
    m_printerNames = std::make_unique<TPrinterNames>(m_printers);
    m_shell = AServices.Shell;
    buildWindow();
    setUpViews();
    setUpCommands();
}

Tprog::~Tprog()
{
    // The channel calls into the component; the views draw from the engine.
    m_instanceManager.reset();
    // Members such as the engine are destroyed after this body but before QMainWindow deletes its
    // children. Deleting the central widget here removes the views while the engine still exists.
    delete centralWidget();
}

void Tprog::buildWindow()
{
    setObjectName("prog");
    resize(1070, 640);
    setMinimumSize(600, 400);
    m_file = menuBar()->addMenu(QString());
    m_file->setObjectName("m_file");
    m_newhotkey = m_file->addAction(QString());
    m_newhotkey->setObjectName("m_newhotkey");
    m_file->addSeparator();
    m_close = m_file->addAction(QString());
    m_close->setObjectName("m_close");
    // Escape closes the window from anywhere in it, through the menu action.
    m_close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(m_close, &QAction::triggered, this, &QWidget::close);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildIntro());
    sp_prog = new TSplitterPanel(central);
    sp_prog->setObjectName("sp_prog");
    for (int32_t side = 0; side < 2; ++side) {
        auto *sideLayout = new QVBoxLayout(sp_prog->GetSide(side));
        sideLayout->setContentsMargins(0, 0, 0, 0);
        // Side 0 of the splitter panel holds the HotKey list, and side 1 holds the details and the
        // two lists.
        sideLayout->addWidget(side == 0 ? buildLeftSide() : buildRightSide());
    }
    sp_prog->GetSide(0)->setMinimumSize(150, 50);
    sp_prog->GetSide(1)->setMinimumSize(300, 50);
    // The panel's own extent comes from the window's first layout; give it one now, so the
    // position is kept as a part of it.
    sp_prog->resize(1050, 580);
    sp_prog->SetSplitterPosition(168);
    auto *working = new QVBoxLayout();
    working->setContentsMargins(10, 10, 10, 10);
    working->addWidget(sp_prog);
    layout->addLayout(working);
    setCentralWidget(central);

    // Centring uses the primary screen's available area; without a screen the window keeps its
    // position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The three views side by side, then the buttons below them from left to right.
    QWidget *const chain[] = {lb_hotkeylist, tv_actionlist,    lv_actions,
                              bt_newhotkey,  bt_newactionlist, bt_addaction};
    // Each step links two neighbours, so Tab runs lb_hotkeylist, tv_actionlist, lv_actions, then
    // the three buttons in that order.
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// The rows are painted from the engine; a screen reader reads the same two lines from here.
void Tprog::refreshHotKeyRowTexts()
{
    for (int32_t i = 0; i < lb_hotkeylist->count(); ++i) {
        QListWidgetItem *item = lb_hotkeylist->item(i);
        // Rows with no HotKey behind them keep their old texts.
        if (!m_hotKeyActions->IsValidHotKeyIndex(i))
            continue;
        const THotKeyRec &hotKey = m_hotKeyActions->HotKeys[static_cast<size_t>(i)];
        // The delegate paints the row; the name here lets typing its first letters find it.
        item->setText(toShownQString(hotKey.Name));
        item->setData(Qt::AccessibleTextRole, toShownQString(hotKey.Name));
        item->setData(Qt::AccessibleDescriptionRole,
                      toQString(rowKeyText(*m_hotKeyActions, hotKey)));
    }
}

QWidget *Tprog::buildIntro()
{
    pa_intro = new TRawPanel(this);
    pa_intro->setObjectName("pa_intro");
    auto *outer = new QHBoxLayout(pa_intro);
    outer->setContentsMargins(10, 20, 10, 20);
    outer->addSpacing(50);
    ApplicationIconImage1 = new TApplicationIconImage(pa_intro);
    ApplicationIconImage1->SetSize(48);
    outer->addWidget(ApplicationIconImage1, 0, Qt::AlignTop);
    outer->addSpacing(25);

    auto *right = new TRawPanel(pa_intro);
    auto *column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    la_welcome_title = boldLabel(right);
    la_welcome_text = new QLabel(right);
    la_welcome_text->setWordWrap(true);
    bt_welcome_newhotkey = new QPushButton(right);
    bt_autostart = new QPushButton(right);
    column->addWidget(la_welcome_title);
    column->addWidget(la_welcome_text);
    column->addSpacing(25);
    column->addWidget(bottomRow(right, {bt_welcome_newhotkey, bt_autostart}));
    column->addStretch(1);
    // The text column stays between 300 and 500 pixels wide, so long welcome text wraps instead of
    // spreading across a wide window.
    right->setMinimumWidth(300);
    right->setMaximumWidth(500);
    outer->addWidget(right, 1);
    outer->addSpacing(350);
    return pa_intro;
}

QWidget *Tprog::buildLeftSide()
{
    auto *left = new TRawPanel(this);
    left->setObjectName("sps_prog_left");
    left->setMinimumSize(150, 50);
    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 5, 0);
    la_hotkeylist_title = boldLabel(left);
    lb_hotkeylist = new QListWidget(left);
    lb_hotkeylist->setObjectName("lb_hotkeylist");
    // The delegate is parented to the list, which deletes it.
    lb_hotkeylist->setItemDelegate(new HotKeyRowDelegate(*m_hotKeyActions, lb_hotkeylist));
    // setBuddy lets the title's mnemonic move focus to the list.
    la_hotkeylist_title->setBuddy(lb_hotkeylist);
    bt_newhotkey = new QPushButton(left);
    layout->addWidget(la_hotkeylist_title);
    layout->addWidget(lb_hotkeylist, 1);
    layout->addWidget(bottomRow(left, {bt_newhotkey}));
    connect(lb_hotkeylist, &QListWidget::currentRowChanged, this,
            [this] { lb_hotkeylistSelectionChange(); });
    return left;
}

QWidget *Tprog::buildRightSide()
{
    auto *right = new TRawPanel(this);
    right->setObjectName("sps_prog_right");
    right->setMinimumSize(300, 50);
    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(5, 0, 0, 0);

    pa_prog_client_top = new TRawPanel(right);
    auto *top = new QVBoxLayout(pa_prog_client_top);
    top->setContentsMargins(0, 0, 0, 0);
    la_hotkey_title = boldLabel(pa_prog_client_top);
    la_hotkey_info = new TColumnLabel(pa_prog_client_top);
    la_hotkey_description = new QLabel(pa_prog_client_top);
    la_hotkey_description->setWordWrap(true);
    top->addWidget(la_hotkey_title);
    top->addWidget(la_hotkey_info);
    top->addWidget(la_hotkey_description);
    pa_prog_client_top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    layout->addWidget(pa_prog_client_top);

    pa_prog_client_lists = new TRawPanel(right);
    auto *lists = new QHBoxLayout(pa_prog_client_lists);
    lists->setContentsMargins(0, 0, 0, 0);
    splitter_actionlists = new TStyleSplitter(Qt::Horizontal, pa_prog_client_lists);
    splitter_actionlists->setObjectName("splitter_actionlists");
    splitter_actionlists->setHandleWidth(10);
    // Neither panel can be collapsed to nothing; each keeps its 150-pixel minimum width.
    splitter_actionlists->setChildrenCollapsible(false);
    lists->addWidget(splitter_actionlists);

    pa_prog_client_lists_actionlists = new TRawPanel(splitter_actionlists);
    pa_prog_client_lists_actionlists->setMinimumWidth(150);
    auto *treeSide = new QVBoxLayout(pa_prog_client_lists_actionlists);
    treeSide->setContentsMargins(0, 0, 2, 0);
    pa_prog_client_lists_actionlists_client = new TRawPanel(pa_prog_client_lists_actionlists);
    auto *treeClient = new QVBoxLayout(pa_prog_client_lists_actionlists_client);
    treeClient->setContentsMargins(0, 0, 0, 0);
    la_actionlists_title = boldLabel(pa_prog_client_lists_actionlists_client);
    tv_actionlist = new TVirtualIDTreeView(pa_prog_client_lists_actionlists_client);
    tv_actionlist->setObjectName("tv_actionlist");
    la_actionlists_title->setBuddy(tv_actionlist);
    treeClient->addWidget(la_actionlists_title);
    treeClient->addWidget(tv_actionlist, 1);
    bt_newactionlist = new QPushButton(pa_prog_client_lists_actionlists);
    treeSide->addWidget(pa_prog_client_lists_actionlists_client, 1);
    treeSide->addWidget(bottomRow(pa_prog_client_lists_actionlists, {bt_newactionlist}));

    pa_prog_client_lists_actions = new TRawPanel(splitter_actionlists);
    pa_prog_client_lists_actions->setMinimumWidth(150);
    auto *actionSide = new QVBoxLayout(pa_prog_client_lists_actions);
    actionSide->setContentsMargins(2, 0, 0, 0);
    pa_prog_client_lists_actions_client = new TRawPanel(pa_prog_client_lists_actions);
    auto *actionClient = new QVBoxLayout(pa_prog_client_lists_actions_client);
    actionClient->setContentsMargins(0, 0, 0, 0);
    la_actions_title = boldLabel(pa_prog_client_lists_actions_client);
    lv_actions = new TVirtualListView(pa_prog_client_lists_actions_client);
    lv_actions->setObjectName("lv_actions");
    la_actions_title->setBuddy(lv_actions);
    actionClient->addWidget(la_actions_title);
    actionClient->addWidget(lv_actions, 1);
    bt_addaction = new QPushButton(pa_prog_client_lists_actions);
    actionSide->addWidget(pa_prog_client_lists_actions_client, 1);
    actionSide->addWidget(bottomRow(pa_prog_client_lists_actions, {bt_addaction}));

    splitter_actionlists->addWidget(pa_prog_client_lists_actionlists);
    splitter_actionlists->addWidget(pa_prog_client_lists_actions);
    // The splitter lowers each panel it takes; a screen reader meets the panels in the order of
    // the widget stack, so the tree goes back in front.
    pa_prog_client_lists_actionlists->lower();
    // Extra width goes to the actions panel, so the tree keeps its width when the window grows.
    splitter_actionlists->setStretchFactor(1, 1);
    // With stretch 1 the lists take the spare height, and the info panel above keeps the height
    // its contents need.
    layout->addWidget(pa_prog_client_lists, 1);
    layout->addStretch(0);

    pa_prog_client_lists->OnResize = [this](QObject *) { pa_prog_client_listsResize(); };
    connect(splitter_actionlists, &QSplitter::splitterMoved, this,
            [this](int pos) { m_storedSplitterLeft = pos; });
    return right;
}

void Tprog::setUpViews()
{
    tv_actionlist->SetColorHighlight(kSelectionColor);
    tv_actionlist->SetAllowDelKey(false);
    // Only the integer ID of the selected tree node is passed on.
    tv_actionlist->OnSelectItem = [this](QObject *, TVirtualIDTreeNode *, int32_t AIntID, int32_t,
                                         const std::string &) { tv_actionlistSelectItem(AIntID); };
    tv_actionlist->OnRearrangingDone = [this](QObject *) { tv_actionlistRearrangingDone(); };

    lv_actions->SetMultiSelect(true);
    // Header sorting is off, so rows keep the order that rearranging gives them.
    lv_actions->SetAllowSortingColumnHeaders(false);
    lv_actions->SetShowIcons(false);
    lv_actions->SetTimeFormat("H:Mm:ss");
    lv_actions->SetColorHighlight(kSelectionColor);
    lv_actions->AddColumn(vlvColCustomInt, 0, GlobalText(kTxtAction), 220, 0, taLeftJustify,
                          vlvEditNone, vlvFormatShowOption);
    // The Active column shows its integer through the option texts: 0 as No and 1 as Yes.
    lv_actions->AddColumn(vlvColCustomInt, 1, GlobalText(kTxtActive), 65, 1, taLeftJustify,
                          vlvEditNone, vlvFormatShowOption,
                          {GlobalText(kTxtNo), GlobalText(kTxtYes)});
    lv_actions->AddColumn(vlvColCustomStrDynamic, 0, GlobalText(kTxtValue), 220, 2);
    lv_actions->OnSelectVirtualListItem = [this](QObject *, int32_t ARow, bool, int32_t, int32_t) {
        SelectedActionID = ARow;
    };
    lv_actions->OnFetchDynamicStrColumnContent = [this](QObject *, int32_t AItemIndex, int32_t,
                                                        int32_t &, std::string &AContent) {
        // The first integer cell is used as the action type, and a row without one is formatted as
        // type 0. AContent comes in holding the stored parameter and is replaced by its display
        // text.
        const auto &cells = lv_actions->Items[static_cast<size_t>(AItemIndex)].IntCells;
        AContent = ActionParamDisplayText(cells.empty() ? 0 : static_cast<int32_t>(cells[0]),
                                          AContent);
    };
    // Rearranging rows and deleting them both end in the same ApplyActionListOrder call.
    lv_actions->OnRearrangingDone = [this](QObject *) { ApplyActionListOrder(); };
    lv_actions->OnDeletionDone = [this](QObject *) { ApplyActionListOrder(); };
}

} // namespace zarnic
