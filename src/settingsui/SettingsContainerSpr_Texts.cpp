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
    if (auto *label = qobject_cast<QLabel *>(ALabel))
        label->setText(toQString(AText));
}

} // namespace

void TSettingsContainerSpr::FillComboCaptionsImpl(int32_t ControlID)
{
    if (!validIndex(ControlID))
        return;
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(ControlID)];
    auto *combo = qobject_cast<TIDComboBox *>(setting.Control.data());
    if ((setting.SettingType != 17 && setting.SettingType != 18) || !combo)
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
        QWidget *control = setting.Control.data();
        QWidget *caption = setting.CaptionControl.data();
        const int32_t n = setting.CaptionTextNumber;
        const int32_t h = setting.HintTextNumber;
        const std::string text = n >= 0 ? GlobalText(n) : std::string();
        const int32_t type = setting.SettingType;
        if (n != -1 || setting.DefaultTextNumber != -1) {
            switch (type) {
            case 0:
            case 1:
                if (n >= 0)
                    setLabel(control, text);
                break;
            case 2:
                if (auto *label = qobject_cast<TColumnLabel *>(control); label && n >= 0)
                    label->SetCaption(text);
                break;
            case 3:
                if (auto *panel = qobject_cast<THTMLPanel *>(control); panel && n >= 0)
                    panel->SetHTML(text);
                break;
            case 4:
                if (auto *panel = qobject_cast<TCheckPanel *>(control); panel && n >= 0)
                    panel->SetCaption(plainAmpersand(text));
                break;
            case 5:
                if (auto *panel = qobject_cast<TCollapsiblePanel *>(control); panel && n >= 0)
                    panel->SetCaption(plainAmpersand(text));
                break;
            case 7:
            case 12:
                if (n >= 0)
                    setLabel(caption, text + ":");
                if (type == 12)
                    if (auto *panel = qobject_cast<TExpandablePanel *>(control ? control->parentWidget() : nullptr))
                        panel->HintButtonPlus = GlobalText(kTxtEnlargeInputField);
                break;
            case 8:
                if (n >= 0)
                    setLabel(caption, text);
                break;
            case 9:
                if (auto *label = qobject_cast<TMultiLabel *>(caption); label && setting.Params.size() >= 2) {
                    label->SetCaptionLeft(GlobalText(setting.Params[0]) + ":");
                    label->SetCaptionCenter("");
                    label->SetCaptionRight(GlobalText(setting.Params[1]));
                }
                break;
            case 10:
                if (auto *button = qobject_cast<QPushButton *>(control); button && n >= 0)
                    button->setText(toQString(text + (setting.Extra == 1 ? "..." : "")));
                break;
            case 13:
                if (auto *box = dynamic_cast<TCheckBoxML *>(control); box && n >= 0)
                    box->SetCaption(plainAmpersand(text));
                if (control && h > -1)
                    control->setToolTip(toQString(GlobalText(h)));
                break;
            case 14:
            case 16:
                if (auto *radio = dynamic_cast<TRadioButtonML *>(control); radio && n >= 0)
                    radio->SetCaption(plainAmpersand(text));
                break;
            case 15:
            case 18:
            case 19:
            case 21:
            case 31:
            case 34:
                if (n >= 0)
                    setLabel(caption, text + ":");
                break;
            case 23:
                if (n >= 0)
                    setLabel(caption, text + ":");
                if (auto *box = qobject_cast<TFileFormatComboBox *>(control))
                    box->TranslateItems(Language);
                break;
            case 24:
                if (n >= 0)
                    setLabel(caption, text + ":");
                if (auto *box = qobject_cast<TAlignmentComboBox *>(control))
                    box->SetItemTexts(GlobalText(kTxtLeft), GlobalText(kTxtRight),
                                      GlobalText(kTxtCenter));
                break;
            case 25:
                if (n >= 0)
                    setLabel(caption, text + ":");
                if (auto *box = qobject_cast<TSizeTypeComboBox *>(control))
                    box->SetStrBestUnit(GlobalText(kTxtBestUnit));
                break;
            case 26:
            case 27:
            case 28:
            case 29:
                if (n >= 0)
                    setLabel(caption, text + ":");
                if (auto *box = qobject_cast<TCodePageComboBox *>(control))
                    box->RefreshItems();
                else if (auto *lineBreaks = qobject_cast<TLineBreakComboBox *>(control))
                    lineBreaks->RefreshItems();
                else if (auto *advanced = qobject_cast<TAdvancedLineBreakComboBox *>(control))
                    advanced->RefreshItems();
                else if (auto *csv = qobject_cast<TCSVParamComboBox *>(control))
                    csv->RefreshItems();
                break;
            default:
                break;
            }
            if (type >= 6 && type <= 9 && control && h >= 0)
                control->setToolTip(toQString(GlobalText(h)));
        } else if (type == 32 || type == 33) {
            if (auto *edit = qobject_cast<TTimeShiftEdit *>(control)) {
                TStrArray units;
                for (int32_t t = kTxtSecond; t < kTxtSecond + 14; ++t)
                    units.push_back(GlobalText(t));
                edit->SetUnitCaptions(units[0], units[1], units[2], units[3], units[4], units[5],
                                      units[6], units[7], units[8], units[9], units[10], units[11],
                                      units[12], units[13]);
            }
        }
        if (type == 17 || type == 18)
            FillComboCaptionsImpl(i);
    }
}

} // namespace zarnic
