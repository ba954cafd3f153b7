/*
 * Edits a time shift written as a decimal number followed by one unit letter, for example "5h",
 * using a line edit for the number and a combo box for the unit. SetValue splits such a string
 * into both controls while m_setting keeps their change handlers quiet. User edits go through
 * valueChanged(). Both paths end in setValueText(), which stores the string and calls OnChange
 * only when it differs from the stored one. The order of kUnits also fixes the item order that
 * SetUnitCaptions relies on.
 */
#include "controls/TimeShiftEdit.h"

#include "base/QRLByteArrays.h"
#include "controls/IDComboBox.h"
#include "platform/QtText.h"

#include <array>
#include <charconv>

#include <QLineEdit>

namespace zarnic {

namespace {

struct TimeUnit
{
    const char *letter;
    const char *caption;
};

const std::array<TimeUnit, 7> kUnits = {{{"s", "Seconds"},
                                         {"i", "Minutes"},
                                         {"h", "Hours"},
                                         {"d", "Days"},
                                         {"w", "Weeks"},
                                         {"m", "Months"},
                                         {"y", "Years"}}};

// Only the decimal form counts, as the stored value is read back as such: an optional "-" and
// digits, nothing around them.
template <typename Int>
bool isDecimalInteger(const std::string &AText)
{
    Int value = 0;
    const char *end = AText.data() + AText.size();
    // from_chars accepts no leading '+' or blank and reports out-of-range values as an error.
    // Together with the end-pointer check, inputs like "12a", " 3" or too-large numbers are
    // rejected.
    const auto result = std::from_chars(AText.data(), end, value);
    return !AText.empty() && result.ec == std::errc() && result.ptr == end;
}

} // namespace

int32_t TimeShiftUnitWidth(int32_t AWidth)
{
    // Narrow editors give two thirds of their width to the unit and wider ones half, so 150 gives
    // 100 and 151 gives 75.
    return AWidth <= 150 ? AWidth / 3 * 2 : AWidth / 2;
}

TTimeShiftEdit::TTimeShiftEdit(QWidget *AParent) : TEditWithSideControl(AParent)
{
    m_unit = new TIDComboBox(this);
    m_unit->SetAllowEditing(false);
    m_unit->setAccessibleName("Unit");
    m_edit = new QLineEdit(this);
    // The number comes first in the tab order, as it stands first in reading order.
    setTabOrder(m_edit, m_unit);
    connect(m_edit, &QLineEdit::textChanged, this, [this] { valueChanged(); });
    // Both the number and the unit control call the same handler, so a change to either builds a
    // new value string.
    m_unit->OnChange = [this](QObject *) { valueChanged(); };
    // Each unit's letter goes to the combo together with its caption; SetValue selects the unit by
    // that letter, and valueChanged appends it.
    for (size_t i = 0; i < kUnits.size(); ++i)
        m_unit->AddItem(kUnits[i].caption, kUnits[i].letter, static_cast<int32_t>(i));
    // At construction m_value is still empty, so this first call stores "0h" and calls OnChange if
    // it is set.
    SetValue("0h");
    setControls(m_edit, m_unit, QStringLiteral("Number"));
}

void TTimeShiftEdit::SetValue(const std::string &AValue)
{
    // A value needs at least one digit and the unit letter, so shorter strings are ignored.
    if (AValue.size() <= 1)
        return;
    const std::string number = AValue.substr(0, AValue.size() - 1);
    m_setting = true;
    // An invalid number leaves the edit's previous text in place, while the unit letter is still
    // applied.
    if (isDecimalInteger<int64_t>(number))
        m_edit->setText(toQString(number));
    m_unit->SetSelectedStrId(AValue.substr(AValue.size() - 1));
    m_setting = false;
    std::string shown = fromQString(m_edit->text());
    // If the edit text is not a valid number, the number falls back to the stored value's digits,
    // or to "0" when nothing is stored. For example, SetValue("15d") stores "15d".
    if (!isDecimalInteger<int64_t>(shown))
        shown = m_value.empty() ? "0" : m_value.substr(0, m_value.size() - 1);
    setValueText(shown + m_unit->SelectedStrId());
}

void TTimeShiftEdit::valueChanged()
{
    // Skipped while SetValue fills the controls, so the value is stored once, after both controls
    // are set.
    if (m_setting)
        return;
    const std::string number = fromQString(m_edit->text());
    // While the text is not a valid 32-bit number, for example empty during typing, the stored
    // value keeps its last valid form.
    if (isDecimalInteger<int32_t>(number))
        setValueText(number + m_unit->SelectedStrId());
}

void TTimeShiftEdit::setValueText(const std::string &AValue)
{
    if (AValue == m_value)
        return;
    m_value = AValue;
    if (OnChange)
        OnChange(this);
}

// The pairs are in kUnits order, so pair i renames item i; each item text is built from its
// singular and plural forms.
void TTimeShiftEdit::SetUnitCaptions(const std::string &ASecond, const std::string &ASeconds,
                                     const std::string &AMinute, const std::string &AMinutes,
                                     const std::string &AHour, const std::string &AHours,
                                     const std::string &ADay, const std::string &ADays,
                                     const std::string &AWeek, const std::string &AWeeks,
                                     const std::string &AMonth, const std::string &AMonths,
                                     const std::string &AYear, const std::string &AYears)
{
    const std::array<std::pair<const std::string &, const std::string &>, 7> pairs = {{
        {ASecond, ASeconds},
        {AMinute, AMinutes},
        {AHour, AHours},
        {ADay, ADays},
        {AWeek, AWeeks},
        {AMonth, AMonths},
        {AYear, AYears},
    }};
    for (size_t i = 0; i < pairs.size(); ++i)
        m_unit->SetItemText(static_cast<int32_t>(i),
                            CombineSingularPlural(pairs[i].first, pairs[i].second));
}

// The unit control's width is derived from the whole editor's current width through
// TimeShiftUnitWidth.
int32_t TTimeShiftEdit::sideWidth() const
{
    return TimeShiftUnitWidth(width());
}

} // namespace zarnic
