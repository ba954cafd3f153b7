/*
 * Connects the main window's buttons, menu, popups, keys and activations to the editing commands,
 * and implements those commands. Every editor runs modally through execEditor, and every question
 * runs under a ModalScope, so m_modalDepth counts what is open. Before an editor opens, the edited
 * records' uids are taken. After it closes, FindRecords locates them again, because the engine's
 * records may have moved meanwhile; a record that has gone takes no change. Commands act on
 * SelectedHotKeyID, SelectedActionListID and SelectedActionID, or on the tree's highlighted node.
 * The views are refilled afterwards. Actions travel to and from the clipboard as engine text.
 */
#include "app/u_prog.h"

#include "app/u_modaldialogs.h"
#include "controls/VirtualIDTreeView.h"
#include "controls/VirtualListView.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QORProgObj.h"
#include "framework/QRLRunTimeDialogs.h"
#include "framework/SaveDialog.h"
#include "lang/SprResGlobal.h"
#include "platform/Clipboard.h"
#include "platform/QtText.h"
#include "platform/ShownText.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QKeyEvent>

namespace zarnic {

using QRLHotKeyActions::THotKeyActionRec;
using QRLHotKeyActions::THotKeyActionRecArr;
using QRLHotKeyActions::TRecordUids;

namespace {

void setText(QAction *action, const std::string &text)
{
    action->setText(toQString(text));
}

// A plain key in a view that has no handling of its own for it.
class KeyHandler final : public QObject
{
public:
    // The handler is parented to the view, so it is destroyed with the view.
    KeyHandler(QWidget *view, int key, std::function<void()> handler)
        : QObject(view), m_key(key), m_handler(std::move(handler))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Events other than key presses pass through untouched.
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is ignored, so the numpad Delete key counts as Delete. Any other
        // modifier, such as Shift+Delete, passes the press on to the view unhandled.
        if (key->key() != m_key || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        m_handler();
        // Returning true keeps the handled press away from the view.
        return true;
    }

private:
    int m_key;
    std::function<void()> m_handler;
};

void onKey(QWidget *view, int key, std::function<void()> handler)
{
    // Nothing keeps the pointer; the view's ownership is enough.
    new KeyHandler(view, key, std::move(handler));
}

} // namespace

// Dereferences the buttons, views and menu action, so those must already be built when this runs.
void Tprog::setUpCommands()
{
    m_newhotkey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(m_newhotkey, &QAction::triggered, this, [this] { NewHotKey(); });
    connect(bt_newhotkey, &QPushButton::clicked, this, [this] { NewHotKey(); });
    connect(bt_welcome_newhotkey, &QPushButton::clicked, this, [this] { NewHotKey(); });
    connect(bt_newactionlist, &QPushButton::clicked, this,
            [this] { NewActionList(SelectedHotKeyID); });
    connect(bt_addaction, &QPushButton::clicked, this,
            [this] { NewAction(SelectedHotKeyID, SelectedActionListID); });
    connect(bt_autostart, &QPushButton::clicked, this, [this] { SP->ShowAutostartDialog(); });

    // Each popup is parented to its own view.
    PopupMenuHotKeyList = new QMenu(lb_hotkeylist);
    pmhk_edit = PopupMenuHotKeyList->addAction(QString());
    PopupMenuHotKeyList->addSeparator();
    pmhk_check = PopupMenuHotKeyList->addAction(QString());
    pmhk_checkall = PopupMenuHotKeyList->addAction(QString());
    PopupMenuHotKeyList->addSeparator();
    pmhk_delete = PopupMenuHotKeyList->addAction(QString());
    // Editing a HotKey is done only when the selection names a valid HotKey.
    connect(pmhk_edit, &QAction::triggered, this, [this] {
        if (CheckSelectedHotKeyID())
            EditHotKey(SelectedHotKeyID);
    });
    connect(pmhk_delete, &QAction::triggered, this, [this] { DeleteSelectedHotKey(); });

    PopupMenuActionList = new QMenu(tv_actionlist);
    pmal_edit = PopupMenuActionList->addAction(QString());
    pmal_export = PopupMenuActionList->addAction(QString());
    pmal_check = PopupMenuActionList->addAction(QString());
    PopupMenuActionList->addSeparator();
    pmal_delete = PopupMenuActionList->addAction(QString());
    // The list commands act on the highlighted list.
    connect(pmal_edit, &QAction::triggered, this, [this] {
        // The list commands use the tree's highlighted node rather than SelectedActionListID, and
        // the index is checked before the editor opens.
        const int32_t list = tv_actionlist->SelectedItemIntID();
        if (m_hotKeyActions->IsValidActionListIndex(SelectedHotKeyID, list))
            EditActionList(SelectedHotKeyID, list);
    });
    connect(pmal_export, &QAction::triggered, this, [this] {
        ExportActionListWithDialog(SelectedHotKeyID, tv_actionlist->SelectedItemIntID());
    });
    // Deleting goes through the tree, so its OnDeleteItem handler asks the question before
    // anything is removed.
    connect(pmal_delete, &QAction::triggered, this, [this] { tv_actionlist->DeleteSelectedItem(); });
    connect(pmhk_check, &QAction::triggered, this,
            [this] { OpenCheckDialog(SelectedHotKeyID, -1); });
    connect(pmhk_checkall, &QAction::triggered, this, [this] { OpenCheckDialog(-1, -1); });
    connect(pmal_check, &QAction::triggered, this, [this] {
        OpenCheckDialog(SelectedHotKeyID, tv_actionlist->SelectedItemIntID());
    });

    PopupMenuActions = new QMenu(lv_actions);
    pma_edit = PopupMenuActions->addAction(QString());
    pma_divider1 = PopupMenuActions->addSeparator();
    pma_copy = PopupMenuActions->addAction(QString());
    pma_paste = PopupMenuActions->addAction(QString());
    pma_divider2 = PopupMenuActions->addSeparator();
    pma_delete = PopupMenuActions->addAction(QString());
    connect(pma_edit, &QAction::triggered, this, [this] {
        EditAction(SelectedHotKeyID, SelectedActionListID, SelectedActionID);
    });
    connect(pma_copy, &QAction::triggered, this, [this] { lv_actionsCopy(); });
    connect(pma_paste, &QAction::triggered, this, [this] { lv_actionsPaste(); });
    connect(pma_delete, &QAction::triggered, this, [this] { deleteSelectedActions(); });

    for (QWidget *view : {static_cast<QWidget *>(lb_hotkeylist),
                          static_cast<QWidget *>(tv_actionlist),
                          static_cast<QWidget *>(lv_actions)}) {
        // Context-menu requests arrive in viewport coordinates and are placed by showPopup.
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &pos) { showPopup(view, pos); });
    }

    onKey(lb_hotkeylist, Qt::Key_Delete, [this] { DeleteSelectedHotKey(); });
    // The list views take the context-menu key as a key of their own; open it here, at the row.
    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(tv_actionlist), static_cast<QAbstractItemView *>(lv_actions)})
        onKey(view, Qt::Key_Menu, [this, view] {
            // With no current row the rectangle is invalid, and the popup opens near the top-left
            // corner instead.
            const QRect row = view->visualRect(view->currentIndex());
            showPopup(view, row.isValid() ? row.center() : QPoint(5, 5));
        });
    // Activating a HotKey row (double-click or Enter) opens its editor once the selection is
    // valid.
    connect(lb_hotkeylist, &QListWidget::itemActivated, this, [this] {
        if (CheckSelectedHotKeyID())
            EditHotKey(SelectedHotKeyID);
    });
    // The tree handles Delete itself and asks through OnDeleteItem.
    tv_actionlist->SetAllowDelKey(true);
    tv_actionlist->OnDeleteItem = [this](QObject *, TVirtualIDTreeNode *, int32_t AIntID, int32_t,
                                         const std::string &, bool &ACanDelete) {
        tv_actionlistDeleteItem(AIntID, ACanDelete);
    };
    tv_actionlist->OnDeletionDone = [this](QObject *) { tv_actionlistDeletionDone(); };
    connect(tv_actionlist, &QAbstractItemView::activated, this, [this] {
        if (CheckSelectedActionListID())
            EditActionList(SelectedHotKeyID, SelectedActionListID);
    });
    // The list view drops its selection before it asks, so the rows are counted here first.
    lv_actions->SetAllowDelKey(false);
    onKey(lv_actions, Qt::Key_Delete, [this] { deleteSelectedActions(); });
    // A single answer covers every selected row.
    lv_actions->OnDeleteItem = [this](QObject *, int32_t, int32_t, int32_t, bool &ACanDelete,
                                      bool &AApplyToAll) {
        lv_actionsDeleteItem(ACanDelete, AApplyToAll);
    };
    lv_actions->OnCopy = [this](QObject *) { lv_actionsCopy(); };
    lv_actions->OnPaste = [this](QObject *) { lv_actionsPaste(); };
    // Activating an action row edits SelectedActionID, with no check here; EditAction rejects
    // invalid indices.
    connect(lv_actions, &QAbstractItemView::activated, this, [this] {
        EditAction(SelectedHotKeyID, SelectedActionListID, SelectedActionID);
    });
}

void Tprog::setCommandTexts()
{
    // Commands that open a window get the trailing dots.
    const std::string dots = "...";
    setText(pmhk_delete, GlobalText(kTxtDelete));
    setText(pmhk_edit, GlobalText(kTxtEdit) + dots);
    setText(pmhk_check, GlobalText(kTxtCheck) + dots);
    setText(pmhk_checkall, GlobalText(kTxtCheckAll) + dots);
    setText(pmal_delete, GlobalText(kTxtDelete));
    setText(pmal_edit, GlobalText(kTxtEdit) + dots);
    setText(pmal_export, GlobalText(kTxtExport2) + dots);
    setText(pmal_check, GlobalText(kTxtCheck) + dots);
    setText(pma_delete, GlobalText(kTxtDelete));
    setText(pma_edit, GlobalText(kTxtEdit) + dots);
    setText(pma_copy, GlobalText(kTxtCopy));
    setText(pma_paste, GlobalText(kTxtPaste));
}

// ---- popups ----

bool Tprog::PopupMenuHotKeyListPopup() const
{
    // The HotKey popup opens only when a row is selected.
    return !lb_hotkeylist->selectedItems().isEmpty();
}

bool Tprog::PopupMenuActionListPopup() const
{
    // The list popup opens only when a node is highlighted.
    return tv_actionlist->SelectedNode() != nullptr;
}

void Tprog::PopupMenuActionsPopup()
{
    // Edit, delete and both dividers show only with a selection. Copy also shows when the list has
    // any rows, and copies them all. Paste always shows.
    const bool selected = lv_actions->HasSelection();
    for (QAction *item : {pma_edit, pma_divider1, pma_divider2, pma_delete})
        item->setVisible(selected);
    pma_copy->setVisible(selected || lv_actions->GetItemCount() > 0);
    pma_paste->setVisible(true);
}

void Tprog::showPopup(QWidget *AView, const QPoint &APos)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(AView);
    // Scroll-area views report positions in their viewport, so the mapping starts there.
    const QPoint global = (area != nullptr ? area->viewport() : AView)->mapToGlobal(APos);
    if (AView == lb_hotkeylist) {
        if (PopupMenuHotKeyListPopup())
            PopupMenuHotKeyList->popup(global);
    } else if (AView == tv_actionlist) {
        if (PopupMenuActionListPopup())
            PopupMenuActionList->popup(global);
    } else if (AView == lv_actions) {
        PopupMenuActionsPopup();
        PopupMenuActions->popup(global);
    }
}

// ---- editors ----

int Tprog::execEditor(QDialog &ADialog)
{
    // The depth stays raised while the dialog runs, so a due reload waits until it closes.
    const ModalScope open(m_modalDepth);
    return execDialog ? execDialog(ADialog) : ADialog.exec();
}

void Tprog::NewHotKey()
{
    EditHotKey(-1);
}

void Tprog::EditHotKey(int32_t AHotKeyIndex)
{
    auto &engine = *m_hotKeyActions;
    // The uids are taken before the editor opens, so the HotKey can be found again after any
    // reload.
    const TRecordUids opened = engine.RecordUidsAt(AHotKeyIndex);
    THotKeyEditorDialog dialog(engine, AHotKeyIndex, SP->Language(), this);
    // Any result other than OK discards the editor's values.
    if (execEditor(dialog) != mrOK)
        return;
    const int32_t mod = dialog.HotKeyVKMod();
    const int32_t key = dialog.HotKeyVKKey();
    if (AHotKeyIndex < 0) {
        // What was just made is what the next command acts on, as with a new list.
        const int32_t added = engine.AddHotKey(mod, key, dialog.HotKeyName(), dialog.HotKeyActive(),
                                               dialog.HotKeyType(), dialog.HotKeyStorageLocation());
        if (added >= 0) {
            SelectedHotKeyID = added;
            rememberSelectedHotKey();
        }
    } else {
        // The HotKey opened, wherever it stands now; a HotKey gone meanwhile takes nothing.
        int32_t list = -1;
        // FindRecords moves AHotKeyIndex to where the opened HotKey stands now. The storage folder
        // is taken from the current record, not from the dialog.
        if (engine.FindRecords(opened, AHotKeyIndex, list))
            engine.UpdateHotKey(AHotKeyIndex, mod, key, dialog.HotKeyName(),
                                dialog.HotKeyActive(), dialog.HotKeyType(),
                                engine.HotKeys[static_cast<size_t>(AHotKeyIndex)].StorageFolder);
        // The edited HotKey keeps the selection under its new name and combination.
        if (AHotKeyIndex >= 0 && AHotKeyIndex == SelectedHotKeyID) {
            // The selection is found again by the new key combination, because the index may no
            // longer hold it.
            SelectedHotKeyID = m_hotKeyActions->IndexOfKeyCombination(mod, key);
            rememberSelectedHotKey();
        }
    }
    // The list, the tree and the view are all rebuilt, because a name or combination change can
    // alter every one of them.
    FillHotKeyList();
    FillActionListTree();
    RefreshView();
}

void Tprog::NewActionList(int32_t AHotKeyIndex)
{
    EditActionList(AHotKeyIndex, -1);
}

void Tprog::EditActionList(int32_t AHotKeyIndex, int32_t AActionListIndex)
{
    // A new list needs only a valid HotKey; an existing list must also be a valid index.
    if (!m_hotKeyActions->IsValidHotKeyIndex(AHotKeyIndex))
        return;
    if (AActionListIndex >= 0 &&
        !m_hotKeyActions->IsValidActionListIndex(AHotKeyIndex, AActionListIndex))
        return;
    const TRecordUids opened = m_hotKeyActions->RecordUidsAt(AHotKeyIndex, AActionListIndex);
    TActionListEditorDialog dialog(*m_hotKeyActions, AHotKeyIndex, AActionListIndex, this);
    if (execEditor(dialog) != mrOK)
        return;
    int32_t list = -1;
    // A HotKey or list that has gone since the editor opened takes no change.
    if (!m_hotKeyActions->FindRecords(opened, AHotKeyIndex, list))
        return;
    // A list index still at -1 means a new list is added, and its new index is then selected.
    if (list < 0)
        list = m_hotKeyActions->AddActionList(AHotKeyIndex, dialog.ActionListName(),
                                              dialog.ActionListActive());
    else
        m_hotKeyActions->UpdateActionList(AHotKeyIndex, list, dialog.ActionListName(),
                                          dialog.ActionListActive());
    FillActionListTree();
    // A new list can change what the window shows, so the view is refreshed too.
    if (AActionListIndex < 0)
        RefreshView();
    // The list is selected only if the rebuilt tree holds its node.
    if (tv_actionlist->FindNodeByIntID(list) != nullptr)
        tv_actionlist->SetSelectedItemIntID(list);
}

void Tprog::NewAction(int32_t AHotKeyIndex, int32_t AActionListIndex)
{
    EditAction(AHotKeyIndex, AActionListIndex, -1);
}

void Tprog::EditAction(int32_t AHotKeyIndex, int32_t AActionListIndex, int32_t AActionIndex)
{
    if (!m_hotKeyActions->IsValidActionListIndex(AHotKeyIndex, AActionListIndex))
        return;
    const auto &actions = m_hotKeyActions->HotKeys[static_cast<size_t>(AHotKeyIndex)]
                              .ActionLists[static_cast<size_t>(AActionListIndex)]
                              .Actions;
    // -1 means a new action; an index at or past the end is rejected.
    if (AActionIndex >= static_cast<int32_t>(actions.size()))
        return;
    const TRecordUids records = m_hotKeyActions->RecordUidsAt(AHotKeyIndex, AActionListIndex);
    // A copy of the opened action, used afterwards to tell whether the same action still stands at
    // that index.
    const THotKeyActionRec opened =
        AActionIndex >= 0 ? actions[static_cast<size_t>(AActionIndex)] : THotKeyActionRec{};
    TActionEditorDialog dialog(*m_hotKeyActions, AHotKeyIndex, AActionListIndex, AActionIndex,
                               SP->Language(), m_printerNames.get(), ShowActionDescriptions(),
                               this);
    dialog.SetShellOpen(m_shell);
    // Only an existing action gives the editor its stored file or folder flag.
    if (AActionIndex >= 0)
        dialog.SetActionFileFolderExists(
            actions[static_cast<size_t>(AActionIndex)].FileFolderExists);
    if (execEditor(dialog) != mrOK)
        return;
    // After the editor, the indices are updated to where the list stands now. A change made
    // meanwhile to the action itself drops the edit.
    if (!findOpenedAction(records, opened, AHotKeyIndex, AActionListIndex, AActionIndex))
        return;
    // A new action is appended to the list; an existing one is replaced at its index.
    if (AActionIndex < 0)
        m_hotKeyActions->AddAction(AHotKeyIndex, AActionListIndex, dialog.ActionType(),
                                   dialog.ActionParam(), dialog.ActionActive(),
                                   dialog.ActionFileFolderExists());
    else
        m_hotKeyActions->UpdateAction(AHotKeyIndex, AActionListIndex, AActionIndex,
                                      dialog.ActionType(), dialog.ActionParam(),
                                      dialog.ActionActive(), dialog.ActionFileFolderExists());
    FillActionList();
    if (AActionIndex < 0)
        RefreshView();
}

// The list and action an action editor was opened on, where they stand now; false when
// either is gone or the action is no longer the one opened.
bool Tprog::findOpenedAction(const TRecordUids &ARecords, const THotKeyActionRec &AOpened,
                             int32_t &AHotKeyIndex, int32_t &AActionListIndex,
                             int32_t AActionIndex) const
{
    const auto &engine = *m_hotKeyActions;
    // Both indices are updated in place by FindRecords.
    if (!engine.FindRecords(ARecords, AHotKeyIndex, AActionListIndex))
        return false;
    if (AActionIndex < 0)
        return true;
    const auto &actions = engine.HotKeys[static_cast<size_t>(AHotKeyIndex)]
                              .ActionLists[static_cast<size_t>(AActionListIndex)]
                              .Actions;
    // The action must still be in range and equal to the copy taken when the editor opened.
    return AActionIndex < static_cast<int32_t>(actions.size()) &&
           QRLHotKeyActions::SameHotKeyActionRec(actions[static_cast<size_t>(AActionIndex)],
                                                 AOpened);
}

// ---- deleting ----

void Tprog::DeleteSelectedHotKey()
{
    // The engine's question counts as an open modal while it waits for an answer.
    const ModalScope asking(m_modalDepth);
    // Returns false when the person says no, and then nothing is refilled.
    if (!m_hotKeyActions->DeleteHotKeyWithQuestion(SelectedHotKeyID, GlobalText(kTxtConfirmation),
                                                   GlobalText(996), GlobalText(kTxtYes),
                                                   GlobalText(kTxtNo)))
        return;
    // The deleted HotKey's identity is found no more, so nothing stays selected.
    FillHotKeyList();
    RefreshView();
}

// The highlighted node is the list asked about and deleted.
void Tprog::tv_actionlistDeleteItem(int32_t AIntID, bool &ACanDelete)
{
    const ModalScope asking(m_modalDepth);
    ACanDelete = m_hotKeyActions->DeleteActionListWithQuestion(
        SelectedHotKeyID, AIntID, GlobalText(kTxtConfirmation), GlobalText(997),
        GlobalText(kTxtYes), GlobalText(kTxtNo));
}

// Rebuilt from the engine rather than renumbered: the engine's order of nested lists need not
// be the tree's order, and the node IDs must name the engine's lists.
void Tprog::tv_actionlistDeletionDone()
{
    // Cleared before the refill, so the rebuild does not try to select a list that was removed.
    SelectedActionListID = -1;
    FillActionListTree();
    // No list is chosen for the person: the actions stay empty until they pick one.
    tv_actionlist->selectionModel()->clear();
    // Set once more after the selection is cleared, so the actions view has no list to show.
    SelectedActionListID = -1;
    lv_actions->ClearItems();
    RefreshView();
    // Lets the check window follow the records after the removal.
    followCheckScope();
}

void Tprog::deleteSelectedActions()
{
    QItemSelectionModel *selection = lv_actions->selectionModel();
    // Counted before deletion, because the view drops its selection before it asks the question.
    m_selectedActionRows =
        selection != nullptr ? static_cast<int32_t>(selection->selectedRows().size()) : 0;
    lv_actions->DeleteSelectedItems();
}

void Tprog::lv_actionsDeleteItem(bool &ACanDelete, bool &AApplyToAll)
{
    const ModalScope asking(m_modalDepth);
    AApplyToAll = true;
    // A single row gets the singular question (text 998); two or more get text 999.
    const std::string question = GlobalText(m_selectedActionRows == 1 ? 998 : 999);
    // The test seam answers when it is set; otherwise the standard question appears, with no as
    // its default.
    ACanDelete = askYesNo ? askYesNo(GlobalText(kTxtConfirmation), question, GlobalText(kTxtYes),
                                     GlobalText(kTxtNo))
                          : AskYesNo(GlobalText(kTxtConfirmation), question, GlobalText(kTxtYes),
                                     GlobalText(kTxtNo), false);
}

// ---- clipboard ----

void Tprog::lv_actionsCopy()
{
    if (!CheckSelectedActionListID() || m_clipboard == nullptr)
        return;
    const THotKeyActionRecArr &actions =
        m_hotKeyActions->HotKeys[static_cast<size_t>(SelectedHotKeyID)]
            .ActionLists[static_cast<size_t>(SelectedActionListID)]
            .Actions;
    // With no selection, every row is copied.
    const bool selectedOnly = lv_actions->HasSelection();
    QItemSelectionModel *selection = lv_actions->selectionModel();
    THotKeyActionRecArr copied;
    for (int32_t row = 0; row < lv_actions->RowCount(); ++row) {
        if (selectedOnly && !selection->isRowSelected(row, QModelIndex()))
            continue;
        // Rows are walked in view order and mapped to items. Each item's ID is the index of the
        // action in the engine, and out-of-range IDs are skipped.
        const int32_t item = lv_actions->RowToItemIndex(row);
        if (item < 0)
            continue;
        const int32_t id = lv_actions->Items[static_cast<size_t>(item)].ID;
        if (id >= 0 && static_cast<size_t>(id) < actions.size())
            copied.push_back(actions[static_cast<size_t>(id)]);
    }
    // An empty copy leaves the clipboard untouched.
    if (!copied.empty())
        m_clipboard->SetText(m_hotKeyActions->actionsClipboardText(copied));
}

void Tprog::lv_actionsPaste()
{
    if (!CheckSelectedActionListID() || m_clipboard == nullptr)
        return;
    auto &engine = *m_hotKeyActions;
    // Notes about lines that name no action are gathered into one message.
    std::string notes;
    // The engine's message box is swapped for a collector while parsing, and restored right after.
    // Example: the notes "a" and "b" become "a\r\nb".
    auto shown = std::exchange(engine.stringBox, [&notes](const std::string &note) {
        notes += (notes.empty() ? "" : "\r\n") + note;
    });
    const THotKeyActionRecArr actions = engine.actionsFromClipboardText(m_clipboard->Text());
    engine.stringBox = std::move(shown);
    // Pasted actions are appended in the order the clipboard text gives them.
    for (const THotKeyActionRec &action : actions)
        engine.AddActionRec(SelectedHotKeyID, SelectedActionListID, action);
    if (!actions.empty()) {
        // Pasted actions are a change like any other.
        if (engine.AutoSaveAfterUpdate)
            engine.SaveHotKey(SelectedHotKeyID);
        FillActionList();
    }
    if (notes.empty())
        return;
    // The gathered notes go to the restored message box if there is one, or else to the standard
    // one.
    if (engine.stringBox)
        engine.stringBox(notes);
    else
        ShowStringBox(notes);
}

// ---- export ----

void Tprog::ExportActionListWithDialog(int32_t AHotKeyIndex, int32_t AActionListIndex)
{
    if (!m_hotKeyActions->IsValidActionListIndex(AHotKeyIndex, AActionListIndex))
        return;
    const std::string &extension = m_hotKeyActions->FileExtensionActionLists();
    // The default name is the list's shown name plus the extension, with characters that are
    // invalid in file names replaced.
    const std::string defaultName = ReplaceInvalidFileNameChars(
        ShownText(m_hotKeyActions->HotKeys[static_cast<size_t>(AHotKeyIndex)]
                      .ActionLists[static_cast<size_t>(AActionListIndex)]
                      .Name) +
            "." + extension,
        "", false);
    // The uids are taken before the dialog, so the list can be found again after it.
    const TRecordUids exported = m_hotKeyActions->RecordUidsAt(AHotKeyIndex, AActionListIndex);
    const ModalScope asking(m_modalDepth);
    // The dialog only names the file; an existing one is replaced by the engine's safe save, so
    // a failed export keeps it (and the engine reports the failure).
    const std::string fileName =
        chooseExportFile ? chooseExportFile(defaultName)
                         : ExecuteSaveDialog(defaultName, extension, std::string(), true,
                                             GlobalText(kTxtExportActionList) + "...",
                                             GlobalText(kTxtActionLists), SP->Language());
    // An empty name or kNulText means the dialog was cancelled.
    if (fileName.empty() || fileName == kNulText)
        return;
    // A list that has gone while the dialog was open is not exported.
    if (m_hotKeyActions->FindRecords(exported, AHotKeyIndex, AActionListIndex))
        m_hotKeyActions->ExportActionList(AHotKeyIndex, AActionListIndex, fileName);
}

} // namespace zarnic
