/*
 * Declares a combo box with an edit field for CSV separator and quote settings. The eleven
 * switches in m_switches decide which groups of entries it lists. Each getter reads one index, and
 * each setter goes through setSwitch, which rebuilds the list only when the value changes.
 * CaptionFunction can replace the caption of any entry.
 */
#pragma once

#include "controls/IDComboBoxWithEdit.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zarnic {

// The caption of an entry by id; an empty result keeps the control's own caption.
using TCSVParamCaptionFunction = std::function<std::string(int32_t AId)>;

// The field separators and quotes of CSV texts, with parameters for custom strings, code points
// and fixed field lengths.
class TCSVParamComboBox : public TIDComboBoxWithEdit
{
    Q_OBJECT
public:
    explicit TCSVParamComboBox(QWidget *AParent = nullptr);

    // Switch indices: 0 auto detect, 1 keep, 2 system field separator, 3 field separators, 4
    // quotes, 5 and 6 custom strings, 7 and 8 custom code points, 9 fixed length, 10 no character.
    bool ShowItemAutoDetect() const { return m_switches[0]; }
    void SetShowItemAutoDetect(bool AValue) { setSwitch(0, AValue); }
    bool ShowItemKeep() const { return m_switches[1]; }
    void SetShowItemKeep(bool AValue) { setSwitch(1, AValue); }
    bool ShowItemFieldSeparatorSystem() const { return m_switches[2]; }
    void SetShowItemFieldSeparatorSystem(bool AValue) { setSwitch(2, AValue); }
    bool ShowItemsFieldSeparators() const { return m_switches[3]; }
    void SetShowItemsFieldSeparators(bool AValue) { setSwitch(3, AValue); }
    bool ShowItemsQuotes() const { return m_switches[4]; }
    void SetShowItemsQuotes(bool AValue) { setSwitch(4, AValue); }
    bool ShowItemCustomStr() const { return m_switches[5]; }
    void SetShowItemCustomStr(bool AValue) { setSwitch(5, AValue); }
    bool ShowItemCustomStrs() const { return m_switches[6]; }
    void SetShowItemCustomStrs(bool AValue) { setSwitch(6, AValue); }
    bool ShowItemCustomCP() const { return m_switches[7]; }
    void SetShowItemCustomCP(bool AValue) { setSwitch(7, AValue); }
    bool ShowItemCustomCPs() const { return m_switches[8]; }
    void SetShowItemCustomCPs(bool AValue) { setSwitch(8, AValue); }
    bool ShowItemFixedLength() const { return m_switches[9]; }
    void SetShowItemFixedLength(bool AValue) { setSwitch(9, AValue); }
    bool ShowItemNoChar() const { return m_switches[10]; }
    void SetShowItemNoChar(bool AValue) { setSwitch(10, AValue); }
    // Sets all switches with one rebuild instead of up to eleven.
    void SetShowItems(bool AAutoDetect, bool AKeep, bool AFieldSeparatorSystem,
                      bool AFieldSeparators, bool AQuotes, bool ACustomStr, bool ACustomStrs,
                      bool ACustomCP, bool ACustomCPs, bool AFixedLength, bool ANoChar);
    // Rebuilds and keeps the selected entry, for example after the texts that CaptionFunction
    // returns have changed.
    void RefreshItems();

    // It is called for each record on every rebuild; assigning it does not rebuild the list, so
    // call RefreshItems afterwards.
    TCSVParamCaptionFunction CaptionFunction;

private:
    // AIndex must be 0 to 10, the indices the accessors use.
    void setSwitch(int AIndex, bool AValue);
    void refill();

    // Only the field-separator switch at index 3 starts true.
    bool m_switches[11] = {false, false, false, true,  false, false,
                           false, false, false, false, false};
};

} // namespace zarnic
