/*
 * A combo box with three fixed lines for left, right and center alignment. lineOf turns a
 * TAlignment into its line, and Change turns the current line back into a TAlignment. m_alignment
 * holds the value, set both by SetAlignment and by the user's choice through Change. The captions
 * are kept in the m_strAlign fields and can be replaced for one line or shown for all three at
 * once. OnSelectionChange and OnChange are raised only for the user's choice.
 */
#include "controls/AlignmentComboBox.h"

#include "platform/QtText.h"

namespace zarnic {

namespace {

// The lines in their order: left, right, center.
constexpr int kLineLeft = 0;
constexpr int kLineRight = 1;
constexpr int kLineCenter = 2;

} // namespace

TAlignmentComboBox::TAlignmentComboBox(QWidget *AParent) : QComboBox(AParent)
{
    setEditable(false);
    setMaxVisibleItems(3);
    addItem(toQString(m_strAlignLeft));
    addItem(toQString(m_strAlignRight));
    addItem(toQString(m_strAlignCenter));
    setCurrentIndex(kLineLeft);
    // activated fires only for the user's choice, so the setCurrentIndex calls in SetAlignment
    // never reach Change.
    connect(this, &QComboBox::activated, this, [this](int) { Change(); });
}

int TAlignmentComboBox::lineOf(TAlignment AValue) const
{
    switch (AValue) {
    case taRightJustify:
        return kLineRight;
    case taCenter:
        return kLineCenter;
    // Any other value shows on the left line.
    default:
        return kLineLeft;
    }
}

void TAlignmentComboBox::SetAlignment(TAlignment AValue)
{
    setCurrentIndex(lineOf(AValue));
    // m_alignment keeps the given value itself, even one that lineOf shows as left.
    m_alignment = AValue;
}

std::string TAlignmentComboBox::AlignmentAsText() const
{
    switch (m_alignment) {
    case taRightJustify:
        return "right";
    case taCenter:
        return "center";
    default:
        return "left";
    }
}

// Text other than these three exact lower-case words leaves the alignment unchanged.
void TAlignmentComboBox::SetAlignmentAsText(const std::string &AValue)
{
    if (AValue == "right")
        SetAlignment(taRightJustify);
    else if (AValue == "left")
        SetAlignment(taLeftJustify);
    else if (AValue == "center")
        SetAlignment(taCenter);
}

void TAlignmentComboBox::SetStrAlignLeft(const std::string &AValue)
{
    // Equal text skips setItemText.
    if (AValue == m_strAlignLeft)
        return;
    m_strAlignLeft = AValue;
    setItemText(kLineLeft, toQString(AValue));
}

void TAlignmentComboBox::SetStrAlignRight(const std::string &AValue)
{
    if (AValue == m_strAlignRight)
        return;
    m_strAlignRight = AValue;
    setItemText(kLineRight, toQString(AValue));
}

void TAlignmentComboBox::SetStrAlignCenter(const std::string &AValue)
{
    if (AValue == m_strAlignCenter)
        return;
    m_strAlignCenter = AValue;
    setItemText(kLineCenter, toQString(AValue));
}

void TAlignmentComboBox::SetItemTexts(const std::string &ALeft, const std::string &ARight,
                                      const std::string &ACenter)
{
    // Only the shown texts change; the m_strAlign fields keep their old values, and the
    // single-line setters compare against those fields.
    setItemText(kLineLeft, toQString(ALeft));
    setItemText(kLineRight, toQString(ARight));
    setItemText(kLineCenter, toQString(ACenter));
}

void TAlignmentComboBox::Change()
{
    const int line = currentIndex();
    // The index is -1 when no line is current, and nothing is reported then.
    if (line < 0)
        return;
    m_alignment = line == kLineRight    ? taRightJustify
                  : line == kLineCenter ? taCenter
                                        : taLeftJustify;
    if (OnSelectionChange)
        OnSelectionChange(this, m_alignment);
    if (OnChange)
        OnChange(this);
}

} // namespace zarnic
