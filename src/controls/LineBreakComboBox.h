#pragma once

#include "controls/ControlEvents.h"

#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QComboBox>

namespace zarnic {

using TLineBreakComboBoxChangeNotification =
    std::function<void(QObject *Sender, int32_t ALineBreak)>;
// The caption of a line-break id, long or short.
using TLineBreakCaptionFunction = std::function<std::string(int32_t ALineBreak, bool ALong)>;

// The line breaks text files can be written with, optionally with auto, keep and system first.
class TLineBreakComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TLineBreakComboBox(QWidget *AParent = nullptr);

    int32_t LineBreak() const { return m_lineBreak; }
    // A line break without a line, or the current one, changes nothing.
    void SetLineBreak(int32_t AValue);
    std::string LineBreakAsIsoString() const;
    // Stores the id of the key without moving the selected line.
    void SetLineBreakAsIsoString(const std::string &AValue);
    std::string LineBreakAsString() const;
    void SetLineBreakAsString(const std::string &AValue);
    bool ShowItemAutoDetect() const { return m_showItemAutoDetect; }
    void SetShowItemAutoDetect(bool AValue);
    bool ShowItemKeep() const { return m_showItemKeep; }
    void SetShowItemKeep(bool AValue);
    bool ShowItemSystem() const { return m_showItemSystem; }
    void SetShowItemSystem(bool AValue);
    bool ShowExtendedItems() const { return m_showExtendedItems; }
    void SetShowExtendedItems(bool AValue);
    void SetShowItems(bool AAutoDetect, bool AKeep, bool ASystem, bool AExtended);
    void RefillItems();
    void RefreshItems();
    const TIntArray &LineIds() const { return m_lineIds; }

    TLineBreakComboBoxChangeNotification OnSelectionChange;
    TNotifyEvent OnChange;
    TLineBreakCaptionFunction CaptionFunction;

protected:
    virtual void Change();

private:
    int32_t m_lineBreak = 1310;
    TIntArray m_lineIds;
    bool m_showItemAutoDetect = false;
    bool m_showItemKeep = false;
    bool m_showItemSystem = false;
    bool m_showExtendedItems = true;
};

} // namespace zarnic
