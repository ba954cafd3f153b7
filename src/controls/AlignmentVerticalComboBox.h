#pragma once

#include "controls/ControlEvents.h"

#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QComboBox>

namespace zarnic {

using TAlignmentVerticalComboBoxChangeNotification =
    std::function<void(QObject *Sender, TAlignmentVertical AVerticalAlignment)>;

// Top, center or bottom.
class TAlignmentVerticalComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TAlignmentVerticalComboBox(QWidget *AParent = nullptr);

    TAlignmentVertical Alignment() const { return m_alignment; }
    void SetAlignment(TAlignmentVertical AValue);
    // "top", "center" or "bottom".
    std::string AlignmentAsText() const;
    // Only "top", "center" and "bottom" exactly; any other text is ignored.
    void SetAlignmentAsText(const std::string &AValue);
    const std::string &StrAlignTop() const { return m_strAlignTop; }
    void SetStrAlignTop(const std::string &AValue);
    const std::string &StrAlignBottom() const { return m_strAlignBottom; }
    void SetStrAlignBottom(const std::string &AValue);
    const std::string &StrAlignCenter() const { return m_strAlignCenter; }
    void SetStrAlignCenter(const std::string &AValue);
    // Renames the lines without storing the captions (a language change).
    void SetItemTexts(const std::string &ATop, const std::string &ABottom,
                      const std::string &ACenter);

    TAlignmentVerticalComboBoxChangeNotification OnSelectionChange;
    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    TAlignmentVertical m_alignment = tavTop;
    std::string m_strAlignTop = "Top";
    std::string m_strAlignBottom = "Bottom";
    std::string m_strAlignCenter = "Center";
};

// "top" 0, "center" 1, "bottom" 2, any other text ADefault.
int32_t AlignmentVerticalFromText(const std::string &AText, int32_t ADefault);
// For 0, 1 and 2 only.
TAlignmentVertical IntToAlignmentVertical(int32_t AValue);

} // namespace zarnic
