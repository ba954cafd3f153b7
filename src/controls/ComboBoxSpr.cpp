/*
 * Keeps m_items beside the box's lines so index i of both always means the same entry: addEntry
 * appends to both and Clear empties both. The selected ids are cached in m_selectedIntId and
 * m_selectedStrId, set by the two setters and by Change after a user choice. Captions come either
 * from the global text table by number or from the text given. Lookups by id are linear, and with
 * duplicate ids the first match wins.
 */
#include "controls/ComboBoxSpr.h"

#include "controls/IDComboBox.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <cmath>

#include <QVariant>

namespace zarnic {

namespace {

bool VariantToInt(const QVariant &AValue, int64_t &ANumber)
{
    // Integer and floating-point variants convert; any other kind, such as a string or an empty
    // variant, returns false, which AddItemByTextNumber turns into -1.
    switch (AValue.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
        ANumber = AValue.toLongLong();
        return true;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        ANumber = static_cast<int64_t>(AValue.toULongLong());
        return true;
    case QMetaType::Float:
    case QMetaType::Double: {
        const double value = AValue.toDouble();
        // NaN and infinities are rejected before the cast, which has no defined result for them.
        if (!std::isfinite(value))
            return false;
        // Halves to even, as the platform's conversion of a floating-point variant does.
        ANumber = static_cast<int64_t>(std::nearbyint(value));
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// The string id starts as kNulText, the same none value Clear restores.
TComboBoxSpr::TComboBoxSpr(QWidget *AParent) : QComboBox(AParent), m_selectedStrId(kNulText)
{
    setMaxVisibleItems(8);
    // activated is emitted for user choices only, so setCurrentIndex calls from the setters never
    // run Change or its events.
    connect(this, &QComboBox::activated, this, [this](int) { Change(); });
}

TComboBoxSpr::~TComboBoxSpr()
{
    m_items.clear();
}

int32_t TComboBoxSpr::addEntry(int32_t ATextNumber, const std::string &ACaption,
                               const std::string &AStrId, int32_t AIntId)
{
    m_items.push_back({ATextNumber, AStrId, AIntId, ACaption});
    QString line;
    // A negative number uses the caption, a number inside the table uses that text, and any other
    // number leaves the line empty.
    if (ATextNumber < 0)
        line = toQString(ACaption);
    else if (static_cast<size_t>(ATextNumber) < GlobalTexts.size())
        line = toQString(GlobalTexts[static_cast<size_t>(ATextNumber)]);
    const int before = currentIndex();
    addItem(line);
    // QComboBox selects the first line added to an empty box; going back to -1 keeps "nothing
    // selected" until the user or a setter picks a line.
    if (before < 0 && currentIndex() >= 0)
        setCurrentIndex(-1);
    // The returned index is the entry's position in both m_items and the box.
    return static_cast<int32_t>(m_items.size()) - 1;
}

int32_t TComboBoxSpr::AddItemByTextNumber(const QVariant &ATextNumber, const std::string &AStrId,
                                          int32_t AIntId)
{
    int64_t number = 0;
    if (!VariantToInt(ATextNumber, number))
        return -1;
    const int64_t entry = number + kLibraryTextCount;
    // An entry beyond any table shows an empty line, like a missing text.
    const int32_t textNumber =
        entry >= 0 && entry <= INT32_MAX ? static_cast<int32_t>(entry) : INT32_MAX;
    return addEntry(textNumber, std::string(), AStrId, AIntId);
}

int32_t TComboBoxSpr::AddItemText(const std::string &ACaption, const std::string &AStrId,
                                  int32_t AIntId)
{
    return addEntry(-1, ACaption, AStrId, AIntId);
}

void TComboBoxSpr::Clear()
{
    m_items.clear();
    clear();
    // Resets the cached ids as well, so a cleared box reports no selection; no change events fire.
    m_selectedIntId = -1;
    m_selectedStrId = kNulText;
}

void TComboBoxSpr::SetSelectedIntId(int32_t AId)
{
    // An unchanged id returns early, and an unknown id leaves the selection as it was; neither
    // setter fires OnSelectionChange or OnChange.
    if (AId == m_selectedIntId)
        return;
    const int32_t index = IndexOfIntId(AId);
    if (index < 0)
        return;
    setCurrentIndex(index);
    m_selectedIntId = AId;
    // The string id is taken from the same entry to keep both cached ids in step.
    m_selectedStrId = m_items[index].StrId;
}

void TComboBoxSpr::SetSelectedStrId(const std::string &AId)
{
    if (AId == m_selectedStrId)
        return;
    const int32_t index = IndexOfStrId(AId);
    if (index < 0)
        return;
    setCurrentIndex(index);
    m_selectedStrId = AId;
    m_selectedIntId = m_items[index].IntId;
}

int32_t TComboBoxSpr::IndexOfIntId(int32_t AId) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].IntId == AId)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t TComboBoxSpr::IndexOfStrId(const std::string &AId) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].StrId == AId)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void TComboBoxSpr::Change()
{
    const int32_t index = ComboBoxUserLine(*this);
    // Guards against any index outside m_items before reading the entry.
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return;
    m_selectedIntId = m_items[index].IntId;
    m_selectedStrId = m_items[index].StrId;
    // OnSelectionChange runs before OnChange, and each only when set.
    if (OnSelectionChange)
        OnSelectionChange(this, m_selectedStrId, m_selectedIntId);
    if (OnChange)
        OnChange(this);
}

} // namespace zarnic
