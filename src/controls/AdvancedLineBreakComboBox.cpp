/*
 * Fills the line-break combo box from the list that GetLineBreakParamItems builds for the twelve
 * show switches. Every change of a switch, one at a time or all at once, rebuilds the items.
 * RefreshItems rebuilds while handing the prior selection to keepLine. A caption comes from
 * CaptionFunction when it returns text, and otherwise from the record. Entries that take a
 * parameter get a trailing colon, and keys are stored lower-cased.
 */
#include "controls/AdvancedLineBreakComboBox.h"

#include "base/Utf8.h"
#include "docs/QRLTextFiles.h"

#include <QComboBox>

namespace zarnic {

TAdvancedLineBreakComboBox::TAdvancedLineBreakComboBox(QWidget *AParent)
    : TIDComboBoxWithEdit(AParent)
{
    // The items are filled first so that there is a first line to select.
    refill();
    SelectFirstItem();
}

void TAdvancedLineBreakComboBox::setSwitch(int AIndex, bool AValue)
{
    // An unchanged switch skips the rebuild.
    if (m_switches[AIndex] == AValue)
        return;
    m_switches[AIndex] = AValue;
    refill();
}

void TAdvancedLineBreakComboBox::SetShowItems(bool AAutoDetect, bool AKeep, bool ASystem,
                                              bool AStandard, bool AExtended, bool ATab,
                                              bool ACustomStr, bool ACustomStrs, bool ACustomCP,
                                              bool ACustomCPs, bool AFixedLineLength, bool ANoChar)
{
    const bool values[12] = {AAutoDetect, AKeep,      ASystem,          AStandard,
                             AExtended,   ATab,       ACustomStr,       ACustomStrs,
                             ACustomCP,   ACustomCPs, AFixedLineLength, ANoChar};
    for (int i = 0; i < 12; ++i)
        m_switches[i] = values[i];
    refill();
}

void TAdvancedLineBreakComboBox::RefreshItems()
{
    // The index and both ids are read before refill clears the list, and handed to keepLine after
    // it.
    const int32_t index = DropDown()->currentIndex();
    const int32_t intId = SelectedIntId();
    const std::string strId = SelectedStrId();
    refill();
    keepLine(index, intId, strId);
}

void TAdvancedLineBreakComboBox::refill()
{
    TLineBreakParamArray records;
    GetLineBreakParamItems(m_switches[0], m_switches[1], m_switches[2], m_switches[3],
                           m_switches[4], m_switches[5], m_switches[6], m_switches[7],
                           m_switches[8], m_switches[9], m_switches[10], m_switches[11], records);
    // BeginUpdate and EndUpdate bracket the Clear and every AddItem call of one rebuild.
    BeginUpdate();
    Clear();
    for (const TLineBreakParamItem &record : records) {
        // It asks for the long caption.
        std::string caption = CaptionFunction ? CaptionFunction(record.ID, true) : std::string();
        if (caption.empty())
            caption = record.Caption;
        if (record.TakesParameter)
            caption += ":";
        AddItem(caption, utf8::LowerCase(record.Key), record.TakesParameter, record.ID);
    }
    EndUpdate();
    refillDone(static_cast<int32_t>(records.size()));
}

} // namespace zarnic
