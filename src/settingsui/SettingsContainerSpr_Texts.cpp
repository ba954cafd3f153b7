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

// An edit's or memo's label; a memo, labelled or not, also names its enlarge button.
void applyEditOrMemoCaption(const TSettingsContainerControl &ASetting, const std::string &AText)
{
    const int32_t type = ASetting.SettingType;
    if (ASetting.CaptionTextNumber >= 0 && type != scSettingMemo)
        setLabel(ASetting.CaptionControl.data(), AText + ":");
    if (type == scSettingEditLabelled)
        return;
    QWidget *control = ASetting.Control.data();
    if (auto *panel = qobject_cast<TExpandablePanel *>(control ? control->parentWidget() : nullptr))
        panel->HintButtonPlus = GlobalText(kTxtEnlargeInputField);
}

void applyMultiLabelCaption(const TSettingsContainerControl &ASetting)
{
    auto *label = qobject_cast<TMultiLabel *>(ASetting.CaptionControl.data());
    if (!label || ASetting.Params.size() < 2)
        return;
    label->SetCaptionLeft(GlobalText(ASetting.Params[0]) + ":");
    label->SetCaptionCenter("");
    label->SetCaptionRight(GlobalText(ASetting.Params[1]));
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
    QWidget *control = setting.Control.data();
    QWidget *caption = setting.CaptionControl.data();
    const int32_t n = setting.CaptionTextNumber;
    const int32_t h = setting.HintTextNumber;
    const std::string text = n >= 0 ? GlobalText(n) : std::string();
    const int32_t type = setting.SettingType;
    switch (type) {
    case scSettingLabel:
    case scSettingLabel2:
        if (n >= 0)
            setLabel(control, text);
        break;
    case scSettingColumnLabel:
        if (auto *label = qobject_cast<TColumnLabel *>(control); label && n >= 0)
            label->SetCaption(text);
        break;
    case scSettingHTML:
        if (auto *panel = qobject_cast<THTMLPanel *>(control)) {
            if (n >= 0)
                panel->SetHTML(text);
            panel->SetURLAppendix(URLAppendix);
            panel->SetURLAppendixForURLPart(URLAppendixForURLPart);
        }
        break;
    case scSettingCheckPanel:
        if (auto *panel = qobject_cast<TCheckPanel *>(control); panel && n >= 0)
            panel->SetCaption(plainAmpersand(text));
        break;
    case scSettingCollapsible:
        if (auto *panel = qobject_cast<TCollapsiblePanel *>(control); panel && n >= 0)
            panel->SetCaption(plainAmpersand(text));
        break;
    case scSettingEditLabelled:
    case scSettingMemo:
    case scSettingMemoLabelled:
        applyEditOrMemoCaption(setting, text);
        break;
    case scSettingEditRow:
        if (n >= 0)
            setLabel(caption, text);
        break;
    case scSettingEditMultiLabel:
        applyMultiLabelCaption(setting);
        break;
    case scSettingButton:
        if (auto *button = qobject_cast<QPushButton *>(control); button && n >= 0)
            button->setText(toQString(text + (setting.Extra == 1 ? "..." : "")));
        break;
    case scSettingCheckBox:
        if (auto *box = dynamic_cast<TCheckBoxML *>(control); box && n >= 0)
            box->SetCaption(plainAmpersand(text));
        if (control && h > -1)
            control->setToolTip(toQString(GlobalText(h)));
        break;
    case scSettingRadioButton:
    case scSettingRadioItem:
        if (auto *radio = dynamic_cast<TRadioButtonML *>(control); radio && n >= 0)
            radio->SetCaption(plainAmpersand(text));
        break;
    case scSettingRadioGroup:
    case scSettingIDComboLabelled:
    case scSettingCombo:
    case scSettingNumberComboLabelled:
    case scSettingDateTimeLabelled:
    case scSettingTimeShiftLabelled:
    case scSettingFolder:
    case scSettingFileFormatLabelled:
    case scSettingAlignment:
    case scSettingSizeType:
    case scSettingCodePage:
    case scSettingLineBreak:
    case scSettingAdvancedLineBreak:
    case scSettingCSVParam:
        if (n >= 0)
            setLabel(caption, text + ":");
        break;
    default:
        break;
    }
    if (type >= scSettingEdit && type <= scSettingEditMultiLabel && control && h >= 0)
        control->setToolTip(toQString(GlobalText(h)));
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
