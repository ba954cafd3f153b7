/*
 * Writes EBML elements by hand for parser tests: the ID bytes, a variable-length size, then the
 * data. Helpers cover unsigned integers, floats, a header element and elements of unknown size.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zarnic::testing {

// Hand-built EBML elements: the ID with its length marker, a data size, the data.
inline std::string ebmlId(uint32_t Id)
{
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) {
        // Leading zero bytes are dropped and the rest are kept as given, so the ID must already
        // carry its length marker: 0x4286 gives two bytes, 0x1A45DFA3 four.
        if (!bytes.empty() || (Id >> shift) != 0)
            bytes += char((Id >> shift) & 0xFF);
    }
    return bytes;
}

// Size in the shortest form that does not read as "unknown".
inline std::string ebmlSize(uint64_t Size)
{
    int length = 1;
    // The length grows while the value would fill all of its bits, which would read as unknown:
    // 126 fits one byte (0xFE), while 127 needs two (0x40 0x7F). Sizes take at most 8 bytes.
    while (length < 8 && Size >= (uint64_t(1) << (7 * length)) - 1)
        ++length;
    std::string bytes(size_t(length), '\0');
    for (int i = length - 1; i >= 0; --i, Size >>= 8)
        bytes[size_t(i)] = char(Size & 0xFF);
    // The marker bit is 0x80 for one byte and 0x40 for two, down to 0x01 for eight.
    bytes[0] = char(uint8_t(bytes[0]) | (0x80 >> (length - 1)));
    return bytes;
}

inline std::string ebml(uint32_t Id, std::string_view Data)
{
    return ebmlId(Id) + ebmlSize(Data.size()) + std::string(Data);
}

// An element whose size has all value bits set (one byte 0xFF).
inline std::string ebmlUnknown(uint32_t Id, std::string_view Data)
{
    return ebmlId(Id) + "\xFF" + std::string(Data);
}

inline std::string ebmlUInt(uint32_t Id, uint64_t Value, int Bytes = 0)
{
    // With no width given, the fewest bytes are used, one byte even for 0; a given width pads with
    // leading zeros.
    if (Bytes == 0) {
        Bytes = 1;
        while (Bytes < 8 && (Value >> (8 * Bytes)) != 0)
            ++Bytes;
    }
    std::string data(size_t(Bytes), '\0');
    for (int i = Bytes - 1; i >= 0; --i, Value >>= 8)
        data[size_t(i)] = char(Value & 0xFF);
    return ebml(Id, data);
}

inline std::string ebmlDouble(uint32_t Id, double Value)
{
    uint64_t bits;
    // The float's bit pattern is copied out and written most significant byte first.
    std::memcpy(&bits, &Value, sizeof bits);
    std::string data(8, '\0');
    for (int i = 7; i >= 0; --i, bits >>= 8)
        data[size_t(i)] = char(bits & 0xFF);
    return ebml(Id, data);
}

inline std::string ebmlSingle(uint32_t Id, float Value)
{
    uint32_t bits;
    std::memcpy(&bits, &Value, sizeof bits);
    std::string data(4, '\0');
    for (int i = 3; i >= 0; --i, bits >>= 8)
        data[size_t(i)] = char(bits & 0xFF);
    return ebml(Id, data);
}

inline std::string ebmlHeader()
{
    // The EBML header element, holding 0x4286 set to 1 and 0x4282 set to "matroska".
    return ebml(0x1A45DFA3, ebmlUInt(0x4286, 1) + ebml(0x4282, "matroska"));
}

} // namespace zarnic::testing
