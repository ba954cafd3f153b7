/*
 * Runs the editor window for one action list: either the setting's default list or a list file.
 * OpenActionList puts the text or file into the view of the current mode, the list view or the
 * memo, and SetDialogMode converts the content between them. Every menu entry, button and pop-up
 * entry goes through Command by number. SaveActionList takes currentText and hands it to
 * OnDefaultActionListChange or writes it to a file under listFolder, then updates the owner's
 * selector combo and reports the save. m_loading keeps content filled by the code from counting as
 * an edit, and mayReport stops callbacks once an owner that was set is destroyed.
 */
#include "settingsui/SettingsContainerActionListDialogsSpr.h"

#include "controls/AdvancedMemo.h"
#include "controls/CollapsiblePanel.h"
#include "controls/IDComboBox.h"
#include "controls/QRLControlHelpers.h"
#include "controls/TabPanel.h"
#include "controls/VirtualListView.h"
#include "docs/FileSaver.h"
#include "docs/QRLTextFiles.h"
#include "engine/StorageFolders.h"
#include "framework/QRLRunTimeDialogs.h"
#include "framework/QRLSettingsObject.h"
#include "lang/SprResGlobal.h"
#include "platform/Clipboard.h"
#include "platform/QtText.h"
#include "settingsui/QRLActionListObjetcs.h"
#include "settingsui/SettingsContainerDialogsSpr.h"

#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace zarnic {

namespace {

// Command numbers shared by menu entries, buttons and pop-up entries. The option commands take six
// numbers each: 70–75 add option n as kCmdAddOption + n, and 80–85 remove it. No other command may
// fall inside these ranges.
enum : int32_t {
    kCmdSave = 10,
    kCmdSaveAsNew = 11,
    kCmdDiscard = 12,
    kCmdClose = 14,
    kCmdAdd = 20,
    kCmdUpdate = 21,
    kCmdList = 30,
    kCmdText = 31,
    kCmdCopy = 40,
    kCmdPaste = 41,
    kCmdRemoveSelected = 50,
    kCmdRemoveNotSelected = 51,
    kCmdRemoveAll = 52,
    kCmdSwap = 60,
    kCmdAddOption = 70,
    kCmdRemoveOption = 80
};

// The values of m_actionListType. Kinds 2 and 3 are the kinds reported to
// IActionListDialogOwner::ActionListSaved.
enum : int32_t { kListNew = 1, kListDefault = 2, kListFile = 3 };

// Takes the file name without its folder and keeps only what GetFileNameBeforeFirstDot returns;
// used for the name field and the window title.
std::string fileTitle(const std::string &APath)
{
    return GetFileNameBeforeFirstDot(std::filesystem::path(APath).filename().string());
}

// An empty path counts as missing, and the error_code overload turns a filesystem error into false
// instead of an exception.
bool fileExists(const std::string &APath)
{
    std::error_code error;
    return !APath.empty() && std::filesystem::exists(APath, error);
}

// With no Message handler installed, the message is dropped.
void message(const std::string &ACaption, const std::string &AText, bool AError)
{
    if (ActionListDialogPrompts().Message)
        ActionListDialogPrompts().Message(ACaption, AText, AError);
}

// With no Ask handler, the answer is mrCancel, so every caller acts as if the person cancelled:
// SaveActionList stops and closeEvent keeps the window open.
int32_t ask(const std::string &ACaption, const std::string &AText, const std::string &AYes,
            const std::string &ANo, const std::string &ACancel)
{
    return ActionListDialogPrompts().Ask ? ActionListDialogPrompts().Ask(ACaption, AText, AYes,
                                                                          ANo, ACancel)
                                         : mrCancel;
}

} // namespace

// Builds a top-level window that stays on top. buildRightSide must run before buildPopup, because
// the pop-up attaches to m_listView. All captions start empty until SetLanguage runs.
TSettingsContainerActionListEditorSpr::TSettingsContainerActionListEditorSpr(TClipboard &AClipboard,
                                                                             QWidget *AParent)
    : QMainWindow(AParent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                               Qt::WindowStaysOnTopHint),
      m_clipboard(AClipboard)
{
    // An accepted close frees the window, which runs the destructor and its guarded OnUnregister.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(550, 350);
    resize(1100, 670);
    buildMenus();
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    auto *left = new QWidget(m_splitter);
    left->setMinimumWidth(200);
    auto *right = new QWidget(m_splitter);
    right->setMinimumWidth(300);
    buildLeftSide(left);
    buildRightSide(right);
    buildPopup();
    setCentralWidget(m_splitter);
    // Shrinks the 1100x670 default on small screens before the window is first shown.
    fitToScreen();
    UpdateCaption();
}

// Reports unregistration only if closeEvent has not already done so, so the owner hears it at most
// once, also when the window is deleted without a close event.
TSettingsContainerActionListEditorSpr::~TSettingsContainerActionListEditorSpr()
{
    if (!m_unregistered && OnUnregister && mayReport()) {
        m_unregistered = true;
        OnUnregister(this, m_editorIndex);
    }
}

// Linear search of m_actions that returns null for an unknown number. Callers dereference the
// result, so every number they pass must have been added in buildMenus or buildPopup.
QAction *TSettingsContainerActionListEditorSpr::MenuAction(int32_t ACommand) const
{
    for (const auto &[command, action] : m_actions)
        if (command == ACommand)
            return action;
    return nullptr;
}

// Each entry starts without text, because SetLanguage sets the captions. Each entry is recorded in
// m_actions so that MenuAction can find it.
void TSettingsContainerActionListEditorSpr::buildMenus()
{
    auto add = [this](QMenu *AMenu, int32_t ACommand, const QKeySequence &AKey) {
        QAction *action = AMenu->addAction(QString());
        action->setShortcut(AKey);
        connect(action, &QAction::triggered, this, [this, ACommand] { Command(ACommand); });
        m_actions.emplace_back(ACommand, action);
        return action;
    };
    m_fileMenu = menuBar()->addMenu(QString());
    add(m_fileMenu, kCmdSave, QKeySequence(Qt::CTRL | Qt::Key_S));
    // Hidden here; OpenActionList shows it only for the default list.
    add(m_fileMenu, kCmdSaveAsNew, QKeySequence())->setVisible(false);
    m_fileMenu->addSeparator();
    // Esc closes from anywhere in the window (keyPressEvent); the entry only shows the key, so
    // an open cell editor or drop-down keeps its own Esc.
    add(m_fileMenu, kCmdClose, QKeySequence(Qt::Key_Escape))
        ->setShortcutContext(Qt::WidgetShortcut);
    m_viewMenu = menuBar()->addMenu(QString());
    // Ctrl+Alt+L and Ctrl+Alt+T lock the screen and open a terminal on common desktops.
    add(m_viewMenu, kCmdList, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    add(m_viewMenu, kCmdText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
}

// autoDefault is off so the button never becomes a default button; Enter in the inputs is handled
// in keyPressEvent instead.
QPushButton *TSettingsContainerActionListEditorSpr::commandButton(const std::string &ACaption,
                                                                  int32_t ACommand,
                                                                  QWidget *AParent)
{
    auto *button = new QPushButton(toQString(ACaption), AParent);
    button->setMinimumWidth(100);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, ACommand] { Command(ACommand); });
    return button;
}

// The name panel sits above the new-action panel, which takes the spare height (stretch 1). The
// scroll area holds the type container, the config container and the Add and Update buttons, and
// keyPressEvent uses m_scroll to tell whether focus is in a new-action input.
void TSettingsContainerActionListEditorSpr::buildLeftSide(QWidget *ASide)
{
    auto *layout = new QVBoxLayout(ASide);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    auto panel = [ASide](TCollapsiblePanel *&APanel) {
        APanel = new TCollapsiblePanel(ASide);
        APanel->setContentsMargins(10, 10, 8, 0);
        auto *body = new QVBoxLayout(APanel->GetBody());
        body->setContentsMargins(0, 5, 0, 0);
        return body;
    };
    QVBoxLayout *nameBody = panel(m_namePanel);
    m_nameEdit = new QLineEdit(m_namePanel->GetBody());
    // Replaces the margins the panel lambda set, so the name edit is indented.
    nameBody->setContentsMargins(5, 5, 0, 0);
    nameBody->addWidget(m_nameEdit);
    // Lets the panel caption's mnemonic move focus to the name edit.
    m_namePanel->CaptionLabel()->setBuddy(m_nameEdit);
    // textEdited fires only on edits by the person, not on setText, so the name that
    // OpenActionList puts in does not mark the list modified.
    connect(m_nameEdit, &QLineEdit::textEdited, this, [this] { markModified(); });
    layout->addWidget(m_namePanel);

    QVBoxLayout *actionBody = panel(m_newActionPanel);
    m_scroll = new QScrollArea(m_newActionPanel->GetBody());
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area itself out of the focus chain; its inputs still take focus.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->verticalScrollBar()->setSingleStep(50);
    m_scroll->setWidgetResizable(true);
    auto *content = new QWidget(m_scroll);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    m_typeContainer = new TSettingsContainerActionListDialogActionTypeContainer(
        content, 5, 0, [this](QObject *, int32_t AType) { typeChosen(AType); });
    m_configContainer = new TSettingsContainerActionListDialogActionConfigContainer(content, 5, 0);
    contentLayout->addWidget(m_typeContainer);
    contentLayout->addWidget(m_configContainer);
    auto *buttons = new QHBoxLayout();
    buttons->setContentsMargins(5, 7, 0, 10);
    buttons->setSpacing(20);
    m_addButton = commandButton(std::string(), kCmdAdd, content);
    m_updateButton = commandButton(std::string(), kCmdUpdate, content);
    // Update shows only while a selected row is loaded into the inputs (rowSelected).
    m_updateButton->setVisible(false);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_updateButton);
    buttons->addStretch(1);
    contentLayout->addLayout(buttons);
    contentLayout->addStretch(1);
    m_scroll->setWidget(content);
    actionBody->addWidget(m_scroll);
    layout->addWidget(m_newActionPanel, 1);
}

// Tab 0 holds the list view and tab 1 the memo. The tab index equals m_dialogMode, so a tab change
// maps straight to SetDialogMode.
void TSettingsContainerActionListEditorSpr::buildRightSide(QWidget *ASide)
{
    auto *layout = new QVBoxLayout(ASide);
    layout->setContentsMargins(8, 5, 0, 0);
    m_tabs = new TTabPanel(ASide);
    m_tabs->SetTabsDrawBorders(false);
    m_tabs->SetTabsSpacing(7);
    m_tabs->SetTabsSpacingSidewards(true);
    m_tabs->SetTabsStartPosition(0);
    TTabPanelTab *listTab = m_tabs->AddTab("List");
    TTabPanelTab *textTab = m_tabs->AddTab("Text");
    auto *listLayout = new QVBoxLayout(listTab);
    listLayout->setContentsMargins(0, 0, 10, 0);
    m_listView = new TVirtualListView(listTab);
    m_listView->SetMultiSelect(true);
    m_listView->SetColumnAutoSize(true);
    m_listView->SetAllowSortingColumnHeaders(false);
    // Five columns: action, scope, parameter 1, parameter 2 and options, captioned in SetLanguage.
    // Column 0 is never edited in place; the others take text, further limited by cellChangeInit.
    const int32_t widths[] = {130, 140, 175, 175, 80};
    for (int32_t i = 0; i < 5; ++i)
        m_listView->AddColumn(vlvColCustomStr, i, std::string(), widths[i], i, taLeftJustify,
                              i == 0 ? vlvEditNone : vlvEditText);
    listLayout->addWidget(m_listView);
    auto *textLayout = new QVBoxLayout(textTab);
    textLayout->setContentsMargins(0, 0, 10, 0);
    m_memo = new TAdvancedMemo(textTab);
    m_memo->setMinimumHeight(80);
    // Tab moves focus out of the memo instead of inserting a tab character.
    m_memo->setTabChangesFocus(true);
    textLayout->addWidget(m_memo);
    m_tabs->SetTabIndex(0);
    layout->addWidget(m_tabs, 1);

    auto *bar = new QHBoxLayout();
    bar->setContentsMargins(0, 7, 10, 10);
    bar->addStretch(1);
    m_saveButton = commandButton(std::string(), kCmdSave, ASide);
    m_discardButton = commandButton(std::string(), kCmdDiscard, ASide);
    bar->addWidget(m_saveButton);
    bar->addWidget(m_discardButton);
    layout->addLayout(bar);

    // When SetDialogMode itself changes the tab, m_dialogMode already holds the new mode, so this
    // call returns at once and does not convert a second time.
    m_tabs->OnTabChange = [this](QObject *, int32_t AIndex) {
        if (AIndex == 0 || AIndex == 1)
            SetDialogMode(AIndex);
    };
    m_listView->OnChange = [this](QObject *) { markModified(); };
    m_listView->OnCopy = [this](QObject *) { copyRows(); };
    m_listView->OnPaste = [this](QObject *) { pasteRows(); };
    // Only a selection loads a row into the inputs; a deselection changes nothing.
    m_listView->OnSelectVirtualListItem = [this](QObject *, int32_t, bool ASelected, int32_t,
                                                 int32_t AID) {
        if (ASelected)
            rowSelected(AID);
    };
    // Consulted only when the list view would already allow the edit.
    m_listView->OnCellChangeInit = [this](QObject *, const TVirtualListViewCellInfo &ACell,
                                          int32_t AIndex, int32_t, std::string &, bool &ACanChange,
                                          bool &) {
        if (ACanChange)
            cellChangeInit(AIndex, ACanChange, ACell.ColumnIndex);
    };
    // textChanged also fires on setPlainText; the m_loading check in markModified keeps such fills
    // from counting.
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { markModified(); });
}

// The entries are copy, paste, swap, six add-option entries, six remove-option entries, and three
// remove entries. PreparePopupMenu picks the visible ones before each showing.
void TSettingsContainerActionListEditorSpr::buildPopup()
{
    m_popup = new QMenu(this);
    auto add = [this](int32_t ACommand) {
        QAction *action = m_popup->addAction(QString());
        connect(action, &QAction::triggered, this, [this, ACommand] { Command(ACommand); });
        m_actions.emplace_back(ACommand, action);
    };
    add(kCmdCopy);
    add(kCmdPaste);
    m_popup->addSeparator();
    add(kCmdSwap);
    for (int32_t n = 0; n < 6; ++n)
        add(kCmdAddOption + n);
    for (int32_t n = 0; n < 6; ++n)
        add(kCmdRemoveOption + n);
    m_popup->addSeparator();
    add(kCmdRemoveSelected);
    add(kCmdRemoveNotSelected);
    add(kCmdRemoveAll);
    m_listView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_listView, &QWidget::customContextMenuRequested, this, [this](const QPoint &APos) {
        if (PreparePopupMenu())
            m_popup->exec(m_listView->viewport()->mapToGlobal(APos));
    });
}

// Bit n of states[0] shows the add entry of option n, and bit n of states[1] shows the remove
// entry. Example: with 4 rows and 2 selected, copy and all three remove entries show; with all 4
// selected, the two partial removes hide. Returns false, so no menu opens, when the list is empty,
// nothing is selected and the clipboard holds no text.
bool TSettingsContainerActionListEditorSpr::PreparePopupMenu()
{
    const int32_t count = m_listView->GetItemCount();
    int32_t selected = 0;
    if (QItemSelectionModel *selection = m_listView->selectionModel())
        selected = static_cast<int32_t>(selection->selectedRows().size());
    const bool clipText = !m_clipboard.Text().empty();
    std::array<int32_t, 2> states{0, 0};
    bool swappable = false;
    if (m_actionList) {
        GetRowsOptionState(*m_listView, *m_actionList, true, states);
        swappable = AnyRowHasSwappableParams(*m_listView, *m_actionList);
    }
    MenuAction(kCmdCopy)->setVisible(selected > 0);
    MenuAction(kCmdPaste)->setVisible(clipText);
    MenuAction(kCmdSwap)->setVisible(swappable);
    for (int32_t n = 0; n < 6; ++n) {
        MenuAction(kCmdAddOption + n)->setVisible((states[0] & (1 << n)) != 0);
        MenuAction(kCmdRemoveOption + n)->setVisible((states[1] & (1 << n)) != 0);
    }
    MenuAction(kCmdRemoveSelected)->setVisible(selected > 0 && selected < count);
    MenuAction(kCmdRemoveNotSelected)->setVisible(selected > 0 && selected < count);
    MenuAction(kCmdRemoveAll)->setVisible(count > 0);
    UpdateMenuSeparators(m_popup);
    return count > 0 || selected > 0 || clipText;
}

// A null container clears m_ownerSet, so mayReport allows callbacks again. A container that is set
// and later destroyed nulls the QPointer, and mayReport turns false.
void TSettingsContainerActionListEditorSpr::SetOwnerContainer(QObject *Container)
{
    m_owner = Container;
    m_ownerSet = Container != nullptr;
}

// Null when no owner is set, the owner is destroyed, or it does not implement
// IActionListDialogOwner; SaveActionList then refuses to save.
IActionListDialogOwner *TSettingsContainerActionListEditorSpr::owner() const
{
    return dynamic_cast<IActionListDialogOwner *>(m_owner.data());
}

// Any ADialogMode other than 1 becomes 0, the list. SetLanguage runs twice: first for the menus
// and panels, then again after FillActionTypes and InitActionConfig have built the type and config
// controls, so those get captions too.
void TSettingsContainerActionListEditorSpr::OpenActionList(
    int32_t AEditorIndex, int32_t ASettingIndex, int32_t Language, int32_t ADialogMode,
    int32_t ACategory, const std::string &TextOrFileName, int32_t AActionListType,
    const std::string &AFileExtension, const std::string &AFolderName, TActionListObj *ActionList)
{
    m_editorIndex = AEditorIndex;
    m_settingIndex = ASettingIndex;
    m_dialogMode = ADialogMode == 1 ? 1 : 0;
    m_actionList = ActionList;
    m_category = ACategory;
    m_folderName = AFolderName;
    m_fileExtension = AFileExtension;
    m_actionListType = AActionListType;
    m_actionListFile.clear();
    // Runs after m_dialogMode is set, so OnTabChange sees the current mode and returns without
    // converting.
    m_tabs->SetTabIndex(m_dialogMode);
    SetLanguage(Language);
    m_namePanel->setVisible(true);
    MenuAction(kCmdSaveAsNew)->setVisible(false);
    switch (AActionListType) {
    // A new list loads no text and keeps m_actionListFile empty, so its first save asks no rename
    // question.
    case kListNew:
        m_isNew = true;
        m_nameEdit->setText(toQString(GlobalText(kTxtNewActionList)));
        break;
    // The default list comes as text and has a fixed name, so the name panel hides and Save as new
    // is offered to copy the list into a file.
    case kListDefault:
        m_isNew = false;
        m_nameEdit->setText("default");
        loadText(TextOrFileName);
        m_namePanel->setVisible(false);
        MenuAction(kCmdSaveAsNew)->setVisible(true);
        break;
    // m_actionListFile is set even when the file is missing, and the views are then left empty.
    case kListFile:
        m_isNew = false;
        m_nameEdit->setText(toQString(fileTitle(TextOrFileName)));
        loadFile(TextOrFileName);
        break;
    default:
        break;
    }
    // Cleared after loading so the first fill does not count as an edit.
    m_modified = false;
    UpdateCaption();
    m_typeContainer->FillActionTypes(ActionList, ACategory);
    m_configContainer->InitActionConfig(ActionList, ACategory, m_typeContainer->SelectedAction());
    SetLanguage(Language);
    ApplyMonospaceFontToControls(m_configContainer->Param(1).Caption, m_memo);
    CenterOnMainForm(this);
    show();
    raise();
    activateWindow();
}

// Can be called again while the window is open to switch language; it also refreshes the scope
// cells through RefreshActionListScopeCells.
void TSettingsContainerActionListEditorSpr::SetLanguage(int32_t Language)
{
    m_language = Language;
    m_fileMenu->setTitle(toQString(GlobalText(kTxtFile)));
    m_viewMenu->setTitle(toQString(GlobalText(kTxtView)));
    const std::pair<int32_t, int32_t> captions[] = {
        {kCmdSave, kTxtSave},           {kCmdSaveAsNew, kTxtSaveAsNewAction},
        {kCmdClose, kTxtClose},         {kCmdList, kTxtList},
        {kCmdText, kTxtText},           {kCmdCopy, kTxtCopy},
        {kCmdPaste, kTxtPaste},         {kCmdSwap, kTxtSwapParameters},
        {kCmdRemoveSelected, kTxtRemoveSelected}, {kCmdRemoveNotSelected, kTxtRemoveNotSelected},
        {kCmdRemoveAll, kTxtRemoveAll}};
    for (const auto &[command, text] : captions)
        MenuAction(command)->setText(toQString(GlobalText(text)));
    for (int32_t n = 0; n < 6; ++n) {
        MenuAction(kCmdAddOption + n)
            ->setText(toQString(ActionListOptionMenuCaption(true, n)));
        MenuAction(kCmdRemoveOption + n)
            ->setText(toQString(ActionListOptionMenuCaption(false, n)));
    }
    m_tabs->SetCaption(GlobalText(kTxtActionsAs));
    m_tabs->GetTab(0)->SetCaption(GlobalText(kTxtList));
    m_tabs->GetTab(1)->SetCaption(GlobalText(kTxtText));
    m_namePanel->SetCaption(GlobalText(kTxtNameOfTheAction));
    m_nameEdit->setAccessibleName(toQString(GlobalText(kTxtNameOfTheAction)));
    m_newActionPanel->SetCaption(GlobalText(kTxtNewAction));
    m_addButton->setText(toQString(GlobalText(kTxtAdd)));
    m_updateButton->setText(toQString(GlobalText(kTxtUpdate2)));
    m_discardButton->setText(toQString(GlobalText(kTxtDiscardChanges)));
    m_saveButton->setText(toQString(GlobalText(kTxtSave)));
    const std::string columns[] = {GlobalText(kTxtAction), GlobalText(kTxtScope),
                                   GlobalText(kTxtParameter) + " 1",
                                   GlobalText(kTxtParameter) + " 2", GlobalText(kTxtOptions)};
    for (int32_t i = 0; i < 5; ++i)
        m_listView->SetColumnCaption(vlvColCustomStr, i, columns[i]);
    m_listView->setAccessibleName(toQString(GlobalText(kTxtActionsAs) + " " + GlobalText(kTxtList)));
    m_memo->setAccessibleName(toQString(GlobalText(kTxtActionsAs) + " " + GlobalText(kTxtText)));
    if (QWidget *focus = m_typeContainer->FocusControl())
        focus->setAccessibleName(toQString(GlobalText(kTxtAction)));
    UpdateCaption();
    if (m_actionList)
        RefreshActionListScopeCells(*m_listView, *m_actionList);
    m_typeContainer->UpdateTypeCaptions(Language);
    m_configContainer->SetLanguage(Language);
}

// A new list comes first, then a list file, whose title is followed by its file title, then the
// plain caption, which the default list gets.
void TSettingsContainerActionListEditorSpr::UpdateCaption()
{
    std::string caption;
    if (m_isNew)
        caption = GlobalText(kTxtNewActionList);
    else if (!m_actionListFile.empty())
        caption = GlobalText(kTxtEditActionList) + ": " + fileTitle(m_actionListFile);
    else
        caption = GlobalText(kTxtActionList);
    setWindowTitle(toQString(caption));
}

// Mode 0 parses the memo text into rows; mode 1 renders the rows into the memo and hides Update,
// because a row being edited has no meaning in the text. m_loading stays set during the
// conversion, so switching modes never marks the list modified. The current mode and values other
// than 0 and 1 are ignored.
void TSettingsContainerActionListEditorSpr::SetDialogMode(int32_t Mode)
{
    if (Mode == m_dialogMode || (Mode != 0 && Mode != 1))
        return;
    m_dialogMode = Mode;
    m_tabs->SetTabIndex(Mode);
    m_loading = true;
    if (Mode == 0) {
        // Without an action list the rows are not rebuilt, so text edited in the memo does not
        // reach the list view.
        if (m_actionList)
            FillActionListRows(*m_listView, *m_actionList, fromQString(m_memo->toPlainText()),
                               true);
    } else {
        std::string text;
        ActionListRowsToText(*m_listView, m_actionList, false, text);
        m_memo->setPlainText(toQString(text));
        m_updateButton->setVisible(false);
    }
    m_loading = false;
    // The keyboard follows the content to the view that shows it.
    if (isVisible())
        (Mode == 0 ? static_cast<QWidget *>(m_listView) : m_memo)->setFocus();
    // Reports the setting's index even though the content itself is unchanged.
    if (OnSettingsChange && mayReport())
        OnSettingsChange(this, m_settingIndex);
}

// Fills only the view of the current mode; the other view is filled on the next SetDialogMode.
void TSettingsContainerActionListEditorSpr::loadText(const std::string &AText)
{
    m_loading = true;
    if (m_dialogMode == 0) {
        if (m_actionList)
            FillActionListRows(*m_listView, *m_actionList, AText, true);
    } else {
        m_memo->setPlainText(toQString(AText));
    }
    m_loading = false;
    m_modified = false;
}

// Both views are cleared first, so a missing file leaves nothing from an earlier list behind.
void TSettingsContainerActionListEditorSpr::loadFile(const std::string &AFileName)
{
    m_loading = true;
    m_memo->clear();
    m_listView->DeleteAllItems();
    m_loading = false;
    m_actionListFile = AFileName;
    if (fileExists(AFileName))
        loadText(LoadTextFile(AFileName));
}

// Saves take the content of whichever view is current: the memo text passed through
// ActionListTextWithCRLF, or the rows rendered as text.
std::string TSettingsContainerActionListEditorSpr::currentText() const
{
    if (m_dialogMode == 1)
        return ActionListTextWithCRLF(fromQString(m_memo->toPlainText()));
    std::string text;
    ActionListRowsToText(*m_listView, m_actionList, false, text);
    return text;
}

// SaveActionList appends the name and extension straight onto this prefix, so the prefix must end
// with a path separator.
std::string TSettingsContainerActionListEditorSpr::listFolder() const
{
    return ActionListFolder(BaseFolder, m_folderName);
}

// Shows a note and returns false for an empty name, or for a name that breaks either the file-name
// rule or the profile-name rule.
bool TSettingsContainerActionListEditorSpr::checkName(const std::string &AName)
{
    if (AName.empty()) {
        message(GlobalText(kTxtNote), GlobalText(kTxtPleaseSpecifyAName), false);
        return false;
    }
    // The file name rule, and the profile-name rule: no "..", no control character, no
    // leading dot.
    if (!IsValidFileName(AName) || !TSettingsObj::IsValidProfileName(AName)) {
        message(GlobalText(kTxtNote),
                GlobalText(kTxtTheNameMayNot) + "\r\n" + InvalidFileNameCharsText(" "), false);
        return false;
    }
    return true;
}

// The folder error is ignored because ReplaceFileContents reports any failure. The message's last
// line then depends on whether the file already exists.
bool TSettingsContainerActionListEditorSpr::writeList(const std::string &APath,
                                                      const std::string &AText)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(APath).parent_path(), error);
    if (ReplaceFileContents(APath, AText))
        return true;
    message(GlobalText(kTxtError),
            GlobalText(kTxtThisFileCouldNotBeCreated) + "\r\n\r\n" + APath + "\r\n\r\n" +
                GlobalText(fileExists(APath) ? kTxtPossiblyTheFileIs : kTxtPossiblyTheProgramDoes),
            true);
    return false;
}

// Keeps the setting's selector combo in step with a save, using paths relative to listFolder; a
// path outside it stays full. Example: with prefix "/d/actionlists/", the old path
// "/d/actionlists/a.al" and the new path "/d/actionlists/b.al" give "a.al" and "b.al", and
// ANameChanged becomes true. The combo's handlers are detached while items change and restored
// afterwards, so the setting's own change handlers do not fire.
void TSettingsContainerActionListEditorSpr::updateSelector(const std::string &AOldPath,
                                                           const std::string &ANewPath,
                                                           const std::string &AName, bool ARename,
                                                           bool &ANameChanged)
{
    const std::string prefix = listFolder();
    auto relative = [&prefix](const std::string &APath) {
        return APath.compare(0, prefix.size(), prefix) == 0 ? APath.substr(prefix.size()) : APath;
    };
    const std::string oldName = relative(AOldPath);
    const std::string newName = relative(ANewPath);
    ANameChanged = oldName != newName;
    IActionListDialogOwner *container = owner();
    auto *combo = container ? qobject_cast<TIDComboBox *>(container->GetSettingControl(m_settingIndex))
                            : nullptr;
    if (ARename) {
        std::error_code error;
        // Runs only after writeList has succeeded, so a failed write never loses the old file. It
        // also runs when there is no combo.
        std::filesystem::remove(AOldPath, error);
    }
    if (!combo)
        return;
    const auto selectionChange = std::exchange(combo->OnSelectionChange, nullptr);
    const auto change = std::exchange(combo->OnChange, nullptr);
    if (ARename)
        combo->DeleteItemsByID(oldName, kListFile);
    // Adds an entry only when the path changed and no kind-3 entry has that name yet, which avoids
    // duplicates when a list is saved again under a known name.
    if ((ARename || AOldPath != ANewPath) && combo->IndexOfIDs(kListFile, newName) < 0) {
        combo->AddItem(AName, newName, kListFile);
        combo->SortItems();
    }
    combo->SetSelectedStrId(newName);
    combo->OnSelectionChange = selectionChange;
    combo->OnChange = change;
}

// A default list goes only to OnDefaultActionListChange; no file is written. A named list is
// checked, asked about renaming and overwriting, written, entered in the selector, and becomes
// kind 3. Any refusal or failure returns false and leaves m_modified as it was, which closeEvent
// relies on to keep the window open.
bool TSettingsContainerActionListEditorSpr::SaveActionList()
{
    IActionListDialogOwner *container = owner();
    if (!container)
        return false;
    const std::string text = currentText();
    bool nameChanged = false;
    // Stays "default" for the default list; for a file it becomes the relative path, for example
    // "b.al".
    std::string savedName = "default";
    if (m_actionListType == kListDefault) {
        if (OnDefaultActionListChange && mayReport())
            OnDefaultActionListChange(this, m_settingIndex, text);
    } else {
        const std::string name = fromQString(m_nameEdit->text());
        if (!checkName(name))
            return false;
        const std::string path = listFolder() + name + "." + m_fileExtension;
        bool rename = false;
        // mrYes renames: the old file and its combo entry are removed. mrNo saves a copy under the
        // new name and keeps the old file. Any other answer cancels.
        if (path != m_actionListFile && !m_actionListFile.empty()) {
            const int32_t answer =
                ask(GlobalText(kTxtConfirmation),
                    GlobalText(kTxtYouHaveChangedThe) + "\r\n\r\n" + GlobalText(kTxtWouldYouLikeToRename),
                    GlobalText(kTxtRename), GlobalText(kTxtSaveAsNewAction), GlobalText(kTxtCancel));
            if (answer != mrYes && answer != mrNo)
                return false;
            rename = answer == mrYes;
        }
        // Also a new list: an existing file is never replaced without asking.
        if (path != m_actionListFile && fileExists(path) &&
            ask(GlobalText(kTxtConfirmation),
                GlobalText(kTxtAnActionListWith) + "\r\n\r\n" + GlobalText(kTxtWouldYouLikeToOverwrite),
                GlobalText(kTxtYes), GlobalText(kTxtCancel), std::string()) != mrYes)
            return false;
        if (!writeList(path, text))
            return false;
        updateSelector(m_actionListFile, path, name, rename, nameChanged);
        m_actionListFile = path;
        // A new list, including one started with Save as new, becomes kind 3 here, so later saves
        // go to this path without new questions.
        m_actionListType = kListFile;
        m_isNew = false;
        savedName = path.substr(listFolder().size());
    }
    m_modified = false;
    UpdateCaption();
    container->ActionListSaved(m_settingIndex, m_actionListType, savedName);
    if (OnActionListChange && mayReport())
        OnActionListChange(this, m_settingIndex, nameChanged);
    return true;
}

// The same dispatcher serves menus, buttons, pop-up entries and keys. Commands handled in the
// switch return there. Swap and the option commands need an action list, and only they set
// m_modified themselves, once a row operation has run.
void TSettingsContainerActionListEditorSpr::Command(int32_t ACommand)
{
    switch (ACommand) {
    case kCmdSave:
        SaveActionList();
        return;
    case kCmdSaveAsNew:
        startNewFromDefault();
        return;
    // Clearing m_modified first lets closeEvent close without asking, so the edits are dropped.
    case kCmdDiscard:
        m_modified = false;
        close();
        return;
    case kCmdClose:
        close();
        return;
    case kCmdAdd:
    case kCmdUpdate:
        addOrUpdate(ACommand == kCmdUpdate);
        return;
    case kCmdList:
    case kCmdText:
        // kCmdList (30) gives mode 0 and kCmdText (31) gives mode 1.
        SetDialogMode(ACommand - kCmdList);
        return;
    case kCmdCopy:
        copyRows();
        return;
    case kCmdPaste:
        pasteRows();
        return;
    case kCmdRemoveSelected:
        m_listView->DeleteSelectedItems();
        return;
    case kCmdRemoveNotSelected:
        m_listView->DeleteUnselectedItems();
        return;
    case kCmdRemoveAll:
        m_listView->DeleteAllItems();
        return;
    default:
        break;
    }
    if (!m_actionList)
        return;
    if (ACommand == kCmdSwap) {
        SwapParamsOfRows(*m_listView, *m_actionList);
    } else if (ACommand >= kCmdAddOption && ACommand < kCmdAddOption + 6) {
        AddOptionToRows(*m_listView, *m_actionList,
                        static_cast<TActionListOptionType>(ACommand - kCmdAddOption));
    } else if (ACommand >= kCmdRemoveOption && ACommand < kCmdRemoveOption + 6) {
        RemoveOptionFromRows(*m_listView, *m_actionList,
                             static_cast<TActionListOptionType>(ACommand - kCmdRemoveOption));
    } else {
        return;
    }
    m_modified = true;
}

// In list mode, Add passes -1 to append a row and Update passes the row selected last; in text
// mode the action is appended to the memo as a line. m_modified is set only when the container
// reports success.
void TSettingsContainerActionListEditorSpr::addOrUpdate(bool AUpdate)
{
    if (!m_actionList)
        return;
    bool done = false;
    if (m_dialogMode == 0)
        done = m_configContainer->ApplyConfiguredAction(*m_listView, AUpdate ? m_editedRowID : -1);
    else
        done = m_configContainer->AppendActionToMemo(*m_memo);
    if (done)
        m_modified = true;
}

// Turns the open default list into a new file list that keeps its content. The name is emptied and
// no path is kept, so the first save asks no rename question. Marking it modified makes closing
// ask to save.
void TSettingsContainerActionListEditorSpr::startNewFromDefault()
{
    m_namePanel->setVisible(true);
    m_nameEdit->clear();
    m_actionListType = kListFile;
    m_actionListFile.clear();
    m_isNew = true;
    setWindowTitle(toQString(GlobalText(kTxtNewActionList)));
    m_modified = true;
    MenuAction(kCmdSaveAsNew)->setVisible(false);
    m_nameEdit->setFocus();
}

// The row ID is recorded even when the row cannot be loaded. The cells are padded to five, so
// short rows give empty strings. A type name the action list does not know leaves the inputs and
// the Update button unchanged.
void TSettingsContainerActionListEditorSpr::rowSelected(int32_t AID)
{
    m_editedRowID = AID;
    const int32_t index = m_listView->IndexOfID(AID);
    if (!m_actionList || index < 0)
        return;
    const TVirtualListViewItem &item = m_listView->Items[index];
    TStrArray cells = item.StrCells;
    cells.resize(5);
    const int32_t type = m_actionList->IndexOfTypeName(cells[0]);
    if (type < 0)
        return;
    m_typeContainer->SetSelectedAction(type);
    m_configContainer->LoadActionValues(type, cells[1], cells[2], cells[3], cells[4]);
    m_updateButton->setVisible(true);
}

// Picking a type by hand ends update mode, so the next Add appends instead of replacing the row.
void TSettingsContainerActionListEditorSpr::typeChosen(int32_t AType)
{
    m_configContainer->SetActionType(AType);
    m_editedRowID = -1;
    m_updateButton->setVisible(false);
}

// The clipboard stays unchanged when the text holds only control characters and spaces.
void TSettingsContainerActionListEditorSpr::copyRows()
{
    std::string text;
    ActionListRowsToText(*m_listView, m_actionList, true, text);
    if (!TrimControlAndSpace(text).empty())
        m_clipboard.SetText(text);
}

// A paste that leaves the row count unchanged does not mark the list modified; m_loading keeps the
// list's own change notice from doing so.
void TSettingsContainerActionListEditorSpr::pasteRows()
{
    if (!m_actionList)
        return;
    const int32_t before = m_listView->GetItemCount();
    m_loading = true;
    FillActionListRows(*m_listView, *m_actionList, m_clipboard.Text(), false);
    m_loading = false;
    if (m_listView->GetItemCount() != before)
        m_modified = true;
}

void TSettingsContainerActionListEditorSpr::markModified()
{
    if (!m_loading)
        m_modified = true;
}

// The row's Data is used as an index into the action list's types. An index out of range leaves
// ACanChange as the list view set it.
void TSettingsContainerActionListEditorSpr::cellChangeInit(int32_t AIndex, bool &ACanChange,
                                                           int32_t AColumn)
{
    if (!m_actionList || AIndex < 0 || AIndex >= m_listView->GetItemCount())
        return;
    const int32_t data = m_listView->Items[AIndex].Data;
    if (data < 0 || data >= m_actionList->ActionTypeCount())
        return;
    ACanChange = ActionListCellEditable(m_actionList->ActionTypes[data], AColumn, ACanChange);
}

// Keeps 1.4 inches of logical DPI free on the full screen size. Example: at 96 dpi the reserve is
// 134.4 px; on a 1366x768 screen the height 670 + 134.4 ≥ 768 becomes 634, and the width 1100
// stays. The result never goes below the minimum of 550x350.
void TSettingsContainerActionListEditorSpr::fitToScreen()
{
    const QScreen *screen = QApplication::primaryScreen();
    if (!screen)
        return;
    const double reserve = 1.4 * screen->logicalDotsPerInch();
    const QSize available = screen->size();
    QSize size = this->size();
    if (size.height() + reserve >= available.height())
        size.setHeight(static_cast<int>(available.height() - reserve + 0.5));
    if (size.width() + reserve >= available.width())
        size.setWidth(static_cast<int>(available.width() - reserve + 0.5));
    resize(size.expandedTo(minimumSize()));
}

// Sets the splitter on the first showing only, when the real width is known: 375 px on the left
// and the rest, at least 300 px, on the right. Later showings keep the sizes the person chose.
void TSettingsContainerActionListEditorSpr::showEvent(QShowEvent *AEvent)
{
    QMainWindow::showEvent(AEvent);
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_splitter->setSizes({375, std::max(300, width() - 375)});
    }
}

// Escape without modifiers closes through closeEvent, so unsaved edits still prompt. Other keys go
// to QMainWindow.
void TSettingsContainerActionListEditorSpr::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // Enter in an input of the new action adds it; a multi-line input takes Ctrl+Enter.
    QWidget *focus = focusWidget();
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && focus &&
        m_scroll->isAncestorOf(focus) &&
        (!qobject_cast<QPlainTextEdit *>(focus) || (AEvent->modifiers() & Qt::ControlModifier))) {
        Command(kCmdAdd);
        return;
    }
    QMainWindow::keyPressEvent(AEvent);
}

// Yes saves, and closes only if the save succeeded; No discards the edits; Cancel, or no Ask
// handler, keeps the window open. After an accepted close, unregistration is reported once and the
// destructor does not repeat it.
void TSettingsContainerActionListEditorSpr::closeEvent(QCloseEvent *AEvent)
{
    if (m_modified) {
        const int32_t answer = ask(
            GlobalText(kTxtConfirmation),
            GlobalText(m_isNew ? kTxtDoYouWantToSaveTheAction : kTxtDoYouWantToSaveTheChanges),
            GlobalText(kTxtSaveChanges), GlobalText(kTxtDiscardChanges), GlobalText(kTxtCancel));
        // Cancel, and a save that failed, keep the window open with its edits.
        if (answer == mrYes ? !SaveActionList() : answer != mrNo) {
            AEvent->ignore();
            return;
        }
    }
    AEvent->accept();
    if (!m_unregistered && OnUnregister && mayReport()) {
        m_unregistered = true;
        OnUnregister(this, m_editorIndex);
    }
}

} // namespace zarnic
