#pragma once

#include "app/CheckDialogHost.h"
#include "app/ListsInHand.h"
#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QSet>
#include <QString>

class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QDialog;
class QFileSystemWatcher;
class QPushButton;
class QSplitter;
class QTimer;
class QWidget;

namespace zarnic {

class TApplicationIconImage;
class TColumnLabel;
class TConfigSaver;
class TInstanceManager;
class TInstanceChannel;
class TQORProgObj;
class TSplitterPanel;
class TKeyboardLayout;
class TRawPanel;
class TVirtualIDTreeView;
class TVirtualListView;
class TClipboard;
class TPrinterNames;
class TPrinters;
class TShellOpen;
class Tdialog_check;
class Tdialog_startup_replacements;
class Tdialog_notification;
namespace QRLHotKeyObjects {
class THotKeyObj;
}
namespace QRLHotKeyActions {
struct TActionServices;
struct THotKeyActionRec;
struct TRecordUids;
}
namespace QRLHotKeyActionsSpr {
class THotKeyActionsObjSpr;
}

// The selection colour of the program's own lists (red 215, green 235, blue 255).
inline constexpr uint32_t kSelectionColor = 16772055;
// The extension of the program's action-list files.
inline constexpr char kActionListFileExtension[] = "znal";

// How the action list shows a parameter: placeholders by their names in the current language,
// the small whole number of a wait as milliseconds or seconds.
std::string ActionParamDisplayText(int32_t AActionType, const std::string &AParam);

// The main window: the HotKey list, the action-list tree of the selected HotKey and the
// actions of the selected list, or the welcome panel while there is no HotKey.
class Tprog final : public QMainWindow, public ICheckDialogHost
{
    Q_OBJECT
public:
    // The window makes the engine on these services, which must outlive it.
    Tprog(QRLHotKeyObjects::THotKeyObj &AHotKeyObj, const TKeyboardLayout &ALayout,
          const QRLHotKeyActions::TActionServices &AServices, QWidget *AParent = nullptr);
    ~Tprog() override;

    QRLHotKeyActionsSpr::THotKeyActionsObjSpr &HotKeyActions() override { return *m_hotKeyActions; }
    // At an end: changes held for their HotKey files are tried once more, and those that still
    // cannot go in are named on stderr. True when none is left.
    bool SaveHeldChangesAtEnd();
    // At an end: the list files confirmed to later starts that will not run, waiting or in hand,
    // and those this start was given, each list of a file read that has not begun, are named on
    // stderr. Named once; later starts are turned away from here on. Also from
    // another thread.
    void DropHandedOverListsAtEnd();
    // The holder of the start's own list files, made before the window, that holds them since
    // the program's first instructions; it must outlive the window. Without one, FormCreate holds
    // them here as it begins.
    void UseStartLists(TListsInHand &ALists);
    QWidget *HostWindow() override { return this; }

    // The rest of the window's creation: settings, the component's start, the HotKeys. After
    // it, the program goes on only when neither SP->BatchMode nor SP->InstanceWillBeClosed.
    void FormCreate();
    // The start is over and the event loop takes over: from then on the list files given to
    // this start, and those later starts hand over, run there, one list after the other.
    void BeginRunningLists();
    void SPLanguageChange(int32_t ANewLanguage);
    void SPNewInstance(const TStrArray &AParams, bool ABatchProcess);
    void SPBatchProcess(const TStrArray &AFiles, const TStrArray &AFolders,
                        const TStrArray &AParameters);
    // An item changed in the settings window; its value is stored already.
    void SPSettingsCustomInputChange(int32_t AID, const std::string &AText, int32_t AValue);
    void SPWindowSizeSave(const std::string &ASection, TConfigSaver &ASettings);
    void SPWindowSizeLoad(const std::string &ASection, TConfigSaver &ASettings);
    // Settings registration beyond the splitter; called where the schema belongs in FormCreate.
    std::function<void(Tprog &)> RegisterSettingsSchema;
    // The single-instance channel for the program's name; empty: every start runs on its own.
    std::function<std::unique_ptr<TInstanceChannel>(const std::string &ApplicationName)>
        MakeInstanceChannel;

    void FillHotKeyList();
    void ShowSelectedHotKey();
    bool CheckSelectedHotKeyID() const;
    bool CheckSelectedActionListID() const;
    void FillActionListTree();
    void FillActionList() override;
    void RefreshView();
    void SetLanguage(int32_t ALanguage);
    void RefreshActionDisplayNames();
    void SelectHotKeyAndActionList(int32_t AHotKeyIndex, int32_t AActionListIndex) override;
    void ApplyActionListOrder();

    // The check and start-up replacement windows, made once after the start; Printers may be
    // null. Its printer names serve the action editor as well from then on.
    void CreateCheckDialogs(TPrinters *APrinters);
    // The start-up replacements and checks the settings ask for, and the notification when they
    // changed or found something; a printer check waiting for the print system sends it later.
    void RunStartupChecks();
    // Checks the HotKey (-1 all) or list (-1 all of the HotKey) and shows the check window.
    void OpenCheckDialog(int32_t AHotKeyIndex, int32_t AActionListIndex);
    Tdialog_notification *ShowNotification(bool AReplaced, bool ACheckRan, bool AErrorsFound,
                                           bool APrintersNotChecked = false);
    Tdialog_check *dialog_check() const { return m_dialogCheck.get(); }
    TPrinterNames *printerNames() const { return m_printerNames.get(); }
    Tdialog_startup_replacements *dialog_startup_replacements() const
    {
        return m_dialogStartupReplacements.get();
    }

    int32_t SelectedHotKeyID = -1;
    int32_t SelectedActionListID = -1;
    int32_t SelectedActionID = 0;

    // ---- commands ----
    void NewHotKey();
    void EditHotKey(int32_t AHotKeyIndex);
    void NewActionList(int32_t AHotKeyIndex);
    void EditActionList(int32_t AHotKeyIndex, int32_t AActionListIndex);
    void NewAction(int32_t AHotKeyIndex, int32_t AActionListIndex);
    void EditAction(int32_t AHotKeyIndex, int32_t AActionListIndex, int32_t AActionIndex);
    void ExportActionListWithDialog(int32_t AHotKeyIndex, int32_t AActionListIndex);
    void DeleteSelectedHotKey();
    void lv_actionsCopy();
    void lv_actionsPaste();
    // Whether the popup may open; the actions' popup only sets which items are shown.
    bool PopupMenuHotKeyListPopup() const;
    bool PopupMenuActionListPopup() const;
    void PopupMenuActionsPopup();
    // Shows the popup of a view at a point of its viewport (the context-menu key passes the
    // current row's place).
    void showPopup(QWidget *AView, const QPoint &APos);

    // Seams for tests: modal editors, the save dialog and the yes/no question.
    std::function<int(QDialog &)> execDialog;
    std::function<std::string(const std::string &DefaultName)> chooseExportFile;
    std::function<bool(const std::string &Caption, const std::string &Text,
                       const std::string &Yes, const std::string &No)>
        askYesNo;
    // Seam for tests: each list of a list file as it goes to the engine, before (false) and
    // right after (true) it is marked as begun.
    std::function<void(const std::string &AListName, bool ABegun)> listHandOff;

    bool ShowActionDescriptions() const;
    bool ShowHotKeyStorageLocation() const;
    // Where the user's two splitter positions go; 0 when none was stored.
    int32_t ActionListSplitterLeft() const;
    void SetActionListSplitterLeft(int32_t ALeft);

    // ---- the window's parts, named as the form names them ----
    TQORProgObj *SP = nullptr;
    TRawPanel *pa_intro = nullptr;
    TApplicationIconImage *ApplicationIconImage1 = nullptr;
    QLabel *la_welcome_title = nullptr;
    QLabel *la_welcome_text = nullptr;
    QPushButton *bt_welcome_newhotkey = nullptr;
    QPushButton *bt_autostart = nullptr;
    TSplitterPanel *sp_prog = nullptr;
    QLabel *la_hotkeylist_title = nullptr;
    QListWidget *lb_hotkeylist = nullptr;
    QPushButton *bt_newhotkey = nullptr;
    TRawPanel *pa_prog_client_top = nullptr;
    QLabel *la_hotkey_title = nullptr;
    TColumnLabel *la_hotkey_info = nullptr;
    QLabel *la_hotkey_description = nullptr;
    TRawPanel *pa_prog_client_lists = nullptr;
    TRawPanel *pa_prog_client_lists_actionlists = nullptr;
    TRawPanel *pa_prog_client_lists_actionlists_client = nullptr;
    QLabel *la_actionlists_title = nullptr;
    TVirtualIDTreeView *tv_actionlist = nullptr;
    QPushButton *bt_newactionlist = nullptr;
    QSplitter *splitter_actionlists = nullptr;
    TRawPanel *pa_prog_client_lists_actions = nullptr;
    TRawPanel *pa_prog_client_lists_actions_client = nullptr;
    QLabel *la_actions_title = nullptr;
    TVirtualListView *lv_actions = nullptr;
    QPushButton *bt_addaction = nullptr;
    QMenu *m_file = nullptr;
    QAction *m_newhotkey = nullptr;
    QAction *m_close = nullptr;
    QMenu *PopupMenuHotKeyList = nullptr;
    QAction *pmhk_edit = nullptr;
    QAction *pmhk_check = nullptr;
    QAction *pmhk_checkall = nullptr;
    QAction *pmhk_delete = nullptr;
    QMenu *PopupMenuActionList = nullptr;
    QAction *pmal_edit = nullptr;
    QAction *pmal_export = nullptr;
    QAction *pmal_check = nullptr;
    QAction *pmal_delete = nullptr;
    QMenu *PopupMenuActions = nullptr;
    QAction *pma_edit = nullptr;
    QAction *pma_divider1 = nullptr;
    QAction *pma_copy = nullptr;
    QAction *pma_paste = nullptr;
    QAction *pma_divider2 = nullptr;
    QAction *pma_delete = nullptr;

private:
    // What tells one HotKey from another across sorts and deletes.
    struct HotKeyIdentity
    {
        std::string Name;
        int32_t VKMod = 0;
        int32_t VKKey = 0;
        std::string FileName;
        bool valid = false;
    };

    // Counts the program's own editors and questions that are open; a due reload of the
    // HotKeys waits until the last one has closed, so none of them acts on moved records.
    class ModalScope
    {
    public:
        explicit ModalScope(int32_t &ADepth) : m_depth(ADepth) { ++m_depth; }
        ~ModalScope() { --m_depth; }
        ModalScope(const ModalScope &) = delete;
        ModalScope &operator=(const ModalScope &) = delete;

    private:
        int32_t &m_depth;
    };

    void buildWindow();
    QWidget *buildIntro();
    QWidget *buildLeftSide();
    QWidget *buildRightSide();
    void setUpViews();
    void lb_hotkeylistSelectionChange();
    void tv_actionlistSelectItem(int32_t AIntID);
    void tv_actionlistRearrangingDone();
    void pa_prog_client_listsResize();
    void rememberSelectedHotKey();
    void resolveSelectedHotKey();
    void showWorkingArea(bool AWorking);
    void refreshHotKeyRowTexts();
    std::string hotKeyInfoText() const;

    void setUpProgObj();
    void setUpCommands();
    void setCommandTexts();
    void tv_actionlistDeleteItem(int32_t AIntID, bool &ACanDelete);
    void tv_actionlistDeletionDone();
    void lv_actionsDeleteItem(bool &ACanDelete, bool &AApplyToAll);
    void deleteSelectedActions();
    int execEditor(QDialog &ADialog);
    bool findOpenedAction(const QRLHotKeyActions::TRecordUids &ARecords,
                          const QRLHotKeyActions::THotKeyActionRec &AOpened,
                          int32_t &AHotKeyIndex, int32_t &AActionListIndex,
                          int32_t AActionIndex) const;
    void refreshCheckDialogTexts();
    void followCheckScope();
    // The settings as they stand (loaded, changed or the schema's defaults) onto the engine,
    // the component and, once the HotKeys are loaded, the views.
    void applySettingsToEngine();
    // Reads the storage locations again once a short pause has passed and nothing holds a
    // HotKey any more.
    void scheduleReload();
    void reloadHotKeys();
    void applyReload();
    bool hotKeysHeld() const;
    // Watches the storage folders and their HotKey files for changes made by someone else.
    // True when a file is watched that was not before: it may have changed unheard.
    bool watchStorageFolders();
    bool updateWatchedPaths(QSet<QString> folders, QSet<QString> files);
    static QString identityOf(const QString &path);
    void storageFolderChanged();
    // Changes held for files that could not take them yet are tried again until they are in.
    void saveHeldChanges();
    // False when the person goes back to changes that could not be saved.
    bool quitAllowed();
    std::string heldChangesText() const;
    // Names the held changes on stderr: kept for the next start, or lost.
    void tellHeldChangesAtEnd() const;
    void tellNotLoadedAtEnd() const;
    // Holds the action-list files among AFiles: from here on each, and then each of its lists,
    // is named at an end as long as it has not begun.
    std::vector<TListsInHand::TTicket> holdListFiles(const TStrArray &AFiles, bool AHandedOver);
    // The start's own list files among AFiles (those the parser found as files), each in the
    // place held for it since the start began.
    std::vector<TListsInHand::TTicket> takeOwnListFiles(const TStrArray &AFiles);
    // The start's own list files still held and not in AKept cannot be used (missing, a folder):
    // each is named with the reason and let go. How many were named.
    int32_t tellUnusableOwnListFiles(const std::vector<TListsInHand::TTicket> &AKept);
    // 0 when every list ran without error, else the batch exit status.
    int32_t runActionListFiles(const std::vector<TListsInHand::TTicket> &AFiles);
    // A later start's list files before they are handed over: 0, or the batch exit status
    // with the reason on standard error.
    int32_t checkHandOverFiles(const TStrArray &AParams, bool ABatchProcess) const;
    // A list runs, or list files are being read and run, or a press that waited is handled.
    bool listsRun() const;
    // Lists wait while the start is not over or a list runs.
    bool listsWait() const;
    void removeUnfinishedSaves();
    // Runs the lists that wait, when none runs; ends the program when a close asked for it.
    void runWaitingLists();
    void tellUnreadFiles(TStrArray AConfigFiles);

    std::unique_ptr<QRLHotKeyActionsSpr::THotKeyActionsObjSpr> m_hotKeyActions;
    std::unique_ptr<TInstanceManager> m_instanceManager;
    std::unique_ptr<TPrinterNames> m_printerNames;
    std::unique_ptr<Tdialog_check> m_dialogCheck;
    std::unique_ptr<Tdialog_startup_replacements> m_dialogStartupReplacements;
    HotKeyIdentity m_selected;
    TClipboard *m_clipboard = nullptr;
    TPrinters *m_printers = nullptr;
    TShellOpen *m_shell = nullptr;
    int32_t m_selectedActionRows = 0;
    int32_t m_storedSplitterLeft = 0;
    bool m_filling = false;
    bool m_hotKeysLoaded = false;
    int32_t m_modalDepth = 0;
    QTimer *m_reloadTimer = nullptr;
    QTimer *m_applyTimer = nullptr;
    QTimer *m_heldTimer = nullptr;
    QTimer *m_lookAgainTimer = nullptr; // a file someone is still writing is read once still
    bool m_batchRunning = false;
    int32_t m_listFilesRunning = 0;
    int32_t m_handedOverStatus = 0;
    // The list files given to this start or taken off the queue, and their lists, that have not
    // begun.
    TListsInHand m_listsHeldHere;
    TListsInHand *m_listsInHand = &m_listsHeldHere;
    bool m_startListsGiven = false;
    // What the last hand-over taken off the queue holds, held in that same step.
    std::optional<std::vector<TListsInHand::TTicket>> m_takenFromQueue;
    bool m_listsMayRun = false;
    // The action-list files given to this start, when it is the first instance.
    std::vector<TListsInHand::TTicket> m_ownListFiles;
    QFileSystemWatcher *m_storageWatcher = nullptr;
    QHash<QString, QString> m_watchedIdentities; // of each watched path, when its watch was set
};

} // namespace zarnic
