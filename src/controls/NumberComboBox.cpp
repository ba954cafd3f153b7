#include "controls/NumberComboBox.h"

#include "base/QRLBasic.h"
#include "platform/QtText.h"

#include <QLineEdit>

namespace zarnic {

TNumberComboBox::TNumberComboBox(QWidget *AParent) : QComboBox(AParent)
{
    setEditable(false);
    setMaxVisibleItems(15);
    // Typed text never becomes a line of its own: the lines mirror the entries.
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::activated, this, [this](int) { Change(); });
    fillItems();
    setCurrentIndex(0);
}

void TNumberComboBox::fillItems()
{
    const QSignalBlocker blocker(this);
    clear();
    // A step of 0 or less would never reach the end of the range; it counts as 1. The sum is
    // taken in 64 bits so that a range ending near the largest integer still ends.
    const int64_t step = m_valueInterval > 0 ? m_valueInterval : 1;
    int64_t n = m_valueMin;
    do {
        addItem(QString::number(n));
        n += step;
    } while (n <= m_valueMax);
    // Lines added to an empty list would select the first one on their own.
    setCurrentIndex(findText(QString::number(m_value), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TNumberComboBox::SetValue(int32_t AValue)
{
    if (AValue == m_value || AValue < m_valueMin || AValue > m_valueMax)
        return;
    const int index = findText(QString::number(AValue), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    setCurrentIndex(index);
    m_value = AValue;
}

void TNumberComboBox::SetValueInterval(int32_t AValue)
{
    if (AValue == m_valueInterval)
        return;
    m_valueInterval = AValue;
    fillItems();
}

// Once the range is inverted, neither end moves any more.
void TNumberComboBox::SetValueMax(int32_t AValue)
{
    if (AValue == m_valueMax || m_valueMax < m_valueMin)
        return;
    m_valueMax = AValue;
    fillItems();
}

void TNumberComboBox::SetValueMin(int32_t AValue)
{
    if (AValue == m_valueMin || m_valueMax < m_valueMin)
        return;
    m_valueMin = AValue;
    fillItems();
}

void TNumberComboBox::SetAllowEditing(bool AValue)
{
    if (AValue == m_allowEditing)
        return;
    m_allowEditing = AValue;
    setEditable(AValue);
    if (AValue && lineEdit()) {
        lineEdit()->setReadOnly(false);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &) { Change(); });
    }
}

std::string TNumberComboBox::ValueAsString() const
{
    return std::to_string(m_value);
}

void TNumberComboBox::SetValueAsString(const std::string &AValue)
{
    int32_t value = 0;
    if (TryStrToIntEx(AValue, value))
        SetValue(value);
}

void TNumberComboBox::Change()
{
    int32_t value = 0;
    if (TryStrToIntEx(fromQString(currentText()), value))
        m_value = value;
    if (OnChange)
        OnChange(this);
}

} // namespace zarnic
