/*
 * Runs the check window for HotKey actions. It collects one item per action of the chosen scope
 * from the engine, then evaluates syntax, paths and printers on a worker thread while a nested
 * event loop keeps the window painting. The rows are shown with an error filter. Printer names
 * come from TPrinterNames; when none are kept yet, the result keeps open printer slots,
 * CompletePrinterCheck inserts the missing-printer rows once the answer arrives, and callers
 * queued through WhenChecked wait until then. The scope is held by record uids, so edits in the
 * main window are followed and a deleted HotKey or list is named as gone. Search and replace, in
 * text or in printer names, changes the engine's actions and adds a row to a history kept as a CSV
 * file.
 */
#include "app/u_dialog_check.h"

#include "app/CheckDialogHost.h"
#include "app/PrinterNames.h"
#include "app/ProgramTexts.h"
#include "app/u_modaldialogs_Internal.h"
#include "controls/VirtualListView.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "engine/StorageFolders.h"
#include "framework/QRLRunTimeDialogs.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "platform/ShownText.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QVBoxLayout>

namespace zarnic {

using QRLHotKeyActions::THotKeyActionParamLayout;
using QRLHotKeyActions::THotKeyActionsObj;

namespace {

// Separates the parts of a parameter, as in "a > b > c". Its length 3 is also used where a print
// action's printer is cut out.
constexpr std::string_view kSeparator = " > ";
// The placeholder a print action stores for the default printer. Printer checks skip it, and
// printerOfBoxText maps the translated box item back to it.
const char *const kDefaultPrinter = "%DEFAULT_PRINTER%";
const char *const kOK = "OK";
// The Error column, the last of the six that FormCreate adds; RefreshFilter filters on its "OK"
// text.
constexpr int32_t kErrorColumn = 5;
// The error rows' number cells, shown in no column: the row's HotKey and list.
constexpr size_t kRowHotKeyCell = 0, kRowListCell = 1;

// Placeholders filled in at run time. These count as existing for any path part, while the file
// ones below count only for parts of kind 3.
const char *const kFolderPlaceholders[] = {"%DIROFLASTFILE%", "%LASTDIR%",   "%DIROFFORELASTFILE%",
                                           "%FORELASTDIR%",   "%TARGETDIR%", "%TARGETDIR_DIRS%"};
const char *const kFilePlaceholders[] = {"%LASTFILE%", "%FORELASTFILE%", "%TARGETDIR_FILES%"};

bool isOneOf(const std::string &entry, const auto &list)
{
    return std::any_of(std::begin(list), std::end(list),
                       [&](const char *name) { return entry == name; });
}

// The parts of a parameter as its layout names them, each trimmed.
TStrArray paramParts(const std::string &param, int32_t partCount)
{
    if (partCount <= 1)
        return {param};
    // Worked: "a > b > c" with three parts gives "a", "b", "c", and with two parts "a", "b > c".
    // Without a separator there is one trimmed part, however many the layout names.
    const size_t first = param.find(kSeparator);
    if (first == std::string::npos)
        return {TrimControlAndSpace(param)};
    const std::string head = TrimControlAndSpace(param.substr(0, first));
    const size_t rest = first + kSeparator.size();
    if (partCount == 2)
        return {head, TrimControlAndSpace(param.substr(rest))};
    // Searching from first + 1 cannot match at first again, so this finds the next separator.
    const size_t second = param.find(kSeparator, first + 1);
    if (second == std::string::npos)
        return {head, TrimControlAndSpace(param.substr(rest))};
    const std::string middle =
        second > rest ? TrimControlAndSpace(param.substr(rest, second - rest)) : std::string();
    return {head, middle, TrimControlAndSpace(param.substr(second + kSeparator.size()))};
}

int32_t partKind(const THotKeyActionParamLayout &layout, size_t part)
{
    // Any part index from 2 up reads PartKind3; paramParts gives at most three parts.
    return part == 0 ? layout.PartKind1 : part == 1 ? layout.PartKind2 : layout.PartKind3;
}

bool entryExists(const TFileTypeRec &entry)
{
    // A placeholder is accepted before any file-system call, and an existing directory counts for
    // both kinds. Only kind 3 accepts an existing entry that is not a directory, so a kind 2 entry
    // naming an existing file fails.
    if (isOneOf(entry.Entry, kFolderPlaceholders))
        return true;
    if (entry.Kind == 3 && isOneOf(entry.Entry, kFilePlaceholders))
        return true;
    if (IsExistingDirectory(entry.Entry))
        return true;
    std::error_code error;
    // The error_code overload keeps a failing lookup from throwing; the entry then counts as
    // missing.
    return entry.Kind == 3 && std::filesystem::exists(entry.Entry, error);
}

std::string pathErrorText(const TFileTypeRec &entry)
{
    // Kind 2 always reports a folder. Otherwise the last path component decides: "/x/report.pdf"
    // has a dot and gives the file text, while "/x/archive" gives the folder text.
    if (entry.Kind == 2)
        return GlobalText(kTxtDirectoryNotFound);
    const size_t slash = entry.Entry.find_last_of('/');
    const std::string name =
        slash == std::string::npos ? entry.Entry : entry.Entry.substr(slash + 1);
    return name.find('.') == std::string::npos ? GlobalText(kTxtDirectoryNotFound)
                                               : GlobalText(kTxtFileNotFound);
}

TCheckRow rowOf(const TCheckItem &item, const std::string &path, const std::string &result,
                bool isError)
{
    TCheckRow row;
    row.HotKeyUid = item.HotKeyUid;
    row.ActionListUid = item.ActionListUid;
    // The six cells follow the columns FormCreate adds, so result lands in the Error column (5).
    row.Cells = {item.HotKey, item.ActionList, item.Action, item.Param, path, result};
    row.IsError = isError;
    return row;
}

} // namespace

TFileTypeArray CollectPathEntries(const THotKeyActionParamLayout &Layout, const std::string &Param)
{
    TFileTypeArray entries;
    const TStrArray parts = paramParts(Param, Layout.PartCount);
    for (size_t p = 0; p < parts.size(); ++p) {
        const int32_t kind = partKind(Layout, p);
        if (kind != 2 && kind != 3)
            continue;
        TStrArray pieces;
        // A part of kind 2 or 3 may hold several entries separated by "|", and each becomes its
        // own entry with the part's kind.
        ExplodeByChar(pieces, '|', parts[p]);
        // Entries are trimmed as the executor trims them, so "a | b" finds both.
        for (const std::string &piece : pieces)
            entries.push_back({TrimControlAndSpace(piece), kind});
    }
    return entries;
}

void nameComboBox(QComboBox *ABox, const std::string &AName)
{
    // In an editable box the line edit is what takes focus, so it gets the name too.
    ABox->setAccessibleName(toQString(AName));
    if (ABox->lineEdit())
        ABox->lineEdit()->setAccessibleName(toQString(AName));
}

namespace {

// The default-printer item reads whole in every language: the box is at least as wide as the
// item needs in its text field. Printer names may be longer; they scroll.
void fitDefaultPrinterItem(QComboBox *ABox, const QString &AItem)
{
    // The option is set up as the box itself would be, so the style adds its own frame, arrow and
    // padding to the text size.
    QStyleOptionComboBox option;
    option.initFrom(ABox);
    option.editable = ABox->isEditable();
    option.currentText = AItem;
    // The text field keeps a margin of 2 on either side and a pixel for the cursor.
    const QSize field(ABox->fontMetrics().horizontalAdvance(AItem) + 5,
                      ABox->fontMetrics().height());
    const QSize box = ABox->style()->sizeFromContents(QStyle::CT_ComboBox, &option, field, ABox);
    ABox->setMinimumWidth(box.width());
}

} // namespace

void fillPrinterComboBox(QComboBox *ABox, const TStrArray &APrinters, bool AKeepSelection)
{
    // Signals are blocked so that clearing and filling report no selection changes.
    const QSignalBlocker blocker(ABox);
    ABox->clear();
    const QString defaultPrinter = toQString(GlobalText(kTxtDefaultPrinter));
    fitDefaultPrinterItem(ABox, defaultPrinter);
    ABox->addItem(defaultPrinter);
    for (const std::string &name : APrinters)
        ABox->addItem(toQString(name));
    // With AKeepSelection the index becomes -1 and no item is selected, so the caller can put back
    // the earlier choice. Otherwise the default-printer item, index 0, is selected.
    ABox->setCurrentIndex(AKeepSelection ? -1 : 0);
}

void refillPrinterComboBox(QComboBox *ABox, const TStrArray &APrinters, const TStrArray &AExtra)
{
    // Index and text are taken before the refill, which clears the box.
    const int index = ABox->currentIndex();
    const QString text = ABox->currentText();
    fillPrinterComboBox(ABox, APrinters, true);
    const QSignalBlocker blocker(ABox);
    for (const std::string &name : AExtra)
        ABox->addItem(toQString(name));
    // A selected item is looked up again by its text. If the refill no longer holds it, findText
    // gives -1 and the default-printer item 0 is chosen. With no selection, the typed text is put
    // back.
    if (index >= 0)
        ABox->setCurrentIndex(std::max(0, ABox->findText(text)));
    else
        ABox->setEditText(text);
}

std::string printerOfBoxText(const std::string &AText)
{
    // Only the exact translated text maps to the placeholder; any other text, typed or picked, is
    // used as a printer name.
    return AText == GlobalText(kTxtDefaultPrinter) ? std::string(kDefaultPrinter) : AText;
}

std::string changedActionsMessage(int32_t ACount)
{
    // Worked: 1 gives the singular text, and 3 gives the other text with "<X>" replaced by "3".
    return ACount == 1 ? GlobalText(1183)
                       : ReplaceAll(GlobalText(1182), "<X>", std::to_string(ACount));
}

void storeListRows(TVirtualListView &AList, const std::string &AFileName, bool &AFailureShown,
                   const TCheckMessageBox &ABox)
{
    // An empty list removes the file instead of writing an empty one. A removal that fails is
    // ignored through the error_code.
    if (AList.GetItemCount() == 0) {
        std::error_code error;
        std::filesystem::remove(AFileName, error);
        return;
    }
    programDataFolder(true);
    // A successful save resets the flag, so a later failure is reported again.
    if (AList.SaveToFile(AFileName, false, false)) {
        AFailureShown = false;
        return;
    }
    // Once, not at every change while the folder stays unwritable.
    if (!AFailureShown && ABox) {
        AFailureShown = true;
        ABox(true, GlobalText(kTxtSavingFailed),
             GlobalText(kTxtThisFileCouldNotBeCreated) + "\r\n" + AFileName);
    }
}

std::vector<TCheckItem> CollectCheckItems(const THotKeyActionsObj &Engine, int32_t HotKeyIndex,
                                          int32_t ActionListIndex)
{
    std::vector<TCheckItem> items;
    // -1 means every HotKey; an index the engine rejects yields no items.
    if (HotKeyIndex != -1 && !Engine.IsValidHotKeyIndex(HotKeyIndex))
        return items;
    TIntArray lists;
    if (ActionListIndex != -1) {
        // With a list named, the engine gives the list indexes to check for it. Getting none means
        // nothing is checked.
        Engine.GetChildActionLists(HotKeyIndex, ActionListIndex, true, false, lists);
        if (lists.empty())
            return items;
    }
    // Worked: with -1 and four HotKeys the loop covers 0 to 3; with index 2 it covers only 2.
    const int32_t first = HotKeyIndex == -1 ? 0 : HotKeyIndex;
    const int32_t last = HotKeyIndex == -1 ? Engine.Count() - 1 : HotKeyIndex;
    for (int32_t h = first; h <= last; ++h) {
        const auto &hotKey = Engine.HotKeys[static_cast<size_t>(h)];
        // The named lists apply as given. With no list named, every list of this HotKey is added
        // to the copy.
        TIntArray inScope = lists;
        if (ActionListIndex == -1)
            for (int32_t l = 0; l < static_cast<int32_t>(hotKey.ActionLists.size()); ++l)
                inScope.push_back(l);
        for (int32_t l : inScope) {
            const auto &list = hotKey.ActionLists[static_cast<size_t>(l)];
            for (const auto &action : list.Actions) {
                TCheckItem item;
                item.HotKeyUid = hotKey.Uid;
                item.ActionListUid = list.Uid;
                item.HotKey = hotKey.Name;
                item.ActionList = list.Name;
                item.Action = Engine.GetActionDescription(action.ActionType);
                item.Param = action.Param;
                item.SyntaxOK = Engine.CheckActionSyntax(action.ActionType, action.Param);
                const THotKeyActionParamLayout layout =
                    Engine.GetActionParamLayout(action.ActionType);
                item.CheckPaths = layout.CheckPaths;
                // Paths are collected only when the syntax passed, so an item with a syntax error
                // gets a syntax row and no path rows.
                if (item.SyntaxOK && layout.CheckPaths)
                    item.Paths = CollectPathEntries(layout, action.Param);
                // The printer is the trimmed text after the first " > " of a print parameter, at +
                // 3 being just past the separator. A parameter without the separator names no
                // printer and gets no printer check.
                if (action.ActionType == QRLHotKeyActions::atPrint) {
                    const size_t at = action.Param.find(kSeparator);
                    if (at != std::string::npos)
                        item.Printer = TrimControlAndSpace(action.Param.substr(at + 3));
                }
                items.push_back(std::move(item));
            }
        }
    }
    // A HotKey left out for its key combination is an error of the files as a whole.
    if (HotKeyIndex == -1)
        for (const std::string &text : Engine.SharedCombinations()) {
            TCheckItem item;
            item.Param = text;
            item.SyntaxOK = false;
            items.push_back(std::move(item));
        }
    return items;
}

TCheckResult EvaluateCheckItems(const std::vector<TCheckItem> &Items, const TCheckKinds &Kinds,
                                const TStrArray &Printers, bool PrintersKnown,
                                std::atomic<size_t> *Done)
{
    TCheckResult result;
    // A fixed English text, unlike the path and printer errors, which come from GlobalText.
    const std::string syntaxError = "Syntax Error";
    for (size_t i = 0; i < Items.size(); ++i) {
        const TCheckItem &item = Items[i];
        // Each item gives a syntax row when its syntax failed and syntax is checked, one "OK" row
        // when it has no paths, or one row per path when paths are checked. An item with paths
        // while path checking is off gives no row.
        if (!item.SyntaxOK) {
            if (Kinds.Syntax) {
                result.Rows.push_back(rowOf(item, "", syntaxError, true));
                ++result.ErrorCount;
            }
        } else if (!item.CheckPaths) {
            result.Rows.push_back(rowOf(item, "", kOK, false));
        } else if (Kinds.Paths) {
            for (const TFileTypeRec &entry : item.Paths) {
                const bool ok = entryExists(entry);
                result.Rows.push_back(
                    rowOf(item, entry.Entry, ok ? kOK : pathErrorText(entry), !ok));
                result.ErrorCount += ok ? 0 : 1;
            }
        }
        // The slot holds the item and the row count after the item's own rows, which is where its
        // printer error row belongs. It is recorded for any item naming a printer other than the
        // default, even one that already has a syntax row.
        if (Kinds.Printers && !item.Printer.empty() && item.Printer != kDefaultPrinter) {
            result.PrintersUnknown = true;
            result.PrinterSlots.push_back({i, result.Rows.size()});
        }
        // Counted per item, not per row; runEvaluation shows it against the item count.
        if (Done)
            ++*Done;
    }
    // With the names kept, the slots are settled now. Otherwise PrintersUnknown stays set, and the
    // caller completes the result later.
    if (PrintersKnown)
        CompletePrinterCheck(result, Items, Printers);
    return result;
}

void CompletePrinterCheck(TCheckResult &Result, const std::vector<TCheckItem> &Items,
                          const TStrArray &Printers)
{
    const std::string printerError = GlobalText(1045);
    std::vector<TCheckRow> rows;
    rows.reserve(Result.Rows.size() + Result.PrinterSlots.size());
    // next is the first row of Result.Rows not yet moved over, and the slots rise in Row since
    // each was recorded as the rows grew. Worked: five rows with missing printers at slots 2 and 5
    // become rows 0, 1, error, 2, 3, 4, error.
    size_t next = 0;
    for (const TPrinterSlot &slot : Result.PrinterSlots) {
        const TCheckItem &item = Items[slot.Item];
        // A printer the system names gives no row. Its slot is passed over, and the rows before it
        // move with the next missing printer or at the end.
        if (std::find(Printers.begin(), Printers.end(), item.Printer) != Printers.end())
            continue;
        std::move(Result.Rows.begin() + static_cast<std::ptrdiff_t>(next),
                  Result.Rows.begin() + static_cast<std::ptrdiff_t>(slot.Row),
                  std::back_inserter(rows));
        next = slot.Row;
        rows.push_back(rowOf(item, item.Printer, printerError, true));
        ++Result.ErrorCount;
        // Each missing name is listed once, however many actions use it, and the list is sorted
        // below.
        if (std::find(Result.MissingPrinters.begin(), Result.MissingPrinters.end(),
                      item.Printer) == Result.MissingPrinters.end())
            Result.MissingPrinters.push_back(item.Printer);
    }
    std::move(Result.Rows.begin() + static_cast<std::ptrdiff_t>(next), Result.Rows.end(),
              std::back_inserter(rows));
    Result.Rows = std::move(rows);
    // Clearing the slots and the flag makes the result final, so a second call adds nothing.
    Result.PrinterSlots.clear();
    Result.PrintersUnknown = false;
    std::sort(Result.MissingPrinters.begin(), Result.MissingPrinters.end());
}

// ---- The window ----

Tdialog_check::Tdialog_check(ICheckDialogHost &AProg, TPrinterNames &APrinterNames)
    : QDialog(nullptr), m_prog(AProg), m_printerNames(APrinterNames)
{
    // The order matters: buildWindow creates the lists that FormCreate adds columns to, and
    // RefreshTexts then sets the texts of those columns.
    buildWindow();
    FormCreate();
    RefreshTexts();
}

Tdialog_check::~Tdialog_check() = default;

void Tdialog_check::buildWindow()
{
    setObjectName("dialog_check");
    // A window of its own with a task-bar button, not a child of the main window.
    setWindowFlags(Qt::Window);
    // Not modal, so the main window stays usable while the check window is open; fillErrorRows and
    // FollowRecords keep up with its edits.
    setModal(false);
    setMinimumSize(400, 550);
    resize(1100, 650);

    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    body->addWidget(buildMainArea(), 1);
    // buildSidebar runs here, inside this call, so the buttons and boxes connected below already
    // exist.
    body->addWidget(buildSidebar());
    outer->addLayout(body, 1);

    pa_bottom = new QWidget(this);
    pa_bottom->setObjectName("pa_bottom");
    auto *bottom = new QHBoxLayout(pa_bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bt_check = new QPushButton(pa_bottom);
    bt_check->setObjectName("bt_check");
    bt_check->setDefault(true);
    bt_close = new QPushButton(pa_bottom);
    bt_close->setObjectName("bt_close");
    bottom->addWidget(bt_check);
    bottom->addStretch(1);
    bottom->addWidget(bt_close);
    outer->addWidget(pa_bottom);

    connect(bt_check, &QPushButton::clicked, this, [this] { CheckActions(); });
    connect(bt_close, &QPushButton::clicked, this, &QDialog::close);
    // The argument picks the kind, 0 for the text fields and 1 for the printer boxes;
    // ReplaceInActions gets the same value.
    connect(bt_replace, &QPushButton::clicked, this, [this] { Replace(0); });
    connect(bt_replace_printers, &QPushButton::clicked, this, [this] { Replace(1); });
    for (QCheckBox *box : {cb_filter_show_errors, cb_filter_show_errorfree})
        connect(box, &QCheckBox::toggled, this, [this] { RefreshFilter(); });
    // The three kind boxes start a new check when toggled, since they decide what is checked. The
    // two boxes above only filter the rows shown.
    for (QCheckBox *box :
         {cb_filter_show_syntax_errors, cb_filter_show_path_errors, cb_filter_show_printer_errors})
        connect(box, &QCheckBox::toggled, this, [this] { ComboBoxFilterTypeChangeProc(); });

    // The tab order follows the layout: the two lists, the filter boxes, text replace, printer
    // replace, then the bottom buttons.
    setTabOrder(lv_errors, lv_history);
    setTabOrder(lv_history, cb_filter_show_errors);
    setTabOrder(cb_filter_show_errors, cb_filter_show_errorfree);
    setTabOrder(cb_filter_show_errorfree, cb_filter_show_syntax_errors);
    setTabOrder(cb_filter_show_syntax_errors, cb_filter_show_path_errors);
    setTabOrder(cb_filter_show_path_errors, cb_filter_show_printer_errors);
    setTabOrder(cb_filter_show_printer_errors, ed_search);
    setTabOrder(ed_search, ed_replace);
    setTabOrder(ed_replace, bt_replace);
    setTabOrder(bt_replace, cb_printers_search);
    setTabOrder(cb_printers_search, cb_printers_replace);
    setTabOrder(cb_printers_replace, bt_replace_printers);
    setTabOrder(bt_replace_printers, bt_check);
    setTabOrder(bt_check, bt_close);
}

QWidget *Tdialog_check::buildMainArea()
{
    auto *area = new QWidget(this);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    la_top = new QLabel(area);
    la_top->setObjectName("la_top");
    QFont bold = la_top->font();
    bold.setBold(true);
    la_top->setFont(bold);
    // A scope that is gone is named in a whole sentence, wider than the pane.
    la_top->setWordWrap(true);
    layout->addWidget(la_top);

    splitter = new QSplitter(Qt::Vertical, area);
    splitter->setObjectName("splitter");
    buildErrorList();
    buildHistory();
    // The error list gets three parts of the height for each part of the history.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    la_top->setBuddy(lv_errors);

    la_status = new QLabel(area);
    la_status->setObjectName("la_status");
    la_status->setWordWrap(true);
    la_status->hide();
    layout->addWidget(la_status);
    return area;
}

void Tdialog_check::buildErrorList()
{
    lv_errors = new TVirtualListView(splitter);
    lv_errors->setObjectName("lv_errors");
    lv_errors->SetShowIcons(false);
    lv_errors->SetAllowDelKey(false);
    lv_errors->SetAllowItemRearranging(false);
    lv_errors->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lv_errors, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pm_errorsPopup(pos); });
    pm_errors = new QMenu(this);
    pm_errors_showinmainwindow = pm_errors->addAction(QString());
    connect(pm_errors_showinmainwindow, &QAction::triggered, this,
            [this] { pm_errors_showinmainwindowClick(); });
}

void Tdialog_check::buildHistory()
{
    auto *historyArea = new QWidget(splitter);
    auto *historyLayout = new QVBoxLayout(historyArea);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    la_history = new QLabel(historyArea);
    la_history->setObjectName("la_history");
    lv_history = new TVirtualListView(historyArea);
    lv_history->setObjectName("lv_history");
    lv_history->SetShowIcons(false);
    lv_history->SetAllowItemRearranging(false);
    lv_history->SetMultiSelect(true);
    lv_history->setContextMenuPolicy(Qt::CustomContextMenu);
    la_history->setBuddy(lv_history);
    historyLayout->addWidget(la_history);
    historyLayout->addWidget(lv_history, 1);

    pm_history = new QMenu(this);
    pm_history_remove_all = pm_history->addAction(QString());
    pm_history_remove_selected = pm_history->addAction(QString());
    connect(pm_history_remove_all, &QAction::triggered, this,
            [this] { lv_history->DeleteAllItems(); });
    connect(pm_history_remove_selected, &QAction::triggered, this,
            [this] { lv_history->DeleteSelectedItems(); });
    connect(lv_history, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pm_historyPopup(pos); });
    // Both removal actions end here, so every deletion is written to the history file at once.
    lv_history->OnDeletionDone = [this](QObject *) { SaveHistory(); };
    lv_history->OnSelectVirtualListItem = [this](QObject *, int32_t ARow, bool ASelected,
                                                 int32_t AIndex, int32_t) {
        lv_historySelectVirtualListItem(ARow, ASelected, AIndex);
    };
}

QWidget *Tdialog_check::buildSidebar()
{
    pa_sidebar = new QWidget(this);
    pa_sidebar->setObjectName("pa_sidebar");
    pa_sidebar->setFixedWidth(240);
    auto *layout = new QVBoxLayout(pa_sidebar);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto boldLabel = [this](const char *name) {
        auto *label = new QLabel(pa_sidebar);
        label->setObjectName(name);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        return label;
    };
    const auto checkBox = [this](const char *name, bool on) {
        auto *box = new QCheckBox(pa_sidebar);
        box->setObjectName(name);
        box->setChecked(on);
        return box;
    };
    const auto label = [this](const char *name, QWidget *buddy) {
        auto *l = new QLabel(pa_sidebar);
        l->setObjectName(name);
        l->setBuddy(buddy);
        return l;
    };
    const auto button = [this](const char *name) {
        auto *b = new QPushButton(pa_sidebar);
        b->setObjectName(name);
        return b;
    };
    const auto printerBox = [this](const char *name) {
        auto *box = new QComboBox(pa_sidebar);
        box->setObjectName(name);
        box->setMaxVisibleItems(10);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // NoInsert keeps typed text out of the item list. A typed name stays only the box's text,
        // which Replace reads through currentText.
        return box;
    };

    la_filter = boldLabel("la_filter");
    cb_filter_show_errors = checkBox("cb_filter_show_errors", true);
    cb_filter_show_errorfree = checkBox("cb_filter_show_errorfree", false);
    cb_filter_show_syntax_errors = checkBox("cb_filter_show_syntax_errors", true);
    cb_filter_show_path_errors = checkBox("cb_filter_show_path_errors", true);
    cb_filter_show_printer_errors = checkBox("cb_filter_show_printer_errors", true);
    la_searchandreplace = boldLabel("la_searchandreplace");
    ed_search = new QLineEdit(pa_sidebar);
    ed_search->setObjectName("ed_search");
    la_searchfor = label("la_searchfor", ed_search);
    ed_replace = new QLineEdit(pa_sidebar);
    ed_replace->setObjectName("ed_replace");
    la_replaceby = label("la_replaceby", ed_replace);
    bt_replace = button("bt_replace");
    la_replace_printers = boldLabel("la_replace_printers");
    cb_printers_search = printerBox("cb_printers_search");
    la_printers_search = label("la_printers_search", cb_printers_search);
    cb_printers_replace = printerBox("cb_printers_replace");
    la_printers_replace = label("la_printers_replace", cb_printers_replace);
    bt_replace_printers = button("bt_replace_printers");

    for (QWidget *w : std::initializer_list<QWidget *>{
             la_filter, cb_filter_show_errors, cb_filter_show_errorfree,
             cb_filter_show_syntax_errors, cb_filter_show_path_errors,
             cb_filter_show_printer_errors})
        layout->addWidget(w);
    layout->addSpacing(16);
    for (QWidget *w : std::initializer_list<QWidget *>{la_searchandreplace, la_searchfor, ed_search,
                                                       la_replaceby, ed_replace, bt_replace})
        layout->addWidget(w);
    layout->addSpacing(16);
    for (QWidget *w : std::initializer_list<QWidget *>{la_replace_printers, la_printers_search,
                                                       cb_printers_search, la_printers_replace,
                                                       cb_printers_replace, bt_replace_printers})
        layout->addWidget(w);
    layout->addStretch(1);
    return pa_sidebar;
}

void Tdialog_check::FormCreate()
{
    ErrorCount = 0;
    // Six string columns in the order of rowOf's cells. These captions are replaced by translated
    // ones in RefreshTexts.
    const int32_t widths[] = {100, 140, 180, 180, 180, 180};
    const char *captions[] = {"HotKey", "ActionList", "Action", "Value", "File", "Error"};
    for (int32_t c = 0; c < 6; ++c)
        lv_errors->AddColumn(vlvColCustomStr, c, captions[c], widths[c], c);
    // Two number cells per row hold the HotKey and list uids that fillErrorRows stores and the
    // context menu reads back.
    lv_errors->EnsureIntCellCount(2);
    const int32_t historyWidths[] = {150, 250, 200, 200};
    const char *historyCaptions[] = {"Date", "HotKey / List", "Search", "Replace"};
    for (int32_t c = 0; c < 4; ++c)
        lv_history->AddColumn(vlvColCustomStr, c, historyCaptions[c], historyWidths[c], c);
    // Number cell 0 is shown as the fifth column, right-aligned, and addHistoryRow fills it with
    // the change count.
    lv_history->AddColumn(vlvColCustomInt, 0, "Changes", 120, 4, taRightJustify);
    CheckKindsLive = true;
    // Errors and notices both go through this one box, and storeListRows gets it too for its save
    // failure.
    messageBox = [this](bool AError, const std::string &ACaption, const std::string &AText) {
        (void)AError;
        MessageDialog(ACaption, AText, "OK");
        (void)this;
    };
}

bool Tdialog_check::resolveScope()
{
    // The whole files, kind 0, are always there. For kinds 1 and 2 the stored uids are looked up
    // again, which also moves both scope indexes to where the records stand now; kind 2 also needs
    // its list found.
    if (ScopeKind == 0)
        return true;
    return m_prog.HotKeyActions().FindRecords(m_scope, ScopeHotKeyIndex, ScopeActionListIndex) &&
           (ScopeKind == 1 || ScopeActionListIndex >= 0);
}

bool Tdialog_check::refreshScopeText()
{
    const int32_t captions[] = {985, 984, 986};
    // Kinds are 0 for all HotKeys, 1 for a HotKey and 2 for a list, and the title takes the text
    // at the same place in captions.
    setWindowTitle(toQString(GlobalText(captions[std::clamp(ScopeKind, 0, 2)])));
    ScopeText = GlobalText(1185);
    if (ScopeKind == 0)
        return true;
    if (!resolveScope()) {
        // The message names the scope as it was last found. Right after SetScope, before any
        // lookup succeeded, that name is empty.
        ScopeText = ReplaceAll(GlobalText(kPtxtHotKeyGone), "<X>", m_scopeName);
        return false;
    }
    const auto &hotKey = m_prog.HotKeyActions().HotKeys[static_cast<size_t>(ScopeHotKeyIndex)];
    ScopeText = ShownText(hotKey.Name);
    if (ScopeKind == 2)
        ScopeText +=
            " > " + ShownText(hotKey.ActionLists[static_cast<size_t>(ScopeActionListIndex)].Name);
    // Kept so that a scope that is gone later can still be named.
    m_scopeName = ScopeText;
    return true;
}

void Tdialog_check::showHeading(bool AScopeFound)
{
    // Worked: scope "Mail" with 1 error reads "Mail (1 error)", and with 3 "Mail (3 errors)", in
    // the translated words. A scope not found shows only ScopeText, the gone message.
    la_top->setText(toQString(
        AScopeFound ? ScopeText + " (" + std::to_string(ErrorCount) + " " +
                          (ErrorCount == 1 ? GlobalText(kTxtError) : GlobalText(kTxtErrors)) + ")"
                    : ScopeText));
    lv_errors->setAccessibleName(la_top->text());
}

void Tdialog_check::FollowRecords()
{
    // A scope still found needs nothing here; its rows stay until the next check.
    if (refreshScopeText())
        return;
    // Nothing of a scope that is gone stays to be shown or replaced.
    lv_errors->DeleteAllItems();
    ErrorCount = 0;
    showHeading(false);
    // A check waiting on printer names is dropped, and its waiting callers run now through
    // finishCheck.
    if (m_printersPending) {
        m_printersPending = false;
        m_checkedItems.clear();
        m_result = TCheckResult();
        finishCheck();
    }
}

void Tdialog_check::RefreshTexts()
{
    // For a scope that is gone the heading is set here; otherwise it keeps the count text from
    // showHeading.
    if (!refreshScopeText())
        la_top->setText(toQString(ScopeText));

    const std::string captions[] = {GlobalText(975),
                                    GlobalText(kTxtActionList),
                                    GlobalText(kTxtAction),
                                    GlobalText(kTxtValue),
                                    GlobalText(kTxtFile) + " / " + GlobalText(kTxtFolder) + " / " +
                                        GlobalText(kTxtPrinter),
                                    GlobalText(kTxtError)};
    for (int32_t c = 0; c < 6; ++c)
        lv_errors->SetColumnCaption(vlvColCustomStr, c, captions[c]);
    pm_errors_showinmainwindow->setText(toQString(GlobalText(1184)));
    la_history->setText(toQString(GlobalText(kTxtHistory)));
    const std::string historyCaptions[] = {GlobalText(kTxtDate),
                                           GlobalText(975) + " / " + GlobalText(kTxtActionList),
                                           GlobalText(kTxtSearch2), GlobalText(kTxtReplace)};
    for (int32_t c = 0; c < 4; ++c)
        lv_history->SetColumnCaption(vlvColCustomStr, c, historyCaptions[c]);
    lv_history->SetColumnCaption(vlvColCustomInt, 0, GlobalText(kTxtChanges));
    pm_history_remove_all->setText(toQString(GlobalText(kTxtRemoveAll)));
    pm_history_remove_selected->setText(toQString(GlobalText(kTxtRemoveSelected)));

    const std::pair<QWidget *, std::string> texts[] = {
        {la_filter, GlobalText(kTxtFilter)},
        {cb_filter_show_errorfree, GlobalText(1181)},
        {cb_filter_show_errors, GlobalText(1180)},
        {cb_filter_show_syntax_errors, GlobalText(1188)},
        {cb_filter_show_path_errors, GlobalText(1189)},
        {cb_filter_show_printer_errors, GlobalText(1190)},
        {la_searchandreplace, GlobalText(kTxtSearchAndReplace)},
        {la_searchfor, GlobalText(kTxtSearchFor) + ":"},
        {la_printers_search, GlobalText(kTxtSearchFor) + ":"},
        {la_replaceby, GlobalText(kTxtReplaceWith) + ":"},
        {la_printers_replace, GlobalText(kTxtReplaceWith) + ":"},
        {bt_replace, GlobalText(kTxtReplace)},
        {bt_replace_printers, GlobalText(kTxtReplace)},
        {la_replace_printers, GlobalText(1187)},
        {bt_check, GlobalText(kTxtCheck)},
        {bt_close, GlobalText(kTxtClose)}};
    for (const auto &[widget, text] : texts) {
        // Check boxes and push buttons are both QAbstractButton, so the second branch sets them
        // all.
        if (auto *l = qobject_cast<QLabel *>(widget))
            l->setText(toQString(text));
        else if (auto *b = qobject_cast<QAbstractButton *>(widget))
            b->setText(toQString(text));
    }
    lv_errors->setAccessibleName(toQString(GlobalText(kTxtError)));
    lv_history->setAccessibleName(toQString(GlobalText(kTxtHistory)));
    // An editable box would otherwise be read out by its text, and both groups say "Search for".
    nameComboBox(cb_printers_search, GlobalText(1187) + ": " + GlobalText(kTxtSearchFor));
    nameComboBox(cb_printers_replace, GlobalText(1187) + ": " + GlobalText(kTxtReplaceWith));
    // Once filled, the boxes are refilled so the default-printer item reads in the new language.
    // The choice in each box goes back to that item.
    if (m_printerBoxesFilled)
        RefreshReplaceFilterComboBoxes(true, true, false, false);
}

void Tdialog_check::RefreshReplaceFilterComboBoxes(bool Search, bool Replace,
                                                   bool KeepSearchSelection,
                                                   bool KeepReplaceSelection)
{
    // Only a fill of both boxes counts as filled; until then a check fills just the search box.
    if (Search && Replace)
        m_printerBoxesFilled = true;
    TStrArray printers;
    const bool kept = m_printerNames.Kept(printers);
    if (Search)
        fillPrinterComboBox(cb_printers_search, printers, KeepSearchSelection);
    if (Replace)
        fillPrinterComboBox(cb_printers_replace, printers, KeepReplaceSelection);
    // A hidden window does not ask; showEvent asks when it appears.
    if (!kept && isVisible())
        askPrinterNames();
}

void Tdialog_check::askPrinterNames()
{
    m_printerNames.Request(this, [this](const TStrArray &APrinters, bool AKnown) {
        printerNamesCame(APrinters, AKnown);
    });
}

void Tdialog_check::printerNamesCame(const TStrArray &APrinters, bool AKnown)
{
    if (m_printersPending) {
        m_printersPending = false;
        // HotKeys edited while the print system was asked would join with their old rows: such
        // a check starts again, now that the names are known.
        if (AKnown && m_checkedItems != collectScopeItems()) {
            m_checkedItems.clear();
            CheckActions();
        } else {
            // Without names, because the wait ran out, the result is shown as it is with
            // PrintersUnknown still set, so showResult says the printers were not checked.
            if (AKnown)
                CompletePrinterCheck(m_result, m_checkedItems, APrinters);
            m_checkedItems.clear();
            showResult();
            finishCheck();
        }
    }
    // An unknown answer leaves both boxes as they are.
    if (!AKnown)
        return;
    // The search box also offers the printers the last check found missing, which the print system
    // does not name. The replace box offers only named ones.
    refillPrinterComboBox(cb_printers_search, APrinters, m_missingPrinters);
    refillPrinterComboBox(cb_printers_replace, APrinters, {});
}

void Tdialog_check::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    TStrArray printers;
    // Asking on show means boxes filled while no names were kept get them once the print system
    // answers.
    if (!m_printerNames.Kept(printers))
        askPrinterNames();
}

void Tdialog_check::SetScope(int32_t HotKeyIndex, int32_t ActionListIndex)
{
    ScopeHotKeyIndex = HotKeyIndex;
    ScopeActionListIndex = ActionListIndex;
    // Worked: (-1, any) is kind 0, (3, -1) kind 1 and (3, 0) kind 2.
    ScopeKind = HotKeyIndex == -1 ? 0 : ActionListIndex == -1 ? 1 : 2;
    // The uids outlast index changes caused by edits, and resolveScope finds the indexes again
    // from them.
    m_scope = m_prog.HotKeyActions().RecordUidsAt(HotKeyIndex, ActionListIndex);
    m_scopeName.clear();
    RefreshTexts();
}

void Tdialog_check::SetCheckKinds(bool Syntax, bool Paths, bool Printers)
{
    // While the flag is down the toggles start no check, so setting three boxes does not run three
    // checks.
    CheckKindsLive = false;
    cb_filter_show_syntax_errors->setChecked(Syntax);
    cb_filter_show_path_errors->setChecked(Paths);
    cb_filter_show_printer_errors->setChecked(Printers);
    CheckKindsLive = true;
}

void Tdialog_check::RunCheck(int32_t HotKeyIndex, int32_t ActionListIndex)
{
    SetScope(HotKeyIndex, ActionListIndex);
    CheckActions();
    LoadHistory();
}

void Tdialog_check::ComboBoxFilterTypeChangeProc()
{
    if (CheckKindsLive)
        CheckActions();
}

std::vector<TCheckItem> Tdialog_check::collectScopeItems()
{
    // A scope that is gone checks nothing; the indexes may name other HotKeys by now.
    if (!refreshScopeText())
        return {};
    return CollectCheckItems(m_prog.HotKeyActions(), ScopeHotKeyIndex, ScopeActionListIndex);
}

TCheckResult Tdialog_check::runEvaluation(const std::vector<TCheckItem> &AItems,
                                          const TCheckKinds &AKinds, const TStrArray &APrinters,
                                          bool APrintersKnown)
{
    // Paths on slow or absent mounts can take long: the file-system work runs on a worker
    // while the window keeps answering and shows how far it got.
    std::atomic<size_t> done{0};
    std::atomic<bool> finished{false};
    TCheckResult result;
    QEventLoop loop;
    std::thread worker([&] {
        result = EvaluateCheckItems(AItems, AKinds, APrinters, APrintersKnown, &done);
        finished = true;
        // The quit is queued to the GUI thread, where the loop lives, so it takes effect even when
        // posted before exec begins.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    QTimer progress;
    connect(&progress, &QTimer::timeout, this, [&] {
        la_status->setText(toQString(GlobalText(kTxtCheck) + ": " + std::to_string(done.load()) +
                                     " / " + std::to_string(AItems.size())));
        la_status->show();
    });
    progress.start(100);
    // finished may already be set when the worker was quick, and the loop is then skipped. While
    // the loop runs, user input is kept out, so clicks and keys do not reach the window during the
    // check.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return result;
}

void Tdialog_check::CheckActions()
{
    // runEvaluation's nested loop lets events run, so a check started from inside one is ignored
    // instead of nested.
    if (m_checking)
        return;
    m_checking = true;
    const TCheckKinds kinds{cb_filter_show_syntax_errors->isChecked(),
                            cb_filter_show_path_errors->isChecked(),
                            cb_filter_show_printer_errors->isChecked()};
    std::vector<TCheckItem> items = collectScopeItems();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pa_sidebar->setEnabled(false);
    pa_bottom->setEnabled(false);
    // Only a printer check of an action that names a printer needs the print system; names it
    // has not given yet complete the rows when they come.
    TStrArray printers;
    const bool printersKnown = m_printerNames.Kept(printers);
    // Fills the search box from the names kept so far, with no item selected. The replace box is
    // filled only the first time, so its choice is not lost.
    RefreshReplaceFilterComboBoxes(true, !m_printerBoxesFilled, true, false);
    m_result = runEvaluation(items, kinds, printers, printersKnown);
    pa_sidebar->setEnabled(true);
    pa_bottom->setEnabled(true);
    QApplication::restoreOverrideCursor();

    // With printers still unknown, the items are kept both to complete the rows and to compare
    // against when the names come.
    m_printersPending = m_result.PrintersUnknown;
    m_checkedItems = m_printersPending ? std::move(items) : std::vector<TCheckItem>();
    showResult();
    m_checking = false;
    if (m_printersPending)
        askPrinterNames();
    else
        finishCheck();
}

void Tdialog_check::showResult()
{
    fillErrorRows(m_result);
    // Set only when names were missing and no answer is awaited any more, that is after the wait
    // ran out.
    PrintersNotChecked = m_result.PrintersUnknown && !m_printersPending;
    la_status->setText(PrintersNotChecked ? toQString(GlobalText(kPtxtPrintersNotChecked))
                                          : QString());
    la_status->setVisible(!la_status->text().isEmpty());
    m_missingPrinters = m_result.MissingPrinters;
    const QSignalBlocker blocker(cb_printers_search);
    // The missing names go after the printer names filled earlier, with signals blocked.
    for (const std::string &name : m_result.MissingPrinters)
        cb_printers_search->addItem(toQString(name));
    RefreshFilter();
}

void Tdialog_check::finishCheck()
{
    // The list is moved out first, so a callback that calls WhenChecked or starts another check
    // does not change the list being run.
    const auto waiting = std::move(m_whenChecked);
    m_whenChecked.clear();
    for (const auto &done : waiting)
        done();
}

void Tdialog_check::WhenChecked(std::function<void()> ADone)
{
    // A caller runs at once unless a printer answer is still out, in which case finishCheck runs
    // it later.
    if (m_printersPending)
        m_whenChecked.push_back(std::move(ADone));
    else
        ADone();
}

void Tdialog_check::fillErrorRows(const TCheckResult &AResult)
{
    // The check ran with the event loop going: the rows take the places their records have now.
    const auto &engine = m_prog.HotKeyActions();
    lv_errors->BeginUpdate();
    lv_errors->DeleteAllItems();
    for (const TCheckRow &row : AResult.Rows) {
        // The uid lookups place each row by where its records stand after the edits made during
        // the check.
        const int32_t hotKey = engine.IndexOfHotKeyUid(row.HotKeyUid);
        const int32_t index = lv_errors->AddItemWithData(
            engine.IndexOfActionListUid(hotKey, row.ActionListUid), hotKey, row.Cells, {}, false);
        // ID and data are only where the records stood now: the row carries who they are, so
        // that a sort, which moves the rows, moves them along.
        auto &records = lv_errors->Items[static_cast<size_t>(index)].IntCells;
        records[kRowHotKeyCell] = static_cast<int64_t>(row.HotKeyUid);
        records[kRowListCell] = static_cast<int64_t>(row.ActionListUid);
    }
    lv_errors->EndUpdate();
    ErrorCount = AResult.ErrorCount;
    // The scope is looked up again, so a scope deleted during the check shows as gone.
    showHeading(refreshScopeText());
}

void Tdialog_check::RefreshFilter()
{
    const bool errors = cb_filter_show_errors->isChecked();
    const bool errorFree = cb_filter_show_errorfree->isChecked();
    // With both boxes on, every row is shown unfiltered.
    if (errors && errorFree) {
        lv_errors->ClearFilters();
        lv_errors->SetFilterOn(false);
        return;
    }
    lv_errors->BeginFilterUpdate();
    lv_errors->ClearFilters();
    lv_errors->SetFilterOn(true);
    // Each remaining case sets one text filter on the Error column. The error-free and error cases
    // match against "OK" with a different last argument, and with neither box on the filter text
    // is "X".
    if (errorFree)
        lv_errors->AddTextFilter(vlvColCustomStr, kErrorColumn, kOK, 0);
    else if (errors)
        lv_errors->AddTextFilter(vlvColCustomStr, kErrorColumn, kOK, 1);
    else
        lv_errors->AddTextFilter(vlvColCustomStr, kErrorColumn, "X", 0);
    lv_errors->EndFilterUpdate();
}

void Tdialog_check::showBox(bool AError, const std::string &ACaption, const std::string &AText)
{
    if (messageBox)
        messageBox(AError, ACaption, AText);
}

void Tdialog_check::Replace(int32_t Kind)
{
    std::string search, replacement;
    if (Kind == 0) {
        search = fromQString(ed_search->text());
        replacement = fromQString(ed_replace->text());
    } else {
        // Both printer boxes go through printerOfBoxText, so the translated default item stands
        // for the stored placeholder on either side.
        search = printerOfBoxText(fromQString(cb_printers_search->currentText()));
        replacement = printerOfBoxText(fromQString(cb_printers_replace->currentText()));
    }
    // Worked: an empty search is refused, and so is replacing "a" by "a".
    if (search.empty())
        return showBox(true, GlobalText(kTxtError), GlobalText(kTxtPleaseEnterASearch));
    if (search == replacement)
        return showBox(true, GlobalText(kTxtError), GlobalText(kTxtTheContentsOfThe));
    if (!refreshScopeText()) {
        showHeading(false);
        return showBox(true, GlobalText(kTxtError), ScopeText);
    }
    // The scope text is taken now for the history row, before the check below computes it again.
    const std::string scope = ScopeText;
    const int32_t count = m_prog.HotKeyActions().ReplaceInActions(
        ScopeHotKeyIndex, ScopeActionListIndex, search, replacement, true, Kind);
    // The check runs first so the rows show the changed actions, then the main window's list is
    // refilled.
    CheckActions();
    m_prog.FillActionList();
    showBox(false, GlobalText(kTxtProcessingCompletedSuccessfully), changedActionsMessage(count));
    addHistoryRow(
        fromQString(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
        scope, search, replacement, count);
    SaveHistory();
}

void Tdialog_check::addHistoryRow(const std::string &ADate, const std::string &AScope,
                                  const std::string &ASearch, const std::string &AReplace,
                                  int32_t ACount)
{
    lv_history->AddItem(lv_history->GetFreeID(0), true, {ADate, AScope, ASearch, AReplace},
                        {ACount});
}

void Tdialog_check::AddHistory(const QRLHotKeyActions::THotKeyActionsReplaceResultArr &Results)
{
    if (Results.empty())
        return;
    // The stored history is loaded first, so the new rows join it instead of replacing it when
    // saved.
    LoadHistory();
    // Inserted at the top one after another, so the last result ends up first.
    for (const auto &result : Results)
        addHistoryRow(StampToDisplayText(DateTimeToStamp(result.Time)), GlobalText(1185),
                      result.Search, result.Replace, result.Count);
    SaveHistory();
}

std::string Tdialog_check::HistoryFileName() const
{
    return programDataFolder(false) + "action_replacements.csv";
}

void Tdialog_check::LoadHistory()
{
    lv_history->LoadFromFile(HistoryFileName(), false, false, true);
}

void Tdialog_check::SaveHistory()
{
    storeListRows(*lv_history, HistoryFileName(), m_writeErrorShown, messageBox);
}

void Tdialog_check::pm_errorsPopup(const QPoint &APos)
{
    // The menu is offered only with exactly one row selected, the row its action uses.
    if (lv_errors->selectionModel()->selectedRows().size() != 1)
        return;
    pm_errors->exec(lv_errors->viewport()->mapToGlobal(APos));
}

void Tdialog_check::pm_errors_showinmainwindowClick()
{
    const int32_t index = lv_errors->GetSelectedItemIndex();
    if (index < 0)
        return;
    // The row's HotKey and list where they stand now; nothing when they are gone.
    const TVirtualListViewItem &item = lv_errors->Items[static_cast<size_t>(index)];
    // The uids come from the number cells, not the row's position, so a sorted list still names
    // the right records.
    const QRLHotKeyActions::TRecordUids records{
        static_cast<uint64_t>(item.IntCells[kRowHotKeyCell]),
        static_cast<uint64_t>(item.IntCells[kRowListCell])};
    int32_t hotKey = -1, list = -1;
    const auto &cells = item.StrCells;
    // When the records are gone, the message names the row's HotKey and list cells, as in "Mail >
    // Send".
    if (!m_prog.HotKeyActions().FindRecords(records, hotKey, list))
        return showBox(true, GlobalText(kTxtError),
                       ReplaceAll(GlobalText(kPtxtHotKeyGone), "<X>",
                                  cells.size() > 1
                                      ? ShownText(cells[0]) + " > " + ShownText(cells[1])
                                      : std::string()));
    m_prog.SelectHotKeyAndActionList(hotKey, list);
}

void Tdialog_check::pm_historyPopup(const QPoint &APos)
{
    if (lv_history->GetItemCount() == 0)
        return;
    // Remove Selected is enabled only with a selection, and an empty history shows no menu at all.
    pm_history_remove_selected->setEnabled(lv_history->HasSelection());
    pm_history->exec(lv_history->viewport()->mapToGlobal(APos));
}

void Tdialog_check::lv_historySelectVirtualListItem(int32_t, bool ASelected, int32_t AIndex)
{
    // Only the selection of a valid row fills the fields; a deselection leaves them as typed.
    if (!ASelected || AIndex < 0 || AIndex >= lv_history->GetItemCount())
        return;
    const TVirtualListViewItem &item = lv_history->Items[static_cast<size_t>(AIndex)];
    // Cells 2 and 3 are the Search and Replace columns, so picking a history row puts its pair
    // back for another run.
    ed_search->setText(toQString(item.StrCells[2]));
    ed_replace->setText(toQString(item.StrCells[3]));
}

} // namespace zarnic
