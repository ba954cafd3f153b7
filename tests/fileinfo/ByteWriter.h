/*
 * Builds binary test input byte by byte: integers of 8 to 64 bits in big-endian order by default
 * or little-endian, with plain text or runs of zeros between them; the calls chain.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic::testing {

// Hand-built file bytes: numbers appended in either byte order.
class ByteWriter
{
public:
    explicit ByteWriter(bool BigEndian = true) : m_bigEndian(BigEndian) {}

    ByteWriter &u8(uint32_t V)
    {
        // Only the low 8 bits are kept, so a larger value is cut, not rejected.
        m_bytes += static_cast<char>(V & 0xff);
        return *this;
    }
    ByteWriter &u16(uint32_t V)
    {
        return m_bigEndian ? u8(V >> 8).u8(V) : u8(V).u8(V >> 8);
    }
    ByteWriter &u32(uint32_t V)
    {
        // Wider numbers split into halves ordered by the byte order: u32(0x01020304) writes 01 02
        // 03 04 big-endian and 04 03 02 01 little-endian.
        return m_bigEndian ? u16(V >> 16).u16(V) : u16(V).u16(V >> 16);
    }
    ByteWriter &u64(uint64_t V)
    {
        return m_bigEndian ? u32(uint32_t(V >> 32)).u32(uint32_t(V))
                           : u32(uint32_t(V)).u32(uint32_t(V >> 32));
    }
    ByteWriter &text(std::string_view Text)
    {
        m_bytes += Text;
        return *this;
    }
    ByteWriter &zeros(size_t Count)
    {
        m_bytes.append(Count, '\0');
        return *this;
    }
    size_t size() const { return m_bytes.size(); }
    const std::string &bytes() const { return m_bytes; }
    operator std::string() const { return m_bytes; }

private:
    bool m_bigEndian;
    std::string m_bytes;
};

} // namespace zarnic::testing
