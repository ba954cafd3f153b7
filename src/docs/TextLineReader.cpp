/*
 * Cuts a text into lines handed out as views, one per call to Next. A text without any CR or LF
 * gets a detected break string, which Next searches for. A text with CR or LF, or a detected break
 * that is empty, goes to NextLineAtAnyBreak instead. m_from moves forward through the text, and a
 * value past its end marks that every line was handed out.
 */
#include "docs/TextLineReader.h"

#include "base/TextLines.h"
#include "docs/QRLTextFiles.h"

namespace zarnic {

TTextLineReader::TTextLineReader(std::string_view Text) : m_text(Text)
{
    // Only a text without any CR or LF gets a detected break; otherwise m_lineBreak stays empty
    // and the any-break path is taken.
    if (Text.find_first_of("\r\n") == std::string_view::npos)
        m_lineBreak = DetectLineBreakString(Text);
}

bool TTextLineReader::Next(std::string_view &Line)
{
    // m_from equal to the size is still served: a text ending in a break yields one last empty
    // line before this returns false.
    if (m_from > m_text.size())
        return false;
    if (m_lineBreak.empty()) {
        Line = NextLineAtAnyBreak(m_text, m_from);
        return true;
    }
    const size_t hit = m_text.find(m_lineBreak, m_from);
    const size_t end = hit == std::string_view::npos ? m_text.size() : hit;
    Line = m_text.substr(m_from, end - m_from);
    // No break found: jump past the end so the next call returns false. Example: 5 bytes with a
    // 1-byte break at 4 sets m_from to 5, and the next call yields "" and sets 6.
    m_from = hit == std::string_view::npos ? m_text.size() + 1 : end + m_lineBreak.size();
    return true;
}

} // namespace zarnic
