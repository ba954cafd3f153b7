#pragma once

#include "controls/ControlEvents.h"

#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QComboBox>

namespace zarnic {

using TSizeTypeComboBoxChangeNotification =
    std::function<void(QObject *Sender, TSizeType ASizeType)>;

// Best unit, byte, KB, MB, GB or TB.
class TSizeTypeComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TSizeTypeComboBox(QWidget *AParent = nullptr);

    TSizeType SizeType() const { return m_sizeType; }
    void SetSizeType(TSizeType AValue);
    std::string SizeTypeAsString() const { return SizeTypeToStr(m_sizeType); }
    // A word it does not know selects the best unit.
    void SetSizeTypeAsString(const std::string &AValue);
    const std::string &StrBestUnit() const { return m_strBestUnit; }
    void SetStrBestUnit(const std::string &AValue);

    TSizeTypeComboBoxChangeNotification OnSelectionChange;
    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    TSizeType m_sizeType = sizeTypeBestUnit;
    std::string m_strBestUnit = "Best Unit";
};

} // namespace zarnic
