/*
 * Implements the shared machinery of the hash classes. THashResult is an immutable digest with
 * hex, integer, comparison and hash-code views. THashBase drives Initialize, TransformBytes and
 * TransformFinal over strings, byte vectors and streams. TBlockHash cuts any input into whole
 * blocks for the subclass's TransformBlock, while THashBuffer keeps the unfinished tail between
 * calls. Byte-order copies move words between arrays, and a CPU probe run once at start-up, with a
 * process-wide switch, decides whether the faster instruction paths may be taken.
 */
#include "hash/QRLHash64Funcs.h"

#include "base/Utf8.h"
#include "hash/QRLHash64Funcs_Common.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <istream>

namespace zarnic {

namespace {

// Upper-case digits, so ToString gives for example "0AFF" and never "0aff".
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Writes the most significant byte first: value 0x1234 with bytes 2 gives {0x12, 0x34}; bits above
// the requested width are dropped.
TBytes bigEndianBytes(uint64_t value, int bytes)
{
    TBytes out(static_cast<size_t>(bytes));
    for (int i = bytes - 1; i >= 0; --i) {
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(value);
        value >>= 8;
    }
    return out;
}

// A length other than expected gives 0 rather than a partial number, which is how a Get* reader of
// the wrong width answers 0.
uint64_t readBigEndian(const TBytes &bytes, size_t expected)
{
    if (bytes.size() != expected)
        return 0;
    uint64_t v = 0;
    for (uint8_t b : bytes)
        v = (v << 8) | b;
    return v;
}

// Padded base 64: each 3 input bytes become 4 characters, and a tail of 1 or 2 bytes is completed
// with "==" or "=".
std::string base64(const TBytes &data)
{
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        const uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    if (i < data.size()) {
        const bool two = i + 1 < data.size();
        // A tail of one byte gives two characters and "=="; a tail of two bytes gives three
        // characters and "=".
        const uint32_t v = (data[i] << 16) | (two ? data[i + 1] << 8 : 0);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += two ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Reverses the byte order inside each word of wordSize bytes: with 4, source bytes 0,1,2,3 land at
// 3,2,1,0. The test keeps every write within the first count bytes of the destination.
void copySwapped(const void *source, size_t sourceIndex, void *destination, size_t destinationIndex,
                 size_t count, size_t wordSize)
{
    const auto *src = static_cast<const uint8_t *>(source) + sourceIndex;
    auto *dst = static_cast<uint8_t *>(destination) + destinationIndex;
    const size_t flip = wordSize - 1;
    for (size_t i = 0; i < count; ++i) {
        const size_t to = i ^ flip;
        if (to < count)
            dst[to] = src[i];
    }
}

} // namespace

// ---- THashResult ----

THashResult::THashResult(TBytes Digest) : Digest(std::move(Digest)) {}
// The integer constructors store the value big-endian at its own width, so
// THashResult(uint16_t(0x1234)) holds {0x12, 0x34}; GetUInt16 then gives 0x1234 and GetUInt32
// gives 0.
THashResult::THashResult(uint8_t Value) : Digest(bigEndianBytes(Value, 1)) {}
THashResult::THashResult(uint16_t Value) : Digest(bigEndianBytes(Value, 2)) {}
THashResult::THashResult(uint32_t Value) : Digest(bigEndianBytes(Value, 4)) {}
THashResult::THashResult(uint64_t Value) : Digest(bigEndianBytes(Value, 8)) {}

uint8_t THashResult::GetUInt8() const
{
    return static_cast<uint8_t>(readBigEndian(Digest, 1));
}

uint16_t THashResult::GetUInt16() const
{
    return static_cast<uint16_t>(readBigEndian(Digest, 2));
}

uint32_t THashResult::GetUInt32() const
{
    return static_cast<uint32_t>(readBigEndian(Digest, 4));
}

int32_t THashResult::GetInt32() const
{
    return static_cast<int32_t>(GetUInt32());
}

uint64_t THashResult::GetUInt64() const
{
    return readBigEndian(Digest, 8);
}

std::string THashResult::ToStringGrouped(bool AGroup) const
{
    std::string out;
    // Two characters per byte plus room for about one dash per four bytes.
    out.reserve(Digest.size() * 2 + Digest.size() / 4);
    for (size_t i = 0; i < Digest.size(); ++i) {
        // A dash before every fourth byte after the first: five bytes 01..05 give "01020304-05".
        if (AGroup && i > 0 && i % 4 == 0)
            out += '-';
        out += kHexDigits[Digest[i] >> 4];
        out += kHexDigits[Digest[i] & 15];
    }
    return out;
}

std::string THashResult::ToString() const
{
    return ToStringGrouped(false);
}

bool THashResult::IsEqualTo(const IHashResult &Other) const
{
    const TBytes other = Other.GetBytes();
    // Starting from the XOR of the lengths makes digests of different lengths unequal even when
    // one is a prefix of the other, and the loop still reads every common byte.
    uint64_t diff = Digest.size() ^ other.size();
    const size_t common = std::min(Digest.size(), other.size());
    for (size_t i = 0; i < common; ++i)
        diff |= static_cast<uint64_t>(Digest[i] ^ other[i]);
    return diff == 0;
}

int32_t THashResult::GetHashCode() const
{
    // Hashes the base 64 text with each character upper-cased, rotating the code 5 bits left
    // before each XOR; equal digests always give equal codes.
    const std::string text = base64(Digest);
    uint32_t h = 0;
    for (char c : text) {
        const auto upper = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c)));
        h = ((h << 5) | (h >> 27)) ^ upper;
    }
    return static_cast<int32_t>(h);
}

// ---- THashBase ----

THashBase::THashBase(int32_t HashSize, int32_t BlockSize) : BlockSize(BlockSize), HashSize(HashSize)
{
}

IHashResultPtr THashBase::ComputeString(std::string_view Text, THashTextEncoding Encoding)
{
    TBytes bytes;
    if (Encoding == THashTextEncoding::UTF8) {
        // The round trip through UTF-16 means the bytes hashed are whatever the utf8 helpers give
        // back, not necessarily Text byte for byte.
        const std::string utf8 = utf8::FromUtf16(utf8::ToUtf16(Text));
        bytes.assign(utf8.begin(), utf8.end());
    }
    return ComputeBytes(bytes);
}

IHashResultPtr THashBase::ComputeBytes(const TBytes &Data)
{
    // Initialize first discards any state left from a message that was fed but never finished.
    Initialize();
    TransformBytes(Data.data(), 0, Data.size());
    return TransformFinal();
}

IHashResultPtr THashBase::ComputeStream(std::istream *Stream, int64_t Length)
{
    Initialize();
    TransformStream(Stream, Length);
    return TransformFinal();
}

void THashBase::TransformStream(std::istream *Stream, int64_t Length)
{
    // No test of the stream's size: files of /proc report 0 bytes and still have content. A
    // stream at or beyond its end gives nothing on the first read anyway.
    if (Stream == nullptr || Length == 0)
        return;
    // One buffer of BufferSize bytes is reused for every read of the stream.
    TBytes chunk(static_cast<size_t>(BufferSize));
    int64_t total = 0;
    for (;;) {
        Stream->read(reinterpret_cast<char *>(chunk.data()),
                     static_cast<std::streamsize>(chunk.size()));
        // Only bad() counts as failure: the eof and fail flags that a short last read sets are the
        // normal end.
        if (Stream->bad())
            throw EHashStreamError("the stream could not be read");
        const auto n = static_cast<int64_t>(Stream->gcount());
        // With Length 100000 and a 65536-byte chunk, the first read hashes 65536 bytes; the second
        // read reaches 131072 ≥ 100000 and hashes only the remaining 34464.
        if (Length >= 0 && total + n >= Length) {
            TransformBytes(chunk.data(), 0, static_cast<size_t>(Length - total));
            return;
        }
        TransformBytes(chunk.data(), 0, static_cast<size_t>(n));
        total += n;
        // A short read is the end of the stream, also when fewer than Length bytes came.
        if (n < static_cast<int64_t>(chunk.size()))
            return;
    }
}

// ---- TBlockHash ----

bool THashBuffer::Fill(const uint8_t *Source, size_t DataLength, size_t &Index, size_t &Count,
                       uint64_t &ProcessedBytes)
{
    // Nothing is taken from empty input; otherwise at most the room left in Data is copied, and
    // ProcessedBytes counts the bytes taken.
    if (DataLength == 0 || Count == 0)
        return false;
    const size_t take = std::min(Data.size() - static_cast<size_t>(Position), Count);
    std::memcpy(Data.data() + Position, Source + Index, take);
    Position += static_cast<int32_t>(take);
    Index += take;
    Count -= take;
    ProcessedBytes += take;
    return static_cast<size_t>(Position) == Data.size();
}

TBlockHash::TBlockHash(int32_t HashSize, int32_t BlockSize, int32_t BufferLength)
    : THashBase(HashSize, BlockSize)
{
    // BufferLength -1 sizes the buffer to one block.
    Buffer.Data.assign(static_cast<size_t>(BufferLength == -1 ? BlockSize : BufferLength), 0);
}

void TBlockHash::TransformBytes(const uint8_t *Data, size_t Index, size_t Count)
{
    const size_t length = Buffer.Data.size();
    // A partly filled buffer is topped up first; with block 64, Position 60 and Count 100, four
    // bytes complete it, it is transformed, and 96 bytes remain. If the buffer stays short, Count
    // is now 0 and the steps below do nothing.
    if (Buffer.Position > 0 && Buffer.Fill(Data, Index + Count, Index, Count, ProcessedBytes)) {
        Buffer.Position = 0;
        TransformBlock(Buffer.Data.data(), length, 0);
    }
    if (Count >= length) {
        const size_t blocks = Count / length;
        // transformBlocks does not count bytes, so the whole blocks are added to ProcessedBytes
        // here.
        ProcessedBytes += blocks * length;
        transformBlocks(Data + Index, blocks);
        Index += blocks * length;
        Count -= blocks * length;
    }
    // The tail shorter than a block waits in the buffer: in the example above, 96 bytes give one
    // block and 32 buffered bytes.
    if (Count > 0)
        Buffer.Fill(Data, Index + Count, Index, Count, ProcessedBytes);
}

void TBlockHash::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    const size_t length = Buffer.Data.size();
    for (size_t i = 0; i < Blocks; ++i)
        TransformBlock(Data, length, i * length);
}

void TBlockHash::Initialize()
{
    std::fill(Buffer.Data.begin(), Buffer.Data.end(), 0);
    Buffer.Position = 0;
    ProcessedBytes = 0;
}

IHashResultPtr TBlockHash::TransformFinal()
{
    // Finish and GetResult must run before Initialize, which clears the buffer and ProcessedBytes
    // and leaves the object ready for the next message.
    Finish();
    TBytes digest = GetResult();
    Initialize();
    return std::make_shared<THashResult>(std::move(digest));
}

// ---- Byte-order copies (the host is little-endian) ----

void CopyBigEndian32(const void *Source, size_t SourceIndex, void *Destination,
                     size_t DestinationIndex, size_t Count)
{
    // Reverses each 4-byte word, since the host is little-endian.
    copySwapped(Source, SourceIndex, Destination, DestinationIndex, Count, 4);
}

void CopyLittleEndian32(const void *Source, size_t SourceIndex, void *Destination,
                        size_t DestinationIndex, size_t Count)
{
    // On a little-endian host the little-endian layout is the memory layout, so a plain copy
    // serves.
    std::memcpy(static_cast<uint8_t *>(Destination) + DestinationIndex,
                static_cast<const uint8_t *>(Source) + SourceIndex, Count);
}

void CopyBigEndian64(const void *Source, size_t SourceIndex, void *Destination,
                     size_t DestinationIndex, size_t Count)
{
    copySwapped(Source, SourceIndex, Destination, DestinationIndex, Count, 8);
}

void CopyLittleEndian64(const void *Source, size_t SourceIndex, void *Destination,
                        size_t DestinationIndex, size_t Count)
{
    // A plain byte copy does not depend on the word size, so the 32-bit copy serves for 64-bit
    // words too.
    CopyLittleEndian32(Source, SourceIndex, Destination, DestinationIndex, Count);
}

} // namespace zarnic

// ---- CPU extensions ----

#include <atomic>
#include <cpuid.h>

namespace zarnic {

namespace {

// Tests CPUID leaf 1 ECX bits 9 and 19 (SSSE3, SSE4.1) and leaf 7 EBX bit 29 (SHA); a leaf the CPU
// does not offer makes the answer false.
bool cpuHasShaExtensions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool ssse3 = c & (1u << 9);
    const bool sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    const bool sha = b & (1u << 29);
    return ssse3 && sse41 && sha;
}

// Probed once, during static initialization, and read-only afterwards.
const bool kCpuHasSha = cpuHasShaExtensions();
// Starts enabled; relaxed loads and stores are enough because the flag guards no other data.
std::atomic<bool> g_cpuExtensionsEnabled{true};

} // namespace

bool hashCpuExtensionsAvailable()
{
    return kCpuHasSha;
}

void setHashCpuExtensionsEnabled(bool Enabled)
{
    // Calls already running keep the path they chose; the change applies to choices made after it
    // becomes visible.
    g_cpuExtensionsEnabled.store(Enabled, std::memory_order_relaxed);
}

bool hashdetail::useCpuExtensions()
{
    // The SHA-instruction path needs both the hardware and the switch.
    return kCpuHasSha && cpuExtensionsEnabled();
}

bool hashdetail::cpuExtensionsEnabled()
{
    return g_cpuExtensionsEnabled.load(std::memory_order_relaxed);
}

} // namespace zarnic
