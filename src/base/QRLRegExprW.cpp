/*
 * Runs regular expressions over UTF-8 texts, choosing per call between the 8-bit engine for plain
 * ASCII input and the 16-bit engine for anything with high or control bytes. For the 16-bit path
 * the text is decoded into UTF-16 units along with a table of byte offsets, so match positions and
 * cut points found in units are turned back into offsets in the caller's bytes. The W functions
 * convert pattern and replacement to UTF-16 and their results back to UTF-8. Each helper builds
 * its own engine, so calls share no state.
 */
#include "base/QRLRegExprW.h"

#include "base/Utf8.h"

#include <cstring>
#include <vector>

namespace zarnic {

namespace {

// A UTF-8 text decoded into 16-bit units, with the byte offset at which each unit starts, so
// that matches found in units can be reported and cut in the caller's bytes. The low half of
// a surrogate pair maps to the end of its character.
struct WideText
{
    std::u16string Units;
    // Holds one more entry than Units: the last is the text's byte size, so a match that ends
    // after the last unit still maps to a byte offset.
    std::vector<int32_t> ByteAt;
};

// Example: "aéb" is the bytes a, C3, A9, b; the units are 'a', 'é', 'b' with ByteAt 0, 1, 3 and
// the closing 4, so a match of unit 1 with length 1 cuts bytes 1 to 3.
WideText toWide(const std::string &s)
{
    WideText w;
    // A UTF-8 text never has more UTF-16 units than bytes, so this reserve is enough.
    w.Units.reserve(s.size());
    w.ByteAt.reserve(s.size() + 1);
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            w.Units.push_back(b);
            w.ByteAt.push_back(int32_t(i));
            ++i;
            continue;
        }
        const utf8::DecodedChar c = utf8::Decode(s, i);
        uint32_t cp = c.CodePoint;
        // A 0 decoded from more than one byte would become a 0 unit, where the engine ends its
        // subject, so it becomes U+FFFD, as do values beyond the Unicode range.
        if ((cp == 0 && c.Length > 1) || cp > 0x10FFFF)
            cp = 0xFFFD;
        // Above 0xFFFF a surrogate pair is written: the high unit maps to the character's first
        // byte and the low unit to its end, so every cut point falls on a character boundary.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            w.Units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            w.ByteAt.push_back(int32_t(i));
            w.Units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            w.ByteAt.push_back(int32_t(i + size_t(c.Length)));
        } else {
            w.Units.push_back(static_cast<char16_t>(cp));
            w.ByteAt.push_back(int32_t(i));
        }
        i += size_t(c.Length);
    }
    w.ByteAt.push_back(int32_t(s.size()));
    return w;
}

bool hasHighByte(const std::string &s)
{
    // Eight bytes at a time: the texts can be megabytes long.
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    const char *p = s.data();
    const size_t n = s.size();
    size_t i = 0;
    // Four 8-byte words are ORed per step, and any set top bit marks a byte from 0x80 on; the
    // bytes after the last full 32-byte block are checked one at a time below.
    for (; i + 32 <= n; i += 32) {
        uint64_t w[4];
        std::memcpy(w, p + i, sizeof w);
        if ((w[0] | w[1] | w[2] | w[3]) & kHighBits)
            return true;
    }
    for (; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return true;
    }
    return false;
}

// The 8-bit engine would walk a UTF-8 character byte by byte ("." matching half of "ä"), so
// any byte from 0x80 on in the pattern, the text or the replacement selects the 16-bit engine.
bool wideNeeded(const std::string &choiceText, const std::string &text,
                const std::string &replacement = {})
{
    return NeedsWideRegex(choiceText) || hasHighByte(choiceText) || hasHighByte(text) ||
           hasHighByte(replacement);
}

} // namespace

// A byte from 128 on, or a control byte below 32 other than 9, 10, 13 and 26, asks for the 16-bit
// engine.
bool NeedsWideRegex(const std::string &text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 128 || (b < 32 && b != 9 && b != 10 && b != 13 && b != 26))
            return true;
    }
    return false;
}

std::string RegexReplace(const std::string &text, const std::string &pattern,
                         const std::string &replacement)
{
    // Pattern and replacement are joined for the control-byte test, and text and replacement are
    // scanned for high bytes; any hit sends the whole call to the 16-bit engine.
    if (wideNeeded(pattern + replacement, text, replacement))
        return RegexReplaceW(text, pattern, replacement);
    return RegexReplaceA(text, pattern, replacement);
}

TStrArray RegexCollectGroups(const std::string &text, const std::string &pattern,
                             bool firstGroupOnly)
{
    if (wideNeeded(pattern, text))
        return RegexCollectGroupsW(text, pattern, firstGroupOnly);
    return RegexCollectGroupsA(text, pattern, firstGroupOnly);
}

int32_t RegexFirstMatchPos(const std::string &text, const std::string &pattern)
{
    if (wideNeeded(pattern, text))
        return RegexFirstMatchPosW(text, pattern);
    return RegexFirstMatchPosA(text, pattern);
}

bool RegexMatchesWholeText(const std::string &text, const std::string &pattern, bool caseSensitive)
{
    if (wideNeeded(pattern, text))
        return RegexMatchesWholeTextW(text, pattern, caseSensitive);
    return RegexMatchesWholeTextA(text, pattern, caseSensitive);
}

std::string RegexReplaceA(const std::string &text, const std::string &pattern,
                          const std::string &replacement)
{
    if (!pattern.empty() && pattern.back() == '[')
        return text;
    // Exec keeps a pointer into text, and Substitute reads group texts through it, so text has to
    // stay alive for the whole loop.
    TRegExprA re;
    re.SetExpression(pattern);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    if (re.Exec(text)) {
        do {
            // GetMatchPos is 1-based. After an empty match pos stays put and ExecNext starts one
            // unit later, so the skipped byte is copied together with the next gap.
            const auto start = size_t(re.GetMatchPos(0) - 1);
            out.append(text, pos, start - pos);
            out += re.Substitute(replacement);
            pos = start + size_t(re.GetMatchLen(0));
        } while (re.ExecNext());
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::string RegexReplaceW(const std::string &text, const std::string &pattern,
                          const std::string &replacement)
{
    if (!pattern.empty() && pattern.back() == '[')
        return text;
    // The engine keeps only a pointer to wide.Units, which therefore has to outlive every
    // Substitute in the loop.
    const WideText wide = toWide(text);
    const std::u16string replacement16 = utf8::ToUtf16(replacement);
    TRegExprW re;
    re.SetExpression(utf8::ToUtf16(pattern));
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    if (re.Exec(wide.Units)) {
        do {
            // Match start and end are unit indexes. ByteAt turns both into byte offsets in text;
            // the end uses index start + length, which may be the closing entry.
            const auto start = size_t(re.GetMatchPos(0) - 1);
            const auto startByte = size_t(wide.ByteAt[start]);
            out.append(text, pos, startByte - pos);
            out += utf8::FromUtf16(re.Substitute(replacement16));
            pos = size_t(wide.ByteAt[start + size_t(re.GetMatchLen(0))]);
        } while (re.ExecNext());
    }
    out.append(text, pos, std::string::npos);
    return out;
}

namespace {

// Both builds share this. Encode turns each group text of the engine's string type into UTF-8, and
// all matches feed one flat list.
template <class Engine, class String, class Encode>
TStrArray collectGroups(Engine &re, const String &subject, bool firstGroupOnly, Encode encode)
{
    using CharT = typename String::value_type;
    TStrArray result;
    if (!re.Exec(subject))
        return result;
    do {
        if (firstGroupOnly) {
            // Taken even when it is empty, so firstGroupOnly gives exactly one entry per match.
            result.push_back(encode(re.Substitute(String{CharT('$'), CharT('1')})));
            continue;
        }
        // Groups are read through Substitute with "$n". The first empty text ends the list for
        // that match, so groups after a group that matched nothing are not collected.
        for (int n = 1;; ++n) {
            String ref{CharT('$')};
            for (char ch : std::to_string(n))
                ref.push_back(CharT(ch));
            const String group = re.Substitute(ref);
            if (group.empty())
                break;
            result.push_back(encode(group));
        }
    } while (re.ExecNext());
    return result;
}

} // namespace

TStrArray RegexCollectGroupsA(const std::string &text, const std::string &pattern,
                              bool firstGroupOnly)
{
    TRegExprA re;
    re.SetExpression(pattern);
    return collectGroups(re, text, firstGroupOnly, [](const std::string &s) { return s; });
}

TStrArray RegexCollectGroupsW(const std::string &text, const std::string &pattern,
                              bool firstGroupOnly)
{
    TRegExprW re;
    re.SetExpression(utf8::ToUtf16(pattern));
    // The temporary Units string lives until collectGroups returns, which covers every Substitute
    // that reads from it.
    return collectGroups(re, toWide(text).Units, firstGroupOnly,
                         [](const std::u16string &s) { return utf8::FromUtf16(s); });
}

int32_t RegexFirstMatchPosA(const std::string &text, const std::string &pattern)
{
    TRegExprA re;
    re.SetExpression(pattern);
    return re.Exec(text) ? re.GetMatchPos(0) : 0;
}

int32_t RegexFirstMatchPosW(const std::string &text, const std::string &pattern)
{
    const WideText wide = toWide(text);
    TRegExprW re;
    re.SetExpression(utf8::ToUtf16(pattern));
    if (!re.Exec(wide.Units))
        return 0;
    // The unit index is mapped to a byte offset and made 1-based again.
    return wide.ByteAt[size_t(re.GetMatchPos(0) - 1)] + 1;
}

bool RegexMatchesWholeTextA(const std::string &text, const std::string &pattern, bool caseSensitive)
{
    TRegExprA re;
    re.SetExpression(pattern);
    re.SetModifier(1, !caseSensitive);
    // True only when the leftmost match starts at position 1 and covers every byte: for "b+" on
    // "abb" that match starts at 2, so the result is false.
    return re.Exec(text) && re.GetMatchPos(0) == 1 && size_t(re.GetMatchLen(0)) == text.size();
}

bool RegexMatchesWholeTextW(const std::string &text, const std::string &pattern, bool caseSensitive)
{
    const std::u16string units = toWide(text).Units;
    TRegExprW re;
    re.SetExpression(utf8::ToUtf16(pattern));
    re.SetModifier(1, !caseSensitive);
    return re.Exec(units) && re.GetMatchPos(0) == 1 && size_t(re.GetMatchLen(0)) == units.size();
}

} // namespace zarnic
