#include "controls/IDComboBox.h"

#include "base/Utf8.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <algorithm>

#include <QLineEdit>

namespace zarnic {

namespace {

struct TFoldGroup
{
    char16_t Letter;
    std::u16string_view Chars;
};

// Accented Latin letters and their base letters; the upper-case groups are the ones the sort
// key meets, the lower-case ones cover letters without an upper-case form in our mapping.
constexpr TFoldGroup kFoldGroups[] = {
    {u'A', u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6\u01FA\u0100\u0102\u0104"},
    {u'C', u"\u00C7\u0106\u0108\u010A\u010C"},
    {u'D', u"\u0110\u010E"},
    {u'E', u"\u00C8\u00C9\u00CA\u00CB\u0228\u00D0\u0112\u0114\u0116\u0118\u011A"},
    {u'G', u"\u011C\u011E\u0120\u0122\u01E6"},
    {u'H', u"\u0124\u0126"},
    {u'I', u"\u00CC\u00CD\u00CE\u00CF\u0128\u012A\u012C\u012E\u0130"},
    {u'J', u"\u0134"},
    {u'K', u"\u0136\u01E8"},
    {u'L', u"\u0139\u013B\u013D\u013F\u0141"},
    {u'N', u"\u0143\u0145\u0147\u014A\u00D1"},
    {u'O', u"\u014C\u014E\u0150\u0152\u00D2\u00D3\u00D4\u00D5\u00D6\u00D8\u01A0"},
    {u'R', u"\u0154\u0156\u0158"},
    {u'S', u"\u015A\u015C\u015E\u0160\u0218"},
    {u'T', u"\u0162\u0164\u0166\u021A"},
    {u'U', u"\u0168\u016A\u016C\u016E\u0170\u0172\u01AF\u00D9\u00DA\u00DB\u00DC"},
    {u'W', u"\u0174"},
    {u'Y', u"\u0176\u0178\u00DD"},
    {u'Z', u"\u0179\u017B\u017D"},
    {u'a', u"\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6\u01FB\u0101\u0103\u0105"},
    {u'c', u"\u00E7\u0107\u0109\u010B\u010D"},
    {u'd', u"\u0111\u010F"},
    {u'e', u"\u00E8\u00E9\u00EA\u00EB\u0229\u00F0\u0113\u0115\u0117\u0119\u011B"},
    {u'g', u"\u011D\u011F\u0121\u0123\u01E7"},
    {u'h', u"\u0125\u0127"},
    {u'i', u"\u00EC\u00ED\u00EE\u00EF\u0129\u012B\u012D\u012F"},
    {u'j', u"\u0135"},
    {u'k', u"\u0137\u01E9"},
    {u'l', u"\u013A\u013C\u013E\u0140\u0142"},
    {u'n', u"\u0144\u0146\u0148\u014B\u00F1"},
    {u'o', u"\u014D\u014F\u0151\u0153\u00F2\u00F3\u00F4\u00F5\u00F6\u00F8\u01A1"},
    {u'r', u"\u0155\u0157\u0159"},
    {u's', u"\u015B\u015D\u015F\u0161\u0219"},
    {u't', u"\u0163\u0165\u0167\u021B"},
    {u'u', u"\u0169\u016B\u016D\u016F\u0171\u0173\u01B0\u00F9\u00FA\u00FB\u00FC"},
    {u'w', u"\u0175"},
    {u'y', u"\u0177\u00FF\u00FD"},
    {u'z', u"\u017A\u017C\u017E"},
};

// Stands in for the shared accent folding until the base library offers it.
std::string FoldAccents(std::string_view AText)
{
    std::string result;
    result.reserve(AText.size());
    size_t pos = 0;
    while (pos < AText.size()) {
        const utf8::DecodedChar ch = utf8::Decode(AText, pos);
        if (ch.Length <= 0 || ch.CodePoint == 0)
            break;
        uint32_t cp = ch.CodePoint;
        if (cp >= 0x80 && cp <= 0xFFFF) {
            for (const TFoldGroup &group : kFoldGroups) {
                if (group.Chars.find(static_cast<char16_t>(cp)) != std::u16string_view::npos) {
                    cp = group.Letter;
                    break;
                }
            }
        }
        if (cp < 0x80)
            result += static_cast<char>(cp);
        else if (cp == ch.CodePoint)
            result.append(AText.substr(pos, static_cast<size_t>(ch.Length)));
        else
            utf8::Encode(cp, result);
        pos += static_cast<size_t>(ch.Length);
    }
    return result;
}

} // namespace

std::string IDComboBoxSortKey(std::string_view ACaption)
{
    return FoldAccents(utf8::UpperCase(ACaption));
}

int32_t ComboBoxUserLine(const QComboBox &ABox)
{
    const int index = ABox.currentIndex();
    if (!ABox.isEditable())
        return index;
    const QString text = ABox.currentText();
    if (index >= 0 && ABox.itemText(index) == text)
        return index;
    return ABox.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

TIDComboBox::TIDComboBox(QWidget *AParent) : QComboBox(AParent)
{
    setMaxVisibleItems(16);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::activated, this, [this](int) { Change(); });
}

TIDComboBox::~TIDComboBox()
{
    m_items.clear();
}

int32_t TIDComboBox::AddItemRecord(int32_t ATextNumber, const std::string &ACaption,
                                   const std::string &AStrID, int32_t AIntID)
{
    m_items.push_back({ATextNumber, AStrID, AIntID, ACaption, std::string()});
    // A new line must not become the current line on its own.
    const int before = currentIndex();
    addItem(QString());
    if (before < 0 && currentIndex() >= 0)
        setCurrentIndex(-1);
    return Count() - 1;
}

int32_t TIDComboBox::AddItem(const std::string &ACaption, const std::string &AStrID, int32_t AIntID)
{
    const int32_t index = AddItemRecord(-1, ACaption, AStrID, AIntID);
    setItemText(index, toQString(ACaption));
    return index;
}

int32_t TIDComboBox::AddItemWithTextIndex(int32_t ATextNumber, const std::string &AStrID,
                                          int32_t AIntID)
{
    return AddItemRecord(ATextNumber, std::string(), AStrID, AIntID);
}

bool TIDComboBox::DeleteItem(int32_t AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return false;
    m_items.erase(m_items.begin() + AIndex);
    removeItem(AIndex);
    selectLine(AIndex < Count() ? AIndex : Count() - 1);
    Change();
    return true;
}

bool TIDComboBox::DeleteItemsByID(const std::string &AStrID, int32_t AIntID)
{
    bool result = false;
    for (int32_t i = Count() - 1; i >= 0; --i) {
        if (m_items[i].StrID == AStrID && m_items[i].IntID == AIntID)
            result = DeleteItem(i);
    }
    return result;
}

void TIDComboBox::BeginUpdate()
{
    if (m_updateCount++ == 0)
        setUpdatesEnabled(false);
}

void TIDComboBox::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0) {
        setUpdatesEnabled(true);
        update();
    }
}

void TIDComboBox::Clear()
{
    m_items.clear();
    clear();
    m_selectedIntId = -1;
    m_selectedStrId.clear();
}

int32_t TIDComboBox::SelectFirstItem()
{
    if (m_items.empty())
        return -1;
    SetSelectedIntId(m_items[0].IntID);
    return m_items[0].IntID;
}

void TIDComboBox::SetSelectedIntId(int32_t AValue)
{
    if (AValue == m_selectedIntId)
        return;
    const int32_t index = IndexOfIntID(AValue);
    if (index < 0)
        return;
    selectLine(index);
    m_selectedIntId = AValue;
    m_selectedStrId = m_items[index].StrID;
}

void TIDComboBox::SetSelectedStrId(const std::string &AValue)
{
    if (AValue == m_selectedStrId)
        return;
    const int32_t index = IndexOfStrID(AValue);
    if (index < 0)
        return;
    selectLine(index);
    m_selectedStrId = AValue;
    m_selectedIntId = m_items[index].IntID;
}

void TIDComboBox::SetSorted(bool AValue)
{
    if (AValue)
        SortItems();
    m_sorted = AValue;
}

void TIDComboBox::SetAllowEditing(bool AValue)
{
    if (AValue == isEditable())
        return;
    setEditable(AValue);
    if (AValue && lineEdit()) {
        // Typing counts as a change of the user's choice.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &) { Change(); });
    }
}

int32_t TIDComboBox::GetItemTextIndex(int32_t AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? m_items[AIndex].TextNumber : -1;
}

std::string TIDComboBox::GetItemCaption(int32_t AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? m_items[AIndex].Caption : std::string();
}

int32_t TIDComboBox::GetItemIntID(int32_t AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? m_items[AIndex].IntID : -1;
}

void TIDComboBox::SetItemText(int32_t AIndex, const std::string &AText)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    m_items[AIndex].Caption = AText;
    setItemText(AIndex, toQString(AText));
    if (m_items[AIndex].IntID == m_selectedIntId) {
        if (isEditable())
            setEditText(toQString(AText));
        else if (currentIndex() == AIndex)
            update();
    }
}

int32_t TIDComboBox::IndexOfIntID(int32_t AIntID) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        if (m_items[i].IntID == AIntID)
            return i;
    }
    return -1;
}

int32_t TIDComboBox::IndexOfStrID(const std::string &AStrID) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        if (m_items[i].StrID == AStrID)
            return i;
    }
    return -1;
}

int32_t TIDComboBox::IndexOfIDs(int32_t AIntID, const std::string &AStrID) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        if (m_items[i].IntID == AIntID && m_items[i].StrID == AStrID)
            return i;
    }
    return -1;
}

void TIDComboBox::SortItems()
{
    if (Count() < 2 || Count() != count())
        return;
    std::vector<std::pair<std::string, TIDComboBoxItem>> keyed;
    keyed.reserve(m_items.size());
    for (int32_t i = 0; i < Count(); ++i) {
        m_items[i].SortKey = fromQString(itemText(i));
        keyed.emplace_back(IDComboBoxSortKey(m_items[i].SortKey), m_items[i]);
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int32_t i = 0; i < Count(); ++i) {
        m_items[i] = keyed[i].second;
        setItemText(i, toQString(m_items[i].SortKey));
    }
    const int32_t index = IndexOfIDs(m_selectedIntId, m_selectedStrId);
    if (index >= 0)
        selectLine(index);
}

void TIDComboBox::Change()
{
    const int32_t index = ComboBoxUserLine(*this);
    if (index < 0 || index >= Count())
        return;
    m_selectedIntId = m_items[index].IntID;
    m_selectedStrId = m_items[index].StrID;
    if (OnSelectionChange)
        OnSelectionChange(this, m_selectedStrId, m_selectedIntId);
    if (OnChange)
        OnChange(this);
}

void TIDComboBox::selectLine(int32_t AIndex)
{
    setCurrentIndex(AIndex);
}

} // namespace zarnic
