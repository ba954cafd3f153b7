/*
 * Keeps a registry of settings controls in m_controls, indexed by id, plus a list of containers
 * (other widgets and objects whose settings it saves and resets) in m_containers. Every Add method
 * funnels through RegisterControl, which appends or places the record at a requested id and starts
 * its current values at the defaults. The getters read those current values and fall back to the
 * caller's default for ids with no used record. ResetSettings restores defaults in the records,
 * resets each container by its kind, then pushes the values into the window's widgets and fires
 * the callbacks. The property setters act and notify only when the value really changes.
 */
#include "framework/QRLSettingsObject.h"

#include "base/QRLBasic.h"
#include "framework/QRLSettingsContainers.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "controls/CollapsiblePanel.h"
#include "controls/TextComboBox.h"
#include "controls/VirtualListView.h"

namespace zarnic {

// The text goes through TrimControlAndSpace before TryStrToIntEx, so the answer is that parser's
// verdict on the trimmed text; AValue holds the parsed number only when true is returned.
bool SettingsTextIsInteger(const std::string &AText, int32_t &AValue)
{
    return TryStrToIntEx(TrimControlAndSpace(AText), AValue);
}

TSettingsObj::TSettingsObj(ISettingsOwner *AOwner) : m_owner(AOwner)
{
    // The built-in values are set at construction to the same defaults that ResetSettings
    // restores.
    resetBuiltInValues();
}

TSettingsObj::~TSettingsObj()
{
    // The window is deleted only while m_window still refers to one.
    if (m_window)
        delete m_window.data();
}

// ---- registration ----

int32_t TSettingsObj::AddTab(int32_t ACaptionTextID, const std::string &ASection)
{
    // Both caption ids start equal and Divider starts false; GetTabCaption reads the second id.
    // The returned index is the tab number that controls are registered against.
    m_tabs.push_back({ACaptionTextID, ACaptionTextID, false, ASection});
    return static_cast<int32_t>(m_tabs.size()) - 1;
}

int32_t TSettingsObj::RegisterControl(int32_t ATab, int32_t ACaptionTextID, bool AHasValue,
                                      const std::string &AIniKey, int32_t ADefaultInt,
                                      const std::string &ADefaultText, int32_t AID, bool ASameRow,
                                      int32_t AIndent, int32_t AWidth)
{
    // AID -1 appends at the next index. A non-negative AID places the record at that slot and
    // grows the array if needed: with 3 records and AID 7 the array becomes 8 long, and slots 3 to
    // 6 stay default records that usedEntry treats as absent while Used is false. Ids below -1,
    // and slots already in use, throw.
    const auto count = static_cast<int32_t>(m_controls.size());
    int32_t id = AID;
    if (id == -1) {
        id = count;
        m_controls.emplace_back();
    } else {
        if (id < -1)
            throw ESettingsObjError("SO-CONTROL-ID " + std::to_string(id) +
                                    " INVALID - INIKEY=" + AIniKey);
        if (id < count && m_controls[static_cast<size_t>(id)].Used)
            throw ESettingsObjError("SO-CONTROL-ID " + std::to_string(id) +
                                    " ALREADY IN USE - LEN=" + std::to_string(count) +
                                    " - INIKEY=" + AIniKey);
        if (id >= count)
            m_controls.resize(static_cast<size_t>(id) + 1);
    }
    TSOControlRec &entry = m_controls[static_cast<size_t>(id)];
    // Starting from a fresh record means no Kind, Items or Group from earlier contents of the slot
    // survives.
    entry = TSOControlRec();
    entry.Used = true;
    entry.Tab = ATab;
    // Value starts as the id; AddRadioItem replaces it with the item's own value.
    entry.Value = id;
    entry.HasValue = AHasValue;
    entry.CaptionTextID = ACaptionTextID;
    entry.Indent = AIndent;
    entry.Width = AWidth;
    entry.IniKey = AIniKey;
    // Current values start equal to the defaults, so a freshly registered control reads as its
    // default.
    entry.CurrentInt = entry.DefaultInt = ADefaultInt;
    entry.CurrentText = entry.DefaultText = ADefaultText;
    entry.SameRow = ASameRow;
    return id;
}

int32_t TSettingsObj::AddLabel(int32_t ATab, int32_t ACaptionTextID, bool AHeading, bool ASameRow,
                               int32_t AIndent, int32_t AWidth, int32_t AID)
{
    // Labels and headings carry no value and no INI key.
    const int32_t id =
        RegisterControl(ATab, ACaptionTextID, false, "", 0, "", AID, ASameRow, AIndent, AWidth);
    m_controls[static_cast<size_t>(id)].Kind = AHeading ? kSOKindHeading : kSOKindLabel;
    return id;
}

int32_t TSettingsObj::AddCheckBox(int32_t ATab, int32_t ACaptionTextID, bool AAsRadioButton,
                                  const std::string &AIniKey, bool ADefault, int32_t AID,
                                  bool ASameRow, int32_t AIndent, int32_t AWidth)
{
    // The default is stored both as 1 or 0 and as "1" or "0", so GetBool and GetString agree.
    const int32_t id = RegisterControl(ATab, ACaptionTextID, true, AIniKey, ADefault ? 1 : 0,
                                       ADefault ? "1" : "0", AID, ASameRow, AIndent, AWidth);
    m_controls[static_cast<size_t>(id)].Kind =
        AAsRadioButton ? kSOKindRadioButton : kSOKindCheckBox;
    return id;
}

int32_t TSettingsObj::AddEdit(int32_t ATab, int32_t ACaptionTextID, bool AKindFlag,
                              const std::string &AIniKey, const std::string &ADefault, int32_t AID,
                              bool ASameRow, int32_t AIndent, int32_t AWidth)
{
    // A default that does not parse as an integer gets 0 as its int: "12" gives 12, "abc" gives 0,
    // while the text keeps "abc".
    int32_t defaultInt = 0;
    if (!SettingsTextIsInteger(ADefault, defaultInt))
        defaultInt = 0;
    const int32_t id = RegisterControl(ATab, ACaptionTextID, true, AIniKey, defaultInt, ADefault,
                                       AID, ASameRow, AIndent, AWidth);
    m_controls[static_cast<size_t>(id)].Kind = AKindFlag ? kSOKindEditLabelRight : kSOKindEdit;
    return id;
}

int32_t TSettingsObj::AddEditNoLabel(int32_t ATab, const std::string &AIniKey,
                                     const std::string &ADefault, int32_t AID, bool ASameRow,
                                     int32_t AIndent, int32_t AWidth)
{
    int32_t defaultInt = 0;
    if (!SettingsTextIsInteger(ADefault, defaultInt))
        defaultInt = 0;
    const int32_t id = RegisterControl(ATab, 0, true, AIniKey, defaultInt, ADefault, AID, ASameRow,
                                       AIndent, AWidth);
    m_controls[static_cast<size_t>(id)].Kind = kSOKindEditNoLabel;
    return id;
}

int32_t TSettingsObj::AddButton(int32_t ATab, int32_t ACaptionTextID, int32_t AID, bool ASameRow,
                                int32_t AIndent)
{
    const int32_t id =
        RegisterControl(ATab, ACaptionTextID, false, "", 0, "", AID, ASameRow, AIndent, 0);
    m_controls[static_cast<size_t>(id)].Kind = kSOKindButton;
    return id;
}

int32_t TSettingsObj::AddRadioGroup(int32_t ATab, const std::string &AIniKey, int32_t ADefault,
                                    int32_t AID)
{
    // A group has no caption (-1); its default is kept as the number and as its decimal text. Its
    // Items list is filled as AddRadioItem registers buttons.
    const int32_t id = RegisterControl(ATab, -1, true, AIniKey, ADefault, std::to_string(ADefault),
                                       AID, false, 0, 0);
    m_controls[static_cast<size_t>(id)].Kind = kSOKindRadioGroup;
    return id;
}

int32_t TSettingsObj::AddRadioItem(int32_t ATab, int32_t AGroupID, int32_t AItemValue,
                                   const std::string &AIniValueText, int32_t ACaptionTextID,
                                   bool ASameRow, int32_t AIndent, int32_t AWidth, int32_t AID)
{
    // An item starts selected when its value equals the group's default: with group default 2, the
    // item with value 2 gets 1 and "1". An unknown group id selects nothing.
    TSOControlRec *group = usedEntry(AGroupID);
    const bool selected = group && group->DefaultInt == AItemValue;
    const int32_t id = RegisterControl(ATab, ACaptionTextID, false, "", selected ? 1 : 0,
                                       selected ? "1" : "0", AID, ASameRow, AIndent, AWidth);
    TSOControlRec &entry = m_controls[static_cast<size_t>(id)];
    entry.Kind = kSOKindRadioItem;
    entry.Group = AGroupID;
    // This value is what RadioValueFromIniText returns and what UpdateWindowControls compares with
    // the group's CurrentInt.
    entry.Value = AItemValue;
    entry.IniValueText = AIniValueText;
    // Registration may have grown the array: look the group up again.
    if (TSOControlRec *groupNow = usedEntry(AGroupID))
        groupNow->Items.push_back(id);
    return id;
}

int32_t TSettingsObj::AddContainer(QObject *AControl, int32_t AKind, const std::string &ASection,
                                   const std::string &AKey, int32_t ADefaultInt,
                                   const std::string &ADefaultText, bool AFlag1, bool AFlag2)
{
    // Containers are only appended, with no check for duplicates; the index is returned.
    m_containers.push_back(
        {AControl, ASection, AKey, ADefaultInt, ADefaultText, AKind, AFlag1, AFlag2});
    return static_cast<int32_t>(m_containers.size()) - 1;
}

int32_t TSettingsObj::AddSplitterRatio(QObject *AControl, const std::string &ASection,
                                       const std::string &AKey)
{
    // A splitter ratio is a container with zero and empty defaults.
    return AddContainer(AControl, kSOContainerSplitterRatio, ASection, AKey, 0, "");
}

// ---- queries ----

TSOControlRec *TSettingsObj::usedEntry(int32_t AID)
{
    // Ids out of range and unused slots both give nullptr, which the getters turn into the
    // caller's default.
    if (AID < 0 || AID >= static_cast<int32_t>(m_controls.size()))
        return nullptr;
    TSOControlRec &entry = m_controls[static_cast<size_t>(AID)];
    return entry.Used ? &entry : nullptr;
}

const TSOControlRec *TSettingsObj::usedEntry(int32_t AID) const
{
    // The const overload reuses the non-const lookup; the lookup changes nothing.
    return const_cast<TSettingsObj *>(this)->usedEntry(AID);
}

// A slot that was never registered answers like an id beyond the array: the caller's default.
std::string TSettingsObj::GetString(int32_t AID, const std::string &ADefault) const
{
    const TSOControlRec *entry = usedEntry(AID);
    return entry ? entry->CurrentText : ADefault;
}

bool TSettingsObj::GetBool(int32_t AID, bool ADefault) const
{
    const TSOControlRec *entry = usedEntry(AID);
    // Only exactly 1 counts as true, so a CurrentInt of 2 reads as false.
    return entry ? entry->CurrentInt == 1 : ADefault;
}

int32_t TSettingsObj::GetInt(int32_t AID, int32_t ADefault) const
{
    const TSOControlRec *entry = usedEntry(AID);
    if (!entry)
        return ADefault;
    int32_t value = 0;
    // Integer text wins. Otherwise the text is read as a number by StrToFloatDefEx, with
    // CurrentInt as its fallback; a non-finite result also gives CurrentInt. If "2.5" reads as 2.5
    // it rounds to 2, and "3.5" to 4.
    if (SettingsTextIsInteger(entry->CurrentText, value))
        return value;
    const long double number =
        StrToFloatDefEx(TrimControlAndSpace(entry->CurrentText), true, entry->CurrentInt);
    if (!std::isfinite(number))
        return entry->CurrentInt;
    // Halves go to the even neighbour.
    const int oldMode = std::fegetround();
    // The caller's rounding mode is saved and restored, so reading a setting leaves the
    // floating-point environment as it was.
    std::fesetround(FE_TONEAREST);
    const long double rounded = std::nearbyintl(number);
    std::fesetround(oldMode);
    // Clamping keeps the cast defined: a value of 1e12 returns INT32_MAX instead of overflowing.
    if (rounded > static_cast<long double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded < static_cast<long double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

int32_t TSettingsObj::RadioValueFromIniText(int32_t AGroupID, const std::string &AText,
                                            int32_t ADefault) const
{
    const TSOControlRec *group = usedEntry(AGroupID);
    if (!group)
        return ADefault;
    // The first item whose IniValueText equals AText exactly, case included, decides. Unused item
    // ids are skipped, and no match gives ADefault.
    for (int32_t itemID : group->Items)
        if (const TSOControlRec *item = usedEntry(itemID); item && item->IniValueText == AText)
            return item->Value;
    return ADefault;
}

std::string TSettingsObj::GetTabCaption(int32_t ATab) const
{
    // Both the tab index and its text id are range-checked; either out of range gives an empty
    // caption.
    if (ATab < 0 || ATab >= GetCustomTabCount())
        return {};
    const int32_t textID = m_tabs[static_cast<size_t>(ATab)].CaptionTextID2;
    if (textID < 0 || textID >= static_cast<int32_t>(GlobalTexts.size()))
        return {};
    return GlobalTexts[static_cast<size_t>(textID)];
}

bool TSettingsObj::GetTabDivider(int32_t ATab) const
{
    return ATab >= 0 && ATab < GetCustomTabCount() && m_tabs[static_cast<size_t>(ATab)].Divider;
}

void TSettingsObj::SetTabDivider(int32_t ATab, bool AValue)
{
    if (ATab >= 0 && ATab < GetCustomTabCount())
        m_tabs[static_cast<size_t>(ATab)].Divider = AValue;
}

std::string TSettingsObj::GetProgNameForLanguage() const
{
    // Language 1 uses ProgNameDE unless it is empty.
    return m_language == 1 && !ProgNameDE.empty() ? ProgNameDE : ProgName;
}

// ---- reset ----

void TSettingsObj::resetBuiltInValues()
{
    CodePage = 65001;
    CodePageWriteBOM = false;
    m_alwaysOnTop = false;
}

void TSettingsObj::ResetControl(int32_t AID)
{
    // Unknown ids are ignored. The stored values reset even without a window; the widget follows
    // only when the window and the widget both exist, check buttons through QAbstractButton and
    // edits through QLineEdit.
    TSOControlRec *entry = usedEntry(AID);
    if (!entry)
        return;
    entry->CurrentText = entry->DefaultText;
    entry->CurrentInt = entry->DefaultInt;
    if (!m_window || !entry->WindowControl)
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(entry->WindowControl.data()))
        button->setChecked(entry->DefaultInt == 1);
    else if (auto *edit = qobject_cast<QLineEdit *>(entry->WindowControl.data()))
        edit->setText(toQString(entry->DefaultText));
}

void TSettingsObj::resetContainer(const TSOContainerRec &AContainer)
{
    // A container whose control is gone is skipped.
    QObject *control = AContainer.Control.data();
    if (!control)
        return;
    // The interfaces are reached by dynamic_cast and the Qt types by qobject_cast; a control whose
    // type does not match its kind is left untouched.
    switch (AContainer.Kind) {
    case kSOContainerSettings:
        if (auto *container = dynamic_cast<ISettingsContainer *>(control))
            container->UpdateLanguageDefaults();
        break;
    case kSOContainerFileListView:
        if (auto *view = dynamic_cast<IFileListView *>(control))
            view->ResetSettings();
        break;
    case kSOContainerSaveSettings:
        if (auto *container = dynamic_cast<ISaveSettingsContainer *>(control))
            container->ResetToDefaults();
        break;
    case kSOContainerCheckBox:
    case kSOContainerRadioButton:
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setChecked(AContainer.DefaultInt == 1);
        break;
    case kSOContainerComboBox:
        if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->setCurrentText(toQString(AContainer.DefaultText));
        break;
    case kSOContainerTextComboBox:
        if (auto *combo = qobject_cast<TTextComboBox *>(control)) {
            combo->SetTextRaw(AContainer.DefaultText);
            // The raw text is set first, then the current language is applied to the combo.
            combo->SetLanguage(m_language);
        }
        break;
    case kSOContainerCollapsiblePanel:
        if (auto *panel = qobject_cast<TCollapsiblePanel *>(control))
            panel->SetOpenInt(AContainer.DefaultInt);
        break;
    case kSOContainerCollapsibleSplitterOpen:
        // The splitter gets its default through the same routine that applies a stored value.
        applyContainerValue(control, AContainer.Kind, AContainer.DefaultInt);
        break;
    case kSOContainerListView:
        // Resetting a list view empties it.
        if (auto *view = qobject_cast<TVirtualListView *>(control))
            view->ClearItems();
        break;
    default:
        break;
    }
}

void TSettingsObj::ResetSettings()
{
    // The old value is kept so the owner hears only of a real change; the field is set directly,
    // not through SetAlwaysOnTop.
    const bool wasOnTop = m_alwaysOnTop;
    resetBuiltInValues();
    // The windows follow the default at once, as after unticking the box by hand.
    if (wasOnTop != m_alwaysOnTop && m_owner)
        m_owner->SetAlwaysOnTop(m_alwaysOnTop);
    // Unused slots are skipped.
    for (TSOControlRec &entry : m_controls)
        if (entry.Used) {
            entry.CurrentText = entry.DefaultText;
            entry.CurrentInt = entry.DefaultInt;
        }
    for (const TSOContainerRec &container : m_containers)
        resetContainer(container);
    // Widgets are updated only after all stored values and containers are reset, and
    // OnResetSettings comes last, with a null argument.
    UpdateWindowControls();
    if (OnResetSettings)
        OnResetSettings(nullptr);
}

void TSettingsObj::UpdateWindowControls()
{
    if (!m_window)
        return;
    // Without a window there are no widgets to update, and the built-in hook is not called either.
    for (const TSOControlRec &entry : m_controls) {
        if (!entry.Used)
            continue;
        QWidget *control = entry.WindowControl.data();
        switch (entry.Kind) {
        case kSOKindCheckBox:
        case kSOKindRadioButton:
            if (auto *button = qobject_cast<QAbstractButton *>(control))
                button->setChecked(entry.CurrentInt == 1);
            break;
        case kSOKindEditNoLabel:
        case kSOKindEdit:
        case kSOKindEditLabelRight:
            if (auto *edit = qobject_cast<QLineEdit *>(control))
                edit->setText(toQString(entry.CurrentText));
            break;
        case kSOKindRadioGroup:
            // Only the button whose item value equals the group's CurrentInt is checked; the loop
            // stops at the first match and sets no button unchecked.
            for (int32_t itemID : entry.Items) {
                const TSOControlRec *item = usedEntry(itemID);
                if (item && item->Value == entry.CurrentInt) {
                    if (auto *button = qobject_cast<QAbstractButton *>(item->WindowControl.data()))
                        button->setChecked(true);
                    break;
                }
            }
            break;
        default:
            break;
        }
    }
    // The built-in controls are refreshed after the registered ones.
    if (UpdateBuiltInWindowControls)
        UpdateBuiltInWindowControls();
}

// ---- properties ----

void TSettingsObj::SetLanguage(int32_t ALanguage)
{
    // The global texts load when the language changes, or when the table is still empty, so the
    // first call loads them even for the current language number.
    if (ALanguage != m_language || GlobalTexts.empty())
        zarnic::SetLanguage(ALanguage);
    m_language = ALanguage;
    if (m_window && UpdateWindowLanguage)
        UpdateWindowLanguage(ALanguage);
}

void TSettingsObj::SetAlwaysOnTop(bool AValue)
{
    // Setting the current value again does nothing and does not reach the owner.
    if (AValue == m_alwaysOnTop)
        return;
    m_alwaysOnTop = AValue;
    if (m_owner)
        m_owner->SetAlwaysOnTop(AValue);
}

void TSettingsObj::SetSaveToAppDir(bool AValue)
{
    // An installed program never saves to its own folder: with IsInstalledInSystem true, AValue
    // true becomes false, and nothing fires if it was already false.
    const bool value = AValue && !IsInstalledInSystem;
    if (value == m_saveToAppDir)
        return;
    m_saveToAppDir = value;
    if (OnSaveSettingsChange)
        OnSaveSettingsChange();
}

void TSettingsObj::SetSaveWindowSize(bool AValue)
{
    if (AValue == m_saveWindowSize)
        return;
    m_saveWindowSize = AValue;
    if (OnSaveSettingsChange)
        OnSaveSettingsChange();
}

void TSettingsObj::SetAutoSaveOnExit(bool AValue)
{
    if (AValue == m_autoSaveOnExit)
        return;
    m_autoSaveOnExit = AValue;
    if (OnSaveSettingsChange)
        OnSaveSettingsChange();
}

TStrArray TSettingsObj::CommandLineParams() const
{
    // Once params are set, even to an empty array, they replace the process's own command line.
    return m_paramsSet ? m_params : CommandLineParameters();
}

void TSettingsObj::SetCommandLineParams(const TStrArray &AParams)
{
    // The flag, not the array's emptiness, marks the params as set.
    m_params = AParams;
    m_paramsSet = true;
}

} // namespace zarnic
