#include "settingsui/SettingsContainerSpr.h"

#include "controls/AdvancedLineBreakComboBox.h"
#include "controls/AlignmentComboBox.h"
#include "controls/CSVParamComboBox.h"
#include "controls/CheckPanel.h"
#include "controls/CodePageComboBox.h"
#include "controls/CollapsiblePanel.h"
#include "controls/ColumnLabel.h"
#include "controls/ExpandablePanel.h"
#include "controls/FileFormatComboBox.h"
#include "controls/HTMLPanel.h"
#include "controls/IDComboBox.h"
#include "controls/LineBreakComboBox.h"
#include "controls/MultiLabel.h"
#include "controls/MultiLineButtons.h"
#include "controls/SizeTypeComboBox.h"
#include "controls/TimeShiftEdit.h"
#include "controls/VirtualListBox.h"
#include "controls/VirtualListView.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "settingsui/SettingsContainer_Internal.h"

#include <QLabel>
#include <QPushButton>

namespace zarnic {

namespace {

// A caption shown by a check box, radio button or panel: "&" stays a plain ampersand.
std::string plainAmpersand(const std::string &AText)
{
    return ReplaceAll(AText, "&", "&&");
}

void setLabel(QWidget *ALabel, const std::string &AText)
{
    // A label that names an input turns "&" into a shortcut: keep it a plain ampersand.
    if (auto *label = qobject_cast<QLabel *>(ALabel))
        label->setText(toQString(label->buddy() ? plainAmpersand(AText) : AText));
}

// What a caption writer gets of one setting: its page, and its caption in the current
// language, empty and not to be shown when the setting names no text number.
struct TCaptionText
{
    const TSettingsContainer &Page;
    const TSettingsContainerControl &Setting;
    std::string Text;
    bool Shown;
};

using TCaptionWriter = void (*)(const TCaptionText &);

void writeLabelCaption(const TCaptionText &ACaption)
{
    if (ACaption.Shown)
        setLabel(ACaption.Setting.Control.data(), ACaption.Text);
}

void writeColumnLabelCaption(const TCaptionText &ACaption)
{
    if (auto *label = qobject_cast<TColumnLabel *>(ACaption.Setting.Control.data());
        label && ACaption.Shown)
        label->SetCaption(ACaption.Text);
}

void writeHTMLCaption(const TCaptionText &ACaption)
{
    auto *panel = qobject_cast<THTMLPanel *>(ACaption.Setting.Control.data());
    if (!panel)
        return;
    if (ACaption.Shown)
        panel->SetHTML(ACaption.Text);
    panel->SetURLAppendix(ACaption.Page.URLAppendix);
    panel->SetURLAppendixForURLPart(ACaption.Page.URLAppendixForURLPart);
}

// A check box, radio button or panel that shows its caption itself.
template <class TControl>
void writeOwnCaption(const TCaptionText &ACaption)
{
    if (auto *control = dynamic_cast<TControl *>(ACaption.Setting.Control.data());
        control && ACaption.Shown)
        control->SetCaption(plainAmpersand(ACaption.Text));
}

// An edit's or memo's label; a memo, labelled or not, also names its enlarge button.
void writeEditOrMemoCaption(const TCaptionText &ACaption)
{
    const TSettingsContainerControl &setting = ACaption.Setting;
    const int32_t type = setting.SettingType;
    if (setting.CaptionTextNumber >= 0 && type != scSettingMemo)
        setLabel(setting.CaptionControl.data(), ACaption.Text + ":");
    if (type == scSettingEditLabelled)
        return;
    QWidget *control = setting.Control.data();
    if (auto *panel = qobject_cast<TExpandablePanel *>(control ? control->parentWidget() : nullptr))
        panel->HintButtonPlus = GlobalText(kTxtEnlargeInputField);
}

void writeEditRowCaption(const TCaptionText &ACaption)
{
    if (ACaption.Shown)
        setLabel(ACaption.Setting.CaptionControl.data(), ACaption.Text);
}

void writeMultiLabelCaption(const TCaptionText &ACaption)
{
    const TSettingsContainerControl &setting = ACaption.Setting;
    auto *label = qobject_cast<TMultiLabel *>(setting.CaptionControl.data());
    if (!label || setting.Params.size() < 2)
        return;
    label->SetCaptionLeft(GlobalText(setting.Params[0]) + ":");
    label->SetCaptionCenter("");
    label->SetCaptionRight(GlobalText(setting.Params[1]));
}

void writeButtonCaption(const TCaptionText &ACaption)
{
    const TSettingsContainerControl &setting = ACaption.Setting;
    if (auto *button = qobject_cast<QPushButton *>(setting.Control.data());
        button && ACaption.Shown)
        button->setText(toQString(ACaption.Text + (setting.Extra == 1 ? "..." : "")));
}

// A chooser, group or folder whose caption stands in a label before it.
void writeLabelledCaption(const TCaptionText &ACaption)
{
    if (ACaption.Shown)
        setLabel(ACaption.Setting.CaptionControl.data(), ACaption.Text + ":");
}

// The kinds missing here show no caption of their own.
constexpr TKindRow<TCaptionWriter> kCaptionWriters[] = {
    {scSettingLabel, writeLabelCaption},
    {scSettingLabel2, writeLabelCaption},
    {scSettingColumnLabel, writeColumnLabelCaption},
    {scSettingHTML, writeHTMLCaption},
    {scSettingCheckPanel, writeOwnCaption<TCheckPanel>},
    {scSettingCollapsible, writeOwnCaption<TCollapsiblePanel>},
    {scSettingEditLabelled, writeEditOrMemoCaption},
    {scSettingMemo, writeEditOrMemoCaption},
    {scSettingMemoLabelled, writeEditOrMemoCaption},
    {scSettingEditRow, writeEditRowCaption},
    {scSettingEditMultiLabel, writeMultiLabelCaption},
    {scSettingButton, writeButtonCaption},
    {scSettingCheckBox, writeOwnCaption<TCheckBoxML>},
    {scSettingRadioButton, writeOwnCaption<TRadioButtonML>},
    {scSettingRadioItem, writeOwnCaption<TRadioButtonML>},
    {scSettingRadioGroup, writeLabelledCaption},
    {scSettingIDComboLabelled, writeLabelledCaption},
    {scSettingCombo, writeLabelledCaption},
    {scSettingNumberComboLabelled, writeLabelledCaption},
    {scSettingDateTimeLabelled, writeLabelledCaption},
    {scSettingTimeShiftLabelled, writeLabelledCaption},
    {scSettingFolder, writeLabelledCaption},
    {scSettingFileFormatLabelled, writeLabelledCaption},
    {scSettingAlignment, writeLabelledCaption},
    {scSettingSizeType, writeLabelledCaption},
    {scSettingCodePage, writeLabelledCaption},
    {scSettingLineBreak, writeLabelledCaption},
    {scSettingAdvancedLineBreak, writeLabelledCaption},
    {scSettingCSVParam, writeLabelledCaption},
};

// The edits and check boxes show their hint text as a tooltip.
bool showsHint(int32_t AType)
{
    return (AType >= scSettingEdit && AType <= scSettingEditMultiLabel) ||
           AType == scSettingCheckBox;
}

} // namespace

void TSettingsContainerSpr::FillComboCaptionsImpl(int32_t ControlID)
{
    if (!validIndex(ControlID))
        return;
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(ControlID)];
    auto *combo = qobject_cast<TIDComboBox *>(setting.Control.data());
    if ((setting.SettingType != scSettingIDCombo &&
         setting.SettingType != scSettingIDComboLabelled) ||
        !combo)
        return;
    for (int32_t i = 0; i < combo->Count(); ++i) {
        const int32_t number = combo->GetItemTextIndex(i);
        combo->SetItemText(i, number >= 0 ? GlobalText(number) : combo->GetItemCaption(i));
    }
    if (setting.Extra % 2 == 0)
        combo->SortItems();
}

// Captions, hints and item texts of every setting from the texts of the current language.
void TSettingsContainerSpr::applySettingTexts()
{
    for (int32_t i = 0; i < static_cast<int32_t>(Settings.size()); ++i) {
        const TSettingsContainerControl &setting = Settings[static_cast<size_t>(i)];
        const int32_t type = setting.SettingType;
        if (setting.CaptionTextNumber != -1 || setting.DefaultTextNumber != -1)
            applyCaptionTexts(i);
        else
            applyListTexts(i);
        // The units of a time shift follow the language also where the setting has a caption.
        if (auto *edit = qobject_cast<TTimeShiftEdit *>(setting.Control.data());
            edit && (type == scSettingTimeShift || type == scSettingTimeShiftLabelled))
            setTimeUnitCaptions(*edit);
        if (type >= scSettingFileFormat && type <= scSettingCSVParam)
            applyItemTexts(setting.Control.data());
        if (setting.CaptionTextNumber >= 0)
            RenameSetting(i, GlobalText(setting.CaptionTextNumber));
        if (type == scSettingIDCombo || type == scSettingIDComboLabelled)
            FillComboCaptionsImpl(i);
    }
}

// Texts of a setting that names a caption or default text number.
void TSettingsContainerSpr::applyCaptionTexts(int32_t AIndex)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    const int32_t n = setting.CaptionTextNumber;
    if (const TCaptionWriter writer = handlerOf(kCaptionWriters, setting.SettingType))
        writer({*this, setting, n >= 0 ? GlobalText(n) : std::string(), n >= 0});
    QWidget *control = setting.Control.data();
    if (showsHint(setting.SettingType) && control && setting.HintTextNumber >= 0)
        control->setToolTip(toQString(GlobalText(setting.HintTextNumber)));
}

// The items of the value choosers follow the language whether the setting has text numbers
// or not, and the file-format chooser without a label as well as the one with.
void TSettingsContainerSpr::applyItemTexts(QWidget *AControl)
{
    if (auto *formats = qobject_cast<TFileFormatComboBox *>(AControl))
        formats->TranslateItems(Language);
    else if (auto *alignment = qobject_cast<TAlignmentComboBox *>(AControl))
        alignment->SetItemTexts(GlobalText(kTxtLeft), GlobalText(kTxtRight),
                                GlobalText(kTxtCenter));
    else if (auto *sizes = qobject_cast<TSizeTypeComboBox *>(AControl))
        sizes->SetStrBestUnit(GlobalText(kTxtBestUnit));
    else if (auto *box = qobject_cast<TCodePageComboBox *>(AControl))
        box->RefreshItems();
    else if (auto *lineBreaks = qobject_cast<TLineBreakComboBox *>(AControl))
        lineBreaks->RefreshItems();
    else if (auto *advanced = qobject_cast<TAdvancedLineBreakComboBox *>(AControl))
        advanced->RefreshItems();
    else if (auto *csv = qobject_cast<TCSVParamComboBox *>(AControl))
        csv->RefreshItems();
}

void TSettingsContainerSpr::setTimeUnitCaptions(TTimeShiftEdit &AEdit)
{
    TStrArray units;
    for (int32_t t = kTxtSecond; t < kTxtSecond + 14; ++t)
        units.push_back(GlobalText(t));
    AEdit.SetUnitCaptions(units[0], units[1], units[2], units[3], units[4], units[5], units[6],
                          units[7], units[8], units[9], units[10], units[11], units[12], units[13]);
}

// Texts of the list settings, which take them from their members and buttons.
void TSettingsContainerSpr::applyListTexts(int32_t AIndex)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    QWidget *control = setting.Control.data();
    switch (setting.SettingType) {
    case scSettingListView:
        if (auto *view = qobject_cast<TVirtualListView *>(control)) {
            // A column without a text number keeps the caption it was built with.
            for (size_t j = 0; j < setting.Members.size(); ++j)
                if (validIndex(setting.Members[j]))
                    if (const int32_t number =
                            Settings[static_cast<size_t>(setting.Members[j])].CaptionTextNumber;
                        number >= 0)
                        view->SetColumnCaption(vlvColCustomStr, static_cast<int32_t>(j),
                                               GlobalText(number));
            view->viewport()->update();
        }
        break;
    case scSettingListViewButtons:
        if (control) {
            const std::string captions[] = {
                GlobalText(kTxtAdd) + "...", GlobalText(kTxtEdit) + "...",
                GlobalText(kTxtRemoveSelected), GlobalText(kTxtRemoveAll)};
            for (auto *button : control->findChildren<QPushButton *>())
                if (const int32_t n = tagOf(button); n >= 1 && n <= 4)
                    button->setText(toQString(captions[n - 1]));
        }
        break;
    case scSettingOrderList:
    case scSettingOrderList2:
        if (auto *box = qobject_cast<TVirtualListBox *>(control)) {
            for (TVirtualListBoxItem &item : box->Items)
                if (item.Tag >= 0)
                    item.Caption = GlobalText(item.Tag);
            box->viewport()->update();
        }
        break;
    default:
        break;
    }
}

} // namespace zarnic
