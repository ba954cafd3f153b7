#pragma once

#include "controls/ControlEvents.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace zarnic {

struct TIDComboBoxWithEditItem
{
    int32_t Number = -1;
    std::string StrID;
    int32_t IntID = 0;
    std::string Caption;
    std::string SortCaption;
    bool TakesParameter = false;
    std::string Parameter;
};
using TIDComboBoxWithEditItems = std::vector<TIDComboBoxWithEditItem>;

// A drop-down of items with ids; an item that takes a parameter shows an edit below, whose text
// is appended to the item's string id.
class TIDComboBoxWithEdit : public QWidget
{
    Q_OBJECT
public:
    explicit TIDComboBoxWithEdit(QWidget *AParent = nullptr);

    void BeginUpdate();
    void EndUpdate();
    int32_t AddItem(const std::string &ACaption, const std::string &AStrID, bool ATakesParameter,
                    int32_t AIntID);
    void Clear();
    // -1 when there are no items.
    int32_t SelectFirstItem();

    int32_t SelectedIntId() const { return m_selectedIntId; }
    void SetSelectedIntId(int32_t AValue);
    const std::string &SelectedStrId() const { return m_selectedStrId; }
    void SetSelectedStrId(const std::string &AValue);
    bool CaseSensitiveStrIds() const { return m_caseSensitiveStrIds; }
    void SetCaseSensitiveStrIds(bool AValue) { m_caseSensitiveStrIds = AValue; }
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool AValue);
    int32_t ControlSpacing() const { return m_controlSpacing; }
    void SetControlSpacing(int32_t AValue);
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    const TIDComboBoxWithEditItems &Items() const { return m_items; }

    QComboBox *DropDown() const { return m_dropDown; }
    QLineEdit *Edit() const { return m_edit; }

    TNotifyEvent OnChange;

protected:
    // After a refill: the drop-down shows ARowCount rows at once (0 leaves it).
    void refillDone(int32_t ARowCount);
    // After a refill: the line at AIndex is selected again with the ids it had.
    void keepLine(int32_t AIndex, int32_t AIntId, const std::string &AStrId);

private:
    void handleChange(bool AEditChanged);
    int32_t matchStrId(const std::string &AValue, bool ARequireIntId) const;
    void showEditFor(int32_t AIndex);
    void sortItems();

    int32_t m_selectedIntId = -1;
    std::string m_selectedStrId;
    bool m_caseSensitiveStrIds = false;
    bool m_sorted = false;
    int32_t m_controlSpacing = 5;
    TIDComboBoxWithEditItems m_items;
    QLineEdit *m_edit = nullptr;
    QComboBox *m_dropDown = nullptr;
    QVBoxLayout *m_layout = nullptr;
    int32_t m_updateCount = 0;
};

} // namespace zarnic
