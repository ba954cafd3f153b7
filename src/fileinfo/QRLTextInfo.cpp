#include "fileinfo/QRLTextInfo.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "docs/QRLTextFiles.h"
#include "fileinfo/ByteSource.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace zarnic {

namespace {

struct LineBreakName
{
    uint32_t Id;
    const char *Text;
    const char *Iso;
};

constexpr LineBreakName kLineBreakNames[] = {
    {1, "AUTO", "auto"},
    {2, "KEEP", "keep"},
    {3, "SYSTEM", "system"},
    {4, "BINARY", "binary"},
    {6, "RNL - EBCDIC Require New Line (U+0006)", "rnl"},
    {7, "NO LINEBREAK", "nochar"},
    {9, "TAB - Horizontal Tab (U+0009)", "tab"},
    {10, "LF - Unix, Linux, macOS, Mac OS X, Android, AmigaOS, BSD (U+000A)", "lf"},
    {11, "VT - Vertical Tab (U+000B)", "vt"},
    {12, "FF - Unicode Form Feed (U+000C)", "ff"},
    {13, "CR - Classic Mac OS, Apple II, Commodore C64, OS-9 (U+000D)", "cr"},
    {21, "NL - EBCDIC New Line - IBM Mainframe Systems (U+0015)", "nl"},
    {29, "GS - Group Separator (U+001D)", "gs"},
    {30, "RS - Record Separator (U+001E)", "rs"},
    {31, "US - Unit Separator (U+001F)", "us"},
    {37, "LF - EBCDIC Line Feed (U+0025)", "lf_ebcdic"},
    {85, "NEL - Unicode Next Line (U+0085)", "nel"},
    {155, "EOL - ATASCII End Of Line (U+009B)", "eol"},
    {1310, "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (U+000D + U+000A)", "crlf"},
    {2028, "LS - Unicode Line Separator (U+2028)", "ls"},
    {2029, "PS - Unicode Paragraph Separator (U+2029)", "ps"},
};

const LineBreakName *findLineBreak(uint32_t Id)
{
    for (const LineBreakName &name : kLineBreakNames)
        if (name.Id == Id)
            return &name;
    return nullptr;
}

constexpr int32_t kFirstCharsCount = 150;
// Small pieces stay in the cache, and freeing them never gives heap memory back to the
// system, which would cost page faults on every piece.
constexpr int64_t kChunk = 16 * 1024;
// The longest line-break sequence is three bytes, so two bytes of the text before a piece
// and two of the piece hold every sequence that runs across their border.
constexpr size_t kBorderBytes = 2;

int32_t clampCount(int64_t Count)
{
    return static_cast<int32_t>(std::min<int64_t>(Count, INT32_MAX));
}

// The counts of the analysis over a text that arrives in pieces of whole characters; the
// result equals the analysis of the whole text at once.
class TextTally final
{
public:
    TextTally() : m_lineBreakIDs(DetectableLineBreakIDs()), m_lineBreaks(m_lineBreakIDs.size()) {}

    void Add(std::string_view Piece)
    {
        if (Piece.empty())
            return;
        m_chars += countChars(Piece);
        const std::string_view head = Piece.substr(0, kBorderBytes);
        const std::string border = m_tail + std::string(head);
        m_words += CountWords(Piece);
        if (!m_tail.empty()) {
            // A word running over the border was counted on both sides.
            const std::string_view last = std::string_view(m_tail).substr(m_tail.size() - 1);
            m_words += CountWords(std::string(last) + Piece.front()) - CountWords(last) -
                       CountWords(Piece.substr(0, 1));
        }
        for (size_t i = 0; i < m_lineBreakIDs.size(); ++i) {
            const int32_t id = m_lineBreakIDs[i];
            m_lineBreaks[i] += CountLineBreaks(Piece, id) + CountLineBreaks(border, id) -
                               CountLineBreaks(m_tail, id) - CountLineBreaks(head, id);
        }
        if (Piece.size() >= kBorderBytes)
            m_tail = std::string(Piece.substr(Piece.size() - kBorderBytes));
        else
            m_tail = border.substr(border.size() - std::min(border.size(), kBorderBytes));
    }

    void Store(TTextInfo &Info) const
    {
        Info.Chars = clampCount(m_chars);
        Info.Words = clampCount(m_words);
        Info.LineBreak = 0;
        Info.Lines = m_chars == 0 ? 0 : 1;
        for (size_t i = 0; i < m_lineBreakIDs.size(); ++i) {
            if (m_lineBreaks[i] > 0) {
                Info.LineBreak = static_cast<uint32_t>(m_lineBreakIDs[i]);
                Info.Lines = clampCount(m_lineBreaks[i] + 1);
                break;
            }
        }
        Info.FirstChars = TrimControlAndSpace(m_first);
    }

private:
    int64_t countChars(std::string_view Piece)
    {
        int64_t count = 0;
        size_t pos = 0;
        while (pos < Piece.size() && m_firstCount < kFirstCharsCount) {
            const size_t length = static_cast<size_t>(utf8::Decode(Piece, pos).Length);
            m_first.append(Piece.substr(pos, length));
            pos += length;
            ++m_firstCount;
            ++count;
        }
        while (pos < Piece.size()) {
            pos += static_cast<uint8_t>(Piece[pos]) < 0x80
                       ? 1
                       : static_cast<size_t>(utf8::Decode(Piece, pos).Length);
            ++count;
        }
        return count;
    }

    TIntArray m_lineBreakIDs;
    std::vector<int64_t> m_lineBreaks;
    int64_t m_chars = 0;
    int64_t m_words = 0;
    std::string m_tail;
    std::string m_first;
    int32_t m_firstCount = 0;
};

bool isUtf7RunByte(uint8_t b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
           b == '+' || b == '/';
}

// How many of the bytes read can be converted now without cutting a character (or a UTF-7
// run) that the following bytes complete.
size_t wholeCharsPrefix(std::string_view Raw, int32_t CodePage)
{
    size_t n = Raw.size();
    auto byteAt = [&](size_t i) { return static_cast<uint8_t>(Raw[i]); };
    switch (CodePage) {
    case 65001:
    case 65002:
        // A lead byte never continues an earlier character, so the text may be cut before it.
        for (size_t i = n; i > 0 && i + 3 >= n; --i)
            if (byteAt(i - 1) >= 0xC0)
                return i - 1;
        return n;
    case 1200:
    case 1201: {
        n &= ~size_t(1);
        const size_t high = CodePage == 1200 ? 1 : 0;
        if (n >= 2 && (byteAt(n - 2 + high) & 0xFC) == 0xD8)
            n -= 2;
        return n;
    }
    case 12000:
    case 12001:
        return n & ~size_t(3);
    case 65000:
        for (size_t i = n; i > 0; --i)
            if (!isUtf7RunByte(byteAt(i - 1)))
                return i;
        return n;
    default:
        return n;
    }
}

// The code page of the whole source, or -1 as soon as zero bytes show it is no text.
int32_t scannedCodePage(ByteSource &Source)
{
    TextCodePageScan scan;
    for (int64_t offset = 0; offset < Source.Size();) {
        const std::string bytes = Source.ReadAt(offset, kChunk);
        if (bytes.empty())
            break;
        scan.Add(bytes);
        offset += static_cast<int64_t>(bytes.size());
        if (scan.ZerosRuleOutWideText())
            return -1;
    }
    return scan.CodePage(false);
}

// One piece of the file as UTF-8; Converted keeps the text when it had to be converted.
std::string_view pieceText(std::string_view Raw, int32_t CodePage, bool SkipBOM, bool First,
                           std::string &Converted)
{
    const std::string bom = CodePageBOM(CodePage);
    if (CodePage == 65001 || CodePage == 65002)
        return SkipBOM ? Raw.substr(std::min(Raw.size(), bom.size())) : Raw;
    // The conversion skips a byte-order mark at the start, so later pieces get one put first.
    Converted = CodePageBytesToText(First || bom.empty() ? std::string(Raw) : bom + std::string(Raw),
                                    CodePage);
    return Converted;
}

} // namespace

TTextInfo::TTextInfo(const std::string &AFileName)
{
    Clear();
    if (!AFileName.empty())
        ReadFile(AFileName);
}

void TTextInfo::Clear()
{
    FileName.clear();
    Encoding = 0;
    LineBreak = 0;
    Lines = 0;
    Chars = 0;
    Words = 0;
    BOM = false;
}

bool TTextInfo::ReadFile(const std::string &AFileName)
{
    std::unique_ptr<ByteSource> source;
    try {
        source = ByteSource::OpenFile(AFileName);
    } catch (const std::exception &) {
        // Only a regular file that cannot be read is a cleared record; a missing path or a
        // folder leaves the record as it was. Asked only now: a stat per file costs.
        if (IsRegularFilePath(AFileName)) {
            Clear();
            FileName = AFileName;
        }
        return false;
    }
    Clear();
    FileName = AFileName;
    try {
        return ReadSource(*source);
    } catch (const std::exception &) {
        // The reader runs in worker threads: an unreadable file is a cleared record.
        Clear();
        FileName = AFileName;
        return false;
    }
}

bool TTextInfo::ReadSource(ByteSource &Source)
{
    const int64_t size = Source.Size();
    int32_t codePage = DetectCodePageOfBytes(Source.ReadAt(0, 5), size, true);
    BOM = codePage > 100000;
    if (BOM)
        codePage -= 100000;
    else if (size > 1 && (codePage = scannedCodePage(Source)) < 0)
        return markBinary();
    Encoding = static_cast<uint32_t>(codePage);
    TextTally tally;
    std::string converted;
    for (int64_t offset = 0; offset < size;) {
        const std::string bytes = Source.ReadAt(offset, kChunk);
        if (bytes.empty())
            break;
        const bool atEnd = offset + static_cast<int64_t>(bytes.size()) >= size;
        size_t usable = atEnd ? bytes.size() : wholeCharsPrefix(bytes, codePage);
        if (usable == 0)
            usable = bytes.size();
        const std::string_view text = pieceText(std::string_view(bytes).substr(0, usable),
                                                codePage, offset == 0 && BOM, offset == 0, converted);
        if (ContainsBinaryChars(text))
            return markBinary();
        tally.Add(text);
        offset += static_cast<int64_t>(usable);
    }
    tally.Store(*this);
    return true;
}

bool TTextInfo::markBinary()
{
    Encoding = 5;
    LineBreak = 4;
    return false;
}

bool TTextInfo::AnalyzeText(std::string_view Text)
{
    TextTally tally;
    tally.Add(Text);
    tally.Store(*this);
    return true;
}

std::string TTextInfo::EncodingAsStr() const
{
    return CodePageToText(static_cast<int32_t>(Encoding), false);
}

std::string TTextInfo::LineBreakAsStr() const
{
    const LineBreakName *name = findLineBreak(LineBreak);
    return name ? name->Text : "UNKOWN";
}

std::string TTextInfo::LineBreakAsISOStr() const
{
    const LineBreakName *name = findLineBreak(LineBreak);
    return name ? name->Iso : "unknown";
}

} // namespace zarnic
