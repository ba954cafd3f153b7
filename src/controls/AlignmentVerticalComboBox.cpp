/*
 * Keeps a vertical alignment and a three-line combo box in step. SetAlignment moves the selection
 * without firing anything. When the user picks a line, Change reads the line back into m_alignment
 * and fires OnSelectionChange, then OnChange. Line indices are never used as alignment values
 * directly: lineOf maps an alignment to a line and Change maps a line back. The text forms go
 * through AlignmentVerticalFromText and IntToAlignmentVertical.
 */
#include "controls/AlignmentVerticalComboBox.h"

#include "platform/QtText.h"

namespace zarnic {

namespace {

// The lines in their order: top, bottom, center.
constexpr int kLineTop = 0;
constexpr int kLineBottom = 1;
constexpr int kLineCenter = 2;

// Any value other than bottom or center maps to the top line, so an unexpected value shows as top.
int lineOf(TAlignmentVertical AValue)
{
    switch (AValue) {
    case tavBottom:
        return kLineBottom;
    case tavCenter:
        return kLineCenter;
    default:
        return kLineTop;
    }
}

} // namespace

TAlignmentVerticalComboBox::TAlignmentVerticalComboBox(QWidget *AParent) : QComboBox(AParent)
{
    setEditable(false);
    setMaxVisibleItems(3);
    addItem(toQString(m_strAlignTop));
    addItem(toQString(m_strAlignBottom));
    addItem(toQString(m_strAlignCenter));
    setCurrentIndex(kLineTop);
    // activated is emitted only for a user's choice, even the same line again, and never for
    // setCurrentIndex, so only the user triggers the callbacks.
    connect(this, &QComboBox::activated, this, [this](int) { Change(); });
}

void TAlignmentVerticalComboBox::SetAlignment(TAlignmentVertical AValue)
{
    if (AValue == m_alignment)
        return;
    m_alignment = AValue;
    setCurrentIndex(lineOf(AValue));
}

std::string TAlignmentVerticalComboBox::AlignmentAsText() const
{
    switch (m_alignment) {
    case tavBottom:
        return "bottom";
    case tavCenter:
        return "center";
    default:
        return "top";
    }
}

void TAlignmentVerticalComboBox::SetAlignmentAsText(const std::string &AValue)
{
    // -1 marks text that is not recognised, so "Top" or "" leaves the alignment unchanged.
    const int32_t value = AlignmentVerticalFromText(AValue, -1);
    if (value >= 0)
        SetAlignment(IntToAlignmentVertical(value));
}

void TAlignmentVerticalComboBox::SetStrAlignTop(const std::string &AValue)
{
    if (AValue == m_strAlignTop)
        return;
    m_strAlignTop = AValue;
    setItemText(kLineTop, toQString(AValue));
}

void TAlignmentVerticalComboBox::SetStrAlignBottom(const std::string &AValue)
{
    if (AValue == m_strAlignBottom)
        return;
    m_strAlignBottom = AValue;
    setItemText(kLineBottom, toQString(AValue));
}

void TAlignmentVerticalComboBox::SetStrAlignCenter(const std::string &AValue)
{
    if (AValue == m_strAlignCenter)
        return;
    m_strAlignCenter = AValue;
    setItemText(kLineCenter, toQString(AValue));
}

// The stored captions stay as they were. If SetItemTexts shows "X" on the top line,
// SetStrAlignTop("Top") then returns early because m_strAlignTop is still "Top", and "X" stays
// visible.
void TAlignmentVerticalComboBox::SetItemTexts(const std::string &ATop, const std::string &ABottom,
                                              const std::string &ACenter)
{
    setItemText(kLineTop, toQString(ATop));
    setItemText(kLineBottom, toQString(ABottom));
    setItemText(kLineCenter, toQString(ACenter));
}

void TAlignmentVerticalComboBox::Change()
{
    const int line = currentIndex();
    // -1 means no line is selected, for example in an empty list; the alignment is then kept.
    if (line < 0)
        return;
    m_alignment = line == kLineBottom ? tavBottom : line == kLineCenter ? tavCenter : tavTop;
    if (OnSelectionChange)
        OnSelectionChange(this, m_alignment);
    if (OnChange)
        OnChange(this);
}

int32_t AlignmentVerticalFromText(const std::string &AText, int32_t ADefault)
{
    if (AText == "top")
        return tavTop;
    if (AText == "center")
        return tavCenter;
    if (AText == "bottom")
        return tavBottom;
    return ADefault;
}

TAlignmentVertical IntToAlignmentVertical(int32_t AValue)
{
    // A plain cast without a range check, so the caller must pass a value from
    // AlignmentVerticalFromText.
    return static_cast<TAlignmentVertical>(AValue);
}

} // namespace zarnic
