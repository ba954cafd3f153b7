/*
 * Lists code pages with m_lineCodePages as a parallel array, where entry i holds the code page of
 * line i. RefillItems rebuilds the lines and the array together. Change maps the user's line to a
 * code page and fires OnSelectionChange, then OnChange. SetCodePage maps a code page back to its
 * line. The text accessors convert through CodePageFromText, CodePageToID, CodePageToCharsetName
 * and CodePageToText.
 */
#include "controls/CodePageComboBox.h"

#include "docs/QRLTextFiles.h"
#include "platform/QtText.h"

#include <algorithm>

namespace zarnic {

TCodePageComboBox::TCodePageComboBox(QWidget *AParent)
    : QComboBox(AParent), CaptionFunction(&CodePageToText)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int) { Change(); });
    RefillItems();
}

void TCodePageComboBox::RefillItems()
{
    // Updates are turned off so that clearing and adding every line causes no repaints in between.
    setUpdatesEnabled(false);
    clear();
    m_lineCodePages.clear();
    auto caption = [this](int32_t AId) {
        // If CaptionFunction has been cleared, CodePageToText gives the long caption.
        return CaptionFunction ? CaptionFunction(AId, true) : CodePageToText(AId, true);
    };
    auto addLine = [this](int32_t AId, const std::string &ACaption) {
        m_lineCodePages.push_back(AId);
        addItem(toQString(ACaption));
    };
    // 2 and 3 are the ids this control gives the auto-detect and keep lines.
    if (m_showItemAutoDetect)
        addLine(2, caption(2));
    if (m_showItemKeep)
        addLine(3, caption(3));
    for (int32_t id : GetCodePageIDList())
        addLine(id, ReplaceAll(caption(id), "WINDOWS", "WIN"));
    const auto it = std::find(m_lineCodePages.begin(), m_lineCodePages.end(), m_codePage);
    // If the current code page has no line, for example 2 while auto detect is hidden, nothing is
    // selected and m_codePage keeps its value.
    setCurrentIndex(it == m_lineCodePages.end()
                        ? -1
                        : static_cast<int>(std::distance(m_lineCodePages.begin(), it)));
    // Every line fits in the popup without scrolling.
    setMaxVisibleItems(std::max(1, count()));
    setUpdatesEnabled(true);
}

void TCodePageComboBox::RefreshItems()
{
    const int index = currentIndex();
    RefillItems();
    // The old index is restored, not the code page. setCurrentIndex emits no activated, so
    // m_codePage is not updated to match the restored line.
    if (index < count())
        setCurrentIndex(index);
}

void TCodePageComboBox::SetCodePage(int32_t AValue)
{
    if (AValue == m_codePage)
        return;
    const auto it = std::find(m_lineCodePages.begin(), m_lineCodePages.end(), AValue);
    // An unknown code page leaves both the line and m_codePage unchanged.
    if (it == m_lineCodePages.end())
        return;
    setCurrentIndex(static_cast<int>(std::distance(m_lineCodePages.begin(), it)));
    m_codePage = AValue;
}

std::string TCodePageComboBox::CodePageAsStrId() const
{
    return CodePageToID(m_codePage);
}

void TCodePageComboBox::SetCodePageAsStrId(const std::string &AValue)
{
    // All three text setters use CodePageFromText, so each accepts any form that CodePageFromText
    // recognises.
    SetCodePage(CodePageFromText(AValue));
}

std::string TCodePageComboBox::CodePageAsIsoString() const
{
    return CodePageToCharsetName(m_codePage, true, true);
}

void TCodePageComboBox::SetCodePageAsIsoString(const std::string &AValue)
{
    SetCodePage(CodePageFromText(AValue));
}

std::string TCodePageComboBox::CodePageAsString() const
{
    return CodePageToText(m_codePage, false);
}

void TCodePageComboBox::SetCodePageAsString(const std::string &AValue)
{
    SetCodePage(CodePageFromText(AValue));
}

void TCodePageComboBox::SetShowItemAutoDetect(bool AValue)
{
    if (AValue == m_showItemAutoDetect)
        return;
    m_showItemAutoDetect = AValue;
    RefillItems();
}

void TCodePageComboBox::SetShowItemKeep(bool AValue)
{
    if (AValue == m_showItemKeep)
        return;
    m_showItemKeep = AValue;
    RefillItems();
}

void TCodePageComboBox::SetShowItems(bool AAutoDetect, bool AKeep)
{
    m_showItemAutoDetect = AAutoDetect;
    m_showItemKeep = AKeep;
    RefillItems();
}

void TCodePageComboBox::Change()
{
    const int index = currentIndex();
    // Guards the lookup in the parallel array against no selection or an out-of-range line.
    if (index < 0 || index >= static_cast<int>(m_lineCodePages.size()))
        return;
    m_codePage = m_lineCodePages[static_cast<size_t>(index)];
    if (OnSelectionChange)
        OnSelectionChange(this, m_codePage);
    if (OnChange)
        OnChange(this);
}

} // namespace zarnic
