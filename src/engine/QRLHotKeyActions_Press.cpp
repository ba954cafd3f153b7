/*
 * Handles HotKey presses. A press either runs at once or is queued by HotKey ID until no list runs
 * and no wait is requested, and RunWaitingPresses later drains that queue in order. A one-type
 * HotKey runs its first action list, asking for a target folder among the open file-manager
 * folders when an active parameter needs one. Multiple-type HotKeys open the modal action list
 * chooser, which also calls back into the Chooser* queries. TargetDir is cleared at each start and
 * set just before ExecuteActionList, and ScopedValue holds the press time and the window-open and
 * handling flags only for the length of a call.
 */
#include "engine/QRLHotKeyActions.h"

#include "engine/ActionListWindow.h"
#include "framework/QRLRunTimeDialogs.h"
#include "platform/FileManagerFolders.h"
#include "platform/QRLHotKeyObjects.h"
#include "platform/WindowActivation.h"

namespace zarnic::QRLHotKeyActions {

namespace {

// Restores a value when the scope ends, also when a run throws.
template <typename T>
class ScopedValue
{
public:
    // The old value is copied before assigning, so the destructor puts back what was there.
    // Copying is deleted so the restore happens only once.
    ScopedValue(T &target, T value) : m_target(target), m_old(target) { m_target = value; }
    ~ScopedValue() { m_target = m_old; }
    ScopedValue(const ScopedValue &) = delete;
    ScopedValue &operator=(const ScopedValue &) = delete;

private:
    T &m_target;
    T m_old;
};

} // namespace

void THotKeyActionsObj::HotKeyPressed(QRLHotKeyObjects::THotKeyObj *Sender, int32_t HotKeyID)
{
    // -1 and IDs no longer in the HotKey list are ignored.
    if (HotKeyID == -1)
        return;
    const int32_t index = IndexOfHotKeyID(HotKeyID);
    if (index < 0)
        return;
    m_lastHotKeyPressed = index;
    // Without a sender the press time is 0.
    const uint32_t time = Sender ? Sender->pressTime() : 0;
    // When the press must wait, a one-type press is always queued by ID, and any other press only
    // while no chooser window is open. A multiple-type press during an open chooser is dropped.
    if (!pressMustWait()) {
        handlePress(index, time);
        return;
    }
    // The waiting press leaves the running list's folder alone; it finds its own when its turn
    // comes.
    if (HotKeys[index].HotKeyType == hktOne || !ActionListWindowOpen)
        m_waitingPresses.push_back({HotKeyID, time});
}

// Also while earlier presses wait: a press never overtakes one made before it.
bool THotKeyActionsObj::pressMustWait() const
{
    // pressesWait is an optional hook; when unset it never makes a press wait.
    return listRunning() || m_handlingWaitingPress || !m_waitingPresses.empty() ||
           (pressesWait && pressesWait());
}

void THotKeyActionsObj::RunWaitingPresses()
{
    // Guards against reentry from inside handlePress, whose boxes and runs can call back here; the
    // outer loop keeps draining.
    if (m_handlingWaitingPress)
        return;
    // The loop stops as soon as a list starts running, leaving the rest queued for a later call.
    while (!m_waitingPresses.empty() && !listRunning() && !(pressesWait && pressesWait())) {
        const TWaitingPress press = m_waitingPresses.front();
        // The press is popped before it is handled, so a nested call cannot run it a second time.
        m_waitingPresses.pop_front();
        // A HotKey taken away meanwhile has nothing left to run.
        const int32_t index = IndexOfHotKeyID(press.HotKeyID);
        if (index < 0)
            continue;
        // While this press is handled, pressMustWait is true, so new presses join the back of the
        // queue.
        ScopedValue<bool> handling(m_handlingWaitingPress, true);
        handlePress(index, press.PressTime);
    }
}

void THotKeyActionsObj::handlePress(int32_t hotKeyIndex, uint32_t pressTime)
{
    const THotKeyRec &hotKey = HotKeys[hotKeyIndex];
    // The error text depends on the type: hktOne reports no actions, and other types report no
    // action list.
    if (hotKey.ActionLists.empty()) {
        if (ShowErrorMessageNoActionList)
            showErrorBox(Texts.StrError,
                         hotKey.HotKeyType == hktOne ? Texts.StrNoActions : Texts.StrNoActionList);
        return;
    }
    // m_pressTime holds this press's time only while it is handled; ShowActionListWindow passes it
    // on when activating the chooser.
    ScopedValue<uint32_t> time(m_pressTime, pressTime);
    // Types other than these three do nothing.
    if (hotKey.HotKeyType == hktMultiple || hotKey.HotKeyType == hktMultipleSF)
        ShowActionListWindow(hotKeyIndex);
    else if (hotKey.HotKeyType == hktOne)
        runTypeOne(hotKeyIndex);
}

void THotKeyActionsObj::runTypeOne(int32_t hotKeyIndex)
{
    // Every press starts without a folder, so a list never works on an earlier press's folder.
    TargetDir.clear();
    // When no active list needs a target folder, the first list runs at once with TargetDir empty.
    if (!HotKeyNeedsTargetDir(hotKeyIndex, true)) {
        ExecuteActionList(hotKeyIndex, 0);
        return;
    }
    TStrArray folders;
    if (m_fileManagerFolders)
        GetExplorerFolders(*m_fileManagerFolders, folders);
    if (folders.empty()) {
        showErrorBox(Texts.StrError, Texts.StrNoExplorerWindow);
        return;
    }
    // A single file-manager folder is taken without asking.
    if (folders.size() == 1) {
        TargetDir = folders[0];
        ExecuteActionList(hotKeyIndex, 0);
        return;
    }
    std::string foreground;
    // m_fileManagerFolders is non-null here: without it folders would have stayed empty and the
    // function would have returned above.
    GetForegroundExplorerFolder(*m_fileManagerFolders, foreground);
    // The folders are offered sorted descending, preset to the foreground window's folder or,
    // failing that, the first folder after sorting.
    SortStrArrayDesc(folders, true);
    const std::string chosen = askFolder(foreground.empty() ? folders[0] : foreground, folders);
    // kNulText means the dialog was cancelled, so nothing runs.
    if (chosen == kNulText)
        return;
    TargetDir = chosen;
    ExecuteActionList(hotKeyIndex, 0);
}

std::string THotKeyActionsObj::askFolder(const std::string &preset, const TStrArray &items) const
{
    const std::string prompt = Texts.StrTargetFolder + ":";
    // An injected inputComboBox replaces the built-in dialog entirely.
    if (inputComboBox)
        return inputComboBox(Texts.StrTargetFolder, prompt, Texts.StrOK, Texts.StrCancel, preset,
                             items);
    // Editable and starting at the preset: the person may confirm, pick or type any folder.
    std::string value = kNulText;
    // value starts as kNulText, which runTypeOne reads as a cancel if the dialog leaves it
    // unchanged.
    InputEditableComboDialog(Texts.StrTargetFolder, prompt, Texts.StrOK, Texts.StrCancel, preset,
                             items, value);
    return value;
}

bool THotKeyActionsObj::listRunning() const
{
    return RunInProgress();
}

bool THotKeyActionsObj::ShowActionListWindow(int32_t HotKeyIndex)
{
    // Returns false when a chooser is already open, when a list is running, or when the index is
    // invalid.
    if (ActionListWindowOpen || listRunning() || !IsValidHotKeyIndex(HotKeyIndex))
        return false;
    // Cleared however the chooser or the run ends.
    ScopedValue<bool> open(ActionListWindowOpen, true);
    TargetDir.clear();
    int32_t result = QDialog::Rejected;
    int32_t chosen = -1;
    std::string folder;
    {
        // The window lives only inside this block, so it is gone before the chosen list runs; the
        // folder and list ID are copied out first.
        TActionListWindow window(
            *this, HotKeyIndex, ActionListWindowPosition, ActionListWindowWidth,
            ActionListWindowHeight, ActionListWindowItemHeight, ActionListWindowAutoWidth,
            ActionListWindowAutoHeight, !ShowTargetDirOnlyIfRequired, ActionListWindowCenterText);
        // An injected showChooser replaces both showing and activating the window.
        if (showChooser) {
            result = showChooser(window);
        } else {
            // Modal from the start: exec() cannot make an already shown window modal.
            window.setWindowModality(Qt::ApplicationModal);
            window.show();
            if (m_windows) {
                // Activation is given the time of the press that opened the chooser.
                m_windows->ActivateWindow(window, m_pressTime);
            } else {
                window.raise();
                window.activateWindow();
            }
            result = window.exec();
        }
        if (result != QDialog::Rejected) {
            folder = window.SelectedFolder();
            chosen = window.SelectedActionListID();
        }
    }
    // A rejected chooser leaves TargetDir cleared and runs nothing.
    if (result == QDialog::Rejected)
        return false;
    TargetDir = folder;
    return ExecuteActionList(HotKeyIndex, chosen);
}

bool THotKeyActionsObj::ExecuteActionList(int32_t HotKeyIndex, int32_t ActionListIndex)
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return false;
    // The run works on a copy: its boxes let other events through that may change the lists.
    return RunActionList(HotKeys[HotKeyIndex].ActionLists[ActionListIndex]);
}

std::string THotKeyActionsObj::ChooserTitle(int32_t HotKeyIndex) const
{
    // An invalid index gives an empty title.
    return IsValidHotKeyIndex(HotKeyIndex) ? HotKeys[HotKeyIndex].Name : std::string();
}

std::vector<TChooserList> THotKeyActionsObj::ChooserLists(int32_t HotKeyIndex) const
{
    std::vector<TChooserList> result;
    if (!IsValidHotKeyIndex(HotKeyIndex))
        return result;
    const THotKeyActionListRecArr &lists = HotKeys[HotKeyIndex].ActionLists;
    // The result has one entry per list, in list order, each with its parent, its active flag and
    // whether it has child lists.
    for (int32_t i = 0; i < static_cast<int32_t>(lists.size()); ++i)
        result.push_back({lists[i].Name, lists[i].Parent, lists[i].Active,
                          HasChildActionLists(HotKeyIndex, i)});
    return result;
}

TChooserTexts THotKeyActionsObj::ChooserTexts() const
{
    return {Texts.StrBack, Texts.StrCancel, Texts.StrTargetFolder, Texts.StrNoExplorerWindow};
}

bool THotKeyActionsObj::ChooserNeedsTargetDir(int32_t HotKeyIndex) const
{
    // Only active lists and actions are considered, the same check a one-type press uses.
    return HotKeyNeedsTargetDir(HotKeyIndex, true);
}

void THotKeyActionsObj::RunChosenList(int32_t HotKeyIndex, int32_t ListIndex,
                                      const std::string &Folder)
{
    // The chooser's folder becomes TargetDir before the run; the run's result is not passed back.
    TargetDir = Folder;
    ExecuteActionList(HotKeyIndex, ListIndex);
}

bool THotKeyActionsObj::HotKeyNeedsTargetDir(int32_t HotKeyIndex, bool OnlyActive) const
{
    if (!IsValidHotKeyIndex(HotKeyIndex))
        return false;
    const THotKeyActionListRecArr &lists = HotKeys[HotKeyIndex].ActionLists;
    // With OnlyActive false every list counts, and ActionListNeedsTargetDir then looks at inactive
    // actions too.
    for (int32_t i = 0; i < static_cast<int32_t>(lists.size()); ++i)
        if ((!OnlyActive || lists[i].Active) &&
            ActionListNeedsTargetDir(HotKeyIndex, i, OnlyActive))
            return true;
    return false;
}

bool THotKeyActionsObj::ActionListNeedsTargetDir(int32_t HotKeyIndex, int32_t ActionListIndex,
                                                 bool OnlyActive) const
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return false;
    // Returns true at the first considered action whose parameter names %TARGETDIR%,
    // %TARGETDIR_FILES% or %TARGETDIR_DIRS%.
    for (const THotKeyActionRec &action : HotKeys[HotKeyIndex].ActionLists[ActionListIndex].Actions)
        if ((!OnlyActive || action.Active) && ActionParamNeedsTargetDir(action.Param))
            return true;
    return false;
}

} // namespace zarnic::QRLHotKeyActions
