/*
 * Drives the main window's view of the HotKeys: the HotKey list on the left, the tree of action
 * lists for the selected HotKey, the grid of that list's actions, and the captions and panels
 * around them. A selection flows from the list handler through ShowSelectedHotKey and
 * FillActionListTree to the tree handler and FillActionList, and RefreshView then shows or hides
 * panels by HotKey type and emptiness. The selected HotKey is remembered by its name, key and file
 * in m_selected, so that after a reload resolveSelectedHotKey finds it again by content rather
 * than by row. m_filling and QSignalBlocker keep a list rebuild from reaching the selection
 * handler half-way. Edits made by dragging in the tree or reordering the grid are written back to
 * m_hotKeyActions through RearrangeActionLists and SetActions.
 */
#include "app/u_prog.h"

#include "controls/ColumnLabel.h"
#include "controls/RawPanel.h"
#include "controls/SplitterPanel.h"
#include "controls/VirtualIDTreeView.h"
#include "controls/VirtualListView.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QRLStandardMenus.h"
#include "lang/SprResGlobal.h"
#include "platform/ShownText.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>

namespace zarnic {

using QRLHotKeyActions::THotKeyActionListRec;
using QRLHotKeyActions::THotKeyActionRecArr;
using QRLHotKeyActions::THotKeyRec;
using enum QRLHotKeyActions::THotKeyType;

namespace {

// Joins texts line by line; labels get them through labelText, while hotKeyInfoText hands them to
// SetCaption with CRLF kept.
const std::string kCRLF = "\r\n";

// Labels break lines at LF alone.
QString labelText(const std::string &text)
{
    QString result = toQString(text);
    // Each CRLF pair becomes one LF, so "a\r\nb" shows as two lines; a lone CR is left as it is.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

// Unlike labelText, the caption is passed on without any line-break conversion.
void setCaption(QPushButton *button, const std::string &text)
{
    button->setText(toQString(text));
}

} // namespace

// ---- HotKey list ----

void Tprog::FillHotKeyList()
{
    // Besides the blocker, m_filling makes lb_hotkeylistSelectionChange return at once while the
    // rows are rebuilt.
    m_filling = true;
    {
        const QSignalBlocker blocker(lb_hotkeylist);
        lb_hotkeylist->clear();
        // One empty row per HotKey, so row i stands for HotKeys[i]; refreshHotKeyRowTexts then
        // writes the texts.
        for (int32_t i = 0; i < m_hotKeyActions->Count(); ++i)
            lb_hotkeylist->addItem(QString());
        refreshHotKeyRowTexts();
    }
    m_filling = false;
    // Runs only after the blocker is gone, so its own blocked setCurrentRow is the only selection
    // change made.
    resolveSelectedHotKey();
    followCheckScope();
}

void Tprog::rememberSelectedHotKey()
{
    // When the index names no HotKey, valid turns false and the stored fields are left stale but
    // unused.
    m_selected.valid = CheckSelectedHotKeyID();
    if (!m_selected.valid)
        return;
    const THotKeyRec &hotKey = m_hotKeyActions->HotKeys[static_cast<size_t>(SelectedHotKeyID)];
    // Name, modifiers, key and file together identify the HotKey; the index alone would point at
    // whatever moved into its row.
    m_selected.Name = hotKey.Name;
    m_selected.VKMod = hotKey.VKMod;
    m_selected.VKKey = hotKey.VKKey;
    m_selected.FileName = hotKey.FileName;
}

// After the HotKeys were loaded, sorted, added or deleted, the selection follows the HotKey it
// named; when that one is gone nothing is selected, never the one that moved into its place.
void Tprog::resolveSelectedHotKey()
{
    int32_t found = -1;
    if (m_selected.valid)
        for (int32_t i = 0; i < m_hotKeyActions->Count() && found < 0; ++i) {
            const THotKeyRec &h = m_hotKeyActions->HotKeys[static_cast<size_t>(i)];
            if (h.Name == m_selected.Name && h.VKMod == m_selected.VKMod &&
                h.VKKey == m_selected.VKKey && h.FileName == m_selected.FileName)
                found = i;
        }
    // When the HotKey kept its row, the tree and grid are left as they are and not refilled.
    const bool moved = found != SelectedHotKeyID;
    SelectedHotKeyID = found;
    m_selected.valid = found >= 0;
    {
        // Blocked so setCurrentRow does not reach the selection handler, which would overwrite
        // m_selected.
        const QSignalBlocker blocker(lb_hotkeylist);
        lb_hotkeylist->setCurrentRow(found);
        if (found < 0)
            lb_hotkeylist->clearSelection();
    }
    if (found >= 0) {
        if (moved)
            ShowSelectedHotKey();
    } else {
        // With nothing selected, the tree and grid are emptied so that nothing of a vanished
        // HotKey stays on screen.
        SelectedActionListID = -1;
        tv_actionlist->Clear();
        lv_actions->ClearItems();
    }
}

void Tprog::lb_hotkeylistSelectionChange()
{
    if (m_filling)
        return;
    // currentRow is -1 when no row is current; CheckSelectedHotKeyID then fails and
    // ShowSelectedHotKey does nothing.
    SelectedHotKeyID = lb_hotkeylist->currentRow();
    // Tabbing into the list makes its first row current without selecting it; the row shown on
    // the right is the selected one, for the eye and for a screen reader.
    if (QListWidgetItem *current = lb_hotkeylist->currentItem())
        current->setSelected(true);
    // Remembered before the views are filled, so a later reload can find this HotKey again.
    rememberSelectedHotKey();
    ShowSelectedHotKey();
}

void Tprog::ShowSelectedHotKey()
{
    if (!CheckSelectedHotKeyID())
        return;
    // The tree is filled before RefreshView, which reads the HotKey's action lists to choose the
    // panels.
    FillActionListTree();
    RefreshView();
}

bool Tprog::CheckSelectedHotKeyID() const
{
    return m_hotKeyActions->IsValidHotKeyIndex(SelectedHotKeyID);
}

bool Tprog::CheckSelectedActionListID() const
{
    // Checks the pair, so an action-list index counts only under the current HotKey.
    return m_hotKeyActions->IsValidActionListIndex(SelectedHotKeyID, SelectedActionListID);
}

// ---- action-list tree and action list ----

void Tprog::FillActionListTree()
{
    // Cleared ahead of the guard, so an invalid selection leaves both views empty.
    lv_actions->ClearItems();
    tv_actionlist->Clear();
    if (!CheckSelectedHotKeyID())
        return;
    const THotKeyRec &hotKey = m_hotKeyActions->HotKeys[static_cast<size_t>(SelectedHotKeyID)];
    // Set again by the tree's selection handler, which fills the actions.
    SelectedActionListID = -1;
    // hktMultipleSF HotKeys get a maximum drop level of -1 and every other type gets 0, so what a
    // drag in the tree may do depends on the HotKey type.
    tv_actionlist->SetMaxDropLevel(hotKey.HotKeyType == hktMultipleSF ? -1 : 0);
    for (size_t i = 0; i < hotKey.ActionLists.size(); ++i) {
        const THotKeyActionListRec &list = hotKey.ActionLists[i];
        // A node's IntID is its index in ActionLists, which is how tv_actionlistSelectItem maps a
        // selected node back to its list; Parent gives the nesting.
        tv_actionlist->AddItem(list.Name, static_cast<int32_t>(i), list.Parent, std::string(),
                               list.Active, -1);
    }
    if (tv_actionlist->TopLevelCount() > 0)
        tv_actionlist->SetSelectedItemIntID(tv_actionlist->TopLevelNode(0)->IntID);
    // Selecting a node that already was the current one fires nothing; the list must follow.
    if (tv_actionlist->SelectedNode() != nullptr &&
        SelectedActionListID != tv_actionlist->SelectedItemIntID())
        tv_actionlistSelectItem(tv_actionlist->SelectedItemIntID());
}

void Tprog::tv_actionlistSelectItem(int32_t AIntID)
{
    // The node's IntID is used directly as the index into ActionLists.
    SelectedActionListID = AIntID;
    FillActionList();
}

void Tprog::FillActionList()
{
    lv_actions->ClearItems();
    // An invalid HotKey and action-list pair leaves the grid empty.
    if (!CheckSelectedActionListID())
        return;
    const THotKeyActionListRec &list =
        m_hotKeyActions->HotKeys[static_cast<size_t>(SelectedHotKeyID)]
            .ActionLists[static_cast<size_t>(SelectedActionListID)];
    lv_actions->BeginUpdate();
    for (size_t i = 0; i < list.Actions.size(); ++i) {
        const auto &action = list.Actions[i];
        // The parameter is copied once, straight into its cell: it may be many megabytes.
        const int32_t index = lv_actions->AddItem(static_cast<int32_t>(i), false, {},
                                                  {action.ActionType, action.Active ? 1 : 0});
        // A negative index means no row was added, so that action is skipped.
        if (index < 0)
            continue;
        TVirtualListViewItem &item = lv_actions->Items[static_cast<size_t>(index)];
        if (!item.StrCells.empty())
            item.StrCells[0] = action.Param;
        if (!action.Active)
            item.FontColor = clGray;
    }
    lv_actions->EndUpdate();
}

void Tprog::tv_actionlistRearrangingDone()
{
    TIntIDParentArray pairs;
    tv_actionlist->GetIDParentArray(pairs);
    // On success the tree's IDs are renumbered from 0 to match the new order, and the selected
    // list's index is read back because it may have moved; on failure the tree is rebuilt from the
    // model, which puts the dragged nodes back.
    if (m_hotKeyActions->RearrangeActionLists(SelectedHotKeyID, SelectedActionListID, pairs)) {
        tv_actionlist->RenumberIDs(0);
        SelectedActionListID = tv_actionlist->SelectedItemIntID();
        followCheckScope();
    } else
        FillActionListTree();
}

void Tprog::ApplyActionListOrder()
{
    if (!CheckSelectedActionListID())
        return;
    const THotKeyActionRecArr &current =
        m_hotKeyActions->HotKeys[static_cast<size_t>(SelectedHotKeyID)]
            .ActionLists[static_cast<size_t>(SelectedActionListID)]
            .Actions;
    // Each row's ID still holds its action's old index. Example: row IDs 2,0,1 give {old[2],
    // old[0], old[1]}, and the IDs are reset to 0,1,2 so that a later reorder maps correctly.
    THotKeyActionRecArr actions;
    for (size_t row = 0; row < lv_actions->Items.size(); ++row) {
        const int32_t id = lv_actions->Items[row].ID;
        // IDs outside the current array are dropped, so the written array can be shorter than the
        // grid.
        if (id >= 0 && static_cast<size_t>(id) < current.size())
            actions.push_back(current[static_cast<size_t>(id)]);
        lv_actions->Items[row].ID = static_cast<int32_t>(row);
    }
    m_hotKeyActions->SetActions(SelectedHotKeyID, SelectedActionListID, actions);
}

// ---- the right side ----

std::string Tprog::hotKeyInfoText() const
{
    // Callers must have checked SelectedHotKeyID; RefreshView calls this only after
    // CheckSelectedHotKeyID passes.
    const THotKeyRec &hotKey = m_hotKeyActions->HotKeys[static_cast<size_t>(SelectedHotKeyID)];
    std::string text = GlobalText(kTxtKeyboardShortcut) + "\t" +
                       m_hotKeyActions->GetKeyCombinationText(SelectedHotKeyID) + kCRLF +
                       GlobalText(kTxtStatus) + "\t" +
                       GlobalText(hotKey.Active ? kTxtActive : kTxtInactive);
    // The file line is added only when the storage-location setting is on.
    if (ShowHotKeyStorageLocation())
        text += kCRLF + GlobalText(kTxtFile) + "\t" + hotKey.FileName;
    return text;
}

void Tprog::showWorkingArea(bool AWorking)
{
    // The keyboard goes with the side that comes: a reload that empties the list and fills it
    // again must not leave it nowhere.
    QWidget *const leaving = AWorking ? static_cast<QWidget *>(pa_intro) : sp_prog;
    // Focus is handed over only when the leaving side is visible and either nothing has focus or
    // the focus is inside it.
    const bool handOver =
        leaving->isVisible() && (!focusWidget() || leaving->isAncestorOf(focusWidget()));
    pa_intro->setVisible(!AWorking);
    sp_prog->setVisible(AWorking);
    if (handOver)
        (AWorking ? static_cast<QWidget *>(lb_hotkeylist) : bt_welcome_newhotkey)->setFocus();
}

void Tprog::RefreshView()
{
    // Without any HotKey, only the intro panel is shown.
    if (m_hotKeyActions->Count() == 0) {
        showWorkingArea(false);
        return;
    }
    showWorkingArea(true);
    // HotKeys exist but none is selected: the lists and info are hidden and a prompt text is shown
    // instead.
    if (!CheckSelectedHotKeyID()) {
        pa_prog_client_lists->hide();
        la_hotkey_info->hide();
        la_hotkey_title->setText(toQString(GlobalText(977)));
        la_hotkey_description->setText(
            labelText(GlobalText(994) + kCRLF + GlobalText(991) + kCRLF + kCRLF + GlobalText(995)));
        la_hotkey_description->show();
        return;
    }
    const THotKeyRec &hotKey = m_hotKeyActions->HotKeys[static_cast<size_t>(SelectedHotKeyID)];
    pa_prog_client_lists->show();
    la_hotkey_title->setText(toShownQString(hotKey.Name));
    la_hotkey_info->SetCaption(hotKeyInfoText());
    la_hotkey_info->show();

    // A hktOne HotKey shows only the actions panel, and only ActionLists[0] is consulted to decide
    // whether it is empty.
    if (hotKey.HotKeyType == hktOne) {
        const bool empty = hotKey.ActionLists.empty() || hotKey.ActionLists[0].Actions.empty();
        la_hotkey_description->setVisible(empty);
        if (empty)
            la_hotkey_description->setText(labelText(GlobalText(989) + kCRLF + GlobalText(990)));
        pa_prog_client_lists_actions->show();
        pa_prog_client_lists_actions_client->setVisible(!empty);
        pa_prog_client_lists_actionlists->hide();
        return;
    }
    // Other types always show the tree panel; its contents and the actions are hidden when there
    // is no list.
    const bool noList = hotKey.ActionLists.empty();
    pa_prog_client_lists_actions->setVisible(!noList);
    pa_prog_client_lists_actions_client->setVisible(!noList);
    pa_prog_client_lists_actionlists_client->setVisible(!noList);
    la_hotkey_description->setVisible(noList);
    if (noList)
        la_hotkey_description->setText(labelText(GlobalText(987) + kCRLF + GlobalText(988)));
    pa_prog_client_lists_actionlists->show();
}

void Tprog::pa_prog_client_listsResize()
{
    const int width = pa_prog_client_lists->width();
    // Example: width 900, minimum 200, handle 5 gives max(300, 225) = 300 on the left and 900 -
    // 300 - 5 = 595 on the right.
    const int left = std::max(width / 3, pa_prog_client_lists_actionlists->minimumWidth() +
                                             splitter_actionlists->handleWidth() + 20);
    splitter_actionlists->setSizes(
        {left, std::max(0, width - left - splitter_actionlists->handleWidth())});
}

int32_t Tprog::ActionListSplitterLeft() const
{
    const QList<int> sizes = splitter_actionlists->sizes();
    // An empty sizes list is read as 0.
    return sizes.isEmpty() ? 0 : sizes.first();
}

void Tprog::SetActionListSplitterLeft(int32_t ALeft)
{
    const int width = splitter_actionlists->width();
    // The right pane gets the rest of the splitter's width, never below 0.
    splitter_actionlists->setSizes({ALeft, std::max(0, width - ALeft)});
}

void Tprog::SelectHotKeyAndActionList(int32_t AHotKeyIndex, int32_t AActionListIndex)
{
    // The bound is the list's row count, so a row that does not exist is ignored.
    if (AHotKeyIndex < 0 || AHotKeyIndex >= lb_hotkeylist->count())
        return;
    SelectedHotKeyID = AHotKeyIndex;
    // Setting a row that is already current emits no change, so the handler is called directly to
    // refill the views.
    if (lb_hotkeylist->currentRow() != AHotKeyIndex)
        lb_hotkeylist->setCurrentRow(AHotKeyIndex);
    else
        lb_hotkeylistSelectionChange();
    // Runs after the tree has been refilled, and selects only a node that exists under the new
    // HotKey.
    if (AActionListIndex >= 0 && tv_actionlist->FindNodeByIntID(AActionListIndex) != nullptr)
        tv_actionlist->SetSelectedItemIntID(AActionListIndex);
}

// ---- language ----

void Tprog::SetLanguage(int32_t ALanguage)
{
    const std::string dots = "...";
    // "&" is doubled so the menu title shows a literal ampersand rather than a mnemonic marker.
    m_file->setTitle(toQString(ReplaceAll(GlobalText(kTxtFile), "&", "&&")));
    m_newhotkey->setText(toQString(GlobalText(982) + dots));
    m_close->setText(toQString(GlobalText(kTxtExit)));
    la_welcome_title->setText(toQString(GlobalText(977)));
    la_welcome_text->setText(labelText(GlobalText(978) + kCRLF + kCRLF + GlobalText(979) + " " +
                                       GlobalText(980) + kCRLF + kCRLF + GlobalText(981)));
    setCaption(bt_welcome_newhotkey, GlobalText(982) + dots);
    setCaption(bt_autostart, GlobalText(kTxtAutoStartSettings) + dots);
    la_hotkeylist_title->setText(toQString(GlobalText(976)));
    // Accessible names copy the label texts, so they follow the language.
    lb_hotkeylist->setAccessibleName(la_hotkeylist_title->text());
    lb_hotkeylist->viewport()->update();
    setCaption(bt_newhotkey, GlobalText(982) + dots);
    // Width is the text's advance plus 26 px, at least 75 px.
    const int width = bt_newhotkey->fontMetrics().horizontalAdvance(bt_newhotkey->text()) + 26;
    bt_newhotkey->setFixedWidth(std::max(75, width));
    la_actionlists_title->setText(toQString(GlobalText(kTxtActionLists)));
    tv_actionlist->setAccessibleName(la_actionlists_title->text());
    setCaption(bt_newactionlist, GlobalText(kTxtNewActionList) + dots);
    la_actions_title->setText(toQString(GlobalText(kTxtActions)));
    lv_actions->setAccessibleName(la_actions_title->text());
    setCaption(bt_addaction, GlobalText(kTxtAddAction) + dots);
    lv_actions->SetColumnCaption(vlvColCustomInt, 0, GlobalText(kTxtAction));
    lv_actions->SetColumnCaption(vlvColCustomInt, 1, GlobalText(kTxtActive));
    lv_actions->SetColumnCaption(vlvColCustomStrDynamic, 0, GlobalText(kTxtValue));
    // Column 1 stores 1 or 0, which maps to these two options in this order.
    lv_actions->SetColumnOptions(vlvColCustomInt, 1, {GlobalText(kTxtNo), GlobalText(kTxtYes)});
    setCommandTexts();
    // Mnemonics are assigned after every caption above has been set.
    StandardMenus::AssignMnemonics(this, ALanguage);

    // The model's language is set first, because the row texts, the view and the action names read
    // their texts from it.
    m_hotKeyActions->SetLanguage(ALanguage);
    m_hotKeyActions->fillProgramTexts();
    refreshHotKeyRowTexts();
    RefreshView();
    RefreshActionDisplayNames();
    refreshCheckDialogTexts();
}

void Tprog::RefreshActionDisplayNames()
{
    // 23 slots indexed by action ID; entries outside 0..22 are ignored and IDs that are never
    // listed keep empty names.
    TStrArray names(23);
    const bool descriptions = ShowActionDescriptions();
    for (const auto &entry : m_hotKeyActions->GetActionDescriptions())
        if (entry.ID >= 0 && entry.ID < 23)
            names[static_cast<size_t>(entry.ID)] = descriptions ? entry.Description : entry.Name;
    // These options label the ActionType values stored in integer column 0 by FillActionList.
    lv_actions->SetColumnOptions(vlvColCustomInt, 0, names);
}

} // namespace zarnic
