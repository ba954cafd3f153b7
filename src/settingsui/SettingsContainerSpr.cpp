/*
 * Builds and runs the action-list settings of a settings container. Each setting gets a selector
 * of saved lists, a panel that shows the chosen list as editable rows or as text, four buttons,
 * and a popup menu shared by all such settings. Every action-list setting owns one wrapper in
 * Wrappers and one state in m_lists at the same index, stored in the setting's LinkIndex;
 * wrapperOf checks both vectors before either is used. Edits in the panel are serialised into the
 * state's PendingText and mark the wrapper Modified. FlushActionList writes them to the default
 * text or to the list file before another list is loaded through ActionListNotifyImpl. Editor and
 * new-action windows are kept in slot vectors whose entries their OnUnregister callbacks clear,
 * and SetLanguage relabels the container, its lists and those windows.
 */
#include "settingsui/SettingsContainerSpr.h"

#include "base/QRLFileFinderObjects.h"
#include "controls/AdvancedLineBreakComboBox.h"
#include "controls/AdvancedMemo.h"
#include "controls/CSVParamComboBox.h"
#include "controls/CodePageComboBox.h"
#include "controls/ColumnLayout.h"
#include "controls/EditWithButton.h"
#include "controls/ExpandablePanel.h"
#include "controls/IDComboBox.h"
#include "controls/LineBreakComboBox.h"
#include "controls/QRLControlHelpers.h"
#include "controls/QRLDirSelectDialogSpr.h"
#include "controls/VirtualListView.h"
#include "docs/FileSaver.h"
#include "docs/QRLTextFiles.h"
#include "engine/StorageFolders.h"
#include "framework/QRLRunTimeDialogs.h"
#include "lang/SprResGlobal.h"
#include "platform/Clipboard.h"
#include "platform/QtText.h"
#include "settingsui/QRLActionListObjetcs.h"
#include "settingsui/SettingsContainerDialogs.h"
#include "settingsui/SettingsContainerDialogsSpr.h"

#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zarnic {

namespace {

// List kinds. They are the ids of selector items, the values of a state's ListKind, and the
// switching codes of ActionListNotifyImpl, which also takes 6 (text view into rows) and 7 (rows
// into text view).
enum : int32_t { kListDefault = 2, kListFile = 3 };

// Popup entries by tag.
enum : int32_t {
    kTagNewAction = 1,
    kTagRemoveSelected = 5,
    kTagRemoveNotSelected = 6,
    kTagRemoveAll = 7,
    kTagShowList = 8,
    kTagShowText = 9,
    kTagCopy = 10,
    kTagPaste = 11,
    kTagSwap = 12,
    kTagDiscard = 13,
    // First of six consecutive add-option tags, 14 to 19, one for each option bit 0 to 5.
    kTagAddOption = 14,
    // First of six consecutive remove-option tags, 20 to 25; the gap after 14 to 19 keeps the two
    // ranges from overlapping, so new tags must not fall inside either range.
    kTagRemoveOption = 20
};

// Shows a message through the shared prompt hooks; when no Message hook is set, the message is not
// shown at all.
void message(const std::string &ACaption, const std::string &AText, bool AError)
{
    if (ActionListDialogPrompts().Message)
        ActionListDialogPrompts().Message(ACaption, AText, AError);
}

// Every "." + extension removed from a relative list name.
std::string listCaption(const std::string &AName, const std::string &AExtension)
{
    // Example: relative name "sub/Tools.lst" with extension "lst" gives the caption "sub/Tools".
    return ReplaceAll(AName, "." + AExtension, "");
}

// The chooser asks AFunction for the captions of its items from now on.
template <class TChooser, class TFunction>
void nameItemsBy(QWidget *AControl, TFunction AFunction)
{
    // qobject_cast yields null for a control of another class, so such a control is left as it is.
    if (auto *chooser = qobject_cast<TChooser *>(AControl)) {
        chooser->CaptionFunction = AFunction;
        // Refreshing at once relabels items that the chooser already holds, not just ones added
        // later.
        chooser->RefreshItems();
    }
}

// The rows of a shown list: the action and its four editable parts.
TVirtualListView *newActionRowsView(QWidget *AParent)
{
    // Several rows can be selected, which the remove-selected, copy and option commands of the
    // popup menu work on.
    auto *list = new TVirtualListView(AParent);
    list->SetMultiSelect(true);
    list->SetColumnAutoSize(true);
    list->SetAllowSortingColumnHeaders(false);
    // The English captions are only initial values; setActionListLanguage replaces them with texts
    // in the current language.
    const int32_t widths[] = {130, 140, 165, 165, 100};
    const char *const captions[] = {"Action", "Scope", "Parameter 1", "Parameter 2", "Options"};
    // Column 0 holds the action and cannot be edited; the other four columns are edited as text.
    for (int32_t i = 0; i < 5; ++i)
        list->AddColumn(vlvColCustomStr, i, captions[i], widths[i], i, taLeftJustify,
                        i == 0 ? vlvEditNone : vlvEditText);
    return list;
}

} // namespace

// Runs a modal dialog with one control per field, in field order. On OK the values are copied back
// by position, bounded by the smaller of the two counts; on cancel it returns false and AFields
// keeps its values.
bool RunListItemDialog(const std::string &ACaption, TSettingsContainerListItemFields &AFields)
{
    TSettingsContainerVirtualListViewDialog dialog;
    dialog.StrCaption = ACaption;
    dialog.StrOk = GlobalText(kTxtOK);
    dialog.StrCancel = GlobalText(kTxtCancel);
    for (const TSettingsContainerListItemField &field : AFields)
        dialog.AddControl(field.Kind, field.Caption, field.Value);
    if (!dialog.Execute())
        return false;
    for (size_t i = 0; i < AFields.size() && i < dialog.Controls.size(); ++i)
        AFields[i].Value = dialog.Controls[i].Value;
    return true;
}

TSettingsContainerSpr::TSettingsContainerSpr(TClipboard &AClipboard, QWidget *AOwner)
    : TSettingsContainer(AOwner), m_clipboard(AClipboard)
{
    // Hands the list-item dialog runner to the shared code, so list item editing uses
    // RunListItemDialog.
    SetSettingsContainerListItemDialogRunner(RunListItemDialog);
    // The base container's hooks are routed to this class, so texts, combo captions, text editing
    // and list switching use the implementations below.
    TextLookup = [this](int32_t ANumber) { return LookupText(ANumber); };
    FillComboCaptions = [this](int32_t AID) { FillComboCaptionsImpl(AID); };
    EditText = [this](int32_t AID, const std::string &ATitle, const std::string &AValue,
                      const std::string &AFont, int32_t ASize) {
        ShowEditTextDialog(AID, ATitle, AValue, AFont, ASize);
    };
    ActionListNotify = [this](int32_t AID, int32_t ACode, const std::string &AName) {
        return ActionListNotifyImpl(AID, ACode, AName);
    };
}

// After the two vectors are cleared, any later OnUnregister call sees an index outside the empty
// vector and changes nothing.
TSettingsContainerSpr::~TSettingsContainerSpr()
{
    // The windows belong to the application; they stop reporting once this container is gone.
    Editors.clear();
    NewActionDialogs.clear();
}

int32_t TSettingsContainerSpr::AddActionListSetting(int32_t ATab, const std::string &ACaption,
                                                    const std::string &AIniKey,
                                                    const std::string &AFolder,
                                                    const std::string &AExtension,
                                                    int32_t ACategory)
{
    // "default" is the string id of the Default List item in the selector, so a new setting starts
    // on the default list.
    const int32_t index = AddSetting(ATab, scSettingActionList, ACaption, AIniKey, "default");
    TSettingsContainerActionListWrapper wrapper;
    wrapper.ControlIndex = index;
    Wrappers.push_back(wrapper);
    // Wrapper and state are appended together, so LinkIndex selects the matching entry in both
    // Wrappers and m_lists.
    Setting(index).LinkIndex = static_cast<int32_t>(Wrappers.size()) - 1;
    TSettingsContainerActionListState state;
    state.Folder = AFolder;
    state.Extension = AExtension;
    state.Category = ACategory;
    m_lists.push_back(state);
    return index;
}

// Returns null for an invalid ID, for a setting that is not an action list, and for a LinkIndex
// outside either vector. Callers treat a non-null result as proof that ActionListState is valid as
// well.
TSettingsContainerActionListWrapper *TSettingsContainerSpr::wrapperOf(int32_t AControlID)
{
    if (!validIndex(AControlID))
        return nullptr;
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AControlID)];
    if (setting.SettingType != scSettingActionList || setting.LinkIndex < 0 ||
        setting.LinkIndex >= static_cast<int32_t>(Wrappers.size()) ||
        setting.LinkIndex >= static_cast<int32_t>(m_lists.size()))
        return nullptr;
    return &Wrappers[static_cast<size_t>(setting.LinkIndex)];
}

TSettingsContainerActionListState *TSettingsContainerSpr::ActionListState(int32_t ControlID)
{
    if (!wrapperOf(ControlID))
        return nullptr;
    // wrapperOf has already checked that LinkIndex lies within m_lists.
    return &m_lists[static_cast<size_t>(Settings[static_cast<size_t>(ControlID)].LinkIndex)];
}

TVirtualListView *TSettingsContainerSpr::listViewOf(int32_t AControlID)
{
    TSettingsContainerActionListWrapper *wrapper = wrapperOf(AControlID);
    // Yields null when the wrapper holds no widget of that class, for example before the panel is
    // built.
    return wrapper ? qobject_cast<TVirtualListView *>(wrapper->ListView.data()) : nullptr;
}

TAdvancedMemo *TSettingsContainerSpr::memoOf(int32_t AControlID)
{
    TSettingsContainerActionListWrapper *wrapper = wrapperOf(AControlID);
    return wrapper ? qobject_cast<TAdvancedMemo *>(wrapper->Memo.data()) : nullptr;
}

std::string TSettingsContainerSpr::listFolder(const TSettingsContainerActionListState &AState) const
{
    return ActionListFolder(BaseFolder, AState.Folder);
}

// ---- building ----

void TSettingsContainerSpr::BuildActionListSetting(int32_t AIndex, QWidget *AParent)
{
    // The three rows are stacked in order: selector, panel, buttons. The popup menu is built only
    // once for all lists, and setActionListLanguage gives the new buttons and columns their texts,
    // because they are created without any.
    TSettingsContainerActionListWrapper *wrapper = wrapperOf(AIndex);
    if (!wrapper)
        return;
    TSettingsContainerActionListState &state = *ActionListState(AIndex);
    QVBoxLayout *column = ColumnLayout(AParent);
    column->addLayout(buildListSelector(AIndex, AParent, state));
    column->addLayout(buildListPanel(AIndex, AParent, *wrapper));
    column->addLayout(buildListButtons(AIndex, AParent, state));
    buildPopupMenu();
    setActionListLanguage();
}

QBoxLayout *TSettingsContainerSpr::buildListSelector(int32_t AIndex, QWidget *AParent,
                                                     TSettingsContainerActionListState &AState)
{
    auto *selector = new TIDComboBox(AParent);
    // Editing is turned off, so only the lists that FillActionListSelectors entered can be chosen.
    selector->SetDropDownCount(20);
    selector->SetAllowEditing(false);
    selector->setAccessibleName(toQString(Settings[static_cast<size_t>(AIndex)].Caption));
    // The tag is the setting index, which links the selector back to its setting.
    setTag(selector, AIndex);
    // A new choice is read back into the container at once; list switching follows from there
    // through the ActionListNotify hook.
    selector->OnSelectionChange = [this, selector](QObject *, const std::string &, int32_t) {
        ReadValuesFromControls(selector);
    };
    // The selector is the setting's control, so the setting's value is the string id of the chosen
    // list.
    Settings[static_cast<size_t>(AIndex)].Control = selector;
    AState.SelectorCombo = selector;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 9, 8, 3);
    row->addWidget(selector);
    return row;
}

// The shown list as rows and as text, one of them visible, in a panel the user can drag taller.
QBoxLayout *TSettingsContainerSpr::buildListPanel(int32_t AIndex, QWidget *AParent,
                                                  TSettingsContainerActionListWrapper &AWrapper)
{
    auto *panel = new TExpandablePanel(AParent);
    // The bottom 7 pixels are the drag strip. The layout's bottom margin below is set to the same
    // height, so the views never cover the strip.
    panel->ResizeAreaBottom = 7;
    panel->MinimumDragHeight = 75;
    panel->setFixedHeight(140);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, panel->ResizeAreaBottom);
    TVirtualListView *list = newActionRowsView(panel);
    setTag(list, AIndex);
    // ViewMode 0 shows rows and 1 shows text; exactly one of the two views is visible.
    list->setVisible(AWrapper.ViewMode == 0);
    auto *memo = new TAdvancedMemo(panel);
    setTag(memo, AIndex);
    memo->setVisible(AWrapper.ViewMode == 1);
    panelLayout->addWidget(list);
    panelLayout->addWidget(memo);
    AWrapper.ListPanel = panel;
    AWrapper.ListView = list;
    AWrapper.Memo = memo;
    connectListViews(AIndex, list, memo);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 8, 8, 0);
    row->addWidget(panel);
    return row;
}

void TSettingsContainerSpr::connectListViews(int32_t AIndex, TVirtualListView *AList,
                                             TAdvancedMemo *AMemo)
{
    AList->OnChange = [this, AIndex](QObject *) { listChanged(AIndex); };
    AList->OnCopy = [this, AIndex](QObject *) { copyRows(AIndex); };
    AList->OnPaste = [this, AIndex](QObject *) { pasteRows(AIndex); };
    // Only narrows editability: ItemData indexes ActionTypes, and rows with an index out of range,
    // or cells already refused, keep the decision they came with.
    AList->OnCellChangeInit = [this](QObject *, const TVirtualListViewCellInfo &ACell, int32_t,
                                     int32_t, std::string &, bool &ACanChange, bool &) {
        if (!ActionList || !ACanChange)
            return;
        const int32_t data = ACell.ItemData;
        if (data < 0 || data >= ActionList->ActionTypeCount())
            return;
        ACanChange =
            ActionListCellEditable(ActionList->ActionTypes[data], ACell.ColumnIndex, ACanChange);
    };
    // textChanged also fires when the code fills the memo, which is why such fills run with
    // SuspendListEvents set.
    connect(AMemo, &QPlainTextEdit::textChanged, this, [this, AIndex] { listChanged(AIndex); });
    // Both views open the same popup; the view is captured so the menu appears at the widget that
    // was clicked.
    for (QWidget *view : {static_cast<QWidget *>(AList), static_cast<QWidget *>(AMemo)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, AIndex, view](const QPoint &APos) { popupFor(AIndex, view, APos); });
    }
}

// Buttons 1 to 4: new action, new list, edit, delete.
QBoxLayout *TSettingsContainerSpr::buildListButtons(int32_t AIndex, QWidget *AParent,
                                                    TSettingsContainerActionListState &AState)
{
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 3, 8, 3);
    // Slot n-1 receives button n: 1 new action, 2 new list, 3 edit, 4 delete. The same numbers
    // select the case in ActionListButtonClick, so the order must match.
    QPushButton **buttonSlots[] = {&AState.ButtonNewAction, &AState.ButtonNewList,
                                   &AState.ButtonEdit, &AState.ButtonDelete};
    for (int32_t n = 1; n <= 4; ++n) {
        auto *button = new QPushButton(AParent);
        // Without auto-default, Enter in the surrounding window does not press these buttons.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, AIndex, n] { ActionListButtonClick(AIndex, n); });
        buttons->addWidget(button);
        *buttonSlots[n - 1] = button;
    }
    buttons->addStretch(1);
    return buttons;
}

void TSettingsContainerSpr::FillActionListSelectors()
{
    // Each distinct folder is collected once, so lists that share a folder do not cause it to be
    // scanned twice.
    TStrArray folders;
    for (const TSettingsContainerActionListState &state : m_lists)
        if (IndexOfStr(listFolder(state), true, false, folders, false) < 0)
            folders.push_back(listFolder(state));
    TStrArray found;
    // Files from all folders go into one pool; each selector later keeps only the files under its
    // own folder with its own extension.
    for (const std::string &folder : folders) {
        TFileFinderObj finder(folder, true);
        finder.UpperCaseExtensions = false;
        finder.Find();
        found.insert(found.end(), finder.FoundFiles.begin(), finder.FoundFiles.end());
    }
    for (TSettingsContainerActionListState &state : m_lists) {
        TIDComboBox *combo = state.SelectorCombo;
        if (!combo)
            continue;
        const std::string folder = listFolder(state);
        // Clear drops earlier items, so calling this again rebuilds the selectors instead of
        // adding duplicates.
        combo->BeginUpdate();
        combo->Clear();
        combo->AddItem("Default List", "default", kListDefault);
        for (const std::string &file : found) {
            // Example: folder "/base/lists/" and file "/base/lists/Tools.lst" with extension "lst"
            // give the id "Tools.lst" and the caption "Tools".
            if (file.compare(0, folder.size(), folder) != 0 || !HasFileExt(file, state.Extension))
                continue;
            const std::string relative = file.substr(folder.size());
            combo->AddItem(listCaption(relative, state.Extension), relative, kListFile);
        }
        combo->SortItems();
        combo->EndUpdate();
    }
}

// ---- lists ----

bool TSettingsContainerSpr::FlushActionList(int32_t WrapperIndex)
{
    // Writes a list's PendingText: a default list goes into the wrapper's DefaultListText in
    // memory, and a file list is written to ListPath. An unknown kind returns false and leaves
    // Modified set.
    if (WrapperIndex < 0 || WrapperIndex >= static_cast<int32_t>(Wrappers.size()) ||
        WrapperIndex >= static_cast<int32_t>(m_lists.size()))
        return false;
    TSettingsContainerActionListWrapper &wrapper = Wrappers[static_cast<size_t>(WrapperIndex)];
    TSettingsContainerActionListState &state = m_lists[static_cast<size_t>(WrapperIndex)];
    bool stored = false;
    if (state.ListKind == kListDefault) {
        wrapper.DefaultListText = state.PendingText;
        stored = true;
    } else if (state.ListKind == kListFile) {
        const SaveResult result = ReplaceFileContents(state.ListPath, state.PendingText);
        stored = result.Ok;
        // Edits that could not be written stay pending, so nothing typed is lost.
        if (!stored) {
            message(GlobalText(kTxtError),
                    GlobalText(kTxtThisFileCouldNotBeCreated) + "\r\n\r\n" + state.ListPath +
                        "\r\n\r\n" + GlobalText(kTxtPossiblyTheFileIs),
                    true);
            return false;
        }
    } else {
        return false;
    }
    // Reached only after a successful store, so the pending text is dropped and the list counts as
    // unmodified.
    state.PendingText.clear();
    wrapper.Modified = false;
    return stored;
}

void TSettingsContainerSpr::FlushActionListWrappers()
{
    // Only modified lists are written. A failure is reported by FlushActionList's message and
    // leaves that list modified.
    for (int32_t i = 0; i < static_cast<int32_t>(Wrappers.size()); ++i)
        if (Wrappers[static_cast<size_t>(i)].Modified)
            FlushActionList(i);
}

// Codes 2 and 3 switch to the list named Name, after storing or discarding pending edits. Codes 6
// and 7 only convert the shown list between text and rows. Returns true once the content is in the
// visible view.
bool TSettingsContainerSpr::ActionListNotifyImpl(int32_t ControlID, int32_t Code,
                                                 const std::string &Name)
{
    TSettingsContainerActionListWrapper *wrapper = wrapperOf(ControlID);
    if (!wrapper || !ActionList)
        return false;
    TSettingsContainerActionListState &state = *ActionListState(ControlID);
    const int32_t wrapperIndex = Settings[static_cast<size_t>(ControlID)].LinkIndex;
    const bool switching = Code == kListDefault || Code == kListFile;
    if (switching && wrapper->Modified) {
        // The list already shown is chosen again while it has edits.
        if (Name == state.ListName && Code == state.ListKind) {
            // Back to the list whose edits could not be written: they stay on screen.
            if (m_keepShownEdits)
                return true;
            // Showing the shown list anew (values loaded or written again) drops its edits.
            state.PendingText.clear();
        } else if (!FlushActionList(wrapperIndex)) {
            // The edits stay on screen, so the selector goes back to their list once the
            // container has taken the choice.
            QPointer<TIDComboBox> selector = state.SelectorCombo;
            const std::string shown = state.ListName;
            // The single shot runs after the current selection handling has returned, so the
            // selector is put back after the container has taken the new choice rather than being
            // overwritten by it. The guarded pointer skips the step if the combo has been
            // destroyed meanwhile.
            QTimer::singleShot(0, this, [this, selector, shown] {
                if (!selector)
                    return;
                selector->SetSelectedStrId(shown);
                // The flag holds while the reselection is read back, so a call that arrives here
                // for the shown list returns true without reloading it.
                m_keepShownEdits = true;
                ReadValuesFromControls(selector);
                m_keepShownEdits = false;
            });
            return false;
        }
    }
    // Only file lists have a path: the list folder plus the relative id kept by the selector.
    const std::string path = Code == kListFile ? listFolder(state) + Name : std::string();
    std::string content;
    switch (Code) {
    case kListDefault:
        content = wrapper->DefaultListText;
        break;
    case kListFile:
        content = LoadTextFile(path);
        break;
    // Code 6 is sent by setViewMode after ViewMode has become 0, so the memo text is read here and
    // filled into the rows below.
    case 6:
        content = fromQString(memoOf(ControlID)->toPlainText());
        break;
    // Code 7 is sent after ViewMode has become 1, so the rows are serialised here and put into the
    // memo below.
    case 7:
        ActionListRowsToText(*listViewOf(ControlID), ActionList, false, content);
        break;
    default:
        return false;
    }
    // The view is refilled with list events suspended, so listChanged neither records the loaded
    // content as an edit nor raises a value change.
    SuspendListEvents = true;
    if (wrapper->ViewMode == 0) {
        FillActionListRows(*listViewOf(ControlID), *ActionList, content, true);
    } else if (wrapper->ViewMode == 1) {
        memoOf(ControlID)->setPlainText(toQString(content));
    } else {
        // The suspension is lifted on this early return too, so later user edits are still
        // recorded.
        SuspendListEvents = false;
        return false;
    }
    // Only a switch records the new list and clears Modified; a conversion leaves name, kind, path
    // and flag as they were.
    if (switching) {
        state.ListName = Name;
        state.ListKind = Code;
        state.ListPath = path;
        wrapper->Modified = false;
    }
    SuspendListEvents = false;
    return true;
}

// Serialises whichever view is visible into PendingText, marks the list modified, and announces a
// value change with empty arguments. Events raised while the code itself fills a view are ignored.
void TSettingsContainerSpr::listChanged(int32_t AControlID)
{
    TSettingsContainerActionListWrapper *wrapper = wrapperOf(AControlID);
    if (SuspendListEvents || !wrapper || !ActionList)
        return;
    TSettingsContainerActionListState &state = *ActionListState(AControlID);
    // Memo text goes through ActionListTextWithCRLF; rows are converted by ActionListRowsToText
    // with its flag false, unlike the copy command.
    if (wrapper->ViewMode == 1) {
        state.PendingText =
            ActionListTextWithCRLF(fromQString(memoOf(AControlID)->toPlainText()));
    } else {
        ActionListRowsToText(*listViewOf(AControlID), ActionList, false, state.PendingText);
    }
    wrapper->Modified = true;
    if (OnCustomTabValueChange)
        OnCustomTabValueChange(this, AControlID, "", 0, 0);
}

void TSettingsContainerSpr::copyRows(int32_t AControlID)
{
    TVirtualListView *list = listViewOf(AControlID);
    if (!list || !ActionList)
        return;
    std::string text;
    ActionListRowsToText(*list, ActionList, true, text);
    // A text that is empty once control characters and spaces are trimmed, such as one from no
    // selected rows, leaves the clipboard unchanged.
    if (!TrimControlAndSpace(text).empty())
        m_clipboard.SetText(text);
}

void TSettingsContainerSpr::pasteRows(int32_t AControlID)
{
    TVirtualListView *list = listViewOf(AControlID);
    if (!list || !ActionList)
        return;
    const int32_t before = list->GetItemCount();
    // The rows are filled with events suspended; whether to report a change is decided below.
    SuspendListEvents = true;
    FillActionListRows(*list, *ActionList, m_clipboard.Text(), false);
    SuspendListEvents = false;
    // Only a change in row count is reported. Example: 3 rows before and 5 after call listChanged,
    // while a paste that adds no rows calls nothing.
    if (list->GetItemCount() != before)
        listChanged(AControlID);
}

void TSettingsContainerSpr::setViewMode(int32_t AControlID, int32_t AMode)
{
    TSettingsContainerActionListWrapper *wrapper = wrapperOf(AControlID);
    if (!wrapper || wrapper->ViewMode == AMode)
        return;
    // The Modified flag from before the conversion is kept and restored after it.
    const bool modified = wrapper->Modified;
    wrapper->ViewMode = AMode;
    // ViewMode is set before the conversion, so ActionListNotifyImpl fills the view being shown.
    QWidget *shown = AMode == 0 ? static_cast<QWidget *>(listViewOf(AControlID)) : memoOf(AControlID);
    QWidget *hidden = AMode == 0 ? static_cast<QWidget *>(memoOf(AControlID)) : listViewOf(AControlID);
    // The keyboard stays on the list when its view changes.
    const bool hadFocus = window()->focusWidget() == hidden;
    shown->setVisible(true);
    hidden->setVisible(false);
    if (hadFocus)
        shown->setFocus();
    // Switching to rows sends code 6 (memo into rows) and switching to text sends code 7 (rows
    // into memo).
    ActionListNotifyImpl(AControlID, AMode == 0 ? 6 : 7, ActionListState(AControlID)->ListName);
    wrapper->Modified = modified;
}

// ---- popup menu ----

void TSettingsContainerSpr::buildPopupMenu()
{
    // One menu serves every action-list setting in the container; its entries get their texts in
    // setActionListLanguage and their visibility in popupFor.
    if (ListPopupMenu)
        return;
    ListPopupMenu = new QMenu(this);
    auto add = [this](int32_t ATag) {
        // Each entry is found by its tag in the action's data, not by its position.
        QAction *action = ListPopupMenu->addAction(QString());
        action->setData(ATag);
    };
    add(kTagNewAction);
    ListPopupMenu->addSeparator();
    add(kTagCopy);
    add(kTagPaste);
    ListPopupMenu->addSeparator();
    add(kTagSwap);
    for (int32_t n = 0; n < 6; ++n)
        add(kTagAddOption + n);
    for (int32_t n = 0; n < 6; ++n)
        add(kTagRemoveOption + n);
    ListPopupMenu->addSeparator();
    add(kTagRemoveSelected);
    add(kTagRemoveNotSelected);
    add(kTagRemoveAll);
    ListPopupMenu->addSeparator();
    add(kTagShowList);
    add(kTagShowText);
    ListPopupMenu->addSeparator();
    add(kTagDiscard);
}

// Chooses which entries to show and then runs the chosen command. In text view, count, selection,
// clipboard text and option states stay zero, so only New Action, Show as List and, if modified,
// Discard can appear.
void TSettingsContainerSpr::popupFor(int32_t AControlID, QWidget *AView, const QPoint &APos)
{
    TSettingsContainerActionListWrapper *wrapper = wrapperOf(AControlID);
    if (!wrapper || !ListPopupMenu || !ActionList)
        return;
    const bool list = wrapper->ViewMode == 0;
    TVirtualListView *view = listViewOf(AControlID);
    const int32_t count = list ? view->GetItemCount() : 0;
    const int32_t selected =
        list && view->selectionModel() ? static_cast<int32_t>(view->selectionModel()->selectedRows().size()) : 0;
    const bool clipText = list && !m_clipboard.Text().empty();
    std::array<int32_t, 2> states{0, 0};
    bool swappable = false;
    if (list) {
        // Bit n of states[0] shows the add entry for option n, and bit n of states[1] the remove
        // entry. Example: states[0] = 5 sets bits 0 and 2 and shows tags 14 and 16.
        GetRowsOptionState(*view, *ActionList, true, states);
        swappable = AnyRowHasSwappableParams(*view, *ActionList);
    }
    for (QAction *action : ListPopupMenu->actions()) {
        if (action->isSeparator())
            continue;
        const int32_t tag = action->data().toInt();
        bool visible = false;
        if (tag == kTagNewAction)
            visible = true;
        else if (tag == kTagCopy)
            visible = selected > 0;
        else if (tag == kTagPaste)
            visible = clipText;
        else if (tag == kTagSwap)
            visible = swappable;
        else if (tag >= kTagAddOption && tag < kTagAddOption + 6)
            visible = (states[0] & (1 << (tag - kTagAddOption))) != 0;
        else if (tag >= kTagRemoveOption && tag < kTagRemoveOption + 6)
            visible = (states[1] & (1 << (tag - kTagRemoveOption))) != 0;
        else if (tag == kTagRemoveSelected || tag == kTagRemoveNotSelected)
            visible = list && selected > 0 && selected != count;
        else if (tag == kTagRemoveAll)
            visible = list && count > 0;
        else if (tag == kTagDiscard)
            visible = wrapper->Modified;
        else if (tag == kTagShowList)
            visible = !list;
        else if (tag == kTagShowText)
            visible = list;
        action->setVisible(visible);
    }
    UpdateMenuSeparators(ListPopupMenu);
    // exec blocks until the menu closes and returns null when it is dismissed without a choice.
    QAction *chosen = ListPopupMenu->exec(AView->mapToGlobal(APos));
    if (chosen)
        menuCommand(AControlID, chosen->data().toInt());
}

// The removal commands return here without calling listChanged; swap and the option commands break
// out of the switch to record the changed rows through listChanged.
void TSettingsContainerSpr::menuCommand(int32_t AControlID, int32_t ATag)
{
    TSettingsContainerActionListWrapper *wrapper = wrapperOf(AControlID);
    if (!wrapper || !ActionList)
        return;
    TVirtualListView *list = listViewOf(AControlID);
    TSettingsContainerActionListState &state = *ActionListState(AControlID);
    switch (ATag) {
    case kTagNewAction:
        ShowNewActionDialog(AControlID);
        return;
    case kTagRemoveSelected:
        list->DeleteSelectedItems();
        return;
    case kTagRemoveNotSelected:
        list->DeleteUnselectedItems();
        return;
    case kTagRemoveAll:
        list->DeleteAllItems();
        return;
    case kTagShowList:
    case kTagShowText:
        setViewMode(AControlID, ATag == kTagShowList ? 0 : 1);
        return;
    case kTagCopy:
        copyRows(AControlID);
        return;
    case kTagPaste:
        pasteRows(AControlID);
        return;
    // The flag and pending text are cleared first, so the reload below does not take the
    // pending-edit path and simply reloads the shown list from the default text or its file.
    case kTagDiscard:
        wrapper->Modified = false;
        state.PendingText.clear();
        ActionListNotifyImpl(AControlID, state.ListKind, state.ListName);
        if (OnCustomTabValueChange)
            OnCustomTabValueChange(this, AControlID, "", 0, 0);
        return;
    case kTagSwap:
        SwapParamsOfRows(*list, *ActionList);
        break;
    default:
        // Unknown tags return without any change.
        if (ATag >= kTagAddOption && ATag < kTagAddOption + 6)
            AddOptionToRows(*list, *ActionList,
                            static_cast<TActionListOptionType>(ATag - kTagAddOption));
        else if (ATag >= kTagRemoveOption && ATag < kTagRemoveOption + 6)
            RemoveOptionFromRows(*list, *ActionList,
                                 static_cast<TActionListOptionType>(ATag - kTagRemoveOption));
        else
            return;
        break;
    }
    listChanged(AControlID);
}

// ---- buttons and windows ----

void TSettingsContainerSpr::ActionListButtonClick(int32_t ControlID, int32_t Button)
{
    TSettingsContainerActionListWrapper *wrapper = wrapperOf(ControlID);
    if (!wrapper)
        return;
    TSettingsContainerActionListState &state = *ActionListState(ControlID);
    switch (Button) {
    case 1:
        ShowNewActionDialog(ControlID);
        break;
    case 2:
        OpenEditor(ControlID, 1, std::string());
        break;
    case 3:
        if (wrapper->Modified && !FlushActionList(Settings[static_cast<size_t>(ControlID)].LinkIndex))
            return;
        // A default list is handed over as its text, a file list as its path.
        OpenEditor(ControlID, state.ListKind,
                   state.ListKind == kListDefault ? wrapper->DefaultListText : state.ListPath);
        break;
    case 4:
        deleteShownList(ControlID);
        break;
    default:
        break;
    }
}

void TSettingsContainerSpr::deleteShownList(int32_t AControlID)
{
    TSettingsContainerActionListWrapper *wrapper = wrapperOf(AControlID);
    TSettingsContainerActionListState &state = *ActionListState(AControlID);
    if (state.ListKind != kListDefault && state.ListKind != kListFile)
        return;
    const std::string name = state.ListKind == kListDefault
                                 ? std::string("Default")
                                 : listCaption(state.ListName, state.Extension);
    // Nothing is deleted unless an Ask hook exists and its answer is mrYes.
    auto &prompts = ActionListDialogPrompts();
    if (!prompts.Ask || prompts.Ask(GlobalText(kTxtConfirmation),
                                    ReplaceAll(GlobalText(kTxtDoYouReallyWant), "<X>", name),
                                    GlobalText(kTxtYes), GlobalText(kTxtCancel), "") != mrYes)
        return;
    // Deleting the default list only empties its text in memory and announces the change.
    if (state.ListKind == kListDefault) {
        wrapper->DefaultListText.clear();
        editorChanged(AControlID, false);
        message(GlobalText(kTxtInformation), GlobalText(kTxtDeletedSuccessfully), false);
        return;
    }
    std::error_code error;
    // The error_code overloads do not throw; an error while checking existence counts as a missing
    // file.
    const bool existed = std::filesystem::exists(state.ListPath, error);
    if (existed && !std::filesystem::remove(state.ListPath, error)) {
        message(GlobalText(kTxtError),
                GlobalText(kTxtThisFileCouldNotBeDeleted) + "\r\n\r\n" + state.ListPath +
                    "\r\n\r\n" + GlobalText(kTxtPossiblyTheFileIs),
                true);
        return;
    }
    // The selector item is removed whether or not the file existed; the message then says which
    // case occurred.
    state.SelectorCombo->DeleteItemsByID(state.ListName, kListFile);
    if (existed)
        message(GlobalText(kTxtInformation), GlobalText(kTxtDeletedSuccessfully), false);
    else
        message(GlobalText(kTxtError),
                GlobalText(kTxtThisFileCouldNotBeDeleted) + "\r\n\r\n" + state.ListPath +
                    "\r\n\r\n" + GlobalText(kTxtTheFileWasNot),
                true);
}

// Kind 1, a new list, never matches, so each new list gets its own editor. Other kinds match on
// type and file name, and empty slots are skipped.
int32_t TSettingsContainerSpr::FindEditor(int32_t Kind, const std::string &Name) const
{
    if (Kind == 1)
        return -1;
    for (size_t i = 0; i < Editors.size(); ++i)
        if (Editors[i] && Editors[i]->ActionListType() == Kind &&
            Editors[i]->ActionListFile() == Name)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t TSettingsContainerSpr::OpenEditor(int32_t ControlID, int32_t Kind,
                                          const std::string &Content)
{
    TSettingsContainerActionListState *state = ActionListState(ControlID);
    if (!state)
        return -1;
    // Only file lists are matched by name; the default list is looked up with an empty name,
    // because its content is text, not a path.
    const int32_t found = FindEditor(Kind, Kind == kListFile ? Content : std::string());
    if (found >= 0) {
        Editors[static_cast<size_t>(found)]->show();
        Editors[static_cast<size_t>(found)]->raise();
        Editors[static_cast<size_t>(found)]->activateWindow();
        return found;
    }
    auto *editor = new TSettingsContainerActionListEditorSpr(m_clipboard);
    // The slot is the editor's index in Editors. The editor reports it back through OnUnregister
    // so that entry can be nulled; slots are never reused, and the vector only grows until it is
    // cleared.
    const int32_t slot = static_cast<int32_t>(Editors.size());
    Editors.emplace_back(editor);
    editor->BaseFolder = BaseFolder;
    // The editor's mode is remembered, so the next editor opens in the same mode.
    editor->OnSettingsChange = [this](QObject *ASender, int32_t) {
        if (auto *sender = qobject_cast<TSettingsContainerActionListEditorSpr *>(ASender))
            EditorViewMode = sender->DialogMode();
    };
    editor->OnActionListChange = [this](QObject *, int32_t AID, bool ANameChanged) {
        editorChanged(AID, ANameChanged);
    };
    // An editor of the default list writes its text straight into the wrapper.
    editor->OnDefaultActionListChange = [this](QObject *, int32_t AID, const std::string &AText) {
        if (TSettingsContainerActionListWrapper *wrapper = wrapperOf(AID))
            wrapper->DefaultListText = AText;
    };
    editor->OnUnregister = [this](QObject *, int32_t ASlot) {
        if (ASlot >= 0 && ASlot < static_cast<int32_t>(Editors.size()))
            Editors[static_cast<size_t>(ASlot)] = nullptr;
    };
    editor->SetOwnerContainer(this);
    editor->OpenActionList(slot, ControlID, Language, EditorViewMode, state->Category, Content,
                           Kind, state->Extension, state->Folder, ActionList);
    return slot;
}

void TSettingsContainerSpr::ShowNewActionDialog(int32_t ControlID)
{
    TSettingsContainerActionListState *state = ActionListState(ControlID);
    if (!state)
        return;
    auto *dialog = new TSettingsContainerActionListNewActionDialogSpr();
    // Uses the same slot scheme as the editors: the index is passed to the dialog and nulled again
    // through OnUnregister.
    const int32_t slot = static_cast<int32_t>(NewActionDialogs.size());
    NewActionDialogs.emplace_back(dialog);
    dialog->OnUnregister = [this](QObject *, int32_t ASlot) {
        if (ASlot >= 0 && ASlot < static_cast<int32_t>(NewActionDialogs.size()))
            NewActionDialogs[static_cast<size_t>(ASlot)] = nullptr;
    };
    dialog->SetOwnerContainer(this);
    dialog->OpenNewActionDialog(slot, ControlID, Language, state->Category, ActionList);
}

void TSettingsContainerSpr::editorChanged(int32_t AControlID, bool ANameChanged)
{
    TSettingsContainerActionListState *state = ActionListState(AControlID);
    // After a rename the selector is read again so the container takes up the new name; any other
    // change is only announced.
    if (ANameChanged && state && state->SelectorCombo) {
        ReadValuesFromControls(state->SelectorCombo);
        return;
    }
    if (OnCustomTabValueChange)
        OnCustomTabValueChange(this, AControlID, "", 0, 0);
}

// ---- what the windows ask ----

QWidget *TSettingsContainerSpr::GetSettingControl(int32_t ControlID)
{
    return TSettingsContainer::GetSettingControl(ControlID);
}

QWidget *TSettingsContainerSpr::GetActionListDisplayControl(int32_t ControlID)
{
    return TSettingsContainer::GetActionListDisplayControl(ControlID);
}

void TSettingsContainerSpr::ActionListSaved(int32_t ControlID, int32_t ActionListType,
                                            const std::string &Name)
{
    // Both the state and the wrapper must exist before a saved list can be compared with the one
    // shown.
    TSettingsContainerActionListState *state = ActionListState(ControlID);
    TSettingsContainerActionListWrapper *wrapper = wrapperOf(ControlID);
    if (!state || !wrapper)
        return;
    // The shown list was saved by its editor: show what was saved, unless other edits wait.
    if (state->ListKind == ActionListType && state->ListName == Name && !wrapper->Modified)
        ActionListNotifyImpl(ControlID, ActionListType, Name);
}

// ---- display names and folder dialogs ----

void TSettingsContainerSpr::CreateControls()
{
    // The controls must exist before captions and button handlers can be attached to them below.
    BuildControls();
    for (TSettingsContainerControl &setting : Settings) {
        QWidget *control = setting.Control.data();
        switch (setting.SettingType) {
        case scSettingCodePage:
            nameItemsBy<TCodePageComboBox>(control, CodePageDisplayName);
            break;
        case scSettingLineBreak:
            nameItemsBy<TLineBreakComboBox>(control, LineBreakDisplayName);
            break;
        case scSettingAdvancedLineBreak:
            nameItemsBy<TAdvancedLineBreakComboBox>(control, LineBreakDisplayName);
            break;
        case scSettingCSVParam:
            nameItemsBy<TCSVParamComboBox>(control, CSVSeparatorDisplayName);
            break;
        case scSettingFolder:
            // Only folder settings whose control is a TEditWithButton get the folder dialog.
            if (auto *edit = qobject_cast<TEditWithButton *>(control))
                edit->OnButtonClick = [this](QObject *ASender) { FolderButtonClick(ASender); };
            break;
        default:
            break;
        }
    }
}

void TSettingsContainerSpr::FolderButtonClick(QObject *Sender)
{
    auto *edit = qobject_cast<TEditWithButton *>(Sender);
    const int32_t index = tagOf(Sender);
    // The tag gives the setting index; checking that the setting's control is this edit keeps a
    // stale tag from changing another setting.
    if (!edit || !validIndex(index) || Settings[static_cast<size_t>(index)].Control != edit)
        return;
    TDirSelectDialogSpr dialog(false);
    dialog.ApplyLanguageTexts();
    dialog.SetInitialDir(Settings[static_cast<size_t>(index)].Value);
    if (!dialog.Execute())
        return;
    Settings[static_cast<size_t>(index)].Value = dialog.SelectedDir();
    // The edit's change event reports the chosen folder like a typed one.
    edit->SetValue(dialog.SelectedDir());
}

// ---- language ----

std::string TSettingsContainerSpr::LookupText(int32_t TextNumber) const
{
    return GlobalText(TextNumber);
}

void TSettingsContainerSpr::ShowEditTextDialog(int32_t ControlID, const std::string &Title,
                                               const std::string &Value,
                                               const std::string &FontName, int32_t FontSize)
{
    // The memo window is not modal and can outlive the container, so the callback first checks the
    // guarded pointer.
    QPointer<TSettingsContainerSpr> self(this);
    ShowMemoDialog(ControlID, Title, Value, FontName, FontSize,
                   [self](QObject *ASender, int32_t AID, const std::string &AText) {
                       if (self)
                           self->SetMemoValue(ASender, AID, AText);
                   });
}

void TSettingsContainerSpr::SetLanguage(int32_t ALanguage)
{
    // Without texts nothing is relabelled, and no default text is emptied.
    if (GlobalTexts.empty()) {
        Language = ALanguage;
        return;
    }
    // Order matters: the base relabels first, then the tab captions, setting texts, group headers,
    // action lists and tab popup, and finally the open windows.
    TSettingsContainer::SetLanguage(ALanguage);
    SetStrCaptionOptionButtons(GlobalText(kTxtOptions));
    for (TSettingsContainerTab *tab : Tabs)
        if (tab && tab->CaptionTextNumber != -1)
            tab->SetCaption(GlobalText(tab->CaptionTextNumber));
    // Choosers that rebuild their items announce a change; relabelling is no user change.
    const bool wasLoading = Loading;
    // Loading is restored to its earlier value rather than to false, so a call made while loading
    // is still in progress keeps that state.
    Loading = true;
    applySettingTexts();
    Loading = wasLoading;
    UpdateGroupHeaderCaptions();
    setActionListLanguage();
    SetTabPopupCaptions();
    // Empty slots of unregistered windows are skipped.
    for (const auto &editor : Editors)
        if (editor)
            editor->SetLanguage(ALanguage);
    for (const auto &dialog : NewActionDialogs)
        if (dialog)
            dialog->SetLanguage(ALanguage);
}

void TSettingsContainerSpr::setActionListLanguage()
{
    for (int32_t i = 0; i < static_cast<int32_t>(Settings.size()); ++i) {
        // Settings without an action-list state, or whose buttons have not been built yet, are
        // skipped.
        TSettingsContainerActionListState *state = ActionListState(i);
        if (!state || !state->ButtonNewAction)
            continue;
        state->ButtonNewAction->setText(toQString(GlobalText(kTxtNewAction) + "..."));
        state->ButtonNewList->setText(toQString(GlobalText(kTxtNewActionList) + "..."));
        state->ButtonEdit->setText(toQString(GlobalText(kTxtEdit) + "..."));
        state->ButtonDelete->setText(toQString(GlobalText(kTxtDelete)));
        // For Language values 1, 4 and 6 the scope caption is a fixed word; any other value takes
        // it from the text table.
        const std::string scope = Language == 1   ? "Bereich"
                                  : Language == 4 ? "Ámbito"
                                  : Language == 6 ? "Domaine"
                                                  : GlobalText(kTxtScope);
        const std::string columns[] = {GlobalText(kTxtAction), scope,
                                       GlobalText(kTxtParameter) + " 1",
                                       GlobalText(kTxtParameter) + " 2", GlobalText(kTxtOptions)};
        TVirtualListView *list = listViewOf(i);
        for (int32_t c = 0; c < 5; ++c)
            list->SetColumnCaption(vlvColCustomStr, c, columns[c]);
        list->setAccessibleName(toQString(Settings[static_cast<size_t>(i)].Caption));
        memoOf(i)->setAccessibleName(toQString(Settings[static_cast<size_t>(i)].Caption));
        // Scope cells are refreshed only in rows view, so their texts follow the language change.
        if (ActionList &&
            Wrappers[static_cast<size_t>(Settings[static_cast<size_t>(i)].LinkIndex)].ViewMode == 0)
            RefreshActionListScopeCells(*list, *ActionList);
    }
    if (!ListPopupMenu)
        return;
    // Every entry is relabelled on each call. Option entries take their caption from
    // ActionListOptionMenuCaption with the add or remove flag and the option number 0 to 5.
    for (QAction *action : ListPopupMenu->actions()) {
        if (action->isSeparator())
            continue;
        const int32_t tag = action->data().toInt();
        std::string text;
        switch (tag) {
        case kTagNewAction: text = GlobalText(kTxtNewAction) + "..."; break;
        case kTagCopy: text = GlobalText(kTxtCopy); break;
        case kTagPaste: text = GlobalText(kTxtPaste); break;
        case kTagRemoveSelected: text = GlobalText(kTxtRemoveSelected); break;
        case kTagRemoveNotSelected: text = GlobalText(kTxtRemoveNotSelected); break;
        case kTagRemoveAll: text = GlobalText(kTxtRemoveAll); break;
        case kTagDiscard: text = GlobalText(kTxtDiscardChanges); break;
        case kTagSwap: text = GlobalText(kTxtSwapParameters); break;
        case kTagShowList: text = ReplaceAll(GlobalText(kTxtShowAsX), "<X>", GlobalText(kTxtList)); break;
        case kTagShowText: text = ReplaceAll(GlobalText(kTxtShowAsX), "<X>", GlobalText(kTxtText)); break;
        default:
            if (tag >= kTagAddOption && tag < kTagAddOption + 6)
                text = ActionListOptionMenuCaption(true, tag - kTagAddOption);
            else if (tag >= kTagRemoveOption && tag < kTagRemoveOption + 6)
                text = ActionListOptionMenuCaption(false, tag - kTagRemoveOption);
            break;
        }
        action->setText(toQString(text));
    }
}

} // namespace zarnic
