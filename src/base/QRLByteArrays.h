#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

using TByteArr = std::vector<uint8_t>;

// Character helpers on UTF-8 text. Each reads the text one character at a time: a byte that
// starts no valid sequence counts as the character of its byte value; the walk stops at a NUL
// byte and at an overlong sequence.

// Accented Latin letters to their ASCII base letter (ligatures to their first letter).
std::string FoldAccentedLetters(std::string_view Text);
// One label for a singular and a plural word: "file(s)", "second(o/i)", "mouse/mice".
std::string CombineSingularPlural(std::string_view Singular, std::string_view Plural);
std::string AppendMissingChars(std::string_view Text, std::string_view Chars);
std::string RemoveCharsOfSet(std::string_view Text, std::string_view CharSet);
// True for an empty Text.
bool ConsistsOfChars(std::string_view CharSet, std::string_view Text);

// Byte helpers.

// Bad items give the byte 0; with an empty Separator, pairs of characters are read and an odd
// last character is dropped.
TByteArr HexToBytes(std::string_view Hex, std::string_view Separator);
std::string BytesToRawString(const TByteArr &Bytes);
// 1200, 1201 or 65001 for a byte order mark at the start, else 0.
int32_t DetectBOMCodePage(const TByteArr &Bytes);
// UTF-8 text from bytes with or without a byte order mark; the mark itself is kept as U+FEFF.
std::string DecodeBOMBytesToText(const TByteArr &Bytes);
// The whole stream from its start; leaves the position at 0.
TByteArr StreamToBytes(std::istream &Stream);

} // namespace zarnic
