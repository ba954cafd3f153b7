#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zarnic {

// Raised when a file cannot be opened or read, or a read would go past the end of the data.
class EByteSourceError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// While it lives, every byte source read on this thread raises EByteSourceError once *Stop is
// set, so that a reader busy inside one long or looping file stops at its next read.
class ByteSourceStopScope final
{
public:
    explicit ByteSourceStopScope(const std::atomic<bool> *Stop);
    ~ByteSourceStopScope();
    ByteSourceStopScope(const ByteSourceStopScope &) = delete;
    ByteSourceStopScope &operator=(const ByteSourceStopScope &) = delete;

private:
    const std::atomic<bool> *m_previous;
};

// Bounds-checked, buffered read-only access to a file or to bytes in memory, so that every
// reader works the same on files, archive entries and fuzz input.
class ByteSource final
{
public:
    // Opens the file read-only; raises EByteSourceError when it cannot be opened or is no
    // regular file (pipes, devices and pseudo files are never read).
    static std::unique_ptr<ByteSource> OpenFile(const std::string &FileName);
    explicit ByteSource(std::string Bytes);
    ~ByteSource();
    ByteSource(const ByteSource &) = delete;
    ByteSource &operator=(const ByteSource &) = delete;

    int64_t Size() const { return m_size; }
    // Up to Count bytes from Offset; fewer at the end and none outside the data.
    std::string ReadAt(int64_t Offset, int64_t Count);
    // Exactly Count bytes from Offset, else EByteSourceError.
    std::string ReadExact(int64_t Offset, int64_t Count);
    // The whole data; EByteSourceError when it is larger than Limit bytes.
    std::string ReadAll(int64_t Limit);

    uint8_t U8(int64_t Offset);
    uint16_t U16LE(int64_t Offset);
    uint16_t U16BE(int64_t Offset);
    uint32_t U32LE(int64_t Offset);
    uint32_t U32BE(int64_t Offset);
    uint64_t U64LE(int64_t Offset);
    uint64_t U64BE(int64_t Offset);

private:
    ByteSource(int Fd, int64_t Size);
    uint64_t readNumber(int64_t Offset, int Width, bool BigEndian);
    bool fillBuffer(int64_t Offset);

    int m_fd = -1;
    int64_t m_size = 0;
    std::string m_memory;
    std::string m_buffer;
    int64_t m_bufferStart = 0;
};

// Whole files are read into memory only up to this size.
inline constexpr int64_t kMaxWholeFileRead = int64_t(512) * 1024 * 1024;

// Text bytes to UTF-8 with their code page detected and its byte-order mark skipped, as a text
// file is loaded. CodePage and HasBOM receive what was detected.
std::string DecodeTextBytes(std::string_view Bytes, int32_t &CodePage, bool &HasBOM);
// ASCII upper case of the extension without its dot.
std::string UpperExtension(std::string_view FileName);
// The exception's class name without namespaces, for the "Error [class]: message" texts.
std::string ExceptionClassName(const std::exception &E);
// Rounded to the nearest whole number, halves to the even neighbour, clamped to 32 bits.
int32_t RoundEven32(double Value);

} // namespace zarnic
