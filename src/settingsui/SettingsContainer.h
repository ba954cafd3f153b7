#pragma once

#include "base/QRLBasic.h"
#include "framework/QRLSettingsContainers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

class QAction;
class QBoxLayout;
class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace zarnic {

class TDocINI;
class TRawPanel;

// Captions for people of the identifiers the value choosers offer; texts of the current
// language where a global text exists. Identifiers outside the tables give a fallback, never
// an error.
std::string CodePageDisplayName(int32_t CodePage, bool LongForm);
std::string LineBreakDisplayName(int32_t LineBreak, bool LongForm);
// Empty for an unknown id: the chooser then keeps its own caption.
std::string CSVSeparatorDisplayName(int32_t Separator);
// A qualifier and a noun in the word order of a language ("CSV" and "Datei" give "CSV-Datei").
std::string CombineWordsByLanguage(const std::string &Noun, const std::string &Qualifier,
                                   int32_t Language);

// Hands the functions above to the layers below that name file types and code pages.
void InstallDisplayNameFunctions();

// ---- the option page built from setting records ----

class TSettingsContainer;

enum TSettingsContainerTabType : int32_t {
    scTabTypeDefault,
    scTabTypeLabel,
    scTabTypeCheckBox,
    scTabTypeHeader
};

enum TSettingsContainerStandardTabType : int32_t {
    scStandardTabNone,
    scStandardTabReplacement,
    scStandardTabMultiReplacements,
    scStandardTabTextEncoding,
    scStandardTabLineBreaks,
    scStandardTabWriting
};

// Default colours of the page, red in the low byte as the controls keep them.
inline constexpr uint32_t scColorTabContentBackground = 0xFFFFFF; // white behind a tab's settings
inline constexpr uint32_t scColorLinks = 0xB57254; // blue of the links in the HTML captions

// The kind of a setting. Owners pass these numbers, so each keeps its value.
enum TSettingsContainerSettingType : int32_t {
    scSettingLabel = 0,
    scSettingLabel2 = 1, // built and handled as scSettingLabel
    scSettingColumnLabel = 2,
    scSettingHTML = 3,
    scSettingCheckPanel = 4,
    scSettingCollapsible = 5,
    scSettingEdit = 6,
    scSettingEditLabelled = 7,
    scSettingEditRow = 8,
    scSettingEditMultiLabel = 9,
    scSettingButton = 10,
    scSettingMemo = 11,
    scSettingMemoLabelled = 12,
    scSettingCheckBox = 13,
    scSettingRadioButton = 14,
    scSettingRadioGroup = 15, // no control; its members are scSettingRadioItem
    scSettingRadioItem = 16,
    scSettingIDCombo = 17,
    scSettingIDComboLabelled = 18,
    scSettingCombo = 19,
    scSettingNumberCombo = 20,
    scSettingNumberComboLabelled = 21,
    scSettingFileFormat = 22,
    scSettingFileFormatLabelled = 23,
    scSettingAlignment = 24,
    scSettingSizeType = 25,
    scSettingCodePage = 26,
    scSettingLineBreak = 27,
    scSettingAdvancedLineBreak = 28,
    scSettingCSVParam = 29,
    scSettingDateTime = 30,
    scSettingDateTimeLabelled = 31,
    scSettingTimeShift = 32,
    scSettingTimeShiftLabelled = 33,
    scSettingFolder = 34,
    scSettingListView = 35,
    scSettingListViewColumn = 36, // no control; a column of a scSettingListView
    scSettingListViewButtons = 37,
    scSettingOrderList = 38,
    scSettingOrderList2 = 39,    // built and handled as scSettingOrderList
    scSettingOrderListItem = 40, // no control; an entry of an order list
    scSettingActionList = 41,
};

// One setting; its index in TSettingsContainer::Settings is its identity everywhere.
struct TSettingsContainerControl
{
    int32_t TabIndex = 0;
    bool Used = true;
    int32_t LinkIndex = -1;
    int32_t OptionValue = 0;
    std::string Name;
    int32_t SettingType = 0;
    std::string IniKey;
    int32_t ValueInt = 0;
    int32_t DefaultInt = 0;
    std::string Value;
    std::string DefaultValue;
    int32_t DefaultTextNumber = -1;
    TIntArray Params;
    TIntArray DefaultParams;
    int32_t ListIndex = -1;
    bool StoreInIni = false;
    bool AllowEditing = false;
    std::string Caption;
    int32_t CaptionTextNumber = -1;
    int32_t HintTextNumber = -1;
    int32_t Extra = 0;
    TIntArray Members;
    QPointer<QWidget> Control;
    QPointer<QWidget> CaptionControl;
    bool Changed = false;
    bool SpaceAbove = false;
    bool Indent = false;
    int32_t ParentMode = 0;
};
using TSettingsContainerControls = std::vector<TSettingsContainerControl>;

struct TSettingsContainerListInitializationDataRec
{
    int32_t IntID = 0;
    std::string StrID;
    int32_t TextNumber = -1;
    std::string Caption;
};
using TSettingsContainerListInitializationDataArr =
    std::vector<std::vector<TSettingsContainerListInitializationDataRec>>;

struct TSettingsContainerVirtualListViewColumnDefinition
{
    int32_t Kind = 1; // 0 multi-line text, 1 one-line text, 2 check box
    int32_t CaptionTextNumber = -1;
};
using TSettingsContainerVirtualListViewColumnDefinitions =
    std::vector<TSettingsContainerVirtualListViewColumnDefinition>;

// The state of one action-list setting (scSettingActionList) as far as the values and the INI state
// need it; the action-list settings add their list views and files.
struct TSettingsContainerActionListWrapper
{
    int32_t ControlIndex = -1;
    std::string DefaultListText;
    // Pending height from a loaded file, applied when values are written; 0 = none.
    int32_t Height = 0;
    bool Modified = false;
    QPointer<QWidget> ListPanel;
    QPointer<QWidget> ListView;
    QPointer<QWidget> Memo;
    int32_t ViewMode = 0;
};
using TSettingsContainerActionListWrappers = std::vector<TSettingsContainerActionListWrapper>;

// One field of the list-item dialog of a list-view setting.
struct TSettingsContainerListItemField
{
    int32_t Kind = 1; // 0 multi-line text, 1 one-line text, 2 check box ("1" = checked)
    std::string Caption;
    std::string Value;
};
using TSettingsContainerListItemFields = std::vector<TSettingsContainerListItemField>;
// Shows the list-item dialog for the fields; true when the user confirmed, the fields then hold
// what was entered. Until the dialog unit installs one, button 1 of a list row does nothing.
// (Stand-in for TSettingsContainerVirtualListViewDialog: replace by a direct call once it is
// on main.)
using TSettingsContainerListItemDialogRunner =
    std::function<bool(const std::string &ACaption, TSettingsContainerListItemFields &AFields)>;
void SetSettingsContainerListItemDialogRunner(TSettingsContainerListItemDialogRunner ARunner);

using TSettingsContainerCustomTabValueChangeNotification =
    std::function<void(QObject *Sender, int32_t AControlID, const std::string &ANewValue,
                       int32_t ANewValueInt, double ANewValueDouble)>;
using TSettingsContainerStandardTabValueChangeNotification = std::function<void(
    QObject *Sender, int32_t ATabID, TSettingsContainerStandardTabType ATabType)>;
using TSettingsContainerTabActivationChangeNotification =
    std::function<void(QObject *Sender, int32_t ATabID, bool ANewState)>;
using TSettingsContainerButtonClick = std::function<void(QObject *Sender, int32_t AControlID)>;

// One section of the page: a header row and a content panel shown while the tab is open.
class TSettingsContainerTab final : public QWidget
{
    Q_OBJECT
public:
    TSettingsContainerTab(TSettingsContainer *AContainer, QWidget *AParent);

    void SetOpen(bool Value);
    void SetActive(bool Value);
    void SetCaption(const std::string &Value);

    TSettingsContainer *Container = nullptr;
    std::string Caption;
    int32_t CaptionTextNumber = -1;
    std::string IniSection;
    TRawPanel *HeaderPanel = nullptr;
    QWidget *ContentPanel = nullptr;
    QWidget *HeaderControl = nullptr;
    QWidget *ExpandControl = nullptr;
    bool Open = false;
    bool Active = false;
    TSettingsContainerTabType TabType = scTabTypeCheckBox;
    int32_t GroupRole = 0;
    TSettingsContainerStandardTabType StandardTabType = scStandardTabNone;
    int32_t GroupHeaderIndex = -1;
    bool DefaultActive = false;
    bool DefaultOpen = false;
    bool ReportWhenInactive = false;

private:
    void updateAccessibleName();
};
using TSettingsContainerTabArray = std::vector<TSettingsContainerTab *>;

// An options page described by data: tabs holding setting records, from which the controls
// are built once; values move between the records, the controls and an INI document.
class TSettingsContainer : public QWidget, public ISettingsContainer
{
    Q_OBJECT
public:
    explicit TSettingsContainer(QWidget *AOwner = nullptr);
    ~TSettingsContainer() override;

    int32_t GetTabCount() const { return static_cast<int32_t>(Tabs.size()); }
    int32_t GetTabActiveCount() const;
    // nullptr for an index outside the settings.
    QWidget *GetSettingControl(int32_t ControlID) const;
    QWidget *GetActionListDisplayControl(int32_t ControlID) const;

    // ---- describing the page (before the controls are built) ----
    // Returns the tab index. A check-box tab after a group header belongs to that group.
    int32_t AddTab(const std::string &ACaption, const std::string &AIniSection,
                   TSettingsContainerTabType ATabType, bool AActive, bool AOpen,
                   int32_t ACaptionTextNumber = -1);
    // A tab of DefaultTabType, open as DefaultTabOpen says, not active.
    int32_t AddTab(const std::string &ACaption, const std::string &AIniSection);
    int32_t AddGroupHeader(const std::string &ACaption, bool AOpen,
                           int32_t ACaptionTextNumber = -1);
    // Returns the setting index; the default text gives the default number when it is one.
    int32_t AddSetting(int32_t ATab, int32_t ASettingType, const std::string &ACaption,
                       const std::string &AIniKey = "", const std::string &ADefault = "");
    // A scSettingRadioItem member of the scSettingRadioGroup AGroup.
    int32_t AddRadioMember(int32_t AGroup, const std::string &ACaption, const std::string &AName,
                           int32_t AOptionValue);
    // Entry of an order list (scSettingOrderList, scSettingOrderList2); the default order is the
    // order of adding.
    int32_t AddOrderMember(int32_t AList, const std::string &ACaption, const std::string &AName,
                           int32_t ACaptionTextNumber = -1);
    // Column of a scSettingListView setting.
    int32_t AddListColumn(int32_t AListView, const std::string &ACaption, int32_t AKind,
                          int32_t ACaptionTextNumber = -1);
    // A new item list for scSettingIDCombo to scSettingCombo; returns its ListIndex.
    int32_t AddList();
    void AddListItem(int32_t AListIndex, int32_t AIntID, const std::string &AStrID,
                     const std::string &ACaption, int32_t ATextNumber = -1);
    // Params and DefaultParams together, so that a reset keeps them.
    void SetSettingParams(int32_t AIndex, const TIntArray &AParams);
    TSettingsContainerControl &Setting(int32_t AIndex)
    {
        return Settings.at(static_cast<size_t>(AIndex));
    }

    // ---- control building ----
    void BuildControls();
    void FillListControl(int32_t ControlID);
    void ControlMouseWheel(QObject *Sender, int32_t WheelDelta);
    void ButtonClick(QObject *Sender);
    void HTMLLinkClick(QObject *Sender, int32_t LinkID);
    void ExpandablePanelButtonPlusClick(QObject *Sender);
    void ListViewButtonClick(QObject *Sender);
    void ListBoxRearrangingDone(QObject *Sender);
    void SetMemoValue(QObject *Sender, int32_t AControlIndex, const std::string &AText);

    // ---- values and INI state ----
    void ReadValuesFromControls(QObject *Sender);
    void WriteValuesToControls();
    void LoadFromINI(const TDocINI &INI, bool ResetMissing, bool ScaleByDPI);
    void SaveToINI(TDocINI &INI, bool OnlyNonDefault);
    void ResetToDefaults();
    std::string OrderToText(int32_t ControlID) const;
    TIntArray OrderFromText(int32_t ControlID, const std::string &Text) const;
    int32_t OptionValueOfMember(int32_t GroupID, const std::string &Name, int32_t Default) const;
    double DPIScale(bool Use) const;

    // ---- tabs and group headers ----
    void SetTabOpen(int32_t TabIndex, bool Open);
    void CloseAllTabs();
    void OpenGroupsWithActiveTabs();
    bool AnyTabOpen() const;
    int32_t GetOpenTabCount() const;
    int32_t CountActiveTabsInGroup(int32_t HeaderIndex) const;
    QAction *MenuItem() const { return m_menuItem; }
    void SetMenuItem(QAction *Item);
    void MenuItemClick(QObject *Sender);
    const std::string &StrCaptionOptionButtons() const { return m_strCaptionOptionButtons; }
    void SetStrCaptionOptionButtons(const std::string &Text);
    bool ShowNumberOfCheckedTabs() const { return m_showNumberOfCheckedTabs; }
    void SetShowNumberOfCheckedTabs(bool Value);
    void UpdateGroupHeaderCaptions();
    // "Activate all" and "Deactivate all" of the tab headers' menu: every check-box tab.
    void SetAllTabsActive(bool AActive);
    // Captions of that menu in the current language (English without a text table).
    void SetTabPopupCaptions();
    // The header row of a tab was used (check box switched, arrow or options button pressed).
    void TabHeaderActivated(int32_t TabIndex, bool ANewActive);

    // ---- what the settings object calls ----
    void CreateControls() override;
    // Stores the language and puts its default texts into the settings the user has not
    // changed; the language subclass adds the captions and keeps this step.
    void SetLanguage(int32_t ALanguage) override;
    void UpdateLanguageDefaults() override;
    void SaveToINI(TConfigSaver &ADocument, bool AOnlyNonDefault) override;
    void LoadFromINI(const TConfigSaver &ADocument, bool ALoadDefaultIfNoKey,
                     bool AFirstLoad) override;
    void SetURLAppendix(const std::string &AAppendix) override;
    void SetURLAppendixForURLPart(const std::string &APart) override;

    // ---- properties ----
    uint32_t ColorTabContentBackground = scColorTabContentBackground;
    uint32_t ColorLinks = scColorLinks;
    bool DefaultTabOpen = false;
    TSettingsContainerTabType DefaultTabType = scTabTypeCheckBox;
    bool ExecuteValueChangeOnlyIfTabActive = true;
    bool OpenWithCheckBox = true;
    bool ShowOptionButtons = true;
    bool FontMemoMonospace = false;
    std::string FontMonospaceName;
    int32_t FontMonospaceSize = 0;
    std::string URLAppendix;
    std::string URLAppendixForURLPart;
    int32_t Language = 0;

    TSettingsContainerCustomTabValueChangeNotification OnCustomTabValueChange;
    TSettingsContainerStandardTabValueChangeNotification OnStandardTabValueChange;
    TSettingsContainerTabActivationChangeNotification OnTabActivationChange;
    TSettingsContainerButtonClick OnButtonClick;

    // Callbacks that the language subclass supplies.
    std::function<std::string(int32_t TextNumber)> TextLookup;
    std::function<void(int32_t ControlID)> FillComboCaptions;
    std::function<void(int32_t ControlID, const std::string &Title, const std::string &Value,
                       const std::string &FontName, int32_t FontSize)>
        EditText;
    std::function<bool(int32_t ControlID, int32_t Code, const std::string &Name)> ActionListNotify;

    QScrollArea *ScrollBox = nullptr;
    TSettingsContainerTabArray Tabs;
    TSettingsContainerControls Settings;
    TSettingsContainerListInitializationDataArr ListData;
    TSettingsContainerVirtualListViewColumnDefinitions ColumnDefs;
    TSettingsContainerActionListWrappers Wrappers;
    QObject *ActionListObj = nullptr;
    QMenu *ListPopupMenu = nullptr;
    QMenu *TabPopupMenu = nullptr;
    bool ControlsBuilt = false;
    bool Loading = false;
    bool SuspendListEvents = false;

protected:
    // Builds an action-list setting (scSettingActionList) into AParent; the action-list settings
    // fill it in.
    virtual void BuildActionListSetting(int32_t AIndex, QWidget *AParent);
    // Fills the list selectors of the action-list settings after the controls were built.
    virtual void FillActionListSelectors() {}
    // Stores the pending list texts of modified action-list settings before a save.
    virtual void FlushActionListWrappers() {}
    // A language's default text for a setting that the user has not changed: stored and shown,
    // without counting as a user change.
    void ApplyLanguageDefaultText(int32_t AIndex, const std::string &AText);
    // A new caption of a setting in the current language; its controls are announced by it.
    void RenameSetting(int32_t AIndex, const std::string &ACaption);
    void changeEvent(QEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

    static void setTag(QObject *AObject, int32_t ATag);
    static int32_t tagOf(const QObject *AObject);
    bool validIndex(int32_t AIndex) const
    {
        return AIndex >= 0 && AIndex < static_cast<int32_t>(Settings.size());
    }

private:
    struct Placement;
    void buildSetting(int32_t AIndex, QWidget *&AParent);
    QWidget *buildOwnControl(int32_t AIndex, QWidget *AParent);
    QWidget *buildLabel(int32_t AIndex, QWidget *AParent);
    QWidget *buildColumnLabel(int32_t AIndex, QWidget *AParent);
    QWidget *buildHTMLPanel(int32_t AIndex, QWidget *AParent);
    QWidget *buildCheckPanel(int32_t AIndex, QWidget *AParent);
    QWidget *buildCollapsible(int32_t AIndex, QWidget *AParent);
    QWidget *buildButton(int32_t AIndex, QWidget *AParent);
    TRawPanel *buttonRow(int32_t AIndex, QWidget *AParent);
    void buildRadioGroupCaption(int32_t AIndex, QWidget *AParent);
    void buildValueControl(int32_t AIndex, QWidget *AParent);
    QWidget *buildEdit(int32_t AIndex, QWidget *AParent);
    QWidget *buildEditRow(int32_t AIndex, QWidget *AParent);
    QWidget *buildMemo(int32_t AIndex, QWidget *AParent);
    void applyMemoFont(QWidget *AMemo);
    QWidget *buildCheckButton(int32_t AIndex, QWidget *AParent);
    void buildChooser(int32_t AIndex, QWidget *AParent);
    QWidget *createChooser(int32_t AIndex, QWidget *AParent);
    QWidget *withFilledList(int32_t AIndex, QWidget *AControl);
    void buildListSetting(int32_t AIndex, QWidget *AParent);
    QWidget *buildListView(int32_t AIndex, QWidget *AParent);
    QWidget *buildListViewButtons(int32_t AIndex, QWidget *AParent);
    QWidget *buildOrderList(int32_t AIndex, QWidget *AParent);
    QBoxLayout *place(QWidget *AControl, int32_t AIndex, bool ASpaceAbove, bool AIndent,
                      QWidget *AParent);
    QBoxLayout *placeFullRow(QWidget *AControl, int32_t AIndex, QWidget *AParent);
    void createCaptionLabel(int32_t AIndex, QWidget *AParent);
    void createCaptionMultiLabel(int32_t AIndex, QWidget *AParent);
    void nameControl(int32_t AIndex);
    void applyAccessibleName(int32_t AIndex, const QString &AOld);
    void watchWheel(QWidget *AControl);
    void connectValueEvent(int32_t AIndex, QWidget *AControl);
    void endTab();
    int32_t groupHeaderBefore(int32_t AIndex) const;
    void buildTabHeader(TSettingsContainerTab &ATab, int32_t AIndex);
    QWidget *createTabHeaderControl(TSettingsContainerTab &ATab, int32_t AIndex);
    QWidget *createTabExpandControl(TSettingsContainerTab &ATab, int32_t AIndex);
    void buildTabContent(TSettingsContainerTab &ATab, int32_t AIndex);
    QMenu *tabPopupMenu();
    void applyTabOrder();
    void readValue(int32_t AIndex, std::string &AText, int32_t &AInt, double &ADbl, bool &AHas);
    void writeValue(int32_t AIndex);
    void writeGroupValue(const TSettingsContainerControl &AGroup);
    void writeIDComboValue(int32_t AIndex);
    void applyActionListHeight(int32_t AWrapper);
    void applyLoadedText(int32_t AIndex, const std::string &AText);
    void reportChange(int32_t AControlID, int32_t ATab, const std::string &AText, int32_t AInt,
                      double ADbl);
    void showGroupMembers(int32_t AHeader);
    void addListItemRow(int32_t AListView, const TSettingsContainerListItemFields &AFields);

    int32_t m_indentStep = 0;
    int32_t m_indentLeft = 0;
    int32_t m_indentRight = 0;
    int32_t m_last = -1;
    QWidget *m_lastParent = nullptr;
    // Row layout of each placed control, to widen the gap below the last one of a tab.
    std::vector<QBoxLayout *> m_rows;
    QPointer<QAction> m_menuItem;
    std::string m_strCaptionOptionButtons = "Options";
    bool m_showNumberOfCheckedTabs = true;
    QVBoxLayout *m_tabLayout = nullptr;
};

} // namespace zarnic
