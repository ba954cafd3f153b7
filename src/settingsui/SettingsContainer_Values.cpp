// Values between the setting records, the controls and an INI document.

#include "settingsui/SettingsContainer.h"
#include "settingsui/SettingsContainer_Internal.h"

#include "controls/AdvancedComboBox.h"
#include "controls/AdvancedMemo.h"
#include "controls/AlignmentComboBox.h"
#include "controls/CheckPanel.h"
#include "controls/CodePageComboBox.h"
#include "controls/DateTimeEdit.h"
#include "controls/EditWithButton.h"
#include "controls/FileFormatComboBox.h"
#include "controls/IDComboBox.h"
#include "controls/IDComboBoxWithEdit.h"
#include "controls/LineBreakComboBox.h"
#include "controls/NumberComboBox.h"
#include "controls/SizeTypeComboBox.h"
#include "controls/TimeShiftEdit.h"
#include "controls/VirtualListBox.h"
#include "docs/QRLDocINI.h"
#include "docs/QRLTextFiles.h"
#include "framework/QRLSettingsObject.h"
#include "platform/QtText.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace zarnic {

namespace {

// Unscaled list height. LoadFromINI uses it when ResetMissing is set and no height is stored, and
// SaveToINI compares it, scaled, with the panel's height.
constexpr int32_t kDefaultListHeight = 140;

// Falls back to ADefault when the text is not a whole number; for example, "12" gives 12 and "abc"
// gives ADefault.
int32_t wholeNumberOr(const std::string &AText, int32_t ADefault)
{
    int32_t value = 0;
    return SettingsTextIsInteger(AText, value) ? value : ADefault;
}

// The first action-list setting of a tab keeps the plain keys "default" and "height"; a further
// one on the same tab puts its own key in front of them, so the lists do not overwrite each other.
std::string actionListKeyPrefix(const TSettingsContainerControls &ASettings, size_t AIndex)
{
    const TSettingsContainerControl &setting = ASettings[AIndex];
    // Only earlier action lists that would be saved count. The second list on a tab whose IniKey
    // is "post" therefore uses "post_default" and "post_height", while the first list keeps
    // "default" and "height".
    for (size_t i = 0; i < AIndex; ++i) {
        const TSettingsContainerControl &other = ASettings[i];
        if (other.SettingType == scSettingActionList && other.TabIndex == setting.TabIndex &&
            other.Used && other.StoreInIni && !other.IniKey.empty())
            return setting.IniKey + "_";
    }
    return {};
}

// The INI escapes cannot tell a backslash standing before a line break from an escaped "\r" or
// "\n", so such a text would come back changed. It is stored with its backslashes (and percent
// signs) percent-encoded instead, marked by a second key; every other text is stored as it is.
const std::string kEncodedSuffix = "_encoded";

// Text without a backslash is accepted without the round trip. Any other text must come back
// unchanged from EscapeValue followed by UnescapeValue.
bool survivesEscaping(const std::string &AText)
{
    return AText.find('\\') == std::string::npos ||
           TDocINI::UnescapeValue(TDocINI::EscapeValue(AText)) == AText;
}

// Percent signs are encoded first, so a literal "%5C" in the text becomes "%255C" and is not
// decoded into a backslash. For example, "a\%" becomes "a%5C%25".
std::string encodeBackslashes(const std::string &AText)
{
    return ReplaceAll(ReplaceAll(AText, "%", "%25"), "\\", "%5C");
}

std::string decodeBackslashes(const std::string &AText)
{
    std::string out;
    out.reserve(AText.size());
    // Scans from left to right, and each match skips its three characters (i += 2 plus the loop
    // step). "%255C" therefore gives "%" followed by the plain "5C", which restores "%5C".
    for (size_t i = 0; i < AText.size(); ++i) {
        if (AText.compare(i, 3, "%25") == 0) {
            out += '%';
            i += 2;
        } else if (AText.compare(i, 3, "%5C") == 0) {
            out += '\\';
            i += 2;
        } else {
            out += AText[i];
        }
    }
    return out;
}

// When the plain form is written, a marker left from an earlier encoded value is deleted.
// Otherwise tryReadText would decode the new plain text.
void writeText(TDocINI &AINI, const std::string &ASection, const std::string &AKey,
               const std::string &AText)
{
    const std::string marker = AKey + kEncodedSuffix;
    if (survivesEscaping(AText)) {
        AINI.WriteString(ASection, AKey, AText);
        std::string old;
        if (AINI.TryReadString(ASection, marker, old))
            AINI.DeleteKey(ASection, marker);
        return;
    }
    AINI.WriteString(ASection, AKey, encodeBackslashes(AText));
    AINI.WriteString(ASection, marker, "1");
}

// Only a marker that reads as true causes decoding; a missing marker means the stored text is used
// as it is.
bool tryReadText(const TDocINI &AINI, const std::string &ASection, const std::string &AKey,
                 std::string &AText)
{
    if (!AINI.TryReadString(ASection, AKey, AText))
        return false;
    if (AINI.ReadBool(ASection, AKey + kEncodedSuffix, false))
        AText = decodeBackslashes(AText);
    return true;
}

// Only "right" and "center" are recognised; any other text, including an empty one, gives 0.
int32_t alignmentFromText(const std::string &AText)
{
    if (AText == "right")
        return 1;
    if (AText == "center")
        return 2;
    return 0;
}

// ---- reading one control ----

// Where a control's value goes; a reader writes it only when the control has a value to give.
struct TControlValue
{
    std::string &Text;
    int32_t &Int;
    double &Dbl;
};

using TControlValueReader = bool (*)(const TSettingsContainerControl &, TControlValue &);

// Serves both line edits and memos. Int follows the text when it is a whole number and DefaultInt
// otherwise.
bool readTextValue(const TSettingsContainerControl &ASetting, TControlValue &AValue)
{
    if (auto *edit = qobject_cast<QLineEdit *>(ASetting.Control))
        AValue.Text = fromQString(edit->text());
    else if (auto *memo = qobject_cast<TAdvancedMemo *>(ASetting.Control))
        AValue.Text = fromQString(memo->toPlainText());
    else
        return false;
    AValue.Int = wholeNumberOr(AValue.Text, ASetting.DefaultInt);
    return true;
}

// A switch reports "1" with 1 or "0" with 0, so Text and Int always agree.
void setSwitch(bool AOn, TControlValue &AValue)
{
    AValue.Text = AOn ? "1" : "0";
    AValue.Int = AOn ? 1 : 0;
}

// A control that is either on or off.
template <typename TBox, auto AIsOn>
bool readSwitchOf(const TSettingsContainerControl &ASetting, TControlValue &AValue)
{
    auto *box = qobject_cast<TBox *>(ASetting.Control);
    if (!box)
        return false;
    setSwitch((box->*AIsOn)(), AValue);
    return true;
}

// An unchecked radio button stores and reports nothing.
bool readRadioButton(const TSettingsContainerControl &ASetting, TControlValue &AValue)
{
    auto *button = qobject_cast<QAbstractButton *>(ASetting.Control);
    if (!button || !button->isChecked())
        return false;
    setSwitch(true, AValue);
    return true;
}

// A chooser that gives its value as a text alone.
template <typename TBox, auto ATextOf>
bool readTextOf(const TSettingsContainerControl &ASetting, TControlValue &AValue)
{
    auto *box = qobject_cast<TBox *>(ASetting.Control);
    if (!box)
        return false;
    AValue.Text = (box->*ATextOf)();
    return true;
}

// A chooser that gives its value as a text and as a number.
template <typename TBox, auto ATextOf, auto ANumberOf>
bool readTextAndNumberOf(const TSettingsContainerControl &ASetting, TControlValue &AValue)
{
    auto *box = qobject_cast<TBox *>(ASetting.Control);
    if (!box)
        return false;
    AValue.Text = (box->*ATextOf)();
    AValue.Int = static_cast<int32_t>((box->*ANumberOf)());
    return true;
}

bool readCombo(const TSettingsContainerControl &ASetting, TControlValue &AValue)
{
    auto *box = qobject_cast<TAdvancedComboBox *>(ASetting.Control);
    if (!box)
        return false;
    AValue.Text = fromQString(box->currentText());
    return true;
}

// What was typed counts only as a whole number, brought into the chooser's range; any other
// text is refused and the stored value stays.
bool readNumberCombo(const TSettingsContainerControl &ASetting, TControlValue &AValue)
{
    auto *box = qobject_cast<TNumberComboBox *>(ASetting.Control);
    int32_t value = 0;
    if (!box || !SettingsTextIsInteger(fromQString(box->currentText()), value))
        return false;
    // The upper bound is raised to ValueMin when ValueMax is lower, because std::clamp needs low
    // <= high. With a range of 1 to 10, a typed "25" gives "10" and 10.
    value = std::clamp(value, box->ValueMin(), std::max(box->ValueMin(), box->ValueMax()));
    AValue.Text = std::to_string(value);
    AValue.Int = value;
    return true;
}

// Only Text and Dbl are set; Int keeps the caller's value.
bool readDateTime(const TSettingsContainerControl &ASetting, TControlValue &AValue)
{
    auto *edit = qobject_cast<TDateTimeEdit *>(ASetting.Control);
    if (!edit)
        return false;
    AValue.Text = edit->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator();
    AValue.Dbl = edit->DateTime();
    return true;
}

// Each constant is one instance of the templates above, bound to a control class and its getters,
// so the table below can hold plain function pointers.
constexpr TControlValueReader readCheckPanel = readSwitchOf<TCheckPanel, &TCheckPanel::Checked>;
constexpr TControlValueReader readCheckBox =
    readSwitchOf<QAbstractButton, &QAbstractButton::isChecked>;
constexpr TControlValueReader readIDCombo =
    readTextAndNumberOf<TIDComboBox, &TIDComboBox::SelectedStrId, &TIDComboBox::SelectedIntId>;
constexpr TControlValueReader readFileFormat =
    readTextOf<TFileFormatComboBox, &TFileFormatComboBox::Extension>;
constexpr TControlValueReader readAlignment =
    readTextAndNumberOf<TAlignmentComboBox, &TAlignmentComboBox::AlignmentAsText,
                        &TAlignmentComboBox::Alignment>;
constexpr TControlValueReader readSizeType =
    readTextAndNumberOf<TSizeTypeComboBox, &TSizeTypeComboBox::SizeTypeAsString,
                        &TSizeTypeComboBox::SizeType>;
constexpr TControlValueReader readCodePage =
    readTextAndNumberOf<TCodePageComboBox, &TCodePageComboBox::CodePageAsStrId,
                        &TCodePageComboBox::CodePage>;
constexpr TControlValueReader readLineBreak =
    readTextAndNumberOf<TLineBreakComboBox, &TLineBreakComboBox::LineBreakAsIsoString,
                        &TLineBreakComboBox::LineBreak>;
constexpr TControlValueReader readIDComboWithEdit =
    readTextOf<TIDComboBoxWithEdit, &TIDComboBoxWithEdit::SelectedStrId>;
constexpr TControlValueReader readTimeShift = readTextOf<TTimeShiftEdit, &TTimeShiftEdit::Value>;
constexpr TControlValueReader readFolder = readTextOf<TEditWithButton, &TEditWithButton::Value>;

// The kinds missing here have no value of their own to read.
constexpr TKindRow<TControlValueReader> kControlValueReaders[] = {
    {scSettingEdit, readTextValue},
    {scSettingEditLabelled, readTextValue},
    {scSettingEditRow, readTextValue},
    {scSettingEditMultiLabel, readTextValue},
    {scSettingMemo, readTextValue},
    {scSettingMemoLabelled, readTextValue},
    {scSettingCheckPanel, readCheckPanel},
    {scSettingCheckBox, readCheckBox},
    {scSettingRadioButton, readRadioButton},
    {scSettingRadioItem, readRadioButton},
    {scSettingIDCombo, readIDCombo},
    {scSettingIDComboLabelled, readIDCombo},
    {scSettingActionList, readIDCombo},
    {scSettingCombo, readCombo},
    {scSettingNumberCombo, readNumberCombo},
    {scSettingNumberComboLabelled, readNumberCombo},
    {scSettingFileFormat, readFileFormat},
    {scSettingFileFormatLabelled, readFileFormat},
    {scSettingAlignment, readAlignment},
    {scSettingSizeType, readSizeType},
    {scSettingCodePage, readCodePage},
    {scSettingLineBreak, readLineBreak},
    {scSettingAdvancedLineBreak, readIDComboWithEdit},
    {scSettingCSVParam, readIDComboWithEdit},
    {scSettingDateTime, readDateTime},
    {scSettingDateTimeLabelled, readDateTime},
    {scSettingTimeShift, readTimeShift},
    {scSettingTimeShiftLabelled, readTimeShift},
    {scSettingFolder, readFolder},
};

// ---- writing one control ----

using TControlValueWriter = void (*)(const TSettingsContainerControl &);

// The text is set only when it differs, so an equal value does not trigger a needless update of
// the edit.
void writeLineEdit(const TSettingsContainerControl &ASetting)
{
    const QString text = toQString(ASetting.Value);
    if (auto *edit = qobject_cast<QLineEdit *>(ASetting.Control); edit && edit->text() != text)
        edit->setText(text);
}

void writeMemo(const TSettingsContainerControl &ASetting)
{
    const QString text = toQString(ASetting.Value);
    if (auto *memo = qobject_cast<TAdvancedMemo *>(ASetting.Control);
        memo && memo->toPlainText() != text)
        memo->setPlainText(text);
}

void writeCheckPanel(const TSettingsContainerControl &ASetting)
{
    if (auto *panel = qobject_cast<TCheckPanel *>(ASetting.Control))
        panel->SetChecked(ASetting.ValueInt == 1);
}

void writeCheckBox(const TSettingsContainerControl &ASetting)
{
    auto *button = qobject_cast<QAbstractButton *>(ASetting.Control);
    if (!button)
        return;
    // A lone radio button refuses to be unchecked while it is exclusive.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(ASetting.ValueInt == 1);
    // The exclusive setting the button had before is restored once the check state is written.
    button->setAutoExclusive(exclusive);
}

void writeCombo(const TSettingsContainerControl &ASetting)
{
    if (auto *box = qobject_cast<TAdvancedComboBox *>(ASetting.Control))
        box->setCurrentText(toQString(ASetting.Value));
}

// SetValue picks the matching list step. The edit text then shows the exact stored number; for
// example, with steps 10 and 20, a stored 15 still shows "15".
void writeNumberCombo(const TSettingsContainerControl &ASetting)
{
    auto *box = qobject_cast<TNumberComboBox *>(ASetting.Control);
    if (!box)
        return;
    box->SetValue(ASetting.ValueInt);
    // A value between the steps of the list still shows as it is stored.
    if (box->isEditable() && box->currentText() != QString::number(ASetting.ValueInt))
        box->setEditText(QString::number(ASetting.ValueInt));
}

// Passes a local copy of Params to the list box, leaving the setting's own order untouched.
void writeOrderList(const TSettingsContainerControl &ASetting)
{
    if (auto *box = qobject_cast<TVirtualListBox *>(ASetting.Control)) {
        TIntArray order = ASetting.Params;
        box->SetItemOrderByIDs(order);
    }
}

// A chooser that takes its value as a text.
template <typename TBox, auto ASetText>
void writeTextOf(const TSettingsContainerControl &ASetting)
{
    if (auto *box = qobject_cast<TBox *>(ASetting.Control))
        (box->*ASetText)(ASetting.Value);
}

// A chooser that takes its value as a number.
template <typename TBox, auto ASetNumber>
void writeNumberOf(const TSettingsContainerControl &ASetting)
{
    if (auto *box = qobject_cast<TBox *>(ASetting.Control))
        (box->*ASetNumber)(ASetting.ValueInt);
}

constexpr TControlValueWriter writeFileFormat =
    writeTextOf<TFileFormatComboBox, &TFileFormatComboBox::SetExtension>;
constexpr TControlValueWriter writeAlignment =
    writeTextOf<TAlignmentComboBox, &TAlignmentComboBox::SetAlignmentAsText>;
constexpr TControlValueWriter writeSizeType =
    writeTextOf<TSizeTypeComboBox, &TSizeTypeComboBox::SetSizeTypeAsString>;
constexpr TControlValueWriter writeCodePage =
    writeNumberOf<TCodePageComboBox, &TCodePageComboBox::SetCodePage>;
constexpr TControlValueWriter writeLineBreak =
    writeNumberOf<TLineBreakComboBox, &TLineBreakComboBox::SetLineBreak>;
constexpr TControlValueWriter writeIDComboWithEdit =
    writeTextOf<TIDComboBoxWithEdit, &TIDComboBoxWithEdit::SetSelectedStrId>;
constexpr TControlValueWriter writeDateTime =
    writeTextOf<TDateTimeEdit, &TDateTimeEdit::SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator>;
constexpr TControlValueWriter writeTimeShift =
    writeTextOf<TTimeShiftEdit, &TTimeShiftEdit::SetValue>;
constexpr TControlValueWriter writeFolder =
    writeTextOf<TEditWithButton, &TEditWithButton::SetValue>;

// Radio groups and ID choosers are written by the container itself; the kinds missing here
// have no value of their own to show.
constexpr TKindRow<TControlValueWriter> kControlValueWriters[] = {
    {scSettingEdit, writeLineEdit},
    {scSettingEditLabelled, writeLineEdit},
    {scSettingEditRow, writeLineEdit},
    {scSettingEditMultiLabel, writeLineEdit},
    {scSettingMemo, writeMemo},
    {scSettingMemoLabelled, writeMemo},
    {scSettingCheckPanel, writeCheckPanel},
    {scSettingCheckBox, writeCheckBox},
    {scSettingRadioButton, writeCheckBox},
    {scSettingCombo, writeCombo},
    {scSettingNumberCombo, writeNumberCombo},
    {scSettingNumberComboLabelled, writeNumberCombo},
    {scSettingFileFormat, writeFileFormat},
    {scSettingFileFormatLabelled, writeFileFormat},
    {scSettingAlignment, writeAlignment},
    {scSettingSizeType, writeSizeType},
    {scSettingCodePage, writeCodePage},
    {scSettingLineBreak, writeLineBreak},
    {scSettingAdvancedLineBreak, writeIDComboWithEdit},
    {scSettingCSVParam, writeIDComboWithEdit},
    {scSettingDateTime, writeDateTime},
    {scSettingDateTimeLabelled, writeDateTime},
    {scSettingTimeShift, writeTimeShift},
    {scSettingTimeShiftLabelled, writeTimeShift},
    {scSettingFolder, writeFolder},
    {scSettingOrderList, writeOrderList},
    {scSettingOrderList2, writeOrderList},
};

} // namespace

// ---- from the controls ----

void TSettingsContainer::ReadValuesFromControls(QObject *Sender)
{
    // Changes that arrive while Loading is set are ignored, so writing values into controls is not
    // taken back as a user edit.
    if (!Sender || Loading)
        return;
    const int32_t index = tagOf(Sender);
    if (!validIndex(index))
        return;
    TSettingsContainerControl &setting = Settings[static_cast<size_t>(index)];
    // Changed is set before reading, so the setting is marked even when the reader refuses the
    // value, as with an unchecked radio button or non-numeric text.
    setting.Changed = true;
    std::string text;
    int32_t number = 0;
    double dbl = 0;
    bool has = false;
    readValue(index, text, number, dbl, has);
    if (!has)
        return;
    setting.Value = text;
    setting.ValueInt = number;
    int32_t reported = index;
    // A checked radio item passes its Name and OptionValue to its group. The change is then
    // reported under the group's index instead of the item's.
    if (setting.SettingType == scSettingRadioItem && validIndex(setting.LinkIndex)) {
        text = setting.Name;
        number = setting.OptionValue;
        TSettingsContainerControl &group = Settings[static_cast<size_t>(setting.LinkIndex)];
        group.Value = text;
        group.ValueInt = number;
        group.Changed = true;
        reported = setting.LinkIndex;
    }
    reportChange(reported, setting.TabIndex, text, number, dbl);
}

// A kind with no reader, or a reader that refuses, leaves AHas false and the out values as they
// were.
void TSettingsContainer::readValue(int32_t AIndex, std::string &AText, int32_t &AInt, double &ADbl,
                                   bool &AHas)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    TControlValue value{AText, AInt, ADbl};
    const TControlValueReader reader = handlerOf(kControlValueReaders, setting.SettingType);
    AHas = reader && reader(setting, value);
    // Action lists notify only after a value was actually read.
    if (AHas && setting.SettingType == scSettingActionList && ActionListNotify)
        ActionListNotify(AIndex, AInt, AText);
}

// An invalid tab index is dropped. Custom tabs receive the control's value, while standard tabs
// are told only their index and type.
void TSettingsContainer::reportChange(int32_t AControlID, int32_t ATab, const std::string &AText,
                                      int32_t AInt, double ADbl)
{
    if (ATab < 0 || ATab >= GetTabCount())
        return;
    const TSettingsContainerTab *tab = Tabs[static_cast<size_t>(ATab)];
    // With the switch on, an inactive tab stays silent unless it asks to report anyway.
    if (ExecuteValueChangeOnlyIfTabActive && !tab->Active && !tab->ReportWhenInactive)
        return;
    if (tab->StandardTabType == scStandardTabNone) {
        if (OnCustomTabValueChange)
            OnCustomTabValueChange(this, AControlID, AText, AInt, ADbl);
    } else if (OnStandardTabValueChange) {
        OnStandardTabValueChange(this, ATab, tab->StandardTabType);
    }
}

// ---- into the controls ----

void TSettingsContainer::WriteValuesToControls()
{
    if (!ControlsBuilt)
        return;
    // The previous Loading flag is restored rather than cleared, so a caller that is itself
    // loading keeps its flag.
    const bool wasLoading = Loading;
    Loading = true;
    for (int32_t i = 0; i < static_cast<int32_t>(Settings.size()); ++i)
        if (Settings[static_cast<size_t>(i)].Used)
            writeValue(i);
    Loading = wasLoading;
    // Runs after Loading is restored, because UpdateGroupHeaderCaptions does nothing while it is
    // set.
    UpdateGroupHeaderCaptions();
}

// Radio groups and ID choosers need the container's other settings or state, so they are handled
// here. Kinds found in neither place are left as they are.
void TSettingsContainer::writeValue(int32_t AIndex)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    switch (setting.SettingType) {
    case scSettingRadioGroup:
        writeGroupValue(setting);
        return;
    case scSettingIDCombo:
    case scSettingIDComboLabelled:
    case scSettingActionList:
        writeIDComboValue(AIndex);
        return;
    default:
        if (const TControlValueWriter writer = handlerOf(kControlValueWriters, setting.SettingType))
            writer(setting);
        return;
    }
}

// Checks the first member whose option is the group's value.
void TSettingsContainer::writeGroupValue(const TSettingsContainerControl &AGroup)
{
    for (int32_t member : AGroup.Members)
        if (validIndex(member) &&
            Settings[static_cast<size_t>(member)].OptionValue == AGroup.ValueInt) {
            if (auto *button = qobject_cast<QAbstractButton *>(
                    Settings[static_cast<size_t>(member)].Control.data()))
                button->setChecked(true);
            return;
        }
}

void TSettingsContainer::writeIDComboValue(int32_t AIndex)
{
    TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    auto *box = qobject_cast<TIDComboBox *>(setting.Control);
    if (!box)
        return;
    box->SetSelectedStrId(setting.Value);
    // ValueInt is taken back from the box after the choice is made by text id, so it matches what
    // the box actually selected.
    setting.ValueInt = box->SelectedIntId();
    if (setting.SettingType != scSettingActionList)
        return;
    if (ActionListNotify)
        ActionListNotify(AIndex, setting.ValueInt, setting.Value);
    applyActionListHeight(setting.LinkIndex);
}

// A list height loaded from a file waits here until the values are written.
void TSettingsContainer::applyActionListHeight(int32_t AWrapper)
{
    // An out-of-range wrapper index or a Height of 0 or below means nothing is pending. Height is
    // cleared after use so the stored height is applied only once.
    if (AWrapper < 0 || AWrapper >= static_cast<int32_t>(Wrappers.size()))
        return;
    TSettingsContainerActionListWrapper &wrapper = Wrappers[static_cast<size_t>(AWrapper)];
    if (wrapper.Height <= 0)
        return;
    if (wrapper.ListPanel)
        wrapper.ListPanel->setFixedHeight(wrapper.Height);
    wrapper.Height = 0;
}

// ---- INI state ----

void TSettingsContainer::LoadFromINI(const TDocINI &INI, bool ResetMissing, bool ScaleByDPI)
{
    // Tabs without an INI section are skipped together with their settings. With ResetMissing set,
    // missing tab flags become false and missing values fall back to their defaults; without it,
    // current values stay.
    Loading = true;
    for (int32_t t = 0; t < GetTabCount(); ++t) {
        TSettingsContainerTab *tab = Tabs[static_cast<size_t>(t)];
        if (tab->IniSection.empty())
            continue;
        const std::string &section = tab->IniSection;
        bool active = INI.ReadBool(section, "active", ResetMissing ? false : tab->Active);
        // Label tabs are always active, whatever the file says.
        if (tab->TabType == scTabTypeLabel)
            active = true;
        tab->SetActive(active);
        tab->SetOpen(INI.ReadBool(section, "open", ResetMissing ? false : tab->Open));
        for (int32_t i = 0; i < static_cast<int32_t>(Settings.size()); ++i) {
            TSettingsContainerControl &setting = Settings[static_cast<size_t>(i)];
            if (setting.TabIndex != t || !setting.Used || !setting.StoreInIni ||
                setting.IniKey.empty())
                continue;
            if (setting.SettingType == scSettingActionList && setting.LinkIndex >= 0 &&
                setting.LinkIndex < static_cast<int32_t>(Wrappers.size())) {
                TSettingsContainerActionListWrapper &wrapper =
                    Wrappers[static_cast<size_t>(setting.LinkIndex)];
                const std::string prefix = actionListKeyPrefix(Settings, static_cast<size_t>(i));
                std::string listText;
                if (tryReadText(INI, section, prefix + "default", listText))
                    wrapper.DefaultListText = listText;
                else if (ResetMissing)
                    wrapper.DefaultListText.clear();
                int32_t height = 0;
                // The stored height is in screen pixels and is turned back into unscaled units.
                // For example, 210 at 144 dpi (a scale of 1.5) gives 140.
                if (INI.TryReadInteger(section, prefix + "height", height))
                    wrapper.Height =
                        static_cast<int32_t>(std::lround(height / DPIScale(ScaleByDPI)));
                else if (ResetMissing)
                    wrapper.Height = kDefaultListHeight;
            }
            std::string text;
            // A missing key keeps the current value unless ResetMissing is set, in which case
            // DefaultValue is used.
            if (!tryReadText(INI, section, setting.IniKey, text)) {
                if (!ResetMissing)
                    continue;
                text = setting.DefaultValue;
            }
            applyLoadedText(i, text);
        }
    }
    // Loading is cleared first so that WriteValuesToControls can finish by updating the header
    // counts.
    Loading = false;
    WriteValuesToControls();
}

// Text that trims to a whole number sets ValueInt for every kind. Other text is parsed by kind;
// for example, "center" gives an alignment of 2. A kind with no parser gets 0.
void TSettingsContainer::applyLoadedText(int32_t AIndex, const std::string &AText)
{
    TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    setting.Value = AText;
    setting.Changed = true;
    const std::string trimmed = TrimControlAndSpace(AText);
    int32_t number = 0;
    if (SettingsTextIsInteger(trimmed, number)) {
        setting.ValueInt = number;
        return;
    }
    switch (setting.SettingType) {
    case scSettingRadioGroup:
        setting.ValueInt = OptionValueOfMember(AIndex, trimmed, setting.DefaultInt);
        break;
    case scSettingAlignment:
        setting.ValueInt = alignmentFromText(trimmed);
        break;
    case scSettingSizeType:
        setting.ValueInt = StrToSizeType(trimmed, static_cast<TSizeType>(0));
        break;
    case scSettingCodePage:
        setting.ValueInt = CodePageFromText(trimmed);
        break;
    case scSettingLineBreak:
        setting.ValueInt = LineBreakIDFromKey(trimmed);
        break;
    case scSettingOrderList:
    case scSettingOrderList2:
        // Order lists get their member order in Params, and ValueInt stays as it was.
        setting.Params = OrderFromText(AIndex, trimmed);
        break;
    default:
        setting.ValueInt = 0;
        break;
    }
}

// With OnlyNonDefault, the tab flags are written only when true, and a value only when it differs
// from DefaultValue. Label tabs never write "active" because loading forces it to true anyway.
void TSettingsContainer::SaveToINI(TDocINI &INI, bool OnlyNonDefault)
{
    // Runs before the wrappers' list texts and panels are read below.
    FlushActionListWrappers();
    for (int32_t t = 0; t < GetTabCount(); ++t) {
        const TSettingsContainerTab *tab = Tabs[static_cast<size_t>(t)];
        if (tab->IniSection.empty())
            continue;
        const std::string &section = tab->IniSection;
        if (tab->TabType != scTabTypeLabel && (tab->Active || !OnlyNonDefault))
            INI.WriteBool(section, "active", tab->Active);
        if (tab->Open || !OnlyNonDefault)
            INI.WriteBool(section, "open", tab->Open);
        for (int32_t i = 0; i < static_cast<int32_t>(Settings.size()); ++i) {
            const TSettingsContainerControl &setting = Settings[static_cast<size_t>(i)];
            if (setting.TabIndex != t || !setting.Used || !setting.StoreInIni ||
                setting.IniKey.empty())
                continue;
            // Order lists store their member names from Params, not Value.
            const std::string value = setting.SettingType == scSettingOrderList ||
                                              setting.SettingType == scSettingOrderList2
                                          ? OrderToText(i)
                                          : setting.Value;
            if (!OnlyNonDefault || value != setting.DefaultValue)
                writeText(INI, section, setting.IniKey, value);
            if (setting.SettingType == scSettingActionList && setting.LinkIndex >= 0 &&
                setting.LinkIndex < static_cast<int32_t>(Wrappers.size())) {
                const TSettingsContainerActionListWrapper &wrapper =
                    Wrappers[static_cast<size_t>(setting.LinkIndex)];
                const std::string prefix = actionListKeyPrefix(Settings, static_cast<size_t>(i));
                if (!wrapper.DefaultListText.empty())
                    writeText(INI, section, prefix + "default", wrapper.DefaultListText);
                const int32_t height = wrapper.ListPanel ? wrapper.ListPanel->height() : 0;
                // Compared with the default height scaled by the screen's DPI. For example, at a
                // scale of 1.5 a panel of 210 is not written.
                if (wrapper.ListPanel && height != std::lround(kDefaultListHeight * DPIScale(true)))
                    INI.WriteInteger(section, prefix + "height", height);
            }
        }
    }
}

// Flags, values, parameters and Changed all return to their defaults, and then the controls are
// rewritten from them.
void TSettingsContainer::ResetToDefaults()
{
    const bool wasLoading = Loading;
    Loading = true;
    for (TSettingsContainerTab *tab : Tabs) {
        tab->SetActive(tab->DefaultActive);
        tab->SetOpen(tab->DefaultOpen);
    }
    for (TSettingsContainerControl &setting : Settings) {
        if (!setting.Used)
            continue;
        setting.Value = setting.DefaultValue;
        setting.ValueInt = setting.DefaultInt;
        setting.Params = setting.DefaultParams;
        setting.Changed = false;
    }
    Loading = wasLoading;
    WriteValuesToControls();
}

// ---- order lists and radio groups ----

std::string TSettingsContainer::OrderToText(int32_t ControlID) const
{
    if (!validIndex(ControlID))
        return {};
    std::string text;
    bool first = true;
    for (int32_t member : Settings[static_cast<size_t>(ControlID)].Params) {
        if (!first)
            text += "|";
        first = false;
        if (validIndex(member))
            text += Settings[static_cast<size_t>(member)].Name;
    }
    return text;
}

// Names become member indexes; whatever is no member, or a member named twice, is dropped and
// the members not named follow in their own order, so the result always lists each member once.
TIntArray TSettingsContainer::OrderFromText(int32_t ControlID, const std::string &Text) const
{
    if (!validIndex(ControlID))
        return {};
    const TSettingsContainerControl &list = Settings[static_cast<size_t>(ControlID)];
    TIntArray result;
    size_t start = 0;
    // Using "<=" makes the part after the last "|" count. Empty parts, including an empty Text,
    // are skipped.
    while (start <= Text.size()) {
        size_t end = Text.find('|', start);
        if (end == std::string::npos)
            end = Text.size();
        const std::string part = Text.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        int32_t found = -1;
        for (int32_t member : list.Members)
            if (validIndex(member) && Settings[static_cast<size_t>(member)].Name == part) {
                found = member;
                break;
            }
        int32_t number = 0;
        // A part that is no member's name is still accepted as a member index, but only if it is
        // listed in Members.
        if (found < 0 && SettingsTextIsInteger(part, number) &&
            std::find(list.Members.begin(), list.Members.end(), number) != list.Members.end())
            found = number;
        if (found >= 0 && std::find(result.begin(), result.end(), found) == result.end())
            result.push_back(found);
    }
    for (int32_t member : list.Members)
        if (std::find(result.begin(), result.end(), member) == result.end())
            result.push_back(member);
    // For example, with Members [5,6,7] and names 5 "x", 6 "y" and 7 "z", the text "y|q|y" gives
    // [6], then 5 and 7 follow, for [6,5,7]. If the count differs from DefaultParams, the defaults
    // are used instead.
    if (result.size() != list.DefaultParams.size())
        result = list.DefaultParams;
    return result;
}

// The first member with a matching name decides. An invalid group or an unknown name gives
// Default.
int32_t TSettingsContainer::OptionValueOfMember(int32_t GroupID, const std::string &Name,
                                                int32_t Default) const
{
    if (!validIndex(GroupID))
        return Default;
    for (int32_t member : Settings[static_cast<size_t>(GroupID)].Members)
        if (validIndex(member) && Settings[static_cast<size_t>(member)].Name == Name)
            return Settings[static_cast<size_t>(member)].OptionValue;
    return Default;
}

// 96 dpi is the scale of 1. A missing screen or a non-positive dpi also gives 1.0, and 144 dpi
// gives 1.5.
double TSettingsContainer::DPIScale(bool Use) const
{
    if (!Use)
        return 1.0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 0;
    return dpi == 96 || dpi <= 0 ? 1.0 : dpi / 96;
}

} // namespace zarnic
