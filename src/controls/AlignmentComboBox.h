/*
 * A combo box for a horizontal TAlignment that holds the chosen value in m_alignment, which starts
 * as left-justified. The value can be read or set as a TAlignment or as text, and each of the
 * three lines has a caption that can be changed. Callers follow changes through OnSelectionChange,
 * which also gets the new alignment, and OnChange; Change is the virtual hook a subclass can
 * override.
 */
#pragma once

#include "controls/ControlEvents.h"
#include "controls/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QComboBox>

namespace zarnic {

using TAlignmentComboBoxChangeNotification =
    std::function<void(QObject *Sender, TAlignment AAlignment)>;

// Left, right or center.
class TAlignmentComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TAlignmentComboBox(QWidget *AParent = nullptr);

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment AValue);
    std::string AlignmentAsText() const;
    // Only "left", "right" and "center" exactly; any other text is ignored.
    void SetAlignmentAsText(const std::string &AValue);
    // These getters return the stored captions, so after SetItemTexts they can differ from what
    // the lines show.
    const std::string &StrAlignLeft() const { return m_strAlignLeft; }
    void SetStrAlignLeft(const std::string &AValue);
    const std::string &StrAlignRight() const { return m_strAlignRight; }
    void SetStrAlignRight(const std::string &AValue);
    const std::string &StrAlignCenter() const { return m_strAlignCenter; }
    void SetStrAlignCenter(const std::string &AValue);
    // Renames the lines without storing the captions (a language change).
    void SetItemTexts(const std::string &ALeft, const std::string &ARight,
                      const std::string &ACenter);

    TAlignmentComboBoxChangeNotification OnSelectionChange;
    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    int lineOf(TAlignment AValue) const;

    TAlignment m_alignment = taLeftJustify;
    std::string m_strAlignCenter = "Center";
    std::string m_strAlignLeft = "Left";
    std::string m_strAlignRight = "Right";
};

} // namespace zarnic
