#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic::testing {

inline void putU16(std::string &Out, uint32_t V)
{
    Out += static_cast<char>(V & 0xff);
    Out += static_cast<char>((V >> 8) & 0xff);
}

inline void putU32(std::string &Out, uint32_t V)
{
    putU16(Out, V & 0xffff);
    putU16(Out, V >> 16);
}

// A shell link whose link info stores LocalPath (ANSI) and Suffix, or, with LocalPath empty,
// only a Unicode relative path in its string data. With Network, LocalPath is stored as the
// share name of a network location instead.
inline std::string buildShortcut(std::string_view LocalPath, std::string_view Suffix,
                                 std::string_view RelativePath = {}, bool Network = false)
{
    std::string out;
    const bool info = !LocalPath.empty();
    uint32_t flags = 0x01 | 0x80; // item id list, Unicode strings
    if (info)
        flags |= 0x02;
    if (!RelativePath.empty())
        flags |= 0x08;
    putU32(out, 76);
    out += std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xc0\x00\x00\x00\x00\x00\x00\x46", 16);
    putU32(out, flags);
    out.resize(76, '\0');
    putU16(out, 4); // an item id list holding only its terminator
    putU16(out, 2);
    putU16(out, 0);
    if (info) {
        const uint32_t header = 28;
        const uint32_t volumeAt = header;
        // A volume id (size, type, serial, label offset, empty label), or a network link
        // (size, flags, share name offset, device offset, provider, share name).
        const uint32_t blockSize = Network ? 20 + static_cast<uint32_t>(LocalPath.size()) + 1 : 17;
        const uint32_t baseAt = Network ? 0 : volumeAt + blockSize;
        const uint32_t suffixAt =
            Network ? volumeAt + blockSize : baseAt + static_cast<uint32_t>(LocalPath.size()) + 1;
        const uint32_t size = suffixAt + static_cast<uint32_t>(Suffix.size()) + 1;
        putU32(out, size);
        putU32(out, header);
        putU32(out, Network ? 2 : 1);
        putU32(out, Network ? 0 : volumeAt);
        putU32(out, baseAt);
        putU32(out, Network ? volumeAt : 0);
        putU32(out, suffixAt);
        if (Network) {
            putU32(out, blockSize);
            putU32(out, 2);
            putU32(out, 20);
            putU32(out, 0);
            putU32(out, 0x20000);
        } else {
            putU32(out, blockSize);
            putU32(out, 3);
            putU32(out, 0x1234);
            putU32(out, 16);
            out += '\0';
        }
        out += LocalPath;
        out += '\0';
        out += Suffix;
        out += '\0';
    }
    if (!RelativePath.empty()) {
        putU16(out, static_cast<uint32_t>(RelativePath.size()));
        for (char c : RelativePath)
            putU16(out, static_cast<uint8_t>(c));
    }
    putU32(out, 0); // terminal block
    return out;
}

} // namespace zarnic::testing
