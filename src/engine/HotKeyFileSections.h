#pragma once
// The sections of a HotKey file as the loader and the save bookkeeping see them: read one by one
// as views into the file's text, and hashed the same way whether they come from the text or
// from a document.

#include "docs/QRLDocINI.h"
#include "docs/TextLineReader.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarnic::QRLHotKeyActions {

// A hash fed piece by piece, so that what a load holds is hashed where it stands and never
// copied into one text first. Each piece counts with its length; a piece changed anywhere
// changes the result.
class TPieceHash
{
public:
    void add(std::string_view piece)
    {
        mix(piece.size());
        const char *at = piece.data();
        size_t left = piece.size();
        for (; left >= 8; at += 8, left -= 8) {
            uint64_t word = 0;
            std::memcpy(&word, at, 8);
            mix(word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, at, left);
        mix(tail);
    }
    void add(int64_t number) { mix(static_cast<uint64_t>(number)); }
    uint64_t value() const { return m_hash; }

private:
    void mix(uint64_t word)
    {
        m_hash = (m_hash ^ word) * 0x9E3779B97F4A7C15ull;
        m_hash ^= m_hash >> 29;
    }
    uint64_t m_hash = 0x6A09E667F3BCC908ull;
};

// A hash of a text's bytes that comes out the same however the text is handed in.
class TBytesHash
{
public:
    void add(std::string_view bytes)
    {
        m_length += bytes.size();
        if (m_carried > 0) {
            const size_t take = std::min(8 - m_carried, bytes.size());
            std::memcpy(m_carry + m_carried, bytes.data(), take);
            m_carried += take;
            bytes.remove_prefix(take);
            if (m_carried < 8)
                return;
            addWord(m_carry);
            m_carried = 0;
        }
        for (; bytes.size() >= 8; bytes.remove_prefix(8))
            addWord(bytes.data());
        std::memcpy(m_carry, bytes.data(), bytes.size());
        m_carried = bytes.size();
    }
    uint64_t value() const
    {
        TPieceHash hash = m_hash;
        uint64_t tail = 0;
        std::memcpy(&tail, m_carry, m_carried);
        hash.add(static_cast<int64_t>(tail));
        hash.add(static_cast<int64_t>(m_length));
        return hash.value();
    }

private:
    void addWord(const char *at)
    {
        uint64_t word = 0;
        std::memcpy(&word, at, 8);
        m_hash.add(static_cast<int64_t>(word));
    }
    TPieceHash m_hash;
    char m_carry[8] = {};
    size_t m_carried = 0;
    uint64_t m_length = 0;
};

// A section's keys as they stand in the file: name and stored (escaped) value.
using TKeyViews = std::vector<std::pair<std::string_view, std::string_view>>;

struct TSectionView
{
    std::string_view Name;
    TKeyViews Keys;
    uint64_t Hash = 0; // of everything the section holds, its other lines too
};

// Hands out the sections of a text one by one as TDocINI::ParseText would store them, without
// making the document: lines before the first header belong to no section.
class TSectionReader
{
public:
    explicit TSectionReader(std::string_view text) : m_lines(text) {}
    bool Next(TSectionView &section);
    // A line that begins with "[" but is no header, with its number counted from 1.
    struct TNotAHeader
    {
        uint64_t Line = 0;
        std::string_view Text;
    };
    // Those met so far; the lines handed out so far.
    const std::vector<TNotAHeader> &NotHeaders() const { return m_notHeaders; }
    uint64_t LinesRead() const { return m_lineNumber; }

private:
    bool nextLine(std::string_view &line);
    void lookAtLine(std::string_view line, TDocINI::TLineKind kind);

    TTextLineReader m_lines;
    uint64_t m_lineNumber = 0;
    std::vector<TNotAHeader> m_notHeaders;
    std::string_view m_nextName;
    bool m_haveHeader = false;
    bool m_done = false;
};

// The sections of a HotKey file read a slice at a time, so that the text is never held whole
// beside the HotKeys made of it: a part of the text up to its last header line read whole is
// handed to a TSectionReader, which gives exactly the sections it gives from the whole text.
// The text is read as UTF-8, a byte-order mark skipped.
class TFileSectionReader
{
public:
    static constexpr size_t kSliceSize = size_t{64} << 10;
    // Raises EFileError when the file cannot be opened.
    explicit TFileSectionReader(const std::string &fileName, size_t sliceSize = kSliceSize);
    // The sections of a text read whole already as ReadTextFile gives it, its byte-order mark
    // taken off: as they come from its file. The text goes with the reader.
    struct TText
    {
        std::string Bytes;
    };
    explicit TFileSectionReader(TText text);
    ~TFileSectionReader();
    TFileSectionReader(const TFileSectionReader &) = delete;
    TFileSectionReader &operator=(const TFileSectionReader &) = delete;

    // The views of a section stay valid until the next call. Raises EFileError when the file
    // cannot be read on.
    bool Next(TSectionView &section);
    // Looked at before each section and each slice: once it says so, Next gives false and
    // Stopped true, however much of the file is left.
    std::function<bool()> StopWhen;
    bool Stopped() const { return m_stopped; }
    // The part of the text the section last handed out stands in, and its number.
    std::string_view Part() const { return m_part; }
    uint64_t PartNumber() const { return m_partNumber; }
    // Once Next gave false: whether the file held any text, and the hash of that text.
    bool HeldText() const { return m_textBytes > 0; }
    uint64_t TextHash() const { return m_hash.value(); }
    // Whether the text read so far holds a NUL byte.
    bool HeldNulByte() const { return m_nulByte; }
    // The lines that begin with "[" but are no header, numbered in the whole text, of the
    // sections handed out so far.
    struct TNotAHeader
    {
        uint64_t Line = 0;
        std::string Text;
    };
    const std::vector<TNotAHeader> &NotHeaders() const { return m_notHeaders; }

private:
    bool readSlice();
    void take(std::string_view bytes);
    void findHeaders();
    void takeNotHeaders();

    int m_fd = -1;
    size_t m_sliceSize;
    uint64_t m_left = 0; // of the file's size when opened, not read yet
    std::string m_buffer;
    std::string_view m_part;
    uint64_t m_partNumber = 0;
    std::optional<TSectionReader> m_reader;
    size_t m_lineStart = 0; // the first line not yet read whole
    size_t m_searched = 0;  // no line break stands between m_lineStart and here
    size_t m_cut = 0;       // the last header line read whole after the start; 0 for none
    bool m_end = false;
    bool m_first = true;
    bool m_stopped = false;
    uint64_t m_textBytes = 0;
    TBytesHash m_hash;
    bool m_nulByte = false;
    uint64_t m_linesBefore = 0; // in the parts read through
    std::vector<TNotAHeader> m_notHeaders;
};

uint64_t sectionHash(const TDocINISection &section);
// The section's hash as it read before the other lines behind its last key were added: one for
// each number of those lines, from none up to all but the last.
std::vector<uint64_t> sectionHashesBeforeItsEnd(const TDocINISection &section);

// A section of an action-list file with the keys it holds, in file order.
struct TListFileSection
{
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Keys;
};

// The sections of an action-list file as TDocINI::ParseText gives them, read a slice at a time.
// A line longer than kListLongLine is held only when it can be a header or one of the keys a
// list reads (a header's name is then cut to kListLongLine): lines of junk however long cost
// no memory. False, with Sections as far as they got, once Stop is set; raises EFileError when
// the file cannot be opened or read.
constexpr size_t kListLongLine = size_t{64} << 10;
bool ReadListFileSections(const std::string &FileName, std::vector<TListFileSection> &Sections,
                          const std::atomic<bool> *Stop = nullptr,
                          size_t SliceSize = size_t{256} << 10);

} // namespace zarnic::QRLHotKeyActions
