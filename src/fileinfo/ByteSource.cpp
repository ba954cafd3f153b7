/*
 * Gives readers one bounds-checked way to read either an open file or bytes held in memory, plus a
 * per-thread stop flag that turns any read into an exception. A file source keeps one buffer of at
 * most 64 KiB, and ReadAt refills it at the requested offset whenever that offset falls outside
 * it. A memory source answers with a substring. ReadExact and the fixed-width number readers are
 * built on ReadAt and raise EByteSourceError on short reads. Small helpers for text decoding,
 * extensions, exception names and rounding follow.
 */
#include "fileinfo/ByteSource.h"

#include "base/QRLBasic.h"
#include "base/QRLFileAndDirFuncs.h"
#include "base/SmallHelpers.h"
#include "docs/QRLTextFiles.h"

#include <cxxabi.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include <fcntl.h>
#include <unistd.h>

namespace zarnic {

namespace {

constexpr int64_t kBufferSize = 64 * 1024;

// Each thread sees only the flag installed by its own innermost ByteSourceStopScope. While it is
// null, reads never stop.
thread_local const std::atomic<bool> *tStop = nullptr;

void throwWhenStopped()
{
    if (tStop && tStop->load(std::memory_order_relaxed))
        throw EByteSourceError("Reading was stopped");
}

} // namespace

// Keeping the previous flag lets nested scopes restore the outer one as they end, innermost first.
ByteSourceStopScope::ByteSourceStopScope(const std::atomic<bool> *Stop) : m_previous(tStop)
{
    tStop = Stop;
}

ByteSourceStopScope::~ByteSourceStopScope()
{
    tStop = m_previous;
}

std::unique_ptr<ByteSource> ByteSource::OpenFile(const std::string &FileName)
{
    int64_t size = 0;
    const int fd = OpenFileContents(FileName, &size);
    if (fd < 0) {
        // EINVAL from OpenFileContents is reported as a path that is not a readable file; any
        // other errno is reported with its system text.
        if (errno == EINVAL)
            throw EByteSourceError("Not a readable file: \"" + FileName + "\"");
        throw EByteSourceError("Cannot open file \"" + FileName + "\": " + std::strerror(errno));
    }
    return std::unique_ptr<ByteSource>(new ByteSource(fd, size));
}

ByteSource::ByteSource(std::string Bytes)
    : m_size(static_cast<int64_t>(Bytes.size())), m_memory(std::move(Bytes))
{
}

ByteSource::ByteSource(int Fd, int64_t Size) : m_fd(Fd), m_size(Size) {}

ByteSource::~ByteSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ByteSource::fillBuffer(int64_t Offset)
{
    throwWhenStopped();
    // The buffer never reaches past the size recorded at open. For example, with m_size 100000 and
    // Offset 65536 the buffer is 34464 bytes.
    m_buffer.resize(static_cast<size_t>(std::min(kBufferSize, m_size - Offset)));
    const int64_t done = ReadFully(m_fd, m_buffer.data(), m_buffer.size(), Offset);
    if (done < 0)
        throw EByteSourceError(std::string("Read error: ") + std::strerror(errno));
    // After a short read the buffer shrinks to what actually arrived, so a later offset beyond it
    // refills instead of reading stale bytes.
    m_buffer.resize(static_cast<size_t>(done));
    m_bufferStart = Offset;
    // Zero bytes means the file ended before its recorded size. ReadAt then stops and returns what
    // it has collected.
    return done > 0;
}

std::string ByteSource::ReadAt(int64_t Offset, int64_t Count)
{
    // Also for data in memory and for reads the buffer answers: a loop over a small file
    // (directories that point at each other) reads no new chunk, yet must stop.
    throwWhenStopped();
    if (Offset < 0 || Count <= 0 || Offset >= m_size)
        return {};
    // Count is clamped to the end of the data: Offset 90 with Count 20 on 100 bytes yields 10
    // bytes.
    Count = std::min(Count, m_size - Offset);
    if (m_fd < 0)
        return m_memory.substr(static_cast<size_t>(Offset), static_cast<size_t>(Count));
    std::string out;
    out.reserve(static_cast<size_t>(std::min(Count, kBufferSize)));
    while (Count > 0) {
        const int64_t end = m_bufferStart + static_cast<int64_t>(m_buffer.size());
        // Any offset outside the buffered window refills at exactly that offset, so reading
        // backwards goes to the disk again.
        if (Offset < m_bufferStart || Offset >= end) {
            if (!fillBuffer(Offset))
                break; // the file shrank while we read it
            continue;
        }
        const int64_t take = std::min(Count, end - Offset);
        out.append(m_buffer, static_cast<size_t>(Offset - m_bufferStart), static_cast<size_t>(take));
        Offset += take;
        Count -= take;
    }
    return out;
}

std::string ByteSource::ReadExact(int64_t Offset, int64_t Count)
{
    // The end test is written as Count > m_size - Offset so the sum cannot overflow. Offset ==
    // m_size with Count 0 passes and yields an empty string.
    if (Count < 0 || Offset < 0 || Offset > m_size || Count > m_size - Offset)
        throw EByteSourceError("Read beyond the end of the data");
    std::string out = ReadAt(Offset, Count);
    // If the file shrank after it was opened, ReadAt returns fewer bytes than asked; this second
    // check catches that.
    if (static_cast<int64_t>(out.size()) != Count)
        throw EByteSourceError("Read beyond the end of the data");
    return out;
}

std::string ByteSource::ReadAll(int64_t Limit)
{
    if (m_size > Limit)
        throw EByteSourceError("File too large to be read whole");
    return ReadExact(0, m_size);
}

uint64_t ByteSource::readNumber(int64_t Offset, int Width, bool BigEndian)
{
    const std::string bytes = ReadExact(Offset, Width);
    uint64_t value = 0;
    for (int i = 0; i < Width; ++i) {
        const uint64_t b = static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
        // For the bytes 12 34 with Width 2, big-endian gives 0x1234 and little-endian gives
        // 0x3412.
        value |= BigEndian ? b << (8 * (Width - 1 - i)) : b << (8 * i);
    }
    return value;
}

uint8_t ByteSource::U8(int64_t Offset) { return static_cast<uint8_t>(readNumber(Offset, 1, false)); }
uint16_t ByteSource::U16LE(int64_t Offset) { return static_cast<uint16_t>(readNumber(Offset, 2, false)); }
uint16_t ByteSource::U16BE(int64_t Offset) { return static_cast<uint16_t>(readNumber(Offset, 2, true)); }
uint32_t ByteSource::U32LE(int64_t Offset) { return static_cast<uint32_t>(readNumber(Offset, 4, false)); }
uint32_t ByteSource::U32BE(int64_t Offset) { return static_cast<uint32_t>(readNumber(Offset, 4, true)); }
uint64_t ByteSource::U64LE(int64_t Offset) { return readNumber(Offset, 8, false); }
uint64_t ByteSource::U64BE(int64_t Offset) { return readNumber(Offset, 8, true); }

std::string DecodeTextBytes(std::string_view Bytes, int32_t &CodePage, bool &HasBOM)
{
    // Zero or one byte skips detection and uses code page id 0.
    const int32_t id =
        Bytes.size() <= 1 ? 0 : DetectCodePageOfBytes(Bytes, static_cast<int64_t>(Bytes.size()), true);
    // Detection ids above 100000 mark a byte-order mark; the code page is the id minus 100000.
    HasBOM = id > 100000;
    CodePage = HasBOM ? id - 100000 : id;
    return CodePageBytesToText(Bytes, CodePage);
}

std::string UpperExtension(std::string_view FileName)
{
    return AsciiUpperCase(ExtractFileExtNoDot(FileName));
}

std::string ExceptionClassName(const std::exception &E)
{
    int status = 0;
    const char *mangled = typeid(E).name();
    // If demangling fails, the mangled name is used. The buffer from __cxa_demangle is
    // malloc-allocated, so std::free releases it, and freeing null is harmless.
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    const size_t colon = name.rfind("::");
    // For example, "zarnic::EByteSourceError" becomes "EByteSourceError".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

int32_t RoundEven32(double Value)
{
    if (std::isnan(Value))
        return 0;
    // Under the default rounding mode, nearbyint sends halves to the even neighbour: 2.5 becomes 2
    // and 3.5 becomes 4.
    const double rounded = std::nearbyint(Value);
    // The comparison happens in double before the cast, so values beyond the int32_t range clamp
    // instead of overflowing.
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

} // namespace zarnic
