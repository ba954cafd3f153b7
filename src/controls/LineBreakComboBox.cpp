/*
 * Fills a non-editable combo box with line-break ids and keeps m_lineIds parallel to its lines, so
 * line i stands for m_lineIds[i]. RefillItems builds the lines from the show flags and
 * GetLineBreakIDList, captions each through CaptionFunction, and selects the line of the stored
 * id. A user pick goes through Change, which stores that line's id and fires OnSelectionChange,
 * then OnChange. The table maps ids to the keys and names that the string getters return.
 */
#include "controls/LineBreakComboBox.h"

#include "docs/QRLTextFiles.h"
#include "platform/QtText.h"

#include <algorithm>

namespace zarnic {

namespace {

struct TLineBreakName
{
    int32_t ID;
    const char *Key;
    const char *Name;
};

// An id missing from this table gives a fixed fallback from both string getters.
constexpr TLineBreakName kLineBreakNames[] = {
    {1, "auto", "AUTO"},
    {2, "keep", "KEEP"},
    {3, "system", "SYSTEM"},
    {4, "binary", "BINARY"},
    {6, "rnl", "RNL - EBCDIC Require New Line (U+0006)"},
    {7, "nochar", "NO LINEBREAK"},
    {9, "tab", "TAB - Horizontal Tab (U+0009)"},
    {10, "lf", "LF - Unix, Linux, macOS, Mac OS X, Android, AmigaOS, BSD (U+000A)"},
    {11, "vt", "VT - Vertical Tab (U+000B)"},
    {12, "ff", "FF - Unicode Form Feed (U+000C)"},
    {13, "cr", "CR - Classic Mac OS, Apple II, Commodore C64, OS-9 (U+000D)"},
    {21, "nl", "NL - EBCDIC New Line - IBM Mainframe Systems (U+0015)"},
    {29, "gs", "GS - Group Separator (U+001D)"},
    {30, "rs", "RS - Record Separator (U+001E)"},
    {31, "us", "US - Unit Separator (U+001F)"},
    {37, "lf_ebcdic", "LF - EBCDIC Line Feed (U+0025)"},
    {85, "nel", "NEL - Unicode Next Line (U+0085)"},
    {155, "eol", "EOL - ATASCII End Of Line (U+009B)"},
    {1310, "crlf", "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (U+000D + U+000A)"},
    {2028, "ls", "LS - Unicode Line Separator (U+2028)"},
    {2029, "ps", "PS - Unicode Paragraph Separator (U+2029)"},
};

// Linear search returning the first entry with the id, or null.
const TLineBreakName *FindName(int32_t AId)
{
    for (const TLineBreakName &name : kLineBreakNames) {
        if (name.ID == AId)
            return &name;
    }
    return nullptr;
}

} // namespace

TLineBreakComboBox::TLineBreakComboBox(QWidget *AParent)
    : QComboBox(AParent), CaptionFunction(&LineBreakToText)
{
    setEditable(false);
    // activated fires only on user picks, so setCurrentIndex in the setters never reaches Change.
    connect(this, &QComboBox::activated, this, [this](int) { Change(); });
    // Filled at once so that the default id is selected if it has a line.
    RefillItems();
}

void TLineBreakComboBox::RefillItems()
{
    setUpdatesEnabled(false);
    clear();
    // Cleared together with the lines so that indexes stay aligned.
    m_lineIds.clear();
    auto addLine = [this](int32_t AId) {
        m_lineIds.push_back(AId);
        addItem(
            toQString(CaptionFunction ? CaptionFunction(AId, true) : LineBreakToText(AId, true)));
    };
    // Auto, keep and system, when shown, come first in that order, before the list ids.
    if (m_showItemAutoDetect)
        addLine(1);
    if (m_showItemKeep)
        addLine(2);
    if (m_showItemSystem)
        addLine(3);
    for (int32_t id : GetLineBreakIDList(m_showExtendedItems)) {
        // Ids 65002 and 64999 from the list never get a line.
        if (id != 65002 && id != 64999)
            addLine(id);
    }
    const auto it = std::find(m_lineIds.begin(), m_lineIds.end(), m_lineBreak);
    // An id without a line leaves nothing selected, but the stored id is kept.
    setCurrentIndex(it == m_lineIds.end() ? -1
                                          : static_cast<int>(std::distance(m_lineIds.begin(), it)));
    // Every line shows without scrolling, and at least one row even when the list is empty.
    setMaxVisibleItems(std::max(1, count()));
    setUpdatesEnabled(true);
}

void TLineBreakComboBox::RefreshItems()
{
    // The old line position is restored rather than the id; an old index past the new count keeps
    // the line RefillItems chose, and -1 clears the selection.
    const int index = currentIndex();
    RefillItems();
    if (index < count())
        setCurrentIndex(index);
}

void TLineBreakComboBox::SetLineBreak(int32_t AValue)
{
    // Only ids that have a line are taken, so the stored id and the shown line change together.
    if (AValue == m_lineBreak)
        return;
    const auto it = std::find(m_lineIds.begin(), m_lineIds.end(), AValue);
    if (it == m_lineIds.end())
        return;
    setCurrentIndex(static_cast<int>(std::distance(m_lineIds.begin(), it)));
    m_lineBreak = AValue;
}

std::string TLineBreakComboBox::LineBreakAsIsoString() const
{
    const TLineBreakName *name = FindName(m_lineBreak);
    return name ? name->Key : "unknown";
}

void TLineBreakComboBox::SetLineBreakAsIsoString(const std::string &AValue)
{
    // Only the stored id changes; the next RefillItems selects its line.
    m_lineBreak = LineBreakIDFromKey(AValue);
}

std::string TLineBreakComboBox::LineBreakAsString() const
{
    const TLineBreakName *name = FindName(m_lineBreak);
    return name ? name->Name : "UNKOWN";
}

void TLineBreakComboBox::SetLineBreakAsString(const std::string &AValue)
{
    m_lineBreak = LineBreakIDFromKey(AValue);
}

void TLineBreakComboBox::SetShowItemAutoDetect(bool AValue)
{
    // Each show flag refills only on a real change, and the refill selects the stored id again.
    if (AValue == m_showItemAutoDetect)
        return;
    m_showItemAutoDetect = AValue;
    RefillItems();
}

void TLineBreakComboBox::SetShowItemKeep(bool AValue)
{
    if (AValue == m_showItemKeep)
        return;
    m_showItemKeep = AValue;
    RefillItems();
}

void TLineBreakComboBox::SetShowItemSystem(bool AValue)
{
    if (AValue == m_showItemSystem)
        return;
    m_showItemSystem = AValue;
    RefillItems();
}

void TLineBreakComboBox::SetShowExtendedItems(bool AValue)
{
    if (AValue == m_showExtendedItems)
        return;
    m_showExtendedItems = AValue;
    RefillItems();
}

void TLineBreakComboBox::SetShowItems(bool AAutoDetect, bool AKeep, bool ASystem, bool AExtended)
{
    // Sets all four flags and refills once, even when none of them changed.
    m_showItemAutoDetect = AAutoDetect;
    m_showItemKeep = AKeep;
    m_showItemSystem = ASystem;
    m_showExtendedItems = AExtended;
    RefillItems();
}

void TLineBreakComboBox::Change()
{
    const int index = currentIndex();
    // With no line, or a line without an id, nothing is stored and no event fires.
    if (index < 0 || index >= static_cast<int>(m_lineIds.size()))
        return;
    m_lineBreak = m_lineIds[static_cast<size_t>(index)];
    // OnSelectionChange gets the new id before OnChange fires.
    if (OnSelectionChange)
        OnSelectionChange(this, m_lineBreak);
    if (OnChange)
        OnChange(this);
}

} // namespace zarnic
