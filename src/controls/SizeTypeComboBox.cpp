/*
 * A non-editable combo box whose item indices equal the TSizeType values, from best unit to TB. A
 * user's pick stores the new type and fires both callbacks; SetSizeType changes the selection
 * without firing them.
 */
#include "controls/SizeTypeComboBox.h"

#include "platform/QtText.h"
namespace zarnic {

TSizeTypeComboBox::TSizeTypeComboBox(QWidget *AParent) : QComboBox(AParent)
{
    setEditable(false);
    for (const char *line : {"Best Unit", "Byte", "KB", "MB", "GB", "TB"})
        addItem(QString::fromLatin1(line));
    // activated fires only for user choices, so setCurrentIndex calls never reach Change.
    connect(this, &QComboBox::activated, this, [this](int) { Change(); });
    SetSizeType(sizeTypeBestUnit);
}

void TSizeTypeComboBox::SetSizeType(TSizeType AValue)
{
    // Values outside the enum's range are ignored, and the current selection stays.
    if (AValue < sizeTypeBestUnit || AValue > sizeTypeTB)
        return;
    m_sizeType = AValue;
    setCurrentIndex(static_cast<int>(AValue));
}

void TSizeTypeComboBox::SetSizeTypeAsString(const std::string &AValue)
{
    SetSizeType(StrToSizeType(AValue, sizeTypeBestUnit));
}

void TSizeTypeComboBox::SetStrBestUnit(const std::string &AValue)
{
    if (AValue == m_strBestUnit)
        return;
    m_strBestUnit = AValue;
    // Only the caption of item 0 changes; it still stands for sizeTypeBestUnit.
    setItemText(0, toQString(AValue));
}

void TSizeTypeComboBox::Change()
{
    const int index = currentIndex();
    if (index < 0)
        return;
    m_sizeType = static_cast<TSizeType>(index);
    if (OnSelectionChange)
        OnSelectionChange(this, m_sizeType);
    if (OnChange)
        OnChange(this);
}

} // namespace zarnic
