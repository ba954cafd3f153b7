/*
 * Works on UTF-8 text as a sequence of encoded characters. It folds listed accented letters to
 * ASCII base letters, runs set-style operations where a string stands for a set of characters, and
 * merges singular and plural word forms. It also turns hex text into bytes, detects a byte-order
 * mark and decodes UTF-16 data by it, and reads a whole seekable stream into bytes. The character
 * walk re-encodes each decoded code point, so set membership is a substring search for that
 * encoding in the set string.
 */
#include "base/QRLByteArrays.h"

#include "base/QRLBasic.h"
#include "base/Utf8.h"

#include <algorithm>
#include <array>
#include <istream>
#include <limits>

namespace zarnic {

namespace {

struct LetterGroup
{
    char Letter;
    std::vector<char16_t> Chars;
};

const std::array<LetterGroup, 38> &letterGroups()
{
    // Each code point listed in a group folds to that group's letter; upper- and lower-case forms
    // have separate groups, and lookup scans every group in order.
    static const std::array<LetterGroup, 38> groups = {{
        {'A', {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0x1FA, 0x100, 0x102, 0x104}},
        {'C', {0xC7, 0x106, 0x108, 0x10A, 0x10C}},
        {'D', {0x110, 0x10E}},
        {'E', {0xC8, 0xC9, 0xCA, 0xCB, 0x228, 0xD0, 0x112, 0x114, 0x116, 0x118, 0x11A}},
        {'G', {0x11C, 0x11E, 0x120, 0x122, 0x1E6}},
        {'H', {0x124, 0x126}},
        {'I', {0xCC, 0xCD, 0xCE, 0xCF, 0x128, 0x12A, 0x12C, 0x12E, 0x130}},
        {'J', {0x134}},
        {'K', {0x136, 0x1E8}},
        {'L', {0x139, 0x13B, 0x13D, 0x13F, 0x141}},
        {'N', {0x143, 0x145, 0x147, 0x14A, 0xD1}},
        {'O', {0x14C, 0x14E, 0x150, 0x152, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD8, 0x1A0}},
        {'R', {0x154, 0x156, 0x158}},
        {'S', {0x15A, 0x15C, 0x15E, 0x160, 0x218}},
        {'T', {0x162, 0x164, 0x166, 0x21A}},
        {'U', {0x168, 0x16A, 0x16C, 0x16E, 0x170, 0x172, 0x1AF, 0xD9, 0xDA, 0xDB, 0xDC}},
        {'W', {0x174}},
        {'Y', {0x176, 0x178, 0xDD}},
        {'Z', {0x179, 0x17B, 0x17D}},
        {'a', {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0x1FB, 0x101, 0x103, 0x105}},
        {'c', {0xE7, 0x107, 0x109, 0x10B, 0x10D}},
        {'d', {0x111, 0x10F}},
        {'e', {0xE8, 0xE9, 0xEA, 0xEB, 0x229, 0xF0, 0x113, 0x115, 0x117, 0x119, 0x11B}},
        {'g', {0x11D, 0x11F, 0x121, 0x123, 0x1E7}},
        {'h', {0x125, 0x127}},
        {'i', {0xEC, 0xED, 0xEE, 0xEF, 0x129, 0x12B, 0x12D, 0x12F}},
        {'j', {0x135}},
        {'k', {0x137, 0x1E9}},
        {'l', {0x13A, 0x13C, 0x13E, 0x140, 0x142}},
        {'n', {0x144, 0x146, 0x148, 0x14B, 0xF1}},
        {'o', {0x14D, 0x14F, 0x151, 0x153, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF8, 0x1A1}},
        {'r', {0x155, 0x157, 0x159}},
        {'s', {0x15B, 0x15D, 0x15F, 0x161, 0x219}},
        {'t', {0x163, 0x165, 0x167, 0x21B}},
        {'u', {0x169, 0x16B, 0x16D, 0x16F, 0x171, 0x173, 0x1B0, 0xF9, 0xFA, 0xFB, 0xFC}},
        {'w', {0x175}},
        {'y', {0x177, 0xFF, 0xFD}},
        {'z', {0x17A, 0x17C, 0x17E}},
    }};
    return groups;
}

// Calls f with the code point and its UTF-8 form for each character up to a NUL byte or an
// overlong sequence.
template <typename F>
void walkChars(std::string_view text, F f)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const utf8::DecodedChar c = utf8::Decode(text, pos);
        if (c.Length == 0 || c.CodePoint == 0)
            return;
        f(c.CodePoint, utf8::Encode(c.CodePoint));
        pos += static_cast<size_t>(c.Length);
    }
}

bool occursIn(std::string_view text, const std::string &encoded)
{
    // An empty encoding never matches, and a multi-byte character matches only as a whole
    // sequence.
    return !encoded.empty() && text.find(encoded) != std::string_view::npos;
}

std::string withoutLastChar(std::string_view s)
{
    size_t pos = 0, last = 0;
    while (pos < s.size()) {
        last = pos;
        // Each step advances at least one byte, and last ends at the start of the final character;
        // empty input gives empty output.
        pos += static_cast<size_t>(std::max(1, utf8::Decode(s, pos).Length));
    }
    return std::string(s.substr(0, last));
}

std::string lastChar(std::string_view s)
{
    return std::string(s.substr(withoutLastChar(s).size()));
}

// A hexadecimal number of digits only; anything else, or more than 32 bits, is 0.
uint8_t hexItemByte(std::string_view item)
{
    if (item.empty())
        return 0;
    uint64_t value = 0;
    for (const char c : item) {
        const int32_t digit = HexDigitValue(c);
        if (digit < 0)
            return 0;
        value = value * 16 + static_cast<uint64_t>(digit);
        if (value > std::numeric_limits<uint32_t>::max())
            return 0;
    }
    // Only the low byte is kept: "1FF" gives 0xFF and "100" gives 0.
    return static_cast<uint8_t>(value & 0xFF);
}

} // namespace

std::string FoldAccentedLetters(std::string_view Text)
{
    std::string out;
    walkChars(Text, [&](uint32_t cp, const std::string &encoded) {
        // ASCII skips the table search and is copied as it is.
        if (cp >= 0x80) {
            for (const LetterGroup &g : letterGroups())
                for (const char16_t member : g.Chars)
                    if (member == cp) {
                        out += g.Letter;
                        return;
                    }
        }
        out += encoded;
    });
    return out;
}

std::string CombineSingularPlural(std::string_view Singular, std::string_view Plural)
{
    if (Singular == Plural)
        return std::string(Singular);
    if (Singular.empty())
        return std::string(Plural);
    if (Plural.empty())
        return std::string(Singular);
    // When the plural starts with the whole singular, the rest goes in brackets: "file" and
    // "files" give "file(s)".
    if (Plural.substr(0, Singular.size()) == Singular)
        return std::string(Singular) + "(" + std::string(Plural.substr(Singular.size())) + ")";
    const std::string stem = withoutLastChar(Singular);
    // Forms that differ only in their last character share the stem, so "abc" and "abd" give
    // "ab(c/d)"; anything else is joined with "/".
    if (stem == withoutLastChar(Plural))
        return stem + "(" + lastChar(Singular) + "/" + lastChar(Plural) + ")";
    return std::string(Singular) + "/" + std::string(Plural);
}

std::string AppendMissingChars(std::string_view Text, std::string_view Chars)
{
    std::string out(Text);
    walkChars(Chars, [&](uint32_t, const std::string &encoded) {
        // Checking against the growing result adds repeated characters only once: "ab" with "bcc"
        // gives "abc".
        if (!occursIn(out, encoded))
            out += encoded;
    });
    return out;
}

std::string RemoveCharsOfSet(std::string_view Text, std::string_view CharSet)
{
    std::string out;
    walkChars(Text, [&](uint32_t, const std::string &encoded) {
        if (!occursIn(CharSet, encoded))
            out += encoded;
    });
    return out;
}

bool ConsistsOfChars(std::string_view CharSet, std::string_view Text)
{
    // Empty text counts as consisting of the set's characters; note that the set comes first in
    // the arguments.
    bool all = true;
    walkChars(Text, [&](uint32_t, const std::string &encoded) {
        if (!occursIn(CharSet, encoded))
            all = false;
    });
    return all;
}

TByteArr HexToBytes(std::string_view Hex, std::string_view Separator)
{
    TByteArr bytes;
    if (!Separator.empty()) {
        TStrArray items;
        // Each separated item gives one byte, with 0 for an item that is not hex: "0A 1B" with " "
        // gives 0x0A and 0x1B.
        Explode(items, Separator, Hex);
        for (const std::string &item : items)
            bytes.push_back(hexItemByte(item));
        return bytes;
    }
    // Pairs of characters, not bytes: a multi-byte character is one (bad) digit.
    std::vector<std::string_view> chars;
    size_t pos = 0;
    while (pos < Hex.size()) {
        const size_t len = static_cast<size_t>(std::max(1, utf8::Decode(Hex, pos).Length));
        chars.push_back(Hex.substr(pos, len));
        pos += len;
    }
    // A trailing unpaired character is dropped: "0A1" gives only 0x0A.
    for (size_t i = 0; i + 1 < chars.size(); i += 2)
        bytes.push_back(hexItemByte(std::string(chars[i]) + std::string(chars[i + 1])));
    return bytes;
}

std::string BytesToRawString(const TByteArr &Bytes)
{
    return std::string(Bytes.begin(), Bytes.end());
}

int32_t DetectBOMCodePage(const TByteArr &Bytes)
{
    // The UTF-16 little-endian mark gives 1200, big-endian 1201, and the UTF-8 mark 65001;
    // anything else gives 0.
    if (Bytes.size() >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE)
        return 1200;
    if (Bytes.size() >= 2 && Bytes[0] == 0xFE && Bytes[1] == 0xFF)
        return 1201;
    if (Bytes.size() >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF)
        return 65001;
    return 0;
}

std::string DecodeBOMBytesToText(const TByteArr &Bytes)
{
    const int32_t code = DetectBOMCodePage(Bytes);
    // Text with no mark, or with the UTF-8 mark, comes back byte for byte.
    if (code != 1200 && code != 1201) {
        // UTF-8 with its mark stays as it is, so that all three marked forms of a text decode
        // to the same bytes.
        return BytesToRawString(Bytes);
    }
    // Every unit is swapped, zero units included: the length is known, and a NUL inside the
    // data must not leave the rest in the wrong byte order.
    std::u16string units(Bytes.size() / 2, u'\0');
    // The units start at byte 0, so the mark is the first unit passed on, and an odd last byte is
    // left out by the halving.
    for (size_t i = 0; i < units.size(); ++i) {
        const uint8_t first = Bytes[2 * i], second = Bytes[2 * i + 1];
        // Little-endian takes the first byte as the low half, big-endian as the high half.
        units[i] = code == 1200 ? static_cast<char16_t>(first | (second << 8))
                                : static_cast<char16_t>((first << 8) | second);
    }
    // Data holding only the mark decodes to empty text.
    if (Bytes.size() == 2)
        return {};
    return utf8::FromUtf16(units);
}

TByteArr StreamToBytes(std::istream &Stream)
{
    Stream.clear();
    Stream.seekg(0, std::ios::end);
    const std::streamoff size = Stream.tellg();
    Stream.clear();
    Stream.seekg(0, std::ios::beg);
    // An unseekable stream (tellg gives -1), an empty one, or one over INT32_MAX bytes gives an
    // empty array.
    if (size <= 0 || size > std::numeric_limits<int32_t>::max())
        return {};
    TByteArr bytes(static_cast<size_t>(size), 0);
    Stream.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(size));
    Stream.clear();
    // The stream is cleared and rewound after reading, so callers can read it again from the
    // start.
    Stream.seekg(0, std::ios::beg);
    return bytes;
}

} // namespace zarnic
