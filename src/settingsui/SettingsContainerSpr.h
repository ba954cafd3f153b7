#pragma once

#include "settingsui/SettingsContainer.h"
#include "settingsui/SettingsContainerActionListDialogsSpr.h"

#include <cstdint>
#include <string>
#include <vector>

class QBoxLayout;
class QPushButton;

namespace zarnic {

class TActionListObj;
class TClipboard;
class TAdvancedMemo;
class TIDComboBox;
class TTimeShiftEdit;
class TVirtualListView;

// The list-item window for the rows of list settings; true when confirmed, the fields then hold
// what was entered.
bool RunListItemDialog(const std::string &ACaption, TSettingsContainerListItemFields &AFields);

// What an action-list setting keeps beside the container's wrapper: its folder of list files,
// its buttons and the list it shows.
struct TSettingsContainerActionListState
{
    std::string Folder;
    std::string Extension;
    int32_t Category = 0;
    TIDComboBox *SelectorCombo = nullptr;
    QPushButton *ButtonNewAction = nullptr;
    QPushButton *ButtonNewList = nullptr;
    QPushButton *ButtonEdit = nullptr;
    QPushButton *ButtonDelete = nullptr;
    // The shown list: kind 2 the default list, 3 a file; name "default" or relative to Folder.
    std::string ListName;
    int32_t ListKind = 0;
    std::string ListPath;
    std::string PendingText;
};

// The options page as programs use it, with its action-list settings: a selector of lists,
// the shown list as rows or text, and the windows that edit them.
class TSettingsContainerSpr : public TSettingsContainer, public IActionListDialogOwner
{
    Q_OBJECT
public:
    explicit TSettingsContainerSpr(TClipboard &AClipboard, QWidget *AOwner = nullptr);
    ~TSettingsContainerSpr() override;

    // An action-list setting (scSettingActionList) whose list files lie in AFolder (below the
    // data folder) with AExtension; returns the setting index.
    int32_t AddActionListSetting(int32_t ATab, const std::string &ACaption,
                                 const std::string &AIniKey, const std::string &AFolder,
                                 const std::string &AExtension, int32_t ACategory);
    // The action types of the action-list settings (borrowed).
    TActionListObj *ActionList = nullptr;
    // The folder holding the list folders; the program's data folder unless set.
    std::string BaseFolder;

    // Builds the controls, then hands the display names to the value choosers and the folder
    // dialog to folder settings.
    void CreateControls() override;
    void SetLanguage(int32_t ALanguage) override;
    // Lets the user pick the folder of a folder setting (scSettingFolder), starting in its value.
    void FolderButtonClick(QObject *Sender);
    std::string LookupText(int32_t TextNumber) const;
    // Shown texts of the items of an ID chooser (scSettingIDCombo, scSettingIDComboLabelled) from
    // their text numbers.
    void FillComboCaptionsImpl(int32_t ControlID);
    void ShowEditTextDialog(int32_t ControlID, const std::string &Title, const std::string &Value,
                            const std::string &FontName, int32_t FontSize);

    bool ActionListNotifyImpl(int32_t ControlID, int32_t Code, const std::string &Name);
    bool FlushActionList(int32_t WrapperIndex);
    void ActionListButtonClick(int32_t ControlID, int32_t Button);
    int32_t OpenEditor(int32_t ControlID, int32_t Kind, const std::string &Content);
    int32_t FindEditor(int32_t Kind, const std::string &Name) const;
    void ShowNewActionDialog(int32_t ControlID);
    // The state of the action-list setting ControlID; null for any other setting.
    TSettingsContainerActionListState *ActionListState(int32_t ControlID);

    // ---- what the action-list windows ask ----
    QWidget *GetSettingControl(int32_t ControlID) override;
    QWidget *GetActionListDisplayControl(int32_t ControlID) override;
    void ActionListSaved(int32_t ControlID, int32_t ActionListType,
                         const std::string &Name) override;

    std::vector<QPointer<TSettingsContainerActionListEditorSpr>> Editors;
    std::vector<QPointer<TSettingsContainerActionListNewActionDialogSpr>> NewActionDialogs;
    int32_t EditorViewMode = 0;

protected:
    void BuildActionListSetting(int32_t AIndex, QWidget *AParent) override;
    void FillActionListSelectors() override;
    void FlushActionListWrappers() override;

private:
    TSettingsContainerActionListWrapper *wrapperOf(int32_t AControlID);
    std::string listFolder(const TSettingsContainerActionListState &AState) const;
    TVirtualListView *listViewOf(int32_t AControlID);
    TAdvancedMemo *memoOf(int32_t AControlID);
    QBoxLayout *buildListSelector(int32_t AIndex, QWidget *AParent,
                                  TSettingsContainerActionListState &AState);
    QBoxLayout *buildListPanel(int32_t AIndex, QWidget *AParent,
                               TSettingsContainerActionListWrapper &AWrapper);
    void connectListViews(int32_t AIndex, TVirtualListView *AList, TAdvancedMemo *AMemo);
    QBoxLayout *buildListButtons(int32_t AIndex, QWidget *AParent,
                                 TSettingsContainerActionListState &AState);
    void listChanged(int32_t AControlID);
    void copyRows(int32_t AControlID);
    void pasteRows(int32_t AControlID);
    void setViewMode(int32_t AControlID, int32_t AMode);
    void buildPopupMenu();
    void popupFor(int32_t AControlID, QWidget *AView, const QPoint &APos);
    void menuCommand(int32_t AControlID, int32_t ATag);
    void deleteShownList(int32_t AControlID);
    void editorChanged(int32_t AControlID, bool ANameChanged);
    void setActionListLanguage();
    void applySettingTexts();
    void applyCaptionTexts(int32_t AIndex);
    void applyListTexts(int32_t AIndex);
    void applyItemTexts(QWidget *AControl);
    static void setTimeUnitCaptions(TTimeShiftEdit &AEdit);

    std::vector<TSettingsContainerActionListState> m_lists;
    TClipboard &m_clipboard;
    bool m_keepShownEdits = false;
};

} // namespace zarnic
