/*
 * Keeps a parallel list of records (text number, caption, string and integer IDs) in step with the
 * combo box's lines, so line i always describes record i. Lines are added, removed and sorted
 * together with their records, and the remembered selected IDs are restored by looking the records
 * up again. The user's choice reaches the remembered IDs only through Change, which runs on
 * activation and, in editable mode, on typing. Programmatic selection goes through selectLine and
 * fires no callbacks.
 */
#include "controls/IDComboBox.h"

#include "base/QRLByteArrays.h"
#include "base/Utf8.h"
#include "platform/QtText.h"

#include <algorithm>

#include <QLineEdit>

namespace zarnic {

// Captions are uppercased before accents are folded, so sorting ignores both case and accents.
std::string IDComboBoxSortKey(std::string_view ACaption)
{
    return FoldAccentedLetters(utf8::UpperCase(ACaption));
}

// For an editable box the typed text decides. The current index counts only if its text still
// matches exactly. Otherwise the first exact, case-sensitive match is used, and -1 means the typed
// text matches no line.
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
    // Typed text never becomes a line of its own: the lines mirror the entries.
    setInsertPolicy(QComboBox::NoInsert);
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
    // The line starts with empty text. AddItem fills it in afterwards, and AddItemWithTextIndex
    // leaves it empty.
    addItem(QString());
    // Adding the first line to an empty box can make it current; this resets it so the box still
    // shows no choice.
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
    // Keeps the same position, which now holds the next line, or falls back to the new last line.
    // With no lines left this selects -1, and Change then returns early.
    selectLine(AIndex < Count() ? AIndex : Count() - 1);
    Change();
    return true;
}

bool TIDComboBox::DeleteItemsByID(const std::string &AStrID, int32_t AIntID)
{
    bool result = false;
    // Walks backwards so that deleting line i does not shift the lines still to be checked. The
    // result is true if any line was deleted.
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
    // Calls nest: only the outermost EndUpdate re-enables painting, and unmatched EndUpdate calls
    // are ignored.
    if (m_updateCount > 0 && --m_updateCount == 0) {
        setUpdatesEnabled(true);
        update();
    }
}

void TIDComboBox::Clear()
{
    m_items.clear();
    clear();
    // Uses -1 and an empty string to mean no selection, matching what Change and the setters
    // compare against.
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
    // The early return compares against the remembered ID, not the visible line. It also means an
    // unknown ID leaves both the line and the remembered IDs untouched.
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
    // Sorting happens once, when the flag is switched on.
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
    // Sorts only when the records and the lines are in step.
    if (Count() < 2 || Count() != count())
        return;
    std::vector<std::pair<std::string, TIDComboBoxItem>> keyed;
    keyed.reserve(m_items.size());
    for (int32_t i = 0; i < Count(); ++i) {
        // The key is taken from the line's displayed text, so captions set with SetItemText or
        // shown by other means are what gets sorted. That text is then written back in the new
        // order.
        m_items[i].SortKey = fromQString(itemText(i));
        keyed.emplace_back(IDComboBoxSortKey(m_items[i].SortKey), m_items[i]);
    }
    // std::sort is not stable, so lines with equal folded keys, such as "É" and "e", may end up in
    // either order.
    std::sort(keyed.begin(), keyed.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int32_t i = 0; i < Count(); ++i) {
        m_items[i] = keyed[i].second;
        setItemText(i, toQString(m_items[i].SortKey));
    }
    // Both IDs are matched, so after the reorder the same record is found again even when IDs
    // repeat.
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
    // OnSelectionChange runs before OnChange, and both see the IDs already updated.
    if (OnSelectionChange)
        OnSelectionChange(this, m_selectedStrId, m_selectedIntId);
    if (OnChange)
        OnChange(this);
}

void TIDComboBox::selectLine(int32_t AIndex)
{
    // setCurrentIndex does not emit activated, so selecting from code never reaches Change.
    setCurrentIndex(AIndex);
}

} // namespace zarnic
