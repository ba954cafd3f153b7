#include "base/Utf8.h"

#include <unicode/uchar.h>

namespace zarnic::utf8 {

namespace {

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
        const bool valid = c.CodePoint != 0 && !(c.Length == 1) && c.CodePoint <= 0x10FFFF;
        if (valid)
            Encode(static_cast<uint32_t>(map(static_cast<UChar32>(c.CodePoint))), out);
        else
            out.append(s.substr(i, c.Length));
        i += c.Length;
    }
    return out;
}

} // namespace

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
    if (pos + len > s.size())
        return {b0, 1};
    for (int k = 1; k < len; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[pos + k]);
        if (!isContinuation(b))
            return {b0, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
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
        if ((cp == 0 && c.Length > 1) || cp > 0x10FFFF)
            cp = 0xFFFD;
        if (cp >= 0x10000) {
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
        if (u == 0) {
            out.push_back('\0');
            continue;
        }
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
