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
    take(m_buffer);
}

TFileSectionReader::~TFileSectionReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TFileSectionReader::Next(TSectionView &section)
{
    for (;;) {
        if (m_stopped || (StopWhen && StopWhen())) {
            m_stopped = true;
            return false;
        }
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
    take(std::string_view(m_buffer).substr(m_buffer.size() - got));
    return true;
}

// The part read through ends in a line break but the text's last part, which the reader
// counts as one more, empty line.
void TFileSectionReader::take(std::string_view bytes)
{
    m_hash.add(bytes);
    m_textBytes += bytes.size();
    m_nulByte = m_nulByte || bytes.find('\0') != std::string_view::npos;
}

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

namespace {

bool isListKeyName(std::string_view name)
{
    if (name == "name" || name == "active" || name == "parent")
        return true;
    constexpr std::string_view prefix = "actions|";
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view digits = name.substr(prefix.size());
    return digits.size() <= 18 && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isTrimmed(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Puts the lines of a text handed in pieces into sections. Lines break at CR LF, LF and a lone
// CR, as in a text that holds one of them.
class TListLineSink
{
public:
    explicit TListLineSink(std::vector<TListFileSection> &sections) : m_sections(sections) {}

    void feed(std::string_view piece)
    {
        size_t at = 0;
        if (m_afterCR && !piece.empty()) {
            m_afterCR = false;
            if (piece[0] == '\n')
                at = 1;
        }
        while (at < piece.size()) {
            const size_t brk = nextBreak(piece, at);
            if (brk == std::string_view::npos) {
                append(piece.substr(at));
                return;
            }
            append(piece.substr(at, brk - at));
            endLine();
            at = brk + 1;
            if (piece[brk] == '\r') {
                if (at == piece.size())
                    m_afterCR = true;
                else if (piece[at] == '\n')
                    ++at;
            }
        }
    }

    void finish()
    {
        if (!m_line.empty() || m_mode != Mode::hold)
            endLine();
    }

private:
    // hold: the line so far is held; whole: a key a list reads, held however long; header: a
    // line that may be a header, of which only the start of the name is held; skip: neither.
    enum class Mode { hold, whole, header, skip };

    void append(std::string_view bytes)
    {
        switch (m_mode) {
        case Mode::hold:
            m_line.append(bytes);
            if (m_line.size() > kListLongLine)
                decide();
            break;
        case Mode::whole:
            m_line.append(bytes);
            break;
        case Mode::header:
            watchHeader(bytes);
            break;
        case Mode::skip:
            break;
        }
    }

    // What a long line can still become decides how much of it is held.
    void decide()
    {
        const size_t first = std::find_if_not(m_line.begin(), m_line.end(), isTrimmed) -
                             m_line.begin();
        if (first == m_line.size()) {
            // Blanks and control bytes only: one stands for all, which classifies alike.
            m_line.assign(1, ' ');
            return;
        }
        if (m_line[first] == '[') {
            const std::string rest = m_line.substr(first + 1);
            m_line.clear();
            m_name.clear();
            m_mode = Mode::header;
            watchHeader(rest);
            return;
        }
        const size_t eq = m_line.find('=');
        const bool listKey = eq != std::string::npos && eq >= 1 && m_line.front() != '#' &&
                             isListKeyName(std::string_view(m_line).substr(0, eq));
        m_mode = listKey ? Mode::whole : Mode::skip;
        if (!listKey)
            m_line.clear();
    }

    // A header when the first "]" after the "[" ends the line but for blanks.
    void watchHeader(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (m_closed) {
                m_afterClose = m_afterClose || !isTrimmed(c);
                continue;
            }
            if (c == ']')
                m_closed = true;
            else if (m_name.size() < kListLongLine)
                m_name += c;
        }
    }

    void endLine()
    {
        if (m_mode == Mode::header) {
            if (m_closed && !m_afterClose)
                m_sections.push_back({std::move(m_name), {}});
        } else if (m_mode != Mode::skip) {
            std::string_view first, second;
            switch (TDocINI::ClassifyLine(m_line, !m_sections.empty(), '#', first, second)) {
            case TDocINI::TLineKind::Header:
                m_sections.push_back({std::string(first), {}});
                break;
            case TDocINI::TLineKind::Key:
                m_sections.back().Keys.emplace_back(first, second);
                break;
            default:
                break;
            }
        }
        m_line.clear();
        m_name.clear();
        m_mode = Mode::hold;
        m_closed = m_afterClose = false;
    }

    std::vector<TListFileSection> &m_sections;
    std::string m_line;
    std::string m_name;
    Mode m_mode = Mode::hold;
    bool m_closed = false;
    bool m_afterClose = false;
    bool m_afterCR = false;
};

} // namespace

bool ReadListFileSections(const std::string &FileName, std::vector<TListFileSection> &Sections,
                          const std::atomic<bool> *Stop, size_t SliceSize)
{
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EFileError("cannot open \"" + FileName + "\": " + std::strerror(errno));
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const auto readInto = [fd](std::string &bytes) {
        const int64_t count = ReadFully(fd, bytes.data(), bytes.size());
        if (count < 0)
            throw EFileError(std::string("cannot read: ") + std::strerror(errno));
        const bool whole = static_cast<size_t>(count) == bytes.size();
        bytes.resize(static_cast<size_t>(count));
        return whole;
    };
    TListLineSink sink(Sections);
    std::string head(3, '\0');
    bool more = readInto(head);
    if (head != "\xEF\xBB\xBF")
        sink.feed(head);
    const size_t sliceSize = std::max<size_t>(SliceSize, 1);
    std::string slice;
    while (more) {
        if (Stop && Stop->load())
            return false;
        slice.resize(sliceSize);
        more = readInto(slice);
        sink.feed(slice);
    }
    sink.finish();
    return true;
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

std::vector<uint64_t> sectionHashesBeforeItsEnd(const TDocINISection &section)
{
    TPieceHash hash;
    hash.add(section.Name);
    if (!section.Keys.empty()) {
        for (const std::string &line : section.OtherLines)
            addOtherLine(hash, line);
        for (const TDocINIKey &key : section.Keys) {
            addKey(hash, key.Name, key.Value);
            if (&key != &section.Keys.back())
                for (const std::string &line : key.OtherLines)
                    addOtherLine(hash, line);
        }
    }
    std::vector<uint64_t> hashes;
    for (const std::string &line :
         section.Keys.empty() ? section.OtherLines : section.Keys.back().OtherLines) {
        hashes.push_back(hash.value());
        addOtherLine(hash, line);
    }
    return hashes;
}

} // namespace zarnic::QRLHotKeyActions
