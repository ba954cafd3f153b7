/*
 * Builds a box's text line by line while counting the screen lines it takes, so that once the
 * budget m_lines is reached, later entries and names are only counted and never appended. Add
 * places a pending lead first, then the entry's head lines, then its names one per line until only
 * the counting line still fits. Text appends how many entries were dropped. Line weights estimate
 * wrapping at about 60 characters and count UTF-8 characters, not bytes. Lead goes before the Add
 * it heads; Full and AddMore let a caller stop building entries once no more fit.
 */
#include "engine/BoxList.h"

#include "base/Utf8.h"

#include <algorithm>

namespace zarnic::QRLHotKeyActions {

namespace {

const char *const kLineBreak = "\r\n";
// About what a box's line holds before it wraps.
constexpr size_t kCharsPerLine = 60;
// A longer line (a whole HotKey file's line quoted) is cut: it would wrap past the screen.
constexpr size_t kMostCharsOfALine = 6 * kCharsPerLine;

// Every byte that is not a UTF-8 continuation byte (10xxxxxx) starts a character, so "äb" is 3
// bytes but 2 characters.
size_t charsOf(std::string_view text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

// The lines a text takes in the box, its long lines wrapped.
size_t weightOf(std::string_view text)
{
    size_t lines = 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find_first_of("\r\n", start);
        const std::string_view one = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // A line weighs 1 plus one for each full 61 characters, capped at 360: a 130-character
        // line weighs 1 + 130/61 = 3, and any longer cut line weighs at most 1 + 360/61 = 6.
        lines += 1 + std::min(charsOf(one), kMostCharsOfALine) / (kCharsPerLine + 1);
        if (end == std::string_view::npos)
            return lines;
        // CR LF is stepped over as one break, a lone CR or LF as one; a trailing break leaves a
        // last empty line that still weighs 1.
        start = end + (text.compare(end, 2, kLineBreak) == 0 ? 2 : 1);
    }
}

std::string_view cutLine(std::string_view line, bool &cut)
{
    // More than 1440 bytes always means more than 360 characters, since a UTF-8 character takes at
    // most 4 bytes, so the count is skipped for huge lines.
    cut = line.size() > kMostCharsOfALine * 4 || charsOf(line) > kMostCharsOfALine;
    return cut ? line.substr(0, utf8::CutLengthChars(line, kMostCharsOfALine)) : line;
}

std::string counted(const std::string &text, size_t count)
{
    std::string out = text;
    // Only the first "<N>" is replaced; a text without it comes back unchanged.
    const size_t at = out.find("<N>");
    if (at != std::string::npos)
        out.replace(at, 3, std::to_string(count));
    return out;
}

// The names come as "\r\nName\r\nName": the next name from Pos on, Pos moved past it.
bool nextName(std::string_view names, size_t &pos, std::string_view &name)
{
    // Blank lines between names are skipped, so an empty name is never returned.
    while (pos < names.size() && (names[pos] == '\r' || names[pos] == '\n'))
        ++pos;
    if (pos >= names.size())
        return false;
    const size_t end = std::min(names.find_first_of("\r\n", pos), names.size());
    name = names.substr(pos, end - pos);
    pos = end;
    return true;
}

size_t namesLeft(std::string_view names, size_t pos)
{
    size_t count = 0;
    std::string_view name;
    while (nextName(names, pos, name))
        ++count;
    return count;
}

} // namespace

TBoxList::TBoxList(std::string MoreEntries, std::string MoreNames, bool BlankBetween, size_t Lines)
    : m_moreEntriesText(std::move(MoreEntries)), m_moreNamesText(std::move(MoreNames)),
      m_blankBetween(BlankBetween), m_lines(Lines)
{
}

void TBoxList::Lead(std::string_view Text)
{
    m_lead = Text;
}

bool TBoxList::Full() const
{
    return m_used >= m_lines;
}

void TBoxList::breakBefore(bool blank)
{
    // Nothing goes before the first text, so the box never starts with a break; only a blank line
    // costs a used line, since the next line's own weight covers its break.
    if (m_text.empty())
        return;
    m_text += kLineBreak;
    if (blank) {
        m_text += kLineBreak;
        ++m_used;
    }
}

void TBoxList::line(std::string_view text)
{
    bool cut = false;
    const std::string_view shown = cutLine(text, cut);
    m_text += shown;
    if (cut)
        m_text += "...";
    // The "..." of a cut line is not weighed.
    m_used += weightOf(shown);
}

void TBoxList::Add(std::string_view Head, std::string_view Names)
{
    if (Full()) {
        ++m_moreEntries;
        return;
    }
    // An estimate of the blank lines the entry adds: one before it unless it is the first, and one
    // more before a pending lead unless the box is still empty.
    const size_t blanks = (m_text.empty() ? 0 : 1) + (m_lead.empty() || m_text.empty() ? 0 : 1);
    const size_t head = weightOf(Head) + (m_lead.empty() ? 0 : weightOf(m_lead)) + blanks;
    const bool anyName = Names.find_first_not_of("\r\n") != std::string_view::npos;
    // Room for the head and one line under it; the first entry is always shown.
    if (m_used > 0 && m_used + head + (anyName ? 1 : 0) > m_lines) {
        ++m_moreEntries;
        return;
    }
    if (!m_lead.empty()) {
        breakBefore(true);
        line(m_lead);
        m_lead.clear();
        m_afterLead = true;
    }
    // The head is set off by a blank line from a lead placed just above it, even when entries are
    // not otherwise spaced.
    breakBefore(m_blankBetween || m_afterLead);
    m_afterLead = false;
    size_t start = 0;
    while (true) {
        const size_t end = Head.find_first_of("\r\n", start);
        // Each head line is cut and weighed on its own.
        line(Head.substr(start,
                         end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        m_text += kLineBreak;
        start = end + (Head.compare(end, 2, kLineBreak) == 0 ? 2 : 1);
    }
    size_t pos = 0;
    std::string_view name;
    while (nextName(Names, pos, name)) {
        size_t after = pos;
        std::string_view next;
        const bool another = nextName(Names, after, next);
        // Room is kept for the line that counts the rest; the rest is only counted.
        if (m_used + weightOf(name) + (another ? 1 : 0) > m_lines) {
            // The count is this name plus all after it, since pos already stands past it.
            m_text += kLineBreak + counted(m_moreNamesText, 1 + namesLeft(Names, pos));
            ++m_used;
            return;
        }
        m_text += kLineBreak;
        line(name);
    }
}

std::string TBoxList::Text() const
{
    if (m_moreEntries == 0)
        return m_text;
    // The count of dropped entries is set off by a blank line.
    return m_text + kLineBreak + kLineBreak + counted(m_moreEntriesText, m_moreEntries);
}

} // namespace zarnic::QRLHotKeyActions
