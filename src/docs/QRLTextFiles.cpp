/*
 * Reads and writes text files through POSIX descriptors, converting between file bytes in a code
 * page and UTF-8 text. Each public entry first checks with regularFileSize that the name is a
 * regular file, so a missing file gives an empty result or 0 without an exception, while a file
 * that exists but cannot be opened or read raises EFileError. The load functions run code-page
 * detection and then a separate read, each opening the file anew. Writing either appends through
 * appendToFile when Append is set and the file exists, or replaces the whole file.
 */
#include "docs/QRLTextFiles.h"
#include "docs/FileSaver.h"
#include "docs/TextFilesInternal.h"

#include "base/SmallHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnic {

namespace {

// Only regular files count as existing: a folder or a device is never read as text.
bool regularFileSize(const std::string &fileName, int64_t &size)
{
    struct stat st
    {
    };
    // stat follows symbolic links, so a link to a regular file counts as one.
    if (fileName.empty() || stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<int64_t>(st.st_size);
    return true;
}

class ReadOnlyFile final
{
public:
    explicit ReadOnlyFile(const std::string &fileName)
        : m_fd(open(fileName.c_str(), O_RDONLY | O_CLOEXEC))
    {
        // Raising here means the destructor only ever closes a descriptor that was opened.
        if (m_fd < 0)
            throw EFileError("cannot open \"" + fileName + "\": " + std::strerror(errno));
    }
    ~ReadOnlyFile() { close(m_fd); }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // Up to count bytes from offset; fewer when the file is shorter than its size said.
    std::string read(int64_t offset, int64_t count) const
    {
        // A negative count reads nothing.
        std::string buf(static_cast<size_t>(std::max<int64_t>(count, 0)), '\0');
        const int64_t got = ReadFully(m_fd, buf.data(), buf.size(), offset);
        if (got < 0)
            throw EFileError(std::string("cannot read: ") + std::strerror(errno));
        buf.resize(static_cast<size_t>(got));
        return buf;
    }

private:
    int m_fd;
};

bool ensureFolderOf(const std::string &fileName)
{
    const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    // A bare file name has no folder part, so nothing needs creating.
    if (folder.empty())
        return true;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    // Errors of create_directories are ignored; the second test decides, so a folder made
    // meanwhile by another process still counts.
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

bool appendToFile(const std::string &fileName, std::string_view Text, int32_t codePage,
                  bool withBOM)
{
    // Only a failed open returns False; once open, a failed write, sync or close raises
    // EFileError. The mode 0666 is narrowed by the process umask.
    const int fd = open(fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    // A byte-order mark belongs at the start of a file only, never between two texts.
    const bool empty = fstat(fd, &st) == 0 && st.st_size == 0;
    // When fstat fails the file is taken as non-empty and no mark is written.
    const std::string bytes = TextToCodePageBytes(Text, codePage, withBOM && empty);
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const ssize_t n = write(fd, rest.data(), rest.size());
        // A write cut short by a signal is retried, and a partial write goes on with the bytes
        // left.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            close(fd);
            throw EFileError("cannot write \"" + fileName + "\": " + std::strerror(err));
        }
        rest.remove_prefix(static_cast<size_t>(n));
    }
    const bool synced = fsync(fd) == 0;
    const int err = errno;
    if (close(fd) != 0 || !synced)
        throw EFileError("cannot write \"" + fileName + "\": " + std::strerror(err));
    return true;
}

} // namespace

std::string ReadTextFile(const std::string &FileName, int32_t CodePage, int64_t Offset,
                         int64_t Limit)
{
    int64_t size = 0;
    if (!regularFileSize(FileName, size))
        return {};
    const ReadOnlyFile file(FileName);
    // A negative Offset reads from the start; an Offset at or past the end gives empty text.
    Offset = std::max<int64_t>(Offset, 0);
    if (Offset >= size)
        return {};
    // Limit is an end position in the file, not a length: 0 means the end of the file, and a
    // negative Limit gives an end of 0.
    const int64_t end = Limit != 0 ? std::clamp<int64_t>(Limit, 0, size) : size;
    // Read at least the five bytes a byte-order mark can take, even when the limit cuts them.
    const int64_t readEnd = std::max(end, std::min(size, Offset + 5));
    // With Offset 0, Limit 2 and size 100: end 2, readEnd 5, so five bytes are read and
    // bytesToText is told only two of them are text.
    std::string bytes = file.read(Offset, readEnd - Offset);
    // An end before Offset leaves no usable bytes: Offset 10 with Limit 3 gives usable 0.
    const size_t usable = static_cast<size_t>(std::max<int64_t>(end - Offset, 0));
    return textfiles::bytesToText(std::move(bytes), usable, CodePage);
}

int32_t DetectFileCodePage(const std::string &FileName, bool ReportBOM, int64_t Limit)
{
    int64_t size = 0;
    if (!regularFileSize(FileName, size))
        return 0;
    // A file of zero or one byte gives 0, the same as a missing file.
    if (size <= 1)
        return 0;
    const ReadOnlyFile file(FileName);
    // The scan covers Limit bytes from the start, but the first five bytes are always read for the
    // mark test: size 3 with Limit 1 reads all 3 bytes, passes them as the head and 1 byte as the
    // scan.
    const int64_t scanSize = Limit > 0 ? std::min(size, Limit) : size;
    const std::string bytes = file.read(0, std::max<int64_t>(scanSize, std::min<int64_t>(size, 5)));
    const std::string_view view(bytes);
    return textfiles::detectCodePage(
        view.substr(0, 5), view.substr(0, static_cast<size_t>(scanSize)), size, ReportBOM);
}

std::string LoadTextFile(const std::string &FileName)
{
    int64_t size = 0;
    if (!regularFileSize(FileName, size))
        return {};
    // The whole file is scanned for its code page and then read whole.
    return ReadTextFile(FileName, DetectFileCodePage(FileName, false, 0), 0, 0);
}

std::string LoadTextFileEx(const std::string &FileName, int64_t Offset, int64_t ReadLimit,
                           int64_t DetectLimit)
{
    int64_t size = 0;
    if (!regularFileSize(FileName, size))
        return {};
    // DetectLimit bounds only the detection; ReadLimit goes to ReadTextFile as its end position.
    return ReadTextFile(FileName, DetectFileCodePage(FileName, false, DetectLimit), Offset,
                        ReadLimit);
}

bool WriteTextFile(std::string_view Text, const std::string &FileName, int32_t CodePage,
                   bool WithBOM, bool Append, std::string_view Replacement)
{
    std::string replaced;
    // Replacement applies only when one is given and the code page is not Unicode; the second
    // argument makes UTF-7 count as not Unicode, so it gets replacements too.
    if (Replacement != kNulText && !CodePageIsUnicode(CodePage, true)) {
        TStrArray chars;
        // FindUnencodableChars returns True when every character fits, so the text is copied only
        // when something must change; each listed character is replaced at every place it occurs.
        if (!FindUnencodableChars(CodePage, Text, chars, -1)) {
            replaced = std::string(Text);
            for (const std::string &c : chars)
                replaced = ReplaceAll(replaced, c, Replacement);
            Text = replaced;
        }
    }
    // Replacement runs before the name is checked; missing folders are then created before
    // anything is written.
    if (FileName.empty() || !ensureFolderOf(FileName))
        return false;
    int64_t size = 0;
    // Append to a missing file falls through to the full write, which then also writes the mark
    // when WithBOM.
    if (Append && regularFileSize(FileName, size))
        return appendToFile(FileName, Text, CodePage, WithBOM);
    // UTF-8 without a mark is the text's own bytes: a huge text is not copied to be written.
    if (CodePage == 65001 && !WithBOM)
        return ReplaceFileContents(FileName, Text).Ok;
    return ReplaceFileContents(FileName, TextToCodePageBytes(Text, CodePage, WithBOM)).Ok;
}

bool IsBinaryText(std::string_view Text, bool Limited)
{
    // Only a text over 1000 bytes is shortened: a 1500-byte text has its first 1490 bytes checked,
    // a 900-byte one all of them.
    if (Limited && Text.size() > 1000)
        Text.remove_suffix(10);
    return ContainsBinaryChars(Text);
}

bool IsBinaryFile(const std::string &FileName, int64_t ReadLimit, int64_t DetectLimit)
{
    const std::string text = ReadLimit == 0 ? LoadTextFile(FileName)
                                            : LoadTextFileEx(FileName, 0, ReadLimit, DetectLimit);
    // Only a read that stopped inside the file can end in a cut character.
    int64_t size = 0;
    // A file whose size equals ReadLimit was read whole, so its text is not treated as cut.
    const bool cut = ReadLimit > 0 && regularFileSize(FileName, size) && size > ReadLimit;
    return IsBinaryText(text, cut);
}

} // namespace zarnic
