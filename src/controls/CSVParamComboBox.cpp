/*
 * Fills the combo box with CSV parameter entries from GetCSVParamItems, filtered by eleven
 * switches. refill clears the list and rebuilds it. RefreshItems saves the selection first and
 * restores it afterwards through keepLine.
 */
#include "controls/CSVParamComboBox.h"

#include "docs/QRLTextFiles.h"

#include <QComboBox>

namespace zarnic {

TCSVParamComboBox::TCSVParamComboBox(QWidget *AParent) : TIDComboBoxWithEdit(AParent)
{
    // The list is built before the first line is selected, since an empty list has nothing to
    // select.
    refill();
    SelectFirstItem();
}

void TCSVParamComboBox::setSwitch(int AIndex, bool AValue)
{
    if (m_switches[AIndex] == AValue)
        return;
    m_switches[AIndex] = AValue;
    refill();
}

void TCSVParamComboBox::SetShowItems(bool AAutoDetect, bool AKeep, bool AFieldSeparatorSystem,
                                     bool AFieldSeparators, bool AQuotes, bool ACustomStr,
                                     bool ACustomStrs, bool ACustomCP, bool ACustomCPs,
                                     bool AFixedLength, bool ANoChar)
{
    // The order matches the switch indices and the argument order of GetCSVParamItems.
    const bool values[11] = {AAutoDetect,      AKeep,     AFieldSeparatorSystem,
                             AFieldSeparators, AQuotes,   ACustomStr,
                             ACustomStrs,      ACustomCP, ACustomCPs,
                             AFixedLength,     ANoChar};
    for (int i = 0; i < 11; ++i)
        m_switches[i] = values[i];
    // One rebuild for all eleven switches; the selection is not restored afterwards, unlike in
    // RefreshItems.
    refill();
}

void TCSVParamComboBox::RefreshItems()
{
    // Saved before refill, because Clear drops the selection.
    const int32_t index = DropDown()->currentIndex();
    const int32_t intId = SelectedIntId();
    const std::string strId = SelectedStrId();
    refill();
    keepLine(index, intId, strId);
}

void TCSVParamComboBox::refill()
{
    TCSVParamArray records;
    GetCSVParamItems(m_switches[0], m_switches[1], m_switches[2], m_switches[3], m_switches[4],
                     m_switches[5], m_switches[6], m_switches[7], m_switches[8], m_switches[9],
                     m_switches[10], records);
    BeginUpdate();
    Clear();
    for (const TCSVParamItem &record : records) {
        // An empty result from CaptionFunction, or no function at all, keeps the record's own
        // caption.
        std::string caption = CaptionFunction ? CaptionFunction(record.ID) : std::string();
        if (caption.empty())
            caption = record.Caption;
        // The blank and the tab would not show; every other character is shown beside its name.
        if (!record.Character.empty() && record.ID != 15 && record.ID != 16)
            caption += " " + record.Character;
        // The trailing colon marks an entry that takes a parameter in the edit field.
        if (record.TakesParameter)
            caption += ":";
        AddItem(caption, record.Key, record.TakesParameter, record.ID);
    }
    EndUpdate();
}

} // namespace zarnic
