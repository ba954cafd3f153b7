#pragma once

// Helpers shared by the sources of the text-file unit; not part of its surface.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic::textfiles {

struct CodePointAt
{
    uint32_t CodePoint = 0;
    size_t Length = 1;
};

// The character at pos (pos < s.size()). A byte that starts no valid sequence stands for the
// code point of its value, as the 16-bit conversion reads it; overlong forms give U+FFFD.
CodePointAt codePointAt(std::string_view s, size_t pos);

// head: the first bytes of the file (up to 5); scan: the bytes the content test looks at.
int32_t detectCodePage(std::string_view head, std::string_view scan, int64_t fileSize,
                       bool reportBOM);

// bytes[0, end) converted to UTF-8; bytes may run a little past end so that a byte-order mark
// is recognised even when end cuts it.
std::string bytesToText(std::string_view bytes, size_t end, int32_t codePage);
// The same, reusing the bytes' buffer where no conversion is needed (UTF-8), which spares large
// files a second copy.
std::string bytesToText(std::string &&bytes, size_t end, int32_t codePage);

} // namespace zarnic::textfiles
