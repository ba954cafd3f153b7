#include "engine/HotKeyFileSections.h"

#include "base/SmallHelpers.h"
#include "docs/QRLTextFiles.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnic::QRLHotKeyActions {

namespace {

// The pieces of a section in file order, each with its kind, so that the hash from a text and
// the hash from a document of that text agree.
constexpr int64_t kOtherLine = 1, kKeyLine = 2;

void addKey(TPieceHash &hash, std::string_view name, std::string_view value)
{
    hash.add(kKeyLine);
    hash.add(name);
    hash.add(value);
}

void addOtherLine(TPieceHash &hash, std::string_view line)
{
    hash.add(kOtherLine);
    hash.add(line);
}

// Where the next CR or LF stands, npos for none; memchr keeps a huge line quick.
size_t nextBreak(std::string_view text, size_t from)
{
    const char *const data = text.data();
    const void *lf = std::memchr(data + from, '\n', text.size() - from);
    const size_t end = lf ? static_cast<size_t>(static_cast<const char *>(lf) - data) : text.size();
    const void *cr = std::memchr(data + from, '\r', end - from);
    if (cr)
        return static_cast<size_t>(static_cast<const char *>(cr) - data);
    return lf ? end : std::string_view::npos;
}

bool isHeaderLine(std::string_view line)
{
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] != '[')
        return false;
    std::string_view name, value;
    return TDocINI::ClassifyLine(line, true, '#', name, value) == TDocINI::TLineKind::Header;
}

} // namespace

bool TSectionReader::Next(TSectionView &section)
{
    std::string_view line, first, second;
    while (!m_haveHeader && !m_done) {
        if (!nextLine(line)) {
            m_done = true;
            continue;
        }
        const TDocINI::TLineKind kind = TDocINI::ClassifyLine(line, false, '#', first, second);
        lookAtLine(line, kind);
        if (kind == TDocINI::TLineKind::Header) {
            m_nextName = first;
            m_haveHeader = true;
        }
    }
    if (!m_haveHeader)
        return false;
    section.Name = m_nextName;
    section.Keys.clear();
    m_haveHeader = false;
    TPieceHash hash;
    hash.add(section.Name);
    while (!m_done) {
        if (!nextLine(line)) {
            m_done = true;
            break;
        }
        const TDocINI::TLineKind kind = TDocINI::ClassifyLine(line, true, '#', first, second);
        lookAtLine(line, kind);
        if (kind == TDocINI::TLineKind::Header) {
            m_nextName = first;
            m_haveHeader = true;
            break;
        }
        if (kind == TDocINI::TLineKind::Key) {
            section.Keys.emplace_back(first, second);
            addKey(hash, first, second);
        } else if (kind == TDocINI::TLineKind::Other) {
            addOtherLine(hash, line);
        }
    }
    section.Hash = hash.value();
    return true;
}

bool TSectionReader::nextLine(std::string_view &line)
{
    if (!m_lines.Next(line))
        return false;
    ++m_lineNumber;
    return true;
}

// A header with a comment behind it ("[CTRL-F9] ; mine") opens no section: the keys below it
// go to the section above, and the person who wrote it should hear so.
void TSectionReader::lookAtLine(std::string_view line, TDocINI::TLineKind kind)
{
    if (kind == TDocINI::TLineKind::Header)
        return;
    const std::string_view trimmed = TrimmedView(line);
    if (!trimmed.empty() && trimmed.front() == '[')
        m_notHeaders.push_back(TNotAHeader{m_lineNumber, line});
}

TFileSectionReader::TFileSectionReader(const std::string &fileName, size_t sliceSize)
    : m_fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC)), m_sliceSize(std::max<size_t>(sliceSize, 8))
{
    if (m_fd < 0)
        throw EFileError("cannot open \"" + fileName + "\": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(m_fd, &st) == 0 && st.st_size > 0)
        m_left = static_cast<uint64_t>(st.st_size);
    // A small file is read in smaller slices: the slice held beside its HotKeys stays a small
    // part of what they cost.
    constexpr uint64_t kSmallestSlice = 4096, kSlicesOfASmallFile = 64;
    m_sliceSize = static_cast<size_t>(
        std::min<uint64_t>(m_sliceSize, std::max(kSmallestSlice, m_left / kSlicesOfASmallFile)));
}

TFileSectionReader::TFileSectionReader(TText text)
    : m_sliceSize(kSliceSize), m_buffer(std::move(text.Bytes)), m_end(true), m_first(false)
{
    m_hash.add(m_buffer);
    m_textBytes = m_buffer.size();
}

TFileSectionReader::~TFileSectionReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TFileSectionReader::Next(TSectionView &section)
{
    for (;;) {
        if (m_reader) {
            if (m_reader->Next(section))
                return true;
            takeNotHeaders();
            m_reader.reset();
            const size_t used = m_part.size();
            m_part = {};
            m_buffer.erase(0, used);
            m_lineStart = m_lineStart > used ? m_lineStart - used : 0;
            m_searched = m_searched > used ? m_searched - used : 0;
            m_cut = 0;
        }
        if (m_cut > 0) {
            m_part = std::string_view(m_buffer).substr(0, m_cut);
        } else if (m_end) {
            // The rest from the last cut holds the break of its first line, so its lines break
            // as in the whole text.
            if (m_buffer.empty())
                return false;
            m_part = m_buffer;
        } else {
            if (readSlice())
                findHeaders();
            else
                m_end = true;
            continue;
        }
        ++m_partNumber;
        m_reader.emplace(m_part);
    }
}

bool TFileSectionReader::readSlice()
{
    const size_t at = m_buffer.size();
    // The bytes the file said it holds, a slice at most; past them a small look for more.
    char probe[4096];
    const size_t wanted = m_left > 0 ? static_cast<size_t>(std::min<uint64_t>(m_left, m_sliceSize))
                                     : sizeof probe;
    char *into = probe;
    if (m_left > 0) {
        if (m_buffer.capacity() < at + wanted) {
            // Grown by doubling, but never past what the file still holds: one huge section is
            // held once. A string made anew takes exactly the room asked for.
            std::string grown;
            grown.reserve(std::min<size_t>(std::max(at + wanted, 2 * m_buffer.capacity()),
                                           at + static_cast<size_t>(m_left)));
            grown.append(m_buffer);
            m_buffer.swap(grown);
        }
        m_buffer.resize(at + wanted);
        into = m_buffer.data() + at;
    }
    const int64_t count = ReadFully(m_fd, into, wanted);
    if (count < 0)
        throw EFileError(std::string("cannot read: ") + std::strerror(errno));
    size_t got = static_cast<size_t>(count);
    if (m_left > 0) {
        m_buffer.resize(at + got);
        m_left -= got;
        // A file cut short while it is read ends here.
        if (got < wanted)
            m_left = 0;
    } else {
        m_buffer.append(probe, got);
    }
    if (got == 0)
        return false;
    if (m_first) {
        m_first = false;
        if (m_buffer.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            m_buffer.erase(0, 3);
            got -= 3;
        }
    }
    m_hash.add(std::string_view(m_buffer).substr(m_buffer.size() - got));
    m_textBytes += got;
    return true;
}

// The part read through ends in a line break but the text's last part, which the reader
// counts as one more, empty line.
void TFileSectionReader::takeNotHeaders()
{
    for (const TSectionReader::TNotAHeader &line : m_reader->NotHeaders())
        m_notHeaders.push_back(TNotAHeader{m_linesBefore + line.Line, std::string(line.Text)});
    const bool endsInBreak = !m_part.empty() && (m_part.back() == '\n' || m_part.back() == '\r');
    m_linesBefore += m_reader->LinesRead() - (endsInBreak ? 1 : 0);
}

// Looks at the lines read whole since the last look for the last header line.
void TFileSectionReader::findHeaders()
{
    const std::string_view text(m_buffer);
    for (;;) {
        const size_t at = nextBreak(text, m_searched);
        if (at == std::string_view::npos) {
            m_searched = text.size();
            return;
        }
        if (m_lineStart > 0 && isHeaderLine(text.substr(m_lineStart, at - m_lineStart)))
            m_cut = m_lineStart;
        m_lineStart = at + (text.compare(at, 2, "\r\n") == 0 ? 2 : 1);
        m_searched = m_lineStart;
    }
}

uint64_t sectionHash(const TDocINISection &section)
{
    TPieceHash hash;
    hash.add(section.Name);
    for (const std::string &line : section.OtherLines)
        addOtherLine(hash, line);
    for (const TDocINIKey &key : section.Keys) {
        addKey(hash, key.Name, key.Value);
        for (const std::string &line : key.OtherLines)
            addOtherLine(hash, line);
    }
    return hash.value();
}

} // namespace zarnic::QRLHotKeyActions
