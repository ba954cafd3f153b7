/*
 * Declares a combo box of line-break choices, derived from TIDComboBoxWithEdit, whose entries are
 * chosen by twelve switches. Each switch has one slot in m_switches. Its ShowItem getter reads
 * that slot, and its setter writes through setSwitch, which rebuilds the list when the value
 * changes. SetShowItems sets all twelve and rebuilds once. CaptionFunction is read only while the
 * list is rebuilt, so setting it takes effect at the next rebuild, such as RefreshItems.
 */
#pragma once

#include "controls/IDComboBoxWithEdit.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zarnic {

// The caption of an entry by id; an empty result keeps the control's own caption.
using TAdvancedLineBreakCaptionFunction = std::function<std::string(int32_t AId, bool ALong)>;

// The line-break choices with parameters (custom strings, code points, fixed line lengths).
class TAdvancedLineBreakComboBox : public TIDComboBoxWithEdit
{
    Q_OBJECT
public:
    // Builds the list with the default switches and selects its first entry, before any caller can
    // set CaptionFunction.
    explicit TAdvancedLineBreakComboBox(QWidget *AParent = nullptr);

    bool ShowItemAutoDetect() const { return m_switches[0]; }
    void SetShowItemAutoDetect(bool AValue) { setSwitch(0, AValue); }
    bool ShowItemKeep() const { return m_switches[1]; }
    void SetShowItemKeep(bool AValue) { setSwitch(1, AValue); }
    bool ShowItemSystem() const { return m_switches[2]; }
    void SetShowItemSystem(bool AValue) { setSwitch(2, AValue); }
    bool ShowItemsStandard() const { return m_switches[3]; }
    void SetShowItemsStandard(bool AValue) { setSwitch(3, AValue); }
    bool ShowItemsExtended() const { return m_switches[4]; }
    void SetShowItemsExtended(bool AValue) { setSwitch(4, AValue); }
    bool ShowItemTab() const { return m_switches[5]; }
    void SetShowItemTab(bool AValue) { setSwitch(5, AValue); }
    bool ShowItemCustomStr() const { return m_switches[6]; }
    void SetShowItemCustomStr(bool AValue) { setSwitch(6, AValue); }
    bool ShowItemCustomStrs() const { return m_switches[7]; }
    void SetShowItemCustomStrs(bool AValue) { setSwitch(7, AValue); }
    bool ShowItemCustomCP() const { return m_switches[8]; }
    void SetShowItemCustomCP(bool AValue) { setSwitch(8, AValue); }
    bool ShowItemCustomCPs() const { return m_switches[9]; }
    void SetShowItemCustomCPs(bool AValue) { setSwitch(9, AValue); }
    bool ShowItemFixedLineLength() const { return m_switches[10]; }
    void SetShowItemFixedLineLength(bool AValue) { setSwitch(10, AValue); }
    bool ShowItemNoChar() const { return m_switches[11]; }
    void SetShowItemNoChar(bool AValue) { setSwitch(11, AValue); }
    void SetShowItems(bool AAutoDetect, bool AKeep, bool ASystem, bool AStandard, bool AExtended,
                      bool ATab, bool ACustomStr, bool ACustomStrs, bool ACustomCP, bool ACustomCPs,
                      bool AFixedLineLength, bool ANoChar);
    // Rebuilds with the current switches, for instance after CaptionFunction changed, passing the
    // old selection to keepLine.
    void RefreshItems();

    // An empty function leaves every record's own caption.
    TAdvancedLineBreakCaptionFunction CaptionFunction;

private:
    void setSwitch(int AIndex, bool AValue);
    void refill();

    // Each index matches the order of SetShowItems' parameters and of GetLineBreakParamItems'
    // arguments. By default only the standard and extended entries, 3 and 4, are shown.
    bool m_switches[12] = {false, false, false, true,  true,  false,
                           false, false, false, false, false, false};
};

} // namespace zarnic
