#pragma once

#include "controls/ControlEvents.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QComboBox>

namespace zarnic {

struct TIDComboBoxItem
{
    int32_t TextNumber = -1;
    std::string StrID;
    int32_t IntID = 0;
    std::string Caption;
    std::string SortKey;
};
using TIDComboBoxItems = std::vector<TIDComboBoxItem>;

using TIDComboBoxChangeNotification =
    std::function<void(QObject *Sender, const std::string &AElementStrID, int32_t AElementIntID)>;

// A drop-down whose lines carry a string ID and an integer ID; entry i is line i.
class TIDComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TIDComboBox(QWidget *AParent = nullptr);
    ~TIDComboBox() override;

    int32_t AddItem(const std::string &ACaption, const std::string &AStrID, int32_t AIntID);
    // The line stays empty until SetItemText puts the language text on it.
    int32_t AddItemWithTextIndex(int32_t ATextNumber, const std::string &AStrID, int32_t AIntID);
    bool DeleteItem(int32_t AIndex);
    // False when no entry matched both IDs.
    bool DeleteItemsByID(const std::string &AStrID, int32_t AIntID);
    void BeginUpdate();
    void EndUpdate();
    void Clear();
    // -1 without entries.
    int32_t SelectFirstItem();

    int32_t SelectedIntId() const { return m_selectedIntId; }
    void SetSelectedIntId(int32_t AValue);
    const std::string &SelectedStrId() const { return m_selectedStrId; }
    void SetSelectedStrId(const std::string &AValue);
    bool Sorted() const { return m_sorted; }
    virtual void SetSorted(bool AValue);
    bool AllowEditing() const { return isEditable(); }
    void SetAllowEditing(bool AValue);
    int32_t DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int32_t AValue) { setMaxVisibleItems(AValue); }

    // -1, "" and -1 for an index outside the entries.
    int32_t GetItemTextIndex(int32_t AIndex) const;
    std::string GetItemCaption(int32_t AIndex) const;
    int32_t GetItemIntID(int32_t AIndex) const;
    void SetItemText(int32_t AIndex, const std::string &AText);
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    int32_t GetCount() const { return Count(); }
    int32_t IndexOfIntID(int32_t AIntID) const;
    int32_t IndexOfStrID(const std::string &AStrID) const;
    int32_t IndexOfIDs(int32_t AIntID, const std::string &AStrID) const;
    void SortItems();
    const TIDComboBoxItems &Items() const { return m_items; }

    TIDComboBoxChangeNotification OnSelectionChange;
    TNotifyEvent OnChange;

protected:
    // The user picked or typed a line.
    virtual void Change();

private:
    int32_t AddItemRecord(int32_t ATextNumber, const std::string &ACaption,
                          const std::string &AStrID, int32_t AIntID);
    void selectLine(int32_t AIndex);

    TIDComboBoxItems m_items;
    int32_t m_selectedIntId = -1;
    std::string m_selectedStrId;
    bool m_sorted = false;
    int32_t m_updateCount = 0;
};

// The key by which the ID drop-downs sort their lines: upper case with accented letters folded
// to their base letters, compared bytewise.
std::string IDComboBoxSortKey(std::string_view ACaption);

// The line a user's action left in a combo box: the current index of a drop-down list, the line
// whose text equals the typed text of an editable one, -1 for none.
int32_t ComboBoxUserLine(const QComboBox &ABox);

} // namespace zarnic
