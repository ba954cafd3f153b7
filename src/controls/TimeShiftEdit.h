#pragma once

#include "controls/ControlEvents.h"
#include "controls/EditWithButton.h"

#include <cstdint>
#include <string>

class QLineEdit;

namespace zarnic {

class TIDComboBox;

// A number edit with a unit chooser that together give a time span as text: a decimal integer
// followed by one unit letter, "s" seconds, "i" minutes, "h" hours, "d" days, "w" weeks,
// "m" months, "y" years ("15d"). A number the edit cannot read leaves Value as it was.
class TTimeShiftEdit : public TEditWithSideControl
{
    Q_OBJECT
public:
    explicit TTimeShiftEdit(QWidget *AParent = nullptr);

    const std::string &Value() const { return m_value; }
    // Texts of one character change nothing; a number part that is no integer keeps the shown
    // number, a letter that names no unit keeps the shown unit. Fires OnChange when Value
    // changes.
    void SetValue(const std::string &AValue);
    // Singular and plural of each unit, seconds to years.
    void SetUnitCaptions(const std::string &ASecond, const std::string &ASeconds,
                         const std::string &AMinute, const std::string &AMinutes,
                         const std::string &AHour, const std::string &AHours,
                         const std::string &ADay, const std::string &ADays,
                         const std::string &AWeek, const std::string &AWeeks,
                         const std::string &AMonth, const std::string &AMonths,
                         const std::string &AYear, const std::string &AYears);

    QLineEdit *NumberEdit() const { return m_edit; }
    TIDComboBox *UnitChooser() const { return m_unit; }

    TNotifyEvent OnChange;

protected:
    int32_t sideWidth() const override;

private:
    void valueChanged();
    void setValueText(const std::string &AValue);

    TIDComboBox *m_unit = nullptr;
    QLineEdit *m_edit = nullptr;
    std::string m_value;
    bool m_setting = false;
};

// The unit chooser's width in a time-shift edit AWidth wide: two thirds up to 150, half beyond.
int32_t TimeShiftUnitWidth(int32_t AWidth);

} // namespace zarnic
