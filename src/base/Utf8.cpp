/*
 * UTF-8 helpers for decoding and encoding code points, converting to and from UTF-16, simple case
 * mapping and cutting text at a character boundary. Decode is the shared reader under the UTF-16
 * conversion and the case mapping. CutLength asks ICU's character break iterator, kept one per
 * thread, where the characters a reader sees end. When that iterator is missing or the first
 * character is too long, it falls back to code point starts. CutLengthChars counts code points and
 * hands the byte count to CutLength.
 */
#include "base/Utf8.h"

#include <climits>
#include <memory>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace zarnic::utf8 {

namespace {

// Continuation bytes have the bit form 10xxxxxx.
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

template <typename Map>
std::string mapCase(std::string_view s, Map map)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(map(b)));
            ++i;
            continue;
        }
        const DecodedChar c = Decode(s, i);
        // Decode reports Length 1 for a non-ASCII byte only when no valid sequence starts there,
        // and code point 0 for an overlong one; both cases are copied as raw bytes.
        const bool valid = c.CodePoint != 0 && !(c.Length == 1) && c.CodePoint <= 0x10FFFF;
        if (valid)
            Encode(static_cast<uint32_t>(map(static_cast<UChar32>(c.CodePoint))), out);
        else
            out.append(s.substr(i, c.Length));
        i += c.Length;
    }
    return out;
}

// A character as a reader sees it is rarely longer than a family emoji with skin tones (41
// bytes); a longer one is a pile of marks and gets no exception from the room.
constexpr size_t kLongestWholeChar = 64;
// What the break rules look at behind a cut.
constexpr size_t kContextBytes = 256;

struct BreakIteratorClose
{
    void operator()(UBreakIterator *b) const { ubrk_close(b); }
};

UBreakIterator *characterBreaks()
{
    // The iterator is thread_local because it keeps the text set by its last use; a failed open
    // stores null, which characterBounds treats as having no break rules.
    thread_local const std::unique_ptr<UBreakIterator, BreakIteratorClose> breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator *b = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        return std::unique_ptr<UBreakIterator, BreakIteratorClose>(U_SUCCESS(status) ? b : nullptr);
    }();
    return breaks.get();
}

// The start of the code point that pos falls in; pos < s.size() <= INT32_MAX.
size_t codePointStart(std::string_view s, size_t pos)
{
    auto i = static_cast<int32_t>(pos);
    // Moves i back over continuation bytes to the lead byte of the code point that holds pos.
    U8_SET_CP_START(reinterpret_cast<const uint8_t *>(s.data()), 0, i);
    return static_cast<size_t>(i);
}

size_t firstCodePointLength(std::string_view s)
{
    int32_t i = 0;
    // Bounded by the size, so a sequence truncated by the end gives fewer bytes.
    U8_FWD_1(reinterpret_cast<const uint8_t *>(s.data()), i, static_cast<int32_t>(s.size()));
    return static_cast<size_t>(i);
}

// The last character boundary at or before pos (0 when none follows the start), and the end
// of the first character; false when the break rules are not at hand.
bool characterBounds(std::string_view s, size_t pos, size_t &atOrBefore, size_t &firstEnd)
{
    UBreakIterator *breaks = characterBreaks();
    if (breaks == nullptr)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, s.data(), static_cast<int64_t>(s.size()), &status);
    ubrk_setUText(breaks, &text, &status);
    if (U_SUCCESS(status)) {
        const auto at = static_cast<int32_t>(pos);
        // When pos is not a boundary, ubrk_preceding gives the one before it; UBRK_DONE (none
        // after the start) becomes 0.
        const int32_t before = ubrk_isBoundary(breaks, at) ? at : ubrk_preceding(breaks, at);
        atOrBefore = before == UBRK_DONE ? 0 : static_cast<size_t>(before);
        // The end of the first character is used by CutLength when no boundary lies before the
        // cut.
        const int32_t end = ubrk_following(breaks, 0);
        firstEnd = end == UBRK_DONE ? s.size() : static_cast<size_t>(end);
    }
    utext_close(&text);
    return U_SUCCESS(status);
}

} // namespace

size_t CutLength(std::string_view s, size_t maxBytes)
{
    // Text that fits is returned whole without any ICU work.
    if (s.size() <= maxBytes)
        return s.size();
    if (maxBytes == 0)
        return 0;
    // Near INT32_MAX, the context window and ICU's int32_t positions would not fit, so only
    // continuation bytes are backed off.
    if (maxBytes >= INT32_MAX - kContextBytes) {
        size_t cut = maxBytes;
        while (cut > 0 && isContinuation(static_cast<unsigned char>(s[cut])))
            --cut;
        return cut;
    }
    // With maxBytes 10 on a 1000-byte text, the break rules see the first 266 bytes.
    const std::string_view near = s.substr(0, maxBytes + kContextBytes);
    // The break rules answer for the start of a code point only.
    const size_t codePointCut = codePointStart(near, maxBytes);
    size_t cut = 0;
    size_t firstEnd = near.size();
    // cut 0 means the first character alone is longer than maxBytes.
    if (characterBounds(near, codePointCut, cut, firstEnd) && cut > 0)
        return cut;
    // With maxBytes 2 on "e" + U+0301 + "x", byte 2 falls inside the mark, there is no boundary
    // before it, and the whole 3-byte first character is returned.
    if (firstEnd <= kLongestWholeChar)
        return firstEnd;
    // A code point start of 0 would cut nothing, so at least the first code point is kept.
    return codePointCut > 0 ? codePointCut : firstCodePointLength(near);
}

size_t CutLengthChars(std::string_view s, size_t maxChars)
{
    size_t at = 0;
    // Each step passes one lead byte and its continuation bytes, so 2 code points of "aéb" count 3
    // bytes.
    for (size_t n = 0; n < maxChars && at < s.size(); ++n) {
        ++at;
        while (at < s.size() && isContinuation(static_cast<unsigned char>(s[at])))
            ++at;
    }
    return CutLength(s, at);
}

DecodedChar Decode(std::string_view s, size_t pos)
{
    if (pos >= s.size())
        return {0, 0};
    const unsigned char b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80)
        return {b0, 1};
    int len;
    uint32_t cp;
    if (b0 >= 0xC0 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF7) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return {b0, 1}; // stray continuation byte or 0xF8..0xFF
    }
    // A sequence cut off by the end of the text is read as one stray byte.
    if (pos + len > s.size())
        return {b0, 1};
    for (int k = 1; k < len; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[pos + k]);
        if (!isContinuation(b))
            return {b0, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    // This table is indexed by length. For example, C0 80 decodes to 0, which is below 0x80, so it
    // gives code point 0 with length 2.
    static constexpr uint32_t kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[len])
        return {0, len};
    return {cp, len};
}

void Encode(uint32_t cp, std::string &out)
{
    if (cp == 0 || cp > 0x10FFFF)
        return;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(uint32_t cp)
{
    std::string out;
    Encode(cp, out);
    return out;
}

std::u16string ToUtf16(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        const DecodedChar c = Decode(s, i);
        uint32_t cp = c.CodePoint;
        // A stray byte keeps its own value as code point, so it becomes one unit from 0x80 to
        // 0xFF.
        if ((cp == 0 && c.Length > 1) || cp > 0x10FFFF)
            cp = 0xFFFD;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, giving the high unit 0xD83D and the low unit 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += c.Length;
    }
    return out;
}

std::string FromUtf16(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t u = s[i];
        // Encode writes nothing for 0, so a zero unit is appended here to keep embedded nulls.
        if (u == 0) {
            out.push_back('\0');
            continue;
        }
        // A high surrogate pairs only when a low one follows; otherwise it falls to U+FFFD below.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        Encode(u, out);
    }
    return out;
}

std::string UpperCase(std::string_view s)
{
    return mapCase(s, [](UChar32 c) { return u_toupper(c); });
}

std::string LowerCase(std::string_view s)
{
    return mapCase(s, [](UChar32 c) { return u_tolower(c); });
}

} // namespace zarnic::utf8
