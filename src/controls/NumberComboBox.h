/*
 * A drop-down of the integers from ValueMin to ValueMax; Value is the last number taken, either
 * from SetValue or from the shown text.
 */
#pragma once

#include "controls/ControlEvents.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QComboBox>

namespace zarnic {

// The integers from ValueMin to ValueMax in steps of ValueInterval as a drop-down list.
class TNumberComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TNumberComboBox(QWidget *AParent = nullptr);

    int32_t Value() const { return m_value; }
    // Only a number that is listed is accepted; any other leaves Value as it is.
    void SetValue(int32_t AValue);
    int32_t ValueInterval() const { return m_valueInterval; }
    void SetValueInterval(int32_t AValue);
    int32_t ValueMax() const { return m_valueMax; }
    void SetValueMax(int32_t AValue);
    int32_t ValueMin() const { return m_valueMin; }
    void SetValueMin(int32_t AValue);
    bool AllowEditing() const { return m_allowEditing; }
    void SetAllowEditing(bool AValue);
    std::string ValueAsString() const;
    void SetValueAsString(const std::string &AValue);

    TNotifyEvent OnChange;

protected:
    // Runs on activation and, with AllowEditing, on each edit; it takes the parsed text as Value
    // without a range check and calls OnChange even when parsing fails.
    virtual void Change();

private:
    void fillItems();

    int32_t m_value = 0;
    int32_t m_valueInterval = 1;
    int32_t m_valueMax = 10;
    int32_t m_valueMin = 0;
    bool m_allowEditing = false;
};

} // namespace zarnic
