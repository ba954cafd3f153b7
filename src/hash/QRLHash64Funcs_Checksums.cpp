/*
 * Computes the checksum-type hashes. Adler-32 keeps its two sums in 32 bits and reduces them only
 * after each long run. THashCRC is a general CRC for any width up to 64: a bitwise loop for
 * registers narrower than a byte, a byte table otherwise, and slicing by 16 bytes for 32-bit
 * registers, with the tables built on the first Initialize. The ZIP CRC-32 uses one reflected
 * table set computed at compile time and keeps its value inverted between calls.
 */
#include "hash/QRLHash64Funcs.h"

#include <array>
#include <cstring>

namespace zarnic {

namespace {

using SlicingTable = std::array<std::array<uint32_t, 256>, 16>;

// Row 0 is the byte table of the reflected polynomial 0xEDB88320; row j continues the same value
// through 8 more bits per row, so it gives the effect of byte i followed by j zero bytes.
constexpr SlicingTable makeSlicingTable()
{
    SlicingTable t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (size_t j = 0; j < 16; ++j) {
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0u);
            t[j][i] = c;
        }
    }
    return t;
}

// Built at compile time, so every thread only ever reads it.
constexpr SlicingTable CRC32SlicingTable = makeSlicingTable();

// Reverses the low n bits and drops the rest: reflect(0b001, 3) is 0b100.
uint64_t reflect(uint64_t v, int n)
{
    uint64_t r = 0;
    for (int i = 0; i < n; ++i)
        if (v & (uint64_t(1) << i))
            r |= uint64_t(1) << (n - 1 - i);
    return r;
}

// Digest bytes for a register width: for example 5 bits give 1, 16 give 2, 32 give 4 and 64 give
// 8.
int crcDigestBytes(int32_t width)
{
    if (width <= 7)
        return 1;
    if (width <= 16)
        return 2;
    if (width <= 39)
        return 4;
    return 8;
}

// memcpy allows unaligned input; the value is in host byte order.
uint32_t load32(const uint8_t *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

// ---- Adler-32 ----

THashAdler32::THashAdler32() : THashBase(4, 1) {}

void THashAdler32::Initialize()
{
    S1 = 1;
    S2 = 0;
}

void THashAdler32::TransformBytes(const uint8_t *Data, size_t Index, size_t Count)
{
    // The largest prime below 65536, the Adler-32 modulus.
    constexpr uint32_t kMod = 65521;
    // 3800 bytes of 0xFF keep both sums within 32 bits before they are reduced.
    constexpr size_t kRun = 3800;
    const uint8_t *p = Data + Index;
    uint32_t s1 = S1;
    uint32_t s2 = S2;
    while (Count > 0) {
        const size_t run = Count < kRun ? Count : kRun;
        for (size_t i = 0; i < run; ++i) {
            s1 += p[i];
            s2 += s1;
        }
        // Reducing after each run instead of after each byte keeps the inner loop free of
        // divisions.
        s1 %= kMod;
        s2 %= kMod;
        p += run;
        Count -= run;
    }
    S1 = s1;
    S2 = s2;
}

IHashResultPtr THashAdler32::TransformFinal()
{
    // The uint32_t constructor stores the sum big-endian.
    auto result = std::make_shared<THashResult>(static_cast<uint32_t>((S2 << 16) | S1));
    Initialize();
    return result;
}

// ---- General CRC ----

THashCRC::THashCRC(int32_t Width, uint64_t Polynomial, uint64_t InitialValue, bool InputReflected,
                   bool OutputReflected, uint64_t OutputXor, uint64_t CheckValue,
                   bool ReverseResultBytes)
    : THashBase(crcDigestBytes(Width), 1), Width(Width), Polynomial(Polynomial),
      InitialValue(InitialValue), OutputXor(OutputXor), CheckValue(CheckValue),
      InputReflected(InputReflected), OutputReflected(OutputReflected),
      ReverseResultBytes(ReverseResultBytes)
{
}

void THashCRC::buildTable()
{
    Table.assign(256, 0);
    // Each byte is placed in the top 8 bits of the register and shifted through 8 steps; for
    // reflected input the byte is reflected before and the entry after, giving a table for a
    // register that shifts right. Needs Mask and HighBit, so Initialize must run first.
    for (uint64_t i = 0; i < 256; ++i) {
        uint64_t v = InputReflected ? reflect(i, 8) : i;
        v <<= Width - 8;
        for (int k = 0; k < 8; ++k)
            v = (v & HighBit) ? (v << 1) ^ Polynomial : v << 1;
        if (InputReflected)
            v = reflect(v, Width);
        Table[i] = v & Mask;
    }
    // Slice k is slice k-1 advanced by one more byte, so a 16-byte step costs 16 lookups.
    if (Width == 32) {
        // Slice k gives the effect of a byte followed by k more bytes.
        Slices.assign(16 * 256, 0);
        for (size_t i = 0; i < 256; ++i)
            Slices[i] = static_cast<uint32_t>(Table[i]);
        for (size_t k = 1; k < 16; ++k)
            for (size_t i = 0; i < 256; ++i) {
                const uint32_t prev = Slices[(k - 1) * 256 + i];
                Slices[k * 256 + i] = InputReflected ? (prev >> 8) ^ Slices[prev & 0xFF]
                                                     : (prev << 8) ^ Slices[prev >> 24];
            }
    }
    TableBuilt = true;
}

void THashCRC::Initialize()
{
    // Width 64 needs its own case because shifting by 64 is undefined.
    Mask = Width >= 64 ? ~uint64_t(0) : (uint64_t(1) << Width) - 1;
    HighBit = uint64_t(1) << (Width - 1);
    Register = InitialValue & Mask;
    if (Width < 8)
        return; // the bitwise form below needs no table and keeps the register unreflected
    if (!TableBuilt)
        buildTable();
    // The reflected table loop shifts right, so the register is held reflected from the start.
    if (InputReflected)
        Register = reflect(Register, Width);
}

void THashCRC::TransformBytes(const uint8_t *Data, size_t Index, size_t Count)
{
    const uint8_t *p = Data + Index;
    uint64_t r = Register;
    if (Width < 8) {
        // A register narrower than a byte cannot take a byte table: one bit at a time.
        for (size_t i = 0; i < Count; ++i) {
            const uint64_t b = InputReflected ? reflect(p[i], 8) : p[i];
            for (int bit = 7; bit >= 0; --bit) {
                // Most significant message bit first: the polynomial is applied when the
                // register's top bit and the message bit differ.
                const bool feedback = ((r & HighBit) != 0) != (((b >> bit) & 1) != 0);
                r = (r << 1) & Mask;
                if (feedback)
                    r ^= Polynomial;
            }
        }
        Register = r;
        return;
    }
    if (Width == 32) {
        r = transform32(static_cast<uint32_t>(r), p, Count);
    } else if (InputReflected) {
        // The register's low byte meets the next message byte.
        for (size_t i = 0; i < Count; ++i)
            r = (r >> 8) ^ Table[(r ^ p[i]) & 0xFF];
    } else {
        // The register's top byte meets the next byte; bits pushed above Width are dropped by the
        // 0xFF index mask and by Mask in TransformFinal.
        const int shift = Width - 8;
        for (size_t i = 0; i < Count; ++i)
            r = (r << 8) ^ Table[((r >> shift) ^ p[i]) & 0xFF];
    }
    Register = r;
}

uint32_t THashCRC::transform32(uint32_t c, const uint8_t *p, size_t count) const
{
    const uint32_t *T = Slices.data();
    const auto t = [T](size_t slice, uint32_t byte) { return T[slice * 256 + (byte & 0xFF)]; };
    // The first four bytes are XORed into the register and looked up in slices 15 to 12, the other
    // twelve bytes in slices 11 to 0; the tail goes byte by byte through slice 0.
    if (InputReflected) {
        while (count >= 16) {
            const uint32_t a = load32(p) ^ c;
            c = t(15, a) ^ t(14, a >> 8) ^ t(13, a >> 16) ^ t(12, a >> 24);
            for (size_t j = 4; j < 16; ++j)
                c ^= t(15 - j, p[j]);
            p += 16;
            count -= 16;
        }
        for (size_t i = 0; i < count; ++i)
            c = (c >> 8) ^ t(0, c ^ p[i]);
    } else {
        while (count >= 16) {
            // The byte swap makes the first byte the most significant, as the left-shifting
            // register needs.
            const uint32_t a = __builtin_bswap32(load32(p)) ^ c;
            c = t(15, a >> 24) ^ t(14, a >> 16) ^ t(13, a >> 8) ^ t(12, a);
            for (size_t j = 4; j < 16; ++j)
                c ^= t(15 - j, p[j]);
            p += 16;
            count -= 16;
        }
        for (size_t i = 0; i < count; ++i)
            c = (c << 8) ^ t(0, (c >> 24) ^ p[i]);
    }
    return c;
}

IHashResultPtr THashCRC::TransformFinal()
{
    // Below 8 bits the register is never reflected, so OutputReflected alone decides; otherwise it
    // is held reflected when InputReflected, so it is reflected once more only when the two flags
    // differ.
    if (Width < 8 ? OutputReflected : InputReflected != OutputReflected)
        Register = reflect(Register, Width);
    const uint64_t value = (Register ^ OutputXor) & Mask;
    TBytes digest(static_cast<size_t>(HashSize));
    for (size_t i = 0; i < digest.size(); ++i) {
        // The value 0x11223344 becomes {11, 22, 33, 44}, or {44, 33, 22, 11} with
        // ReverseResultBytes.
        const size_t shift = 8 * (ReverseResultBytes ? i : digest.size() - 1 - i);
        digest[i] = static_cast<uint8_t>(value >> shift);
    }
    Initialize();
    return std::make_shared<THashResult>(std::move(digest));
}

THashCRC32_BZIP2_REVERSED::THashCRC32_BZIP2_REVERSED()
    : THashCRC(32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0xFFFFFFFF, 0xFC891918, true)
{
}

// ---- CRC-32 of ZIP archives ----

THashCRC32Fast::THashCRC32Fast() : THashBase(4, 1) {}

void THashCRC32_PKZIP::TransformBytes(const uint8_t *Data, size_t Index, size_t Count)
{
    const auto &T = CRC32SlicingTable;
    const uint8_t *p = Data + Index;
    // Undoes the stored inversion to get the raw register; a fresh state of 0 starts the register
    // at all ones.
    uint32_t c = ~CurrentCRC;
    while (Count >= 16) {
        const uint32_t a = load32(p) ^ c;
        const uint32_t b = load32(p + 4);
        const uint32_t d = load32(p + 8);
        const uint32_t e = load32(p + 12);
        // Sixteen bytes per step: byte n of the group is looked up in row 15 - n.
        c = T[15][a & 0xFF] ^ T[14][(a >> 8) & 0xFF] ^ T[13][(a >> 16) & 0xFF] ^ T[12][a >> 24] ^
            T[11][b & 0xFF] ^ T[10][(b >> 8) & 0xFF] ^ T[9][(b >> 16) & 0xFF] ^ T[8][b >> 24] ^
            T[7][d & 0xFF] ^ T[6][(d >> 8) & 0xFF] ^ T[5][(d >> 16) & 0xFF] ^ T[4][d >> 24] ^
            T[3][e & 0xFF] ^ T[2][(e >> 8) & 0xFF] ^ T[1][(e >> 16) & 0xFF] ^ T[0][e >> 24];
        p += 16;
        Count -= 16;
    }
    for (size_t i = 0; i < Count; ++i)
        c = (c >> 8) ^ T[0][(c ^ p[i]) & 0xFF];
    CurrentCRC = ~c;
}

IHashResultPtr THashCRC32_PKZIP::TransformFinal()
{
    uint32_t value = CurrentCRC;
    if (reverseBytes())
        value = __builtin_bswap32(value);
    Initialize();
    // Stored big-endian, so the reversed variant yields the CRC least significant byte first.
    return std::make_shared<THashResult>(value);
}

} // namespace zarnic
