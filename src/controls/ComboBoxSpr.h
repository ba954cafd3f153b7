#pragma once

#include "controls/ControlEvents.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QComboBox>

class QVariant;

namespace zarnic {

struct TComboBoxSprItem
{
    int32_t TextNumber = -1;
    std::string StrId;
    int32_t IntId = 0;
    std::string Caption;
};
using TComboBoxSprItems = std::vector<TComboBoxSprItem>;

using TComboBoxSprChangeNotification =
    std::function<void(QObject *Sender, const std::string &AElementStrID, int32_t AElementIntID)>;

// A drop-down whose lines carry ids and whose captions may come from the program's texts.
class TComboBoxSpr : public QComboBox
{
    Q_OBJECT
public:
    explicit TComboBoxSpr(QWidget *AParent = nullptr);
    ~TComboBoxSpr() override;

    // -1 when ATextNumber holds no number; program text n is table entry n + 975.
    int32_t AddItemByTextNumber(const QVariant &ATextNumber, const std::string &AStrId,
                                int32_t AIntId);
    int32_t AddItemText(const std::string &ACaption, const std::string &AStrId, int32_t AIntId);
    void Clear();
    void SetSelectedIntId(int32_t AId);
    void SetSelectedStrId(const std::string &AId);
    int32_t SelectedIntId() const { return m_selectedIntId; }
    // The none value while nothing is selected.
    const std::string &SelectedStrId() const { return m_selectedStrId; }
    int32_t IndexOfIntId(int32_t AId) const;
    int32_t IndexOfStrId(const std::string &AId) const;
    const TComboBoxSprItems &Items() const { return m_items; }

    TComboBoxSprChangeNotification OnSelectionChange;
    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    int32_t addEntry(int32_t ATextNumber, const std::string &ACaption, const std::string &AStrId,
                     int32_t AIntId);

    TComboBoxSprItems m_items;
    int32_t m_selectedIntId = -1;
    std::string m_selectedStrId;
};

} // namespace zarnic
