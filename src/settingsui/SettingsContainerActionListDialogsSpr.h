#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QVBoxLayout;

namespace zarnic {

class TActionListObj;
class TAdvancedMemo;
class TClipboard;
class TCollapsiblePanel;
class TIDComboBox;
class TTabPanel;
class TVirtualListView;

using TSettingsContainerActionListDialogsSprIntChangeNotification =
    std::function<void(QObject *Sender, int32_t ANewValue)>;
using TSettingsContainerActionListDialogsSprChangeNotification =
    std::function<void(QObject *Sender, int32_t AControlIndex)>;
using TSettingsContainerActionListDialogsSprActionListChangeNotification =
    std::function<void(QObject *Sender, int32_t AControlIndex, bool AActionListNameChange)>;
using TSettingsContainerActionListDialogsSprStringTransfer =
    std::function<void(QObject *Sender, int32_t AControlIndex, const std::string &AString)>;

// The settings container as the action-list windows use it. The container object handed to
// SetOwnerContainer implements this; the windows keep only a guarded pointer, so a container
// that is gone is never called.
class IActionListDialogOwner
{
public:
    virtual ~IActionListDialogOwner() = default;
    // The setting's own control (the list selector of an action-list setting); null for none.
    virtual QWidget *GetSettingControl(int32_t ControlID) = 0;
    // The list view or memo that shows the setting's list now; null for none.
    virtual QWidget *GetActionListDisplayControl(int32_t ControlID) = 0;
    // A list of the setting was saved: kind 2 the default list (Name "default"), kind 3 a
    // file, Name relative to the list folder.
    virtual void ActionListSaved(int32_t ControlID, int32_t ActionListType,
                                 const std::string &Name) = 0;
};

// The questions and messages of the action-list windows. Tests put stand-ins here.
struct TActionListDialogPrompts
{
    // AError: the error icon, else the information icon.
    std::function<void(const std::string &ACaption, const std::string &AText, bool AError)>
        Message;
    // mrYes, mrNo or mrCancel; an empty ACancel offers no Cancel button.
    std::function<int32_t(const std::string &ACaption, const std::string &AText,
                          const std::string &AYes, const std::string &ANo,
                          const std::string &ACancel)>
        Ask;
};
TActionListDialogPrompts &ActionListDialogPrompts();
// Puts the platform's message and question boxes back.
void ResetActionListDialogPrompts();

// Offers the action types of an action list as a drop-down list or as radio buttons.
class TSettingsContainerActionListDialogActionTypeContainer final : public QWidget
{
    Q_OBJECT
public:
    TSettingsContainerActionListDialogActionTypeContainer(
        QWidget *AParent, int32_t ALeftMargin, int32_t ARightMargin,
        const TSettingsContainerActionListDialogsSprIntChangeNotification &AOnChange);

    void FillActionTypes(TActionListObj *ActionList, int32_t Category);
    int32_t SelectedAction() const { return m_selectedAction; }
    void SetSelectedAction(int32_t Index);
    void UpdateTypeCaptions(int32_t Language);
    std::string ActionTypeCaption(int32_t Index) const;

    // 0 none yet, 1 a drop-down list, 2 radio buttons.
    int32_t DisplayKind() const { return m_displayKind; }
    TIDComboBox *TypeCombo() const { return m_typeCombo; }
    // The radio button of a type; null when the types are not shown as radio buttons.
    QRadioButton *TypeButton(int32_t Index) const;
    // The control a caption label names.
    QWidget *FocusControl() const;

    TSettingsContainerActionListDialogsSprIntChangeNotification OnChange;

private:
    void clearControls();
    void pick(int32_t AIndex);

    TActionListObj *m_actionList = nullptr;
    int32_t m_category = 0;
    int32_t m_displayKind = 0;
    int32_t m_language = 0;
    int32_t m_selectedAction = -1;
    QVBoxLayout *m_layout = nullptr;
    TIDComboBox *m_typeCombo = nullptr;
    std::vector<QRadioButton *> m_buttons;
};

// The inputs one action type takes: scopes, parameters and options.
class TSettingsContainerActionListDialogActionConfigContainer final : public QWidget
{
    Q_OBJECT
public:
    struct ParamPanel
    {
        QWidget *Panel = nullptr;
        QLabel *Caption = nullptr;
        QPlainTextEdit *Memo = nullptr;
        QLineEdit *Edit = nullptr;
        TIDComboBox *Choice = nullptr;
    };
    struct ScopePanel
    {
        QWidget *Panel = nullptr;
        QLabel *Caption = nullptr;
        QLineEdit *Edit = nullptr;
        QCheckBox *All = nullptr;
        QCheckBox *Selected = nullptr;
    };

    TSettingsContainerActionListDialogActionConfigContainer(QWidget *AParent, int32_t ALeftMargin,
                                                            int32_t ARightMargin);

    void InitActionConfig(TActionListObj *ActionList, int32_t Category, int32_t TypeIndex);
    int32_t ActionType() const { return m_actionType; }
    void SetActionType(int32_t TypeIndex);
    void LoadActionValues(int32_t TypeIndex, const std::string &Scope, const std::string &Param1,
                          const std::string &Param2, const std::string &Options);
    // False for incomplete input; with AShowMessage the person is told once.
    bool GetActionValues(int32_t &TypeIndex, std::string &Scope, std::string &Param1,
                         std::string &Param2, std::string &Options, bool AShowMessage);
    bool GetActionRowCells(int32_t &TypeIndex, TStrArray &Cells);
    bool GetActionListLine(std::string &Line);
    bool AddConfiguredAction(TVirtualListView &ListView);
    bool ApplyConfiguredAction(TVirtualListView &ListView, int32_t RowID);
    bool AppendActionToMemo(QPlainTextEdit &Memo);
    void ClearActionInputs();
    void SetLanguage(int32_t Language);

    const ParamPanel &Param(int32_t ANumber) const { return m_params[ANumber == 2 ? 1 : 0]; }
    const ScopePanel &Scope(int32_t ANumber) const { return m_scopes[ANumber == 2 ? 1 : 0]; }
    QWidget *ParameterArea() const { return m_paramArea; }
    QWidget *OptionsArea() const { return m_optionsArea; }
    QWidget *ScopeArea() const { return m_scopeArea; }
    // The areas in the order they stand.
    std::vector<QWidget *> AreaOrder() const;

    QCheckBox *cb_case = nullptr;
    QCheckBox *cb_regex = nullptr;
    QCheckBox *cb_matchall = nullptr;
    QCheckBox *cb_repeat = nullptr;
    QCheckBox *cb_include = nullptr;
    QCheckBox *cb_exclude = nullptr;
    QCheckBox *cb_scope_all1 = nullptr;
    QCheckBox *cb_scope_all2 = nullptr;
    QCheckBox *cb_scope_selected1 = nullptr;
    QCheckBox *cb_scope_selected2 = nullptr;

private:
    void buildParamPanel(ParamPanel &APanel, QVBoxLayout *AArea);
    void buildScopePanel(ScopePanel &APanel, QCheckBox *&AAll, QCheckBox *&ASelected,
                         QVBoxLayout *AArea);
    void showParam(ParamPanel &APanel, int32_t AKind, int32_t ANumber);
    void applyChoice();
    void orderAreas(int32_t APanelOrder);
    void loadScope(const ScopePanel &APanel, const std::string &AText);
    std::string scopeText(const ScopePanel &APanel) const;
    void loadParam(const ParamPanel &APanel, int32_t AKind, const std::string &AText);
    std::string paramText(const ParamPanel &APanel, int32_t AKind) const;
    std::vector<QCheckBox *> optionBoxes() const;

    TActionListObj *m_actionList = nullptr;
    int32_t m_category = 0;
    int32_t m_language = 0;
    int32_t m_actionType = -1;
    int32_t m_leftMargin = 0;
    int32_t m_rightMargin = 0;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_paramArea = nullptr;
    QWidget *m_optionsArea = nullptr;
    QWidget *m_scopeArea = nullptr;
    QLabel *m_optionsCaption = nullptr;
    ParamPanel m_params[2];
    ScopePanel m_scopes[2];
};

// A small window that composes one action and adds it to the list or memo of an action-list
// setting. Stays open after adding; frees itself when closed.
class TSettingsContainerActionListNewActionDialogSpr final : public QWidget
{
    Q_OBJECT
public:
    explicit TSettingsContainerActionListNewActionDialogSpr(QWidget *AParent = nullptr);
    ~TSettingsContainerActionListNewActionDialogSpr() override;

    void SetOwnerContainer(QObject *Container);
    void OpenNewActionDialog(int32_t DialogIndex, int32_t SettingIndex, int32_t Language,
                             int32_t Category, TActionListObj *ActionList);
    void SetLanguage(int32_t Language);
    // Adds the composed action; false when the input is incomplete or nothing shows the list.
    bool AddNewAction();

    TSettingsContainerActionListDialogActionTypeContainer *TypeContainer() const
    {
        return m_typeContainer;
    }
    TSettingsContainerActionListDialogActionConfigContainer *ConfigContainer() const
    {
        return m_configContainer;
    }
    QPushButton *AddButton() const { return m_addButton; }
    QPushButton *CancelButton() const { return m_cancelButton; }

    TSettingsContainerActionListDialogsSprChangeNotification OnUnregister;

    int32_t SettingIndex = -1;
    int32_t DialogIndex = -1;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;

private:
    void command(int32_t ACommand);
    // A container that is gone hears nothing more: its handlers would reach freed memory.
    bool mayReport() const { return !m_ownerSet || !m_owner.isNull(); }

    TActionListObj *m_actionList = nullptr;
    int32_t m_category = 0;
    QPointer<QObject> m_owner;
    bool m_ownerSet = false;
    QLabel *m_typeCaption = nullptr;
    TSettingsContainerActionListDialogActionTypeContainer *m_typeContainer = nullptr;
    TSettingsContainerActionListDialogActionConfigContainer *m_configContainer = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_unregistered = false;
};

// The window in which one action list of an action-list setting is edited: the setting's
// default list or a list file.
class TSettingsContainerActionListEditorSpr final : public QMainWindow
{
    Q_OBJECT
public:
    explicit TSettingsContainerActionListEditorSpr(TClipboard &AClipboard,
                                                   QWidget *AParent = nullptr);
    ~TSettingsContainerActionListEditorSpr() override;

    void SetOwnerContainer(QObject *Container);
    void OpenActionList(int32_t AEditorIndex, int32_t ASettingIndex, int32_t Language,
                        int32_t ADialogMode, int32_t ACategory, const std::string &TextOrFileName,
                        int32_t AActionListType, const std::string &AFileExtension,
                        const std::string &AFolderName, TActionListObj *ActionList);
    void SetLanguage(int32_t Language);
    void SetDialogMode(int32_t Mode);
    bool SaveActionList();
    void UpdateCaption();
    // Runs a menu entry or button by its number.
    void Command(int32_t ACommand);

    const std::string &ActionListFile() const { return m_actionListFile; }
    int32_t ActionListType() const { return m_actionListType; }
    int32_t DialogMode() const { return m_dialogMode; }
    bool IsNew() const { return m_isNew; }
    bool Modified() const { return m_modified; }
    int32_t EditedRowID() const { return m_editedRowID; }
    // The folder that holds the list folders; the program's data folder unless set.
    std::string BaseFolder;

    TVirtualListView *ListView() const { return m_listView; }
    TAdvancedMemo *Memo() const { return m_memo; }
    QLineEdit *NameEdit() const { return m_nameEdit; }
    TCollapsiblePanel *NamePanel() const { return m_namePanel; }
    TTabPanel *ViewTabs() const { return m_tabs; }
    QPushButton *UpdateButton() const { return m_updateButton; }
    QPushButton *AddButton() const { return m_addButton; }
    QAction *MenuAction(int32_t ACommand) const;
    QMenu *PopupMenu() const { return m_popup; }
    // Shows or hides the pop-up entries as the list's state asks; false when none is shown.
    bool PreparePopupMenu();
    TSettingsContainerActionListDialogActionTypeContainer *TypeContainer() const
    {
        return m_typeContainer;
    }
    TSettingsContainerActionListDialogActionConfigContainer *ConfigContainer() const
    {
        return m_configContainer;
    }

    TSettingsContainerActionListDialogsSprActionListChangeNotification OnActionListChange;
    TSettingsContainerActionListDialogsSprChangeNotification OnSettingsChange;
    TSettingsContainerActionListDialogsSprStringTransfer OnDefaultActionListChange;
    TSettingsContainerActionListDialogsSprChangeNotification OnUnregister;

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    TClipboard &m_clipboard;
    void buildMenus();
    void buildLeftSide(QWidget *ASide);
    void buildRightSide(QWidget *ASide);
    void buildPopup();
    QPushButton *commandButton(const std::string &ACaption, int32_t ACommand, QWidget *AParent);
    void loadText(const std::string &AText);
    void loadFile(const std::string &AFileName);
    std::string currentText() const;
    std::string listFolder() const;
    bool checkName(const std::string &AName);
    bool writeList(const std::string &APath, const std::string &AText);
    void updateSelector(const std::string &AOldPath, const std::string &ANewPath,
                        const std::string &AName, bool ARename, bool &ANameChanged);
    void addOrUpdate(bool AUpdate);
    void startNewFromDefault();
    void rowSelected(int32_t AID);
    void typeChosen(int32_t AType);
    void copyRows();
    void pasteRows();
    void markModified();
    void cellChangeInit(int32_t AIndex, bool &ACanChange, int32_t AColumn);
    void fitToScreen();
    IActionListDialogOwner *owner() const;
    // A container that is gone hears nothing more: its handlers would reach freed memory.
    bool mayReport() const { return !m_ownerSet || !m_owner.isNull(); }

    std::string m_actionListFile;
    int32_t m_actionListType = 2;
    int32_t m_dialogMode = 0;
    TActionListObj *m_actionList = nullptr;
    QPointer<QObject> m_owner;
    bool m_ownerSet = false;
    int32_t m_settingIndex = -1;
    int32_t m_editorIndex = -1;
    int32_t m_category = 0;
    int32_t m_language = 0;
    std::string m_folderName = "actionlists";
    std::string m_fileExtension = "al";
    bool m_isNew = true;
    bool m_modified = false;
    bool m_loading = false;
    bool m_unregistered = false;
    bool m_shownOnce = false;
    int32_t m_editedRowID = -1;

    QSplitter *m_splitter = nullptr;
    TCollapsiblePanel *m_namePanel = nullptr;
    TCollapsiblePanel *m_newActionPanel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QScrollArea *m_scroll = nullptr;
    TSettingsContainerActionListDialogActionTypeContainer *m_typeContainer = nullptr;
    TSettingsContainerActionListDialogActionConfigContainer *m_configContainer = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_updateButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_discardButton = nullptr;
    TTabPanel *m_tabs = nullptr;
    QLabel *m_tabsCaption = nullptr;
    TVirtualListView *m_listView = nullptr;
    TAdvancedMemo *m_memo = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_popup = nullptr;
    std::vector<std::pair<int32_t, QAction *>> m_actions;
};

} // namespace zarnic
