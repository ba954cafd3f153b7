/*
 * Provides string helpers: integer parsing with base prefixes, substring replacement with an
 * optional case-insensitive mode, trimming, whitespace collapsing and normalising, character
 * counting that ignores combining marks, padding, word counting, splitting at separators or
 * markers, line-break escaping, wrapping, code-point lists to text, and stream comparison.
 * Trimming and classifying work on single bytes. Counting, first/last-character and code-point
 * routines step through characters with utf8::Decode, and those using walkChars stop at a NUL
 * character. TryStrToIntEx underlies the number parsing, TrimmedView the trimming, and ReplaceAll
 * the escaping.
 */
#include "base/QRLBasic.h"

#include "base/SmallHelpers.h"
#include "base/Utf8.h"

#include <algorithm>
#include <array>
#include <istream>

namespace zarnic {

namespace {

bool isTrimByte(char c)
{
    // Bytes 0 to 32 (control characters and space) are trimmed; the unsigned view keeps bytes of
    // 0x80 and above out of the set.
    return static_cast<unsigned char>(c) <= 32;
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // 99 is at least every base in use, so the caller's digit-against-base check rejects any
    // non-alphanumeric byte.
    return 99;
}

// Upper-cased copy of Text with, for every byte position of the copy, the position in Text
// where its character starts, so that matches found in the copy cut Text itself even where a
// character changes its byte length.
struct UpperMap
{
    std::string upper;
    // The final entry maps the end of the copy to the end of Text, so a match that reaches the end
    // still maps back.
    std::vector<size_t> origin; // size upper.size() + 1
};

UpperMap upperWithOrigins(std::string_view text)
{
    UpperMap m;
    m.upper.reserve(text.size());
    m.origin.reserve(text.size() + 1);
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // ASCII takes the fast path: one byte in, one byte out, and the origin is its own
        // position.
        if (b < 0x80) {
            m.upper.push_back((b >= 'a' && b <= 'z') ? static_cast<char>(b - 32)
                                                     : static_cast<char>(b));
            m.origin.push_back(i);
            ++i;
            continue;
        }
        const utf8::DecodedChar c = utf8::Decode(text, i);
        const std::string up = utf8::UpperCase(text.substr(i, c.Length));
        m.upper += up;
        // Every byte of the upper-cased form gets the character's start; a character at offset 5
        // whose upper form is 3 bytes adds 5, 5, 5.
        m.origin.insert(m.origin.end(), up.size(), i);
        i += c.Length;
    }
    m.origin.push_back(text.size());
    return m;
}

// Walks characters from the start until the end or the first character of code point 0.
template <typename Fn>
void walkChars(std::string_view text, Fn fn)
{
    size_t i = 0;
    while (i < text.size()) {
        const utf8::DecodedChar c = utf8::Decode(text, i);
        if (c.CodePoint == 0)
            return;
        // A callback that returns false ends the walk early; the position it receives is the
        // character's byte offset.
        if (!fn(c, i))
            return;
        i += c.Length;
    }
}

} // namespace

bool TryStrToIntEx(std::string_view Text, int32_t &Value)
{
    // Texts of 256 bytes or more are refused outright.
    if (Text.size() >= 256)
        return false;
    size_t i = 0;
    // Only leading spaces and tabs are skipped; trailing blanks are not digits and make the parse
    // fail, so callers trim first.
    while (i < Text.size() && (Text[i] == ' ' || Text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-')) {
        negative = Text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < Text.size()) {
        const char c = Text[i];
        // The prefixes "$", "x", "X" and "0x" select hexadecimal, "%" binary and "&" octal; the
        // prefix follows any sign.
        if (c == '$' || c == 'x' || c == 'X') {
            base = 16;
            ++i;
        } else if (c == '0' && i + 1 < Text.size() && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
            base = 16;
            i += 2;
        } else if (c == '%') {
            base = 2;
            ++i;
        } else if (c == '&') {
            base = 8;
            ++i;
        }
    }
    // A sign or prefix with no digits after it, such as "-" or "0x", fails.
    if (i >= Text.size())
        return false;
    // Decimal keeps to the signed range; the other bases take any 32-bit pattern, so that
    // "$FFFFFFFF" reads as -1.
    const uint64_t limit = base == 10 ? (negative ? 0x80000000ULL : 0x7FFFFFFFULL) : 0xFFFFFFFFULL;
    uint64_t v = 0;
    for (; i < Text.size(); ++i) {
        const int d = digitValue(Text[i]);
        if (d >= base)
            return false;
        v = v * base + d;
        // Checking after every digit keeps v at or below 0xFFFFFFFF, so v * base + d never
        // overflows 64 bits.
        if (v > limit)
            return false;
    }
    uint32_t bits = static_cast<uint32_t>(v);
    if (negative)
        bits = 0u - bits;
    Value = static_cast<int32_t>(bits);
    return true;
}

int32_t StrToIntDefEx(std::string_view Text, int32_t Default)
{
    int32_t v = 0;
    // Default covers every failure, empty text included.
    return TryStrToIntEx(Text, v) ? v : Default;
}

std::string ReplaceAll(std::string_view Text, std::string_view Old, std::string_view New)
{
    // An Old longer than Text cannot match, so the text comes back unchanged.
    if (Old.empty() || Old.size() > Text.size())
        return std::string(Text);
    if (Old.size() == New.size()) {
        std::string result(Text);
        if (Old.size() == 1) {
            std::replace(result.begin(), result.end(), Old[0], New[0]);
            return result;
        }
        // With equal lengths, offsets in result and Text coincide, so matches are patched in
        // place; searching the untouched Text keeps replaced bytes from forming new matches.
        size_t pos = Text.find(Old);
        while (pos != std::string_view::npos) {
            result.replace(pos, New.size(), New);
            pos = Text.find(Old, pos + Old.size());
        }
        return result;
    }
    std::string result;
    // A single-byte Old with a different-length New is done in one pass over the bytes.
    if (Old.size() == 1) {
        const char old = Old[0];
        for (char c : Text) {
            if (c == old)
                result += New;
            else
                result.push_back(c);
        }
        return result;
    }
    size_t from = 0;
    size_t pos = Text.find(Old);
    while (pos != std::string_view::npos) {
        result.append(Text.substr(from, pos - from));
        result.append(New);
        from = pos + Old.size();
        pos = Text.find(Old, from);
    }
    result.append(Text.substr(from));
    return result;
}

std::string ReplaceTextEx(std::string_view Text, std::string_view Old, std::string_view New,
                          int32_t Flags)
{
    // Bit 1 replaces every match instead of the first; bit 2 matches case-insensitively on
    // upper-cased copies of Text and Old.
    const bool all = (Flags & 1) != 0;
    UpperMap map;
    std::string_view search = Text;
    std::string upperOld;
    std::string_view pattern = Old;
    if ((Flags & 2) != 0) {
        map = upperWithOrigins(Text);
        search = map.upper;
        upperOld = utf8::UpperCase(Old);
        pattern = upperOld;
    }
    // Without case folding the origin map stays empty and search positions are already Text
    // positions.
    auto origin = [&](size_t pos) { return map.origin.empty() ? pos : map.origin[pos]; };
    // An empty pattern, including an Old whose upper-case form is empty, leaves the text
    // unchanged.
    if (pattern.empty())
        return std::string(Text);
    std::string result;
    size_t from = 0;     // in search
    size_t textFrom = 0; // in Text
    while (from < search.size()) {
        const size_t k = search.find(pattern, from);
        if (k == std::string_view::npos)
            break;
        // Match positions found in the upper-cased copy are mapped back to the start of their
        // character in Text; taking the larger value with textFrom keeps the output from going
        // back over text already copied.
        const size_t start = std::max(origin(k), textFrom);
        result.append(Text.substr(textFrom, start - textFrom));
        result.append(New);
        from = k + pattern.size();
        textFrom = std::max(origin(from), start);
        if (!all)
            break;
    }
    result.append(Text.substr(textFrom));
    return result;
}

int64_t UTF8CharCount(std::string_view Text)
{
    int64_t count = 0;
    walkChars(Text, [&](const utf8::DecodedChar &c, size_t) {
        // Only a combining mark after the first counted character is left out, so "e" followed by
        // U+0301 counts 1, while the mark alone counts 1.
        if (c.CodePoint < 0x300 || count == 0 || !IsCombiningMark(c.CodePoint))
            ++count;
        return true;
    });
    return count;
}

bool IsCombiningMark(uint32_t CodePoint)
{
    return (CodePoint >= 0x0300 && CodePoint <= 0x036F) ||
           (CodePoint >= 0x1AB0 && CodePoint <= 0x1AFF) ||
           (CodePoint >= 0x1DC0 && CodePoint <= 0x1DFF) ||
           (CodePoint >= 0x20D0 && CodePoint <= 0x20FF) ||
           (CodePoint >= 0x2DE0 && CodePoint <= 0x2DFF) ||
           (CodePoint >= 0xFE20 && CodePoint <= 0xFE2F) || CodePoint == 0x3099 ||
           CodePoint == 0x309A;
}

std::string TrimCharSet(std::string_view Text, const TCharSet &CharSet)
{
    size_t a = 0;
    // Set members are bytes, so a multi-byte character is tested byte by byte.
    while (a < Text.size() && CharSet.test(static_cast<unsigned char>(Text[a])))
        ++a;
    return TrimRightCharSet(Text.substr(a), CharSet);
}

// The result points into Text, which must outlive it.
std::string_view TrimmedView(std::string_view Text)
{
    size_t a = 0;
    size_t b = Text.size();
    while (a < b && isTrimByte(Text[a]))
        ++a;
    while (b > a && isTrimByte(Text[b - 1]))
        --b;
    return Text.substr(a, b - a);
}

int32_t HexDigitValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

std::string TrimControlAndSpace(std::string_view Text)
{
    return std::string(TrimmedView(Text));
}

std::string TrimRightCharSet(std::string_view Text, const TCharSet &CharSet)
{
    size_t b = Text.size();
    while (b > 0 && CharSet.test(static_cast<unsigned char>(Text[b - 1])))
        --b;
    return std::string(Text.substr(0, b));
}

std::string CollapseWhitespace(std::string_view Text)
{
    std::string result;
    result.reserve(Text.size());
    // Starting as if after whitespace drops leading blanks; a trailing run still leaves one space,
    // so "  a \t b  " becomes "a b ".
    bool afterWhitespace = true;
    for (char c : Text) {
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
            if (!afterWhitespace)
                result.push_back(' ');
            afterWhitespace = true;
        } else {
            result.push_back(c);
            afterWhitespace = false;
        }
    }
    return result;
}

std::string CollapseRepeatedChar(std::string_view Text, char Ch)
{
    std::string result(Text.size(), '\0');
    size_t n = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        // Only the first byte of each run of Ch is kept, judged against the original previous
        // byte: "a   b" becomes "a b".
        if (Text[i] == Ch && i > 0 && Text[i - 1] == Ch)
            continue;
        result[n++] = Text[i];
    }
    result.resize(n);
    return result;
}

std::string CollapseSpaces(std::string_view Text)
{
    return CollapseRepeatedChar(Text, ' ');
}

std::string AsciiUpperCase(std::string_view Text)
{
    std::string out(Text);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string AsciiLowerCase(std::string_view Text)
{
    std::string out(Text);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string NormalizeWhitespace(std::string_view Text, bool LineBreaks, bool Spaces, bool Tabs)
{
    // Line breaks are rewritten in the text's own style: CRLF if any occurs, else CR if any
    // occurs, else LF.
    std::string_view lineBreak = "\n";
    if (Text.find("\r\n") != std::string_view::npos)
        lineBreak = "\r\n";
    else if (Text.find('\r') != std::string_view::npos)
        lineBreak = "\r";
    std::string result;
    result.reserve(Text.size());
    // Both flags start true, so leading blanks and breaks are dropped, blanks right after a break
    // are dropped, and a line of only spaces merges into the break around it: "a\n \nb" becomes
    // "a\nb".
    bool afterWhitespace = true;
    bool afterLineBreak = true;
    for (char c : Text) {
        if ((Spaces && c == ' ') || (Tabs && c == '\t')) {
            if (!afterWhitespace) {
                result.push_back(c);
                afterWhitespace = true;
                afterLineBreak = false;
            }
        } else if (LineBreaks && (c == '\r' || c == '\n')) {
            if (!afterLineBreak) {
                result.append(lineBreak);
                afterWhitespace = true;
                afterLineBreak = true;
            }
        } else {
            result.push_back(c);
            afterWhitespace = false;
            afterLineBreak = false;
        }
    }
    return result;
}

std::string ReplaceCharsAbove(std::string_view Text, uint32_t MaxCodePoint,
                              std::string_view Replacement)
{
    std::string result;
    // Nothing is built until the first character above MaxCodePoint; then everything before it is
    // copied at once, and each later character is re-encoded or replaced.
    bool replaced = false;
    walkChars(Text, [&](const utf8::DecodedChar &c, size_t pos) {
        if (c.CodePoint > MaxCodePoint) {
            if (!replaced) {
                result.assign(Text.substr(0, pos));
                replaced = true;
            }
            result.append(Replacement);
        } else if (replaced) {
            utf8::Encode(c.CodePoint, result);
        }
        return true;
    });
    return replaced ? result : std::string(Text);
}

std::string RemoveDigits(std::string_view Text)
{
    std::string result;
    result.reserve(Text.size());
    for (char c : Text) {
        if (!IsAsciiDigit(c))
            result.push_back(c);
    }
    return result;
}

std::string FilterChars(std::string_view Text, bool KeepDigits, bool KeepUpper, bool KeepLower,
                        bool ToUpper)
{
    std::string result;
    for (char c : Text) {
        // Only ASCII letters and digits can be kept; bytes of 0x80 and above are always dropped,
        // and ToUpper changes only kept lowercase letters.
        const bool keep = (KeepDigits && IsAsciiDigit(c)) || (KeepUpper && c >= 'A' && c <= 'Z') ||
                          (KeepLower && c >= 'a' && c <= 'z');
        if (keep)
            result.push_back(ToUpper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    }
    return result;
}

std::string ExtractFirstNumber(std::string_view Text)
{
    // With no digit, a is the text length and the result is empty; "ab12c3" gives "12", and signs
    // are not included.
    const size_t a = std::find_if(Text.begin(), Text.end(), IsAsciiDigit) - Text.begin();
    size_t b = a;
    while (b < Text.size() && IsAsciiDigit(Text[b]))
        ++b;
    return std::string(Text.substr(a, b - a));
}

std::string PadLeft(std::string_view Text, char PadChar, int32_t Width)
{
    // Width counts characters as UTF8CharCount does, and the pad is single PadChar bytes; text
    // already wide enough is never cut.
    const int64_t missing = static_cast<int64_t>(Width) - UTF8CharCount(Text);
    std::string result;
    if (missing > 0)
        result.assign(static_cast<size_t>(missing), PadChar);
    result.append(Text);
    return result;
}

std::string FirstChar(std::string_view Text)
{
    // Text of zero or one byte comes back unchanged; otherwise only the first code point is
    // returned, without any combining marks that follow it.
    if (Text.size() <= 1)
        return std::string(Text);
    return utf8::Encode(utf8::Decode(Text, 0).CodePoint);
}

std::string LastChar(std::string_view Text)
{
    if (Text.size() <= 1)
        return std::string(Text);
    uint32_t last = 0;
    // Keeps the code point of the last character before any NUL.
    walkChars(Text, [&](const utf8::DecodedChar &c, size_t) {
        last = c.CodePoint;
        return true;
    });
    return utf8::Encode(last);
}

int32_t CountWords(std::string_view Text)
{
    int32_t count = 0;
    bool inWord = false;
    for (char c : Text) {
        // Only newline, CR, space, "!", "." and "?" separate words, so tabs and commas join words:
        // "Hi. You?" counts 2.
        const bool separator =
            c == '\n' || c == '\r' || c == ' ' || c == '!' || c == '.' || c == '?';
        if (!separator && !inWord)
            ++count;
        inWord = !separator;
    }
    return count;
}

bool SplitIntPair(std::string_view Text, std::string_view Separator, int32_t &A, int32_t &B)
{
    // A and B are zeroed first and stay zero on any failure; they are set only when both halves
    // parse.
    A = 0;
    B = 0;
    if (Separator.empty())
        return false;
    const size_t pos = Text.find(Separator);
    if (pos == std::string_view::npos)
        return false;
    const std::string_view first = TrimmedView(Text.substr(0, pos));
    const std::string_view second = TrimmedView(Text.substr(pos + Separator.size()));
    // Exactly one separator is allowed, and both halves must be non-empty once trimmed; the
    // trimming matters because TryStrToIntEx rejects trailing blanks. "3 x 4" with "x" gives 3 and
    // 4.
    if (first.empty() || second.empty() || second.find(Separator) != std::string_view::npos)
        return false;
    int32_t a = 0;
    int32_t b = 0;
    if (!TryStrToIntEx(first, a) || !TryStrToIntEx(second, b))
        return false;
    A = a;
    B = b;
    return true;
}

bool SplitAtMarkers(std::string_view Text, std::string_view OpenMarker,
                    std::string_view CloseMarker, std::string &Before, std::string &Inside,
                    std::string &After, bool TrimParts)
{
    Before.clear();
    Inside.clear();
    After.clear();
    if (OpenMarker.empty() || CloseMarker.empty())
        return false;
    const size_t b = Text.find(OpenMarker);
    if (b == std::string_view::npos)
        return false;
    // With identical markers the closing one is searched after the opening one's first byte; with
    // different markers it is searched from the start, so a close before the open fails.
    const size_t c =
        OpenMarker == CloseMarker ? Text.find(CloseMarker, b + 1) : Text.find(CloseMarker);
    if (c == std::string_view::npos || c <= b)
        return false;
    const size_t insideFrom = b + OpenMarker.size();
    std::string_view before = Text.substr(0, b);
    // Identical markers may overlap, as "**" in "***" does, and then the inside is empty; "a[b]c"
    // with "[" and "]" gives "a", "b", "c".
    std::string_view inside = insideFrom < c ? Text.substr(insideFrom, c - insideFrom) : "";
    std::string_view after = Text.substr(std::min(Text.size(), c + CloseMarker.size()));
    if (TrimParts) {
        before = TrimmedView(before);
        inside = TrimmedView(inside);
        after = TrimmedView(after);
    }
    Before.assign(before);
    Inside.assign(inside);
    After.assign(after);
    return true;
}

// Readers undo this by splitting at "\\r" and "\\n", so a backslash right before a line break
// comes back as a literal backslash-n; no escape can avoid that without changing how values
// already stored read back.
std::string EscapeLineBreaks(std::string_view Text)
{
    const bool hasCR = Text.find('\r') != std::string_view::npos;
    const bool hasLF = Text.find('\n') != std::string_view::npos;
    const bool hasEscR = Text.find("\\r") != std::string_view::npos;
    const bool hasEscN = Text.find("\\n") != std::string_view::npos;
    if (!hasCR && !hasLF && !hasEscR && !hasEscN)
        return std::string(Text);
    std::string result(Text);
    // Existing backslash-r and backslash-n sequences gain a second backslash before real CR and LF
    // bytes are turned into those sequences; the other order would double the backslashes just
    // inserted.
    if (hasEscR)
        result = ReplaceAll(result, "\\r", "\\\\r");
    if (hasEscN)
        result = ReplaceAll(result, "\\n", "\\\\n");
    if (hasCR)
        result = ReplaceAll(result, "\r", "\\r");
    if (hasLF)
        result = ReplaceAll(result, "\n", "\\n");
    return result;
}

std::string WrapText(std::string_view Text, int32_t MaxChars, const TCharSet &BreakChars,
                     std::string_view LineBreak)
{
    // A width below 1 would never move on; treat it as 1.
    const size_t width = static_cast<size_t>(std::max(MaxChars, 1));
    const size_t n = Text.size();
    std::string result;
    size_t from = 0;
    bool first = true;
    while (from < n) {
        size_t lineEnd; // exclusive
        // Lengths and the break search here are in bytes.
        if (n - from <= width) {
            lineEnd = n;
        } else {
            // Without a break character the line ends between two characters, never inside one.
            lineEnd = from + utf8::CutLength(Text.substr(from), width);
            // The scan runs backward from the last byte that fits, down to the byte after from;
            // with break set {' '} and width 4, "aaa bbb" breaks after the space and gives "aaa",
            // the line break, then "bbb".
            for (size_t i = from + width - 1; i > from; --i) {
                if (BreakChars.test(static_cast<unsigned char>(Text[i]))) {
                    lineEnd = i + 1;
                    break;
                }
            }
        }
        if (!first)
            result.append(LineBreak);
        first = false;
        // Each line is trimmed of control and space bytes, so a space used as the break character
        // does not stay at the line end.
        result.append(TrimmedView(Text.substr(from, lineEnd - from)));
        from = lineEnd;
    }
    return result;
}

std::string CodePointsToText(std::string_view Text)
{
    if (Text.empty())
        return {};
    std::string source(Text);
    // "U+" becomes "#", so "U+41 U+42" reads as two hexadecimal items.
    if (source.find("U+") != std::string::npos)
        source = ReplaceAll(source, "U+", "#");
    std::string result;
    char separator = ' ';
    size_t i = 0;
    while (i < source.size()) {
        if (source[i] == ' ' || source[i] == '#') {
            // The last separator seen decides how the next item is read: "#" means hexadecimal, a
            // space means TryStrToIntEx rules; the default is the space, so "65 66" gives "AB".
            separator = source[i];
            ++i;
            continue;
        }
        const size_t end = source.find_first_of(" #", i);
        const std::string_view item = std::string_view(source).substr(
            i, end == std::string::npos ? std::string::npos : end - i);
        const int32_t value =
            separator == '#' ? StrToIntDefEx("$" + std::string(item), 0) : StrToIntDefEx(item, 0);
        // Items that fail to parse, or that are zero or negative, are skipped.
        if (value > 0)
            utf8::Encode(static_cast<uint32_t>(value), result);
        i += item.size();
    }
    return result;
}

bool StreamsEqual(std::istream &StreamA, std::istream &StreamB)
{
    // A stream that cannot seek to its end yields -1, which makes the comparison false.
    auto sizeOf = [](std::istream &s) -> std::streamoff {
        s.clear();
        if (!s.seekg(0, std::ios::end))
            return -1;
        return static_cast<std::streamoff>(s.tellg());
    };
    const std::streamoff size = sizeOf(StreamA);
    if (size < 0 || size != sizeOf(StreamB))
        return false;
    StreamA.clear();
    StreamB.clear();
    // Both streams are read from the start, and each ends wherever reading stopped; two empty
    // streams compare equal.
    if (!StreamA.seekg(0) || !StreamB.seekg(0))
        return false;
    std::array<char, 4096> bufA;
    std::array<char, 4096> bufB;
    std::streamoff position = 0;
    while (position < size) {
        StreamA.read(bufA.data(), bufA.size());
        const std::streamsize gotA = StreamA.gcount();
        StreamB.read(bufB.data(), bufB.size());
        const std::streamsize gotB = StreamB.gcount();
        // A stream that ends before its size ends the comparison.
        if (gotA <= 0 || gotB < gotA)
            return false;
        if (!std::equal(bufA.begin(), bufA.begin() + gotA, bufB.begin()))
            return false;
        position += gotA;
    }
    return true;
}

} // namespace zarnic
