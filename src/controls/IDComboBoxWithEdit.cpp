/*
 * Keeps a vector of items parallel to the lines of an inner non-editable drop-down, line i showing
 * item i, with a line edit below that is visible only while the selected item takes a parameter.
 * The selection is held as an int id and a string id; for a parameter item the string id is the
 * item's id followed by the edit text, which is also stored on the item so that picking it again
 * restores that text. User picks and edits go through handleChange, which updates the ids and
 * fires OnChange, while the setters move the drop-down without firing it. Sorting reorders items
 * and lines together and then finds the selection again.
 */
#include "controls/IDComboBoxWithEdit.h"

#include "base/Utf8.h"
#include "controls/IDComboBox.h"
#include "platform/QtText.h"

#include <algorithm>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zarnic {

namespace {

// The text minus the first occurrence of the id, case ignored.
std::string RemoveFirstIgnoreCase(const std::string &AText, const std::string &AId)
{
    if (AId.empty())
        return AText;
    const std::string text = utf8::LowerCase(AText);
    const std::string id = utf8::LowerCase(AId);
    // Example: for the text "Size=12" and the id "SIZE=", the lowered texts match at 0 and the
    // original bytes after the id remain, giving "12".
    const size_t pos = text.find(id);
    // Lower-casing keeps the byte lengths of the texts the ids are made of; fall back to the
    // exact text when it did not.
    if (pos == std::string::npos || text.size() != AText.size() || id.size() != AId.size())
        return AText.starts_with(AId) ? AText.substr(AId.size()) : AText;
    return AText.substr(0, pos) + AText.substr(pos + AId.size());
}

} // namespace

// The widget itself takes no focus and hands it to the drop-down through the focus proxy; the edit
// starts hidden, and the trailing stretch keeps both controls at the top.
TIDComboBoxWithEdit::TIDComboBoxWithEdit(QWidget *AParent) : QWidget(AParent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(100, height());
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(m_controlSpacing);
    m_dropDown = new QComboBox(this);
    m_dropDown->setEditable(false);
    m_dropDown->setMaxVisibleItems(16);
    m_edit = new QLineEdit(this);
    m_edit->hide();
    m_layout->addWidget(m_dropDown);
    m_layout->addWidget(m_edit);
    m_layout->addStretch(1);
    setFocusProxy(m_dropDown);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // QComboBox::activated and QLineEdit::textEdited fire only on user actions, so setCurrentIndex
    // and setText in the setters never reach handleChange.
    connect(m_dropDown, &QComboBox::activated, this, [this](int) { handleChange(false); });
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &) { handleChange(true); });
}

void TIDComboBoxWithEdit::BeginUpdate()
{
    // Nesting counter: only the outermost BeginUpdate turns painting off, and only the matching
    // EndUpdate turns it back on; an EndUpdate without a BeginUpdate is ignored.
    if (m_updateCount++ == 0)
        m_dropDown->setUpdatesEnabled(false);
}

void TIDComboBoxWithEdit::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0) {
        m_dropDown->setUpdatesEnabled(true);
        update();
    }
}

int32_t TIDComboBoxWithEdit::AddItem(const std::string &ACaption, const std::string &AStrID,
                                     bool ATakesParameter, int32_t AIntID)
{
    // The number stays -1 and the parameter starts empty; item and line are both appended, so they
    // share the returned index.
    m_items.push_back(
        {-1, AStrID, AIntID, ACaption, std::string(), ATakesParameter, std::string()});
    // QComboBox makes the first added line current, so when nothing was selected before, the
    // selection is cleared again and adding never selects an item.
    const int before = m_dropDown->currentIndex();
    m_dropDown->addItem(toQString(ACaption));
    if (before < 0 && m_dropDown->currentIndex() >= 0)
        m_dropDown->setCurrentIndex(-1);
    return Count() - 1;
}

void TIDComboBoxWithEdit::Clear()
{
    // Items and lines are cleared together so that indexes stay aligned.
    m_items.clear();
    m_dropDown->clear();
    m_selectedIntId = -1;
    m_selectedStrId.clear();
}

int32_t TIDComboBoxWithEdit::SelectFirstItem()
{
    if (m_items.empty())
        return -1;
    // Returns the first item's int id, not its index.
    SetSelectedIntId(m_items[0].IntID);
    return m_items[0].IntID;
}

void TIDComboBoxWithEdit::SetSelectedIntId(int32_t AValue)
{
    // The first item with the id wins, and an unknown id leaves the selection as it was; the
    // edit's text and visibility are not touched here.
    if (AValue == m_selectedIntId)
        return;
    for (int32_t i = 0; i < Count(); ++i) {
        if (m_items[i].IntID == AValue) {
            m_dropDown->setCurrentIndex(i);
            m_selectedIntId = AValue;
            m_selectedStrId = m_items[i].StrID;
            return;
        }
    }
}

// Returns the first item whose string id equals AValue or, for a parameter item, is a prefix of
// it, lower-cased unless case-sensitive ids are on. Example: "size=10" matches a parameter item
// with id "size=", but not a plain one.
int32_t TIDComboBoxWithEdit::matchStrId(const std::string &AValue, bool ARequireIntId) const
{
    const std::string value = m_caseSensitiveStrIds ? AValue : utf8::LowerCase(AValue);
    for (int32_t i = 0; i < Count(); ++i) {
        const TIDComboBoxWithEditItem &item = m_items[i];
        if (ARequireIntId && item.IntID != m_selectedIntId)
            continue;
        const std::string id = m_caseSensitiveStrIds ? item.StrID : utf8::LowerCase(item.StrID);
        if (value == id || (item.TakesParameter && value.starts_with(id)))
            return i;
    }
    return -1;
}

void TIDComboBoxWithEdit::SetSelectedStrId(const std::string &AValue)
{
    if (AValue == m_selectedStrId)
        return;
    const int32_t index = matchStrId(AValue, false);
    if (index < 0)
        return;
    m_dropDown->setCurrentIndex(index);
    m_selectedIntId = m_items[index].IntID;
    // The stored string id is the whole value given, parameter included.
    m_selectedStrId = AValue;
    TIDComboBoxWithEditItem &item = m_items[index];
    if (item.TakesParameter) {
        // Kept with the item, so that picking the item again brings the loaded text back.
        item.Parameter = RemoveFirstIgnoreCase(AValue, item.StrID);
        const QSignalBlocker blocker(m_edit);
        m_edit->setText(toQString(item.Parameter));
    }
    m_edit->setVisible(item.TakesParameter);
}

void TIDComboBoxWithEdit::SetSorted(bool AValue)
{
    // Turning sorting off keeps the current order, and AddItem does not re-sort.
    m_sorted = AValue;
    if (AValue)
        sortItems();
}

void TIDComboBoxWithEdit::SetControlSpacing(int32_t AValue)
{
    m_controlSpacing = AValue;
    m_layout->setSpacing(AValue);
}

void TIDComboBoxWithEdit::refillDone(int32_t ARowCount)
{
    // Zero or a negative count keeps the previous number of visible rows.
    if (ARowCount > 0)
        m_dropDown->setMaxVisibleItems(ARowCount);
}

void TIDComboBoxWithEdit::keepLine(int32_t AIndex, int32_t AIntId, const std::string &AStrId)
{
    // The ids are taken as given, not read from the item.
    if (AIndex < 0 || AIndex >= Count())
        return;
    m_dropDown->setCurrentIndex(AIndex);
    m_selectedIntId = AIntId;
    m_selectedStrId = AStrId;
}

void TIDComboBoxWithEdit::handleChange(bool AEditChanged)
{
    // A pick (AEditChanged false) writes the item's stored parameter into the edit; typing (true)
    // stores the edit text on the item. Example: id "size=" with edit text "10" gives "size=10".
    // OnChange fires even when no line is current.
    const int32_t index = m_dropDown->currentIndex();
    if (index >= 0 && index < Count()) {
        TIDComboBoxWithEditItem &item = m_items[index];
        m_selectedIntId = item.IntID;
        if (item.TakesParameter) {
            if (AEditChanged) {
                item.Parameter = fromQString(m_edit->text());
            } else {
                const QSignalBlocker blocker(m_edit);
                m_edit->setText(toQString(item.Parameter));
            }
            m_selectedStrId = item.StrID + item.Parameter;
        } else {
            m_selectedStrId = item.StrID;
        }
        m_edit->setVisible(item.TakesParameter);
    }
    if (OnChange)
        OnChange(this);
}

void TIDComboBoxWithEdit::sortItems()
{
    // Needs at least two items and exactly one line per item; otherwise nothing is reordered.
    if (Count() < 2 || Count() != m_dropDown->count())
        return;
    std::vector<std::pair<std::string, TIDComboBoxWithEditItem>> keyed;
    keyed.reserve(m_items.size());
    for (int32_t i = 0; i < Count(); ++i) {
        // The key comes from the line's shown text, which DropDown() callers may have changed;
        // that text is saved so that it can be written back after reordering.
        m_items[i].SortCaption = fromQString(m_dropDown->itemText(i));
        keyed.emplace_back(IDComboBoxSortKey(m_items[i].SortCaption), m_items[i]);
    }
    // std::sort is not stable, so lines with equal keys may change places.
    std::sort(keyed.begin(), keyed.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int32_t i = 0; i < Count(); ++i) {
        m_items[i] = keyed[i].second;
        m_dropDown->setItemText(i, toQString(m_items[i].SortCaption));
    }
    // The old index no longer points at the selection, so it is found again by string id among
    // items with the selected int id; with no match the current index stays.
    const int32_t index = matchStrId(m_selectedStrId, true);
    if (index >= 0)
        m_dropDown->setCurrentIndex(index);
}

} // namespace zarnic
