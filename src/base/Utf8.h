#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic::utf8 {

// One character as read at a byte position.
struct DecodedChar
{
    uint32_t CodePoint = 0;
    int Length = 0; // bytes taken, 0 only at the end of the text
};

// Reads the character at byte index pos (0-based). A valid sequence of one to four bytes
// gives its code point; a byte that starts no valid sequence (a lone continuation byte, a
// lead byte without its continuation bytes, 0xF8..0xFF) is one character whose code point
// is the byte's value; an overlong sequence gives code point 0 with its full length.
// Four-byte leads up to 0xF7 decode, so values above U+10FFFF can appear.
DecodedChar Decode(std::string_view s, size_t pos);

// Appends the UTF-8 form of cp. Code point 0 and values above U+10FFFF append nothing.
void Encode(uint32_t cp, std::string &out);
std::string Encode(uint32_t cp);

// The length of the start of s to show when at most maxBytes bytes of it fit: it ends between
// two characters as a reader sees them (a letter with its combining marks, an emoji sequence),
// never inside one. When the first character alone is longer, it is taken whole, unless it is
// a run of marks longer than any real letter: that is cut between its code points, so the
// result stays bounded. The first code point is always taken whole, unless maxBytes is 0.
size_t CutLength(std::string_view s, size_t maxBytes);

// The same for a room counted in code points.
size_t CutLengthChars(std::string_view s, size_t maxChars);

// Conversion to and from 16-bit text. Bytes that start no valid sequence become the unit of
// their byte value; overlong sequences and values beyond U+10FFFF become U+FFFD. Unpaired
// surrogates in 16-bit text become U+FFFD.
std::u16string ToUtf16(std::string_view s);
std::string FromUtf16(std::u16string_view s);

// Whole-text case mapping with the Unicode simple (one to one) mapping, one code point at a
// time; bytes that start no valid sequence are copied unchanged.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

} // namespace zarnic::utf8
