#pragma once

#include "base/QRLBasic.h"
#include "engine/QRLHotKeyActions.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QSplitter;

namespace zarnic {

class TPrinterNames;
class TVirtualListView;
class ICheckDialogHost;

// One path entry of an action and the kind of parameter part it came from (2 folder, 3 file or
// folder).
struct TFileTypeRec
{
    std::string Entry;
    int32_t Kind = 0;

    bool operator==(const TFileTypeRec &) const = default;
};
using TFileTypeArray = std::vector<TFileTypeRec>;

// The path entries of a parameter, trimmed as the executor trims them.
TFileTypeArray CollectPathEntries(const QRLHotKeyActions::THotKeyActionParamLayout &Layout,
                                  const std::string &Param);

// One action to check, taken from the engine on the GUI thread so the file-system work can run
// elsewhere.
struct TCheckItem
{
    uint64_t HotKeyUid = 0, ActionListUid = 0; // the records, where the indexes move

    std::string HotKey, ActionList, Action, Param;
    bool SyntaxOK = true;
    bool CheckPaths = false;
    TFileTypeArray Paths;
    std::string Printer; // the printer part of a print action, "" for other types

    bool operator==(const TCheckItem &) const = default;
};

struct TCheckRow
{
    uint64_t HotKeyUid = 0, ActionListUid = 0;
    TStrArray Cells; // HotKey, list, action, value, file, error
    bool IsError = false;
};

struct TCheckKinds
{
    bool Syntax = true;
    bool Paths = true;
    bool Printers = true;
};

// Where a printer row goes once the names are known: the item that names the printer and the
// row it comes before.
struct TPrinterSlot
{
    size_t Item = 0;
    size_t Row = 0;
};

// What a check found. PrintersUnknown: the print system did not answer (or has not yet), so no
// printer was reported as missing; PrinterSlots hold the places of the rows still to come.
struct TCheckResult
{
    std::vector<TCheckRow> Rows;
    int32_t ErrorCount = 0;
    TStrArray MissingPrinters; // sorted, each once
    bool PrintersUnknown = false;
    std::vector<TPrinterSlot> PrinterSlots;
};

// The actions in scope, in order; HotKeyIndex and ActionListIndex -1 mean all.
std::vector<TCheckItem> CollectCheckItems(const QRLHotKeyActions::THotKeyActionsObj &Engine,
                                          int32_t HotKeyIndex, int32_t ActionListIndex);
// Safe to run on any thread; Done counts the items finished. Printers are the installed
// names; PrintersKnown false when the print system did not answer.
TCheckResult EvaluateCheckItems(const std::vector<TCheckItem> &Items, const TCheckKinds &Kinds,
                                const TStrArray &Printers, bool PrintersKnown,
                                std::atomic<size_t> *Done = nullptr);
// The printer part of a result whose printers were unknown, now that the installed names have
// come; Items are those the result was made from.
void CompletePrinterCheck(TCheckResult &Result, const std::vector<TCheckItem> &Items,
                          const TStrArray &Printers);

using TCheckMessageBox =
    std::function<void(bool AError, const std::string &ACaption, const std::string &AText)>;

// Helpers of the check and replacement windows.
// Names an editable combo box and its edit field for screen readers.
void nameComboBox(QComboBox *ABox, const std::string &AName);
// The items "Default Printer" and the installed printers; the first selected unless
// AKeepSelection, which leaves none selected.
void fillPrinterComboBox(QComboBox *ABox, const TStrArray &APrinters, bool AKeepSelection);
// The same items, then AExtra, keeping what the box shows: the names come in while it is in use.
void refillPrinterComboBox(QComboBox *ABox, const TStrArray &APrinters, const TStrArray &AExtra);
// The printer a box text stands for: the shown name of the default printer is never what
// print actions store.
std::string printerOfBoxText(const std::string &AText);
// "One action has been changed." or "<X> actions have been changed.".
std::string changedActionsMessage(int32_t ACount);
// Writes the rows of the list, or deletes the file when there are none. A failed write is shown
// once through ABox, and again only after a write has succeeded.
void storeListRows(TVirtualListView &AList, const std::string &AFileName, bool &AFailureShown,
                   const TCheckMessageBox &ABox);

// The window that checks actions for syntax, path and printer errors, replaces text or printers
// in them and keeps the history of replacements.
class Tdialog_check final : public QDialog
{
    Q_OBJECT
public:
    // The printer names must outlive the window.
    Tdialog_check(ICheckDialogHost &AProg, TPrinterNames &APrinterNames);
    ~Tdialog_check() override;

    void RunCheck(int32_t HotKeyIndex, int32_t ActionListIndex);
    // ADone runs once the last check is complete: at once, or when the printer names it waits
    // for have come or their wait is over. Nothing runs once the window is gone.
    void WhenChecked(std::function<void()> ADone);
    // The HotKeys or lists were added, deleted, reloaded or re-sorted: the scope and the rows
    // follow their records; a scope that is gone shows that and nothing else.
    void FollowRecords();
    void SetScope(int32_t HotKeyIndex, int32_t ActionListIndex);
    void SetCheckKinds(bool Syntax, bool Paths, bool Printers);
    void AddHistory(const QRLHotKeyActions::THotKeyActionsReplaceResultArr &Results);
    void CheckActions();
    void RefreshTexts();
    void LoadHistory();
    void SaveHistory();
    void RefreshReplaceFilterComboBoxes(bool Search, bool Replace, bool KeepSearchSelection,
                                        bool KeepReplaceSelection);
    void RefreshFilter();
    // Kind 0 the texts of the two edits, kind 1 the printer boxes.
    void Replace(int32_t Kind);
    std::string HistoryFileName() const;

    int32_t ScopeHotKeyIndex = -1;
    int32_t ScopeActionListIndex = -1;
    std::string ScopeText;
    int32_t ScopeKind = 0;
    int32_t ErrorCount = 0;
    // The last check had printers to check and the print system did not answer.
    bool PrintersNotChecked = false;
    bool CheckKindsLive = true;

    // Message and error boxes; tests put a recorder here.
    TCheckMessageBox messageBox;

    QWidget *pa_bottom = nullptr;
    QPushButton *bt_check = nullptr;
    QPushButton *bt_close = nullptr;
    QWidget *pa_sidebar = nullptr;
    QLabel *la_filter = nullptr;
    QCheckBox *cb_filter_show_errors = nullptr;
    QCheckBox *cb_filter_show_errorfree = nullptr;
    QCheckBox *cb_filter_show_syntax_errors = nullptr;
    QCheckBox *cb_filter_show_path_errors = nullptr;
    QCheckBox *cb_filter_show_printer_errors = nullptr;
    QLabel *la_searchandreplace = nullptr;
    QLabel *la_searchfor = nullptr;
    QLineEdit *ed_search = nullptr;
    QLabel *la_replaceby = nullptr;
    QLineEdit *ed_replace = nullptr;
    QPushButton *bt_replace = nullptr;
    QLabel *la_replace_printers = nullptr;
    QLabel *la_printers_search = nullptr;
    QComboBox *cb_printers_search = nullptr;
    QLabel *la_printers_replace = nullptr;
    QComboBox *cb_printers_replace = nullptr;
    QPushButton *bt_replace_printers = nullptr;
    QLabel *la_top = nullptr;
    TVirtualListView *lv_errors = nullptr;
    QSplitter *splitter = nullptr;
    QLabel *la_history = nullptr;
    TVirtualListView *lv_history = nullptr;
    QLabel *la_status = nullptr;
    QMenu *pm_errors = nullptr;
    QAction *pm_errors_showinmainwindow = nullptr;
    QMenu *pm_history = nullptr;
    QAction *pm_history_remove_all = nullptr;
    QAction *pm_history_remove_selected = nullptr;

private:
    void FormCreate();
    void buildWindow();
    QWidget *buildSidebar();
    QWidget *buildMainArea();
    void buildErrorList();
    void buildHistory();
    void ComboBoxFilterTypeChangeProc();
    void pm_errorsPopup(const QPoint &APos);
    void pm_errors_showinmainwindowClick();
    void pm_historyPopup(const QPoint &APos);
    void lv_historySelectVirtualListItem(int32_t ARow, bool ASelected, int32_t AIndex);
    // The actions of the scope as they stand now.
    std::vector<TCheckItem> collectScopeItems();
    TCheckResult runEvaluation(const std::vector<TCheckItem> &AItems, const TCheckKinds &AKinds,
                               const TStrArray &APrinters, bool APrintersKnown);
    void fillErrorRows(const TCheckResult &AResult);
    void addHistoryRow(const std::string &ADate, const std::string &AScope,
                       const std::string &ASearch, const std::string &AReplace, int32_t ACount);
    void showEvent(QShowEvent *AEvent) override;
    void showBox(bool AError, const std::string &ACaption, const std::string &AText);
    // Fills the printer boxes again and completes a waiting check once the print system has
    // named its printers.
    void askPrinterNames();
    void printerNamesCame(const TStrArray &APrinters, bool AKnown);
    void showResult();
    void finishCheck();
    // The scope's HotKey and list where they stand now; false when the scope is gone.
    bool resolveScope();
    // The caption and ScopeText for the scope as it stands; false when it is gone.
    bool refreshScopeText();
    // The scope with its error count, or only that it is gone.
    void showHeading(bool AScopeFound);

    ICheckDialogHost &m_prog;
    // The scope follows its HotKey and list through deletes, reloads and new orders.
    QRLHotKeyActions::TRecordUids m_scope;
    std::string m_scopeName; // the scope's text while it was last found
    TPrinterNames &m_printerNames;
    // The print system is asked for its printers only once the window is used, not at start.
    bool m_printerBoxesFilled = false;
    TStrArray m_missingPrinters; // of the last check, offered as search texts
    bool m_checking = false;
    TCheckResult m_result;
    // The last check waits for the printer names; its items complete it when they come.
    bool m_printersPending = false;
    std::vector<TCheckItem> m_checkedItems;
    std::vector<std::function<void()>> m_whenChecked;
    bool m_writeErrorShown = false;
};

} // namespace zarnic
