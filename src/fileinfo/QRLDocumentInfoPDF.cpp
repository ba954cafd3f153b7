/*
 * Reads the page count and the metadata of a PDF from a ByteSource. ReadSource first counts page
 * objects by scanning the raw bytes. When ReadOutMetaInfo is set, it then reads the version from
 * the header, finds the startxref offset in the last 34 bytes, and walks the chain of
 * cross-reference tables and streams into XRefTable. The trailers walked along the way give the
 * Info, Root and Encrypt values. With that table, ReadObjectText fetches the Info dictionary, the
 * catalog with its page tree, and the XMP stream, and XMP only fills the fields still empty.
 * m_source points at the source only while ReadSource runs, so every reading helper works only
 * inside that call.
 */
#include "fileinfo/QRLDocumentInfoPDF.h"
#include "base/QRLBasic.h"

#include "base/QRLArrayObjects.h"
#include "base/QRLByteArrays.h"
#include "base/SmallHelpers.h"
#include "docs/QRLDocDOM.h"
#include "docs/QRLTextFiles.h"
#include "fileinfo/ByteSource.h"

#include <zlib.h>

#include <algorithm>

namespace zarnic {

namespace {

// readUntil grows its text by this many bytes per read.
constexpr int64_t kChunk = 1000;
// CountPages scans the file in blocks of 1 MiB.
constexpr int64_t kCountChunk = 1024 * 1024;
// Bounds against hostile files: how far a section or object is read, how many updates are
// followed, how large an inflated stream may grow and how many objects the table may hold.
constexpr int64_t kMaxSectionText = 64 * 1024 * 1024;
// Limit for readUntil with any marker other than "startxref", that is, for single objects.
constexpr int64_t kMaxObjectText = 16 * 1024 * 1024;
// Most sections followed along one Prev chain, counting the first.
constexpr int kMaxSections = 64;
// Cap on the output of one inflated stream, checked before each 4096-byte block is appended.
constexpr size_t kMaxInflated = 16 * 1024 * 1024;
// Upper bound for m_maxObjects, which limits both object numbers and the size XRefTable may grow
// to.
constexpr int64_t kMaxTableSize = 8 * 1024 * 1024;
// Passed to TDocDOM as its node limit for the XMP packet.
constexpr int64_t kMaxXmpNodes = 100000;

// Tells "/Page" from "/Pages" and "/Encrypt" from a longer name that starts the same way.
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The digits of the first number in Text; an empty digit string gives 0, and so does any value
// that would pass the guard before the next multiply.
int64_t firstNumber64(std::string_view Text)
{
    const std::string digits = ExtractFirstNumber(Text);
    int64_t value = 0;
    for (char c : digits) {
        if (value > (INT64_MAX - 9) / 10)
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A value above INT32_MAX becomes 0 rather than being cut, so a huge object number reads as
// absent.
int32_t firstNumber(std::string_view Text)
{
    const int64_t value = firstNumber64(Text);
    return value > INT32_MAX ? 0 : static_cast<int32_t>(value);
}

// inflateInit expects the zlib wrapper, so only zlib-wrapped deflate data decodes. The result is
// true only when the stream reached Z_STREAM_END; a data error or input that runs out early gives
// false.
bool inflateData(std::string_view Input, std::string &Output)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Input.data()));
    zs.avail_in = static_cast<uInt>(Input.size());
    Output.clear();
    char block[4096];
    int rc = Z_OK;
    // Each pass fills one 4096-byte block; any return code other than Z_OK ends the loop after
    // that block is appended.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(block);
        zs.avail_out = sizeof block;
        rc = inflate(&zs, Z_NO_FLUSH);
        const size_t produced = sizeof block - zs.avail_out;
        // A stream that inflates past the cap is refused before it is held in memory.
        if (Output.size() + produced > kMaxInflated) {
            inflateEnd(&zs);
            Output.clear();
            return false;
        }
        Output.append(block, produced);
        // No input left and no progress possible: the stream is cut short and the result stays
        // false.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break;
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

// PNG row filters on rows of RowLen bytes (one filter byte first), one byte per pixel.
bool unpredictRows(std::string &Data, size_t RowLen)
{
    // RowLen counts the filter byte, and a partial last row is refused. Example: W [1 2 1] gives 4
    // data bytes, so RowLen is 5, and 20 input bytes become 4 rows, 16 bytes in all.
    if (RowLen < 2 || Data.size() % RowLen != 0)
        return false;
    const size_t width = RowLen - 1;
    std::string out;
    out.reserve(Data.size() / RowLen * width);
    // The row above the first row is taken as zeros, so filter 2 on the first row adds nothing.
    std::string prior(width, '\0');
    for (size_t row = 0; row < Data.size(); row += RowLen) {
        const int filter = static_cast<uint8_t>(Data[row]);
        std::string line = Data.substr(row + 1, width);
        for (size_t i = 0; i < width; ++i) {
            const int a = i > 0 ? static_cast<uint8_t>(line[i - 1]) : 0;
            const int b = static_cast<uint8_t>(prior[i]);
            const int c = i > 0 ? static_cast<uint8_t>(prior[i - 1]) : 0;
            int add = 0;
            // The filters are 0 none, 1 left, 2 up, 3 average and 4 Paeth, and any other filter
            // byte fails the whole decode. Paeth example: a=10, b=20, c=15 gives p=15, pa=5, pb=5,
            // pc=0, so c is added.
            switch (filter) {
            case 0: break;
            case 1: add = a; break;
            case 2: add = b; break;
            case 3: add = (a + b) / 2; break;
            case 4: {
                const int p = a + b - c;
                const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                add = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
                break;
            }
            default: return false;
            }
            // The sum wraps modulo 256 through the uint8_t cast, as the filters require.
            line[i] = static_cast<char>(static_cast<uint8_t>(line[i]) + add);
        }
        out += line;
        // Filters of the next row refer to this decoded row, not the raw one.
        prior = line;
    }
    Data = std::move(out);
    return true;
}

// Reads Width bytes as one big-endian number from Pos and moves Pos on. Bytes 01 02 with Width 2
// give 258. Width 0 gives 0, and a short row stops early.
uint64_t bigEndianField(std::string_view Row, size_t &Pos, int Width)
{
    uint64_t value = 0;
    for (int i = 0; i < Width && Pos < Row.size(); ++i)
        value = (value << 8) | static_cast<uint8_t>(Row[Pos++]);
    return value;
}

// Undoes PDF literal-string escapes. A lone backslash at the end is kept. A backslash before CR,
// LF or CRLF drops both, so the line continues. Octal takes up to three digits, so "\101" gives
// 65, while "\0a" gives byte 0 and then 'a'; "\777" is 511 and is masked to 255. Any other escaped
// character, such as "\(", stands for itself.
std::string literalBytes(std::string_view Body)
{
    std::string out;
    for (size_t i = 0; i < Body.size(); ++i) {
        const char c = Body[i];
        if (c != '\\' || i + 1 >= Body.size()) {
            out += c;
            continue;
        }
        const char e = Body[++i];
        switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case '\r':
            if (i + 1 < Body.size() && Body[i + 1] == '\n')
                ++i;
            break;
        case '\n': break;
        default:
            if (e >= '0' && e <= '7') {
                int value = e - '0';
                for (int k = 0; k < 2 && i + 1 < Body.size() && Body[i + 1] >= '0' && Body[i + 1] <= '7'; ++k)
                    value = value * 8 + (Body[++i] - '0');
                out += static_cast<char>(value & 0xff);
            } else {
                out += e;
            }
        }
    }
    return out;
}

// A leading two-byte order mark sends the bytes to DecodeBOMBytesToText. A leading three-byte mark
// is dropped and the rest kept as it is. Any other bytes go through CodePageBytesToText.
std::string bytesToDisplayText(std::string_view Bytes)
{
    if (Bytes.size() >= 2 && ((Bytes[0] == '\xfe' && Bytes[1] == '\xff') ||
                              (Bytes[0] == '\xff' && Bytes[1] == '\xfe'))) {
        std::string text = DecodeBOMBytesToText(TByteArr(Bytes.begin(), Bytes.end()));
        // The mark is no part of the value.
        if (StartsWith(text, "\xef\xbb\xbf"))
            text.erase(0, 3);
        return text;
    }
    if (StartsWith(Bytes, "\xef\xbb\xbf"))
        return std::string(Bytes.substr(3));
    return CodePageBytesToText(Bytes, 88591);
}

} // namespace

// With an empty name the object stays cleared, ready for ReadFile or ReadSource later.
TDocumentInfoPDF::TDocumentInfoPDF(const std::string &AFileName, bool AReadOutMetaInfo)
    : ReadOutMetaInfo(AReadOutMetaInfo)
{
    Clear();
    if (!AFileName.empty())
        ReadFile(AFileName);
}

TDocumentInfoPDF::~TDocumentInfoPDF() = default;

// FileName and ReadOutMetaInfo are kept. m_maxObjects and m_hybridStream are set by ReadSource and
// ReadXRefSection before they are used.
void TDocumentInfoPDF::Clear()
{
    XRefTable.clear();
    PageCount = 0;
    for (std::string *text : {&MetaApplication, &MetaAuthor, &MetaCreated, &MetaCreatedWith,
                              &MetaKeywords, &MetaModified, &MetaTitle, &MetaSubject, &PDFVersion})
        text->clear();
    InfoObject = 0;
    RootObject = 0;
    MetadataObject = 0;
    m_encrypted = false;
}

// Returns false only when the path is no regular file; otherwise it returns ReadSource's result,
// which is true on every path. The opened source lives only for this call.
bool TDocumentInfoPDF::ReadFile(const std::string &AFileName)
{
    if (!IsRegularFilePath(AFileName))
        return false;
    FileName = AFileName;
    auto source = ByteSource::OpenFile(AFileName);
    return ReadSource(*source);
}

bool TDocumentInfoPDF::ReadSource(ByteSource &Source)
{
    m_source = &Source;
    // Twice the file size, at least 65536 and at most kMaxTableSize. A 10000-byte file gets 65536,
    // a 1 MB file 2 MB, and a 100 MB file 8 MiB.
    m_maxObjects = std::min(kMaxTableSize, std::max<int64_t>(65536, 2 * Source.Size()));
    // Clears m_source on every way out, so the pointer never outlives the call.
    struct Reset
    {
        ByteSource *&Ptr;
        ~Reset() { Ptr = nullptr; }
    } reset{m_source};
    // Pages are counted even when the metadata is not read; ReadCatalog may later replace the
    // count.
    CountPages();
    // The tail read below needs 34 bytes and a positive start.
    if (!ReadOutMetaInfo || Source.Size() < 35)
        return true;
    ReadHeader();
    // The last 34 bytes must hold "startxref", the offset and "%%EOF": "startxref\n1234\n%%EOF\n"
    // gives offset 1234. The offset is parsed into a 32-bit int.
    const std::string tail = Source.ReadAt(Source.Size() - 34, 34);
    const size_t start = tail.find("startxref");
    if (start == std::string::npos)
        return true;
    const std::string_view after = std::string_view(tail).substr(start + 9);
    const size_t eof = after.find("%%EOF");
    int32_t offset = 0;
    if (eof == std::string_view::npos ||
        !TryStrToIntEx(TrimControlAndSpace(after.substr(0, eof)), offset))
        return true;
    ReadXRefSection(offset);
    // The Info strings of an encrypted file are cipher bytes: they stay empty.
    if (InfoObject > 0 && !m_encrypted)
        ReadInfo();
    // Info is read before XMP, so XMP only fills gaps. ReadCatalog sets MetadataObject, so it must
    // run before ReadXMP.
    if (RootObject > 0)
        ReadCatalog();
    if (MetadataObject > 0)
        ReadXMP();
    return true;
}

double TDocumentInfoPDF::MetaCreatedAsDateTime() const { return ParseIsoDateTime(MetaCreated); }
double TDocumentInfoPDF::MetaModifiedAsDateTime() const { return ParseIsoDateTime(MetaModified); }

// Counts "/Page" marks that are preceded within 8 bytes by "/Type" and not followed by a letter.
// "/Type /Page" and "/Type/Page" count, "/Type /Pages" does not, and "/Type" with more than 3
// spaces before "/Page" falls outside the 8 bytes.
void TDocumentInfoPDF::CountPages()
{
    PageCount = 0;
    const int64_t size = m_source->Size();
    // Chunks overlap by the 8 bytes looked at before a hit and the one byte after it.
    for (int64_t base = 0; base < size; base += kCountChunk) {
        const int64_t from = std::max<int64_t>(0, base - 8);
        // Each read starts 8 bytes before the block and runs 6 bytes past it, while only hits
        // inside [base, base + kCountChunk) are counted, so no mark is counted twice.
        const std::string chunk = m_source->ReadAt(from, base - from + kCountChunk + 6);
        const std::string_view text(chunk);
        for (size_t pos = text.find("/Page", static_cast<size_t>(base - from));
             pos != std::string_view::npos && static_cast<int64_t>(pos) + from < base + kCountChunk;
             pos = text.find("/Page", pos + 1)) {
            if (pos + 5 >= text.size() || isAsciiLetter(text[pos + 5]))
                continue;
            const size_t before = std::min<size_t>(pos, 8);
            const std::string lead = TrimControlAndSpace(text.substr(pos - before, before));
            if (lead.size() >= 5 && lead.substr(lead.size() - 5) == "/Type")
                ++PageCount;
        }
    }
}

// "%PDF-1.7\n" gives "1.7" once the trailing line break is trimmed.
void TDocumentInfoPDF::ReadHeader()
{
    const std::string head = m_source->ReadAt(0, 9);
    if (StartsWith(head, "%PDF-"))
        PDFVersion = TrimControlAndSpace(std::string_view(head).substr(5, 4));
}

// A section starting "xref" is a classic table; anything else is read as a cross-reference stream
// object. The newest section comes first, and AddXRefEntry and ApplyTrailer keep the first value
// they get, so newer entries win over those found later in the Prev chain.
void TDocumentInfoPDF::ReadXRefSection(int64_t Offset)
{
    // Incremental updates chain back through Prev; a chain that loops or runs too long ends.
    std::set<int64_t> visited;
    for (int count = 0; Offset > 0 && count < kMaxSections && visited.insert(Offset).second; ++count) {
        const std::string text = ReadSectionText(Offset);
        if (!StartsWith(text, "xref")) {
            Offset = ReadXRefStream(text, Offset);
            continue;
        }
        // Reset so that an XRefStm from an earlier section is not taken for this one.
        m_hybridStream = 0;
        const int64_t prev = ReadXRefTable(text);
        // A file written for old and new readers lists its compressed objects in a stream
        // that its table section names.
        if (m_hybridStream > 0 && visited.insert(m_hybridStream).second)
            ReadXRefStream(ReadSectionText(m_hybridStream), m_hybridStream);
        Offset = prev;
    }
}

// Reads kChunk blocks from Offset until Marker appears. Each search starts Marker.size() bytes
// before the previous end, so a marker split across two reads is still found. The loop also stops
// at the size limit or when a read returns 9 bytes or fewer. The text may run up to a block past
// the marker, and Found stays false when the marker was not seen.
std::string TDocumentInfoPDF::readUntil(int64_t Offset, std::string_view Marker, bool &Found)
{
    std::string text;
    Found = false;
    const int64_t limit = Marker == "startxref" ? kMaxSectionText : kMaxObjectText;
    while (static_cast<int64_t>(text.size()) < limit) {
        const size_t searchFrom = text.size() > Marker.size() ? text.size() - Marker.size() : 0;
        const std::string chunk = m_source->ReadAt(Offset + static_cast<int64_t>(text.size()), kChunk);
        text += chunk;
        if (text.find(Marker, searchFrom) != std::string::npos) {
            Found = true;
            break;
        }
        if (chunk.size() <= 9)
            break;
    }
    return text;
}

std::string TDocumentInfoPDF::ReadSectionText(int64_t Offset)
{
    bool found = false;
    // When "startxref" is found, the section text is cut before it and trimmed.
    std::string text = readUntil(Offset, "startxref", found);
    if (found) {
        // Trimmed in place: a section may be many megabytes long.
        const std::string_view kept = TrimmedView(std::string_view(text).substr(0, text.find("startxref")));
        // The offset of the trimmed range within text; resize and erase keep just that range
        // without building a second copy.
        const size_t from = static_cast<size_t>(kept.data() - text.data());
        text.resize(from + kept.size());
        text.erase(0, from);
    }
    const size_t trailer = text.find("trailer");
    // After "trailer" the text is cut at the ">>" that balances the first "<<", so nested
    // dictionaries stay whole and bytes after the trailer are dropped.
    if (trailer != std::string::npos && text.find(">>", trailer) != std::string::npos) {
        int depth = 0;
        for (size_t i = trailer; i + 1 < text.size(); ++i) {
            if (text.compare(i, 2, "<<") == 0) {
                ++depth;
                ++i;
            } else if (text.compare(i, 2, ">>") == 0) {
                if (--depth == 0) {
                    text.resize(i + 2);
                    break;
                }
                ++i;
            }
        }
    }
    return text;
}

// Text starts with "xref". A line longer than 14 characters is an entry "offset generation kind",
// such as "0000000017 00000 n". A shorter line with a space is a subsection header "start count"
// that sets the next object number, so "3 2" followed by two entries defines objects 3 and 4. An
// entry whose offset is not all digits, or whose generation does not parse, is skipped without
// using up a number.
int64_t TDocumentInfoPDF::ReadXRefTable(std::string_view Text)
{
    const std::string_view rest = TrimmedView(Text.substr(4));
    const size_t trailer = rest.find("trailer");
    const std::string_view body = TrimmedView(rest.substr(0, trailer));
    const std::string trailerText =
        trailer == std::string::npos ? std::string() : TrimControlAndSpace(rest.substr(trailer + 7));
    int64_t objNum = 0;
    // Lines are walked in place; a break is CR, LF or both, and the empty lines between count
    // for nothing.
    for (size_t from = 0; from < body.size();) {
        const size_t end = std::min(body.find_first_of("\r\n", from), body.size());
        const std::string_view line = TrimmedView(body.substr(from, end - from));
        from = end + 1;
        const size_t space = line.find(' ');
        if (line.size() > 14) {
            const size_t space2 = space == std::string::npos ? space : line.find(' ', space + 1);
            if (space2 == std::string::npos)
                continue;
            int32_t generation = 0;
            const std::string offsetText =
                TrimControlAndSpace(std::string_view(line).substr(0, space));
            const std::string kind = TrimControlAndSpace(std::string_view(line).substr(space2 + 1));
            int64_t offset = 0;
            // At most 18 digits, so the offset fits in int64.
            const bool digits = !offsetText.empty() && offsetText.size() <= 18 &&
                                offsetText.find_first_not_of("0123456789") == std::string::npos;
            if (digits)
                offset = firstNumber64(offsetText);
            if (digits &&
                TryStrToIntEx(TrimControlAndSpace(line.substr(space + 1, space2 - space - 1)),
                              generation)) {
                AddXRefEntry(objNum, generation, kind.empty() ? 0 : kind[0], offset);
                ++objNum;
            }
        } else if (space != std::string::npos) {
            int32_t start = 0;
            if (TryStrToIntEx(line.substr(0, space), start))
                objNum = start;
        }
    }
    // The trailer supplies Info, Root and Encrypt through ApplyTrailer; XRefStm names the stream
    // of a hybrid file, and Prev is returned to continue the chain.
    const TXRefTrailer values = ParseTrailer(trailerText);
    ApplyTrailer(values);
    TStrArray parts;
    Explode(parts, "/", trailerText);
    for (const std::string &part : parts)
        if (StartsWith(TrimControlAndSpace(part), "XRefStm "))
            m_hybridStream = firstNumber64(TrimControlAndSpace(part).substr(8));
    return values.Prev;
}

// The stream object's own number, the first number in Text, is registered at Offset. The
// dictionary between "<<" and "stream" gives W, Index, Predictor, Length and the trailer keys.
// Dictionary values are applied even when the data can't be used, and Prev is returned in every
// such case so the chain goes on.
int64_t TDocumentInfoPDF::ReadXRefStream(std::string_view Text, int64_t Offset)
{
    int32_t self = 0;
    if (TryStrToIntEx(ExtractFirstNumber(Text), self))
        AddXRefEntry(self, 0, 'n', Offset);
    const size_t open = Text.find("<<");
    const size_t stream = Text.find("stream");
    if (open == std::string_view::npos || stream == std::string_view::npos || stream <= open + 2)
        return 0;
    const TXRefTrailer dict =
        ParseTrailer(TrimCharSet(Text.substr(open, stream - 1 - open), CharSetOf("\n\r<>")));
    ApplyTrailer(dict);
    std::string data;
    if (dict.W.size() != 3 || !ReadStreamData(Offset, stream, dict.Length, data))
        return dict.Prev;
    size_t rowLen = 0;
    for (int32_t width : dict.W) {
        // Each field may be 0 to 8 bytes wide, so it fits in uint64.
        if (width < 0 || width > 8)
            return dict.Prev;
        rowLen += static_cast<size_t>(width);
    }
    // Predictors 10 and above put a PNG filter byte before every row.
    if (dict.Predictor >= 10) {
        if (!unpredictRows(data, rowLen + 1))
            return dict.Prev;
    } else if (dict.Predictor > 1) {
        return dict.Prev;
    }
    if (rowLen == 0 || data.size() % rowLen != 0)
        return dict.Prev;
    std::vector<std::pair<int64_t, int64_t>> ranges;
    // Index holds pairs (first, count): Index [0 3 10 2] numbers the rows 0, 1, 2, 10 and 11.
    // Without a usable Index, numbering starts at 0 and has no end.
    if (dict.Index.size() >= 2 && dict.Index.size() % 2 == 0) {
        for (size_t i = 0; i < dict.Index.size(); i += 2)
            ranges.emplace_back(dict.Index[i], dict.Index[i + 1]);
    } else {
        ranges.emplace_back(0, INT64_MAX);
    }
    size_t range = 0;
    int64_t inRange = 0;
    for (size_t row = 0; row < data.size() && range < ranges.size(); row += rowLen) {
        while (range < ranges.size() && inRange >= ranges[range].second) {
            ++range;
            inRange = 0;
        }
        if (range == ranges.size())
            break;
        const int64_t objNum = ranges[range].first + inRange++;
        const std::string_view line(data.data() + row, rowLen);
        size_t pos = 0;
        // A type field of width 0 means type 1.
        const uint64_t type = dict.W[0] == 0 ? 1 : bigEndianField(line, pos, dict.W[0]);
        const uint64_t second = bigEndianField(line, pos, dict.W[1]);
        const uint64_t third = bigEndianField(line, pos, dict.W[2]);
        // A row with values out of range is skipped but still uses up its object number, since
        // inRange has already been advanced.
        if (second > static_cast<uint64_t>(INT64_MAX) || third > INT32_MAX)
            continue;
        // Type 1 holds a byte offset and a generation. Type 2 holds the number of the object
        // stream and an index within it, stored as Offset and Generation. Free rows (type 0) and
        // unknown types add nothing.
        if (type == 1)
            AddXRefEntry(objNum, static_cast<int32_t>(third), 'x', static_cast<int64_t>(second));
        else if (type == 2)
            AddXRefEntry(objNum, static_cast<int32_t>(third), 'o', static_cast<int64_t>(second));
    }
    return dict.Prev;
}

// StreamPos is relative to Offset. The data begins after the six letters of "stream" and one line
// break, two bytes for CRLF and one otherwise. Exactly Length bytes are read and then inflated, so
// only deflate-compressed streams succeed.
bool TDocumentInfoPDF::ReadStreamData(int64_t Offset, size_t StreamPos, int64_t Length,
                                      std::string &Data)
{
    if (Length <= 0)
        return false;
    int64_t start = Offset + static_cast<int64_t>(StreamPos) + 6;
    start += m_source->ReadAt(start, 2) == "\r\n" ? 2 : 1;
    const std::string raw = m_source->ReadExact(start, Length);
    return inflateData(raw, Data);
}

// Splitting on '/' makes each part begin with a key name. "/Size 22 /Root 1 0 R /Info 2 0 R" gives
// Size 22, Root 1 and Info 2, taking the first number after the key and ignoring the generation.
// "W [1 2 1]" has its brackets blanked and gives {1, 2, 1}. "/Length 45 0 R" yields 45 here;
// directLength resolves such references.
TXRefTrailer TDocumentInfoPDF::ParseTrailer(std::string_view DictText)
{
    TXRefTrailer t;
    TStrArray parts;
    Explode(parts, "/", DictText);
    const auto numbers = [](std::string_view Part, size_t KeyLen) {
        std::string text(Part.substr(KeyLen));
        for (char &c : text)
            if (c == '[' || c == ']' || c == '\r' || c == '\n' || c == '\t')
                c = ' ';
        TIntArray values;
        ExplodeToIntArray(values, " ", text);
        return values;
    };
    for (const std::string &raw : parts) {
        const std::string part = TrimControlAndSpace(raw);
        const std::string_view p(part);
        if (StartsWith(p, "Info "))
            t.Info = firstNumber(p.substr(5));
        else if (StartsWith(p, "Prev "))
            t.Prev = firstNumber64(p.substr(5));
        else if (StartsWith(p, "Size "))
            t.Size = firstNumber(p.substr(5));
        else if (StartsWith(p, "Length "))
            t.Length = firstNumber(p.substr(7));
        else if (StartsWith(p, "Root "))
            t.Root = firstNumber(p.substr(5));
        else if (StartsWith(p, "Columns "))
            t.Columns = firstNumber(p.substr(8));
        else if (StartsWith(p, "Predictor "))
            t.Predictor = firstNumber(p.substr(10));
        else if (StartsWith(p, "W[") || StartsWith(p, "W ["))
            t.W = numbers(p, 1);
        else if (StartsWith(p, "Index[") || StartsWith(p, "Index ["))
            t.Index = numbers(p, 5);
        else if (StartsWith(p, "Encrypt") && (p.size() == 7 || !isAsciiLetter(p[7])))
            t.Encrypt = true;
    }
    return t;
}

// Info and Root come from the first section that names them, and Encrypt stays set once any
// section has it.
void TDocumentInfoPDF::ApplyTrailer(const TXRefTrailer &Trailer)
{
    if (InfoObject == 0)
        InfoObject = Trailer.Info;
    if (RootObject == 0)
        RootObject = Trailer.Root;
    m_encrypted = m_encrypted || Trailer.Encrypt;
}

// A plain offset may reach the file size. The Offset of an 'o' entry is an object-stream number
// and is bounded like an object number. The table grows to ObjNum + 1, so m_maxObjects bounds its
// memory, and an object already defined keeps its first entry.
void TDocumentInfoPDF::AddXRefEntry(int64_t ObjNum, int32_t Generation, char Kind, int64_t Offset)
{
    if (ObjNum < 0 || ObjNum >= m_maxObjects || Offset < 0)
        return;
    if (Kind == 'o' ? Offset >= m_maxObjects : Offset > m_source->Size())
        return;
    if (static_cast<int64_t>(XRefTable.size()) <= ObjNum)
        XRefTable.resize(static_cast<size_t>(ObjNum) + 1);
    TXRefEntry &entry = XRefTable[static_cast<size_t>(ObjNum)];
    if (entry.Defined)
        return;
    entry = {Offset, Generation, Kind, true};
}

// Returns the body between "obj" and "endobj", trimmed: "5 0 obj\n<< /Count 3 >>\nendobj" gives
// "<< /Count 3 >>". Object 0, unknown numbers and free entries give empty text. Without "endobj",
// the raw text read from the offset is returned untrimmed.
std::string TDocumentInfoPDF::ReadObjectText(int64_t ObjNum)
{
    if (ObjNum <= 0 || ObjNum >= static_cast<int64_t>(XRefTable.size()))
        return {};
    const TXRefEntry entry = XRefTable[static_cast<size_t>(ObjNum)];
    if (!entry.Defined || entry.Kind == 'f')
        return {};
    if (entry.Kind == 'o')
        return ReadCompressedObject(ObjNum, entry);
    bool found = false;
    const std::string text = readUntil(entry.Offset, "endobj", found);
    if (!found)
        return text;
    const size_t end = text.find("endobj");
    const size_t obj = text.find("obj");
    const size_t from = obj < end ? obj + 3 : end;
    return TrimControlAndSpace(std::string_view(text).substr(from, end - from));
}

// The stream begins with First bytes of "number offset" pairs, with offsets counted from First.
// With First 9 and header "7 0 8 25", object 7 spans [9, 34) and object 8 spans [34, end of data).
// The index kept in Entry is not used; the pairs are searched for ObjNum. Length may be a
// reference, resolved by directLength.
std::string TDocumentInfoPDF::ReadCompressedObject(int64_t ObjNum, const TXRefEntry &Entry)
{
    // One level only: the object stream itself must be stored plainly in the file.
    const int64_t streamObj = Entry.Offset;
    if (streamObj <= 0 || streamObj >= static_cast<int64_t>(XRefTable.size()))
        return {};
    const TXRefEntry holder = XRefTable[static_cast<size_t>(streamObj)];
    if (!holder.Defined || holder.Kind == 'o' || holder.Kind == 'f')
        return {};
    bool found = false;
    const std::string text = readUntil(holder.Offset, "endobj", found);
    const size_t open = text.find("<<");
    const size_t stream = text.find("stream");
    if (open == std::string::npos || stream == std::string::npos || stream <= open)
        return {};
    const std::string_view dictText = std::string_view(text).substr(open, stream - open);
    const TXRefTrailer dict = ParseTrailer(dictText);
    int64_t first = -1;
    TStrArray parts;
    Explode(parts, "/", dictText);
    for (const std::string &part : parts)
        if (StartsWith(TrimControlAndSpace(part), "First "))
            first = firstNumber64(TrimControlAndSpace(part).substr(6));
    std::string data;
    if (first < 0 || !ReadStreamData(holder.Offset, stream, directLength(dictText, dict.Length), data) ||
        first > static_cast<int64_t>(data.size()))
        return {};
    TIntArray header;
    std::string headerText = data.substr(0, static_cast<size_t>(first));
    // Any whitespace or control byte becomes a space so that splitting on " " finds every number.
    for (char &c : headerText)
        if (static_cast<unsigned char>(c) <= 32)
            c = ' ';
    ExplodeToIntArray(header, " ", headerText);
    for (size_t i = 0; i + 1 < header.size(); i += 2) {
        if (header[i] != ObjNum)
            continue;
        const int64_t begin = first + header[i + 1];
        const int64_t end = i + 3 < header.size() ? first + header[i + 3]
                                                  : static_cast<int64_t>(data.size());
        if (header[i + 1] < 0 || begin > end || end > static_cast<int64_t>(data.size()))
            return {};
        return TrimControlAndSpace(std::string_view(data).substr(static_cast<size_t>(begin),
                                                                 static_cast<size_t>(end - begin)));
    }
    return {};
}

// Takes the first three words after "/Length", splitting on space, CR, LF, tab, '/' and '>'.
// "/Length 120/Filter" yields only two words, so the passed Length is kept. A reference to an
// object outside the table, or to a compressed one, gives 0, and ReadStreamData then refuses the
// stream.
int64_t TDocumentInfoPDF::directLength(std::string_view DictText, int64_t Length)
{
    // "/Length 45 0 R": the length is the number object 45 holds.
    const size_t key = DictText.find("/Length");
    if (key == std::string_view::npos)
        return Length;
    TStrArray words;
    ExplodeByCharSet(words, CharSetOf(" \r\n\t/>"), DictText.substr(key + 7));
    TStrArray tokens;
    for (const std::string &word : words)
        if (!word.empty() && tokens.size() < 3)
            tokens.push_back(word);
    int32_t number = 0;
    int32_t generation = 0;
    if (tokens.size() == 3 && tokens[2] == "R" && TryStrToIntEx(tokens[0], number) &&
        TryStrToIntEx(tokens[1], generation) && number != 0) {
        const TXRefEntry *entry = number > 0 && number < static_cast<int64_t>(XRefTable.size())
                                      ? &XRefTable[static_cast<size_t>(number)]
                                      : nullptr;
        // Only a plainly stored number object; a compressed one would need another stream.
        if (!entry || entry->Kind == 'o')
            return 0;
        return firstNumber64(ReadObjectText(number));
    }
    return Length;
}

// Leading '<', spaces and line breaks are trimmed away. Outside a value, characters gather as key
// text; '(' or '<' opens a value. A literal value closes at its balancing unescaped ')', a hex
// value at the first '>'. The escape test looks two characters back, so "\\)" still closes.
// "/Title (A (b) c)/Author <FEFF0041>" gives Title "(A (b) c)" and Author "<FEFF0041>" before
// decoding.
void TDocumentInfoPDF::ParseInfoDictionary(int64_t ObjNum, TKeyValueArrayObj &Pairs)
{
    const std::string text = TrimCharSet(ReadObjectText(ObjNum), CharSetOf("< \r\n"));
    std::string key;
    std::string value;
    bool inValue = false;
    int depth = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        const bool escaped = i > 0 && text[i - 1] == '\\' && !(i > 1 && text[i - 2] == '\\');
        if (!inValue) {
            if (c == '(' || c == '<') {
                inValue = true;
                depth = 1;
                value = c;
                continue;
            }
            key += c;
            continue;
        }
        value += c;
        // Literal strings may hold balanced parentheses without escapes.
        if (value[0] == '(' && c == '(' && !escaped)
            ++depth;
        const bool closes = value[0] == '(' ? (c == ')' && !escaped && --depth == 0) : c == '>';
        if (!closes)
            continue;
        // A name or number value before this entry stays in the key text; the name is what
        // follows its last slash.
        std::string name = TrimCharSet(key, CharSetOf("\n\r /"));
        name = TrimControlAndSpace(
            name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1));
        if (!name.empty())
            Pairs.Add(name, DecodeString(value));
        key.clear();
        value.clear();
        inValue = false;
    }
}

// For hex strings, characters that are not hex digits are dropped and an odd count is padded with
// '0': "<4142 4>" becomes bytes 0x41, 0x42, 0x40. Literal strings are unescaped. Either kind then
// goes through bytesToDisplayText, and any other value is returned as it is.
std::string TDocumentInfoPDF::DecodeString(std::string_view Value)
{
    if (Value.size() >= 2 && Value.front() == '<' && Value.back() == '>') {
        std::string hex;
        for (char c : Value.substr(1, Value.size() - 2))
            if (std::isxdigit(static_cast<unsigned char>(c)))
                hex += c;
        if (hex.size() % 2 != 0)
            hex += '0';
        const TByteArr bytes = HexToBytes(hex, "");
        return bytesToDisplayText(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    }
    if (Value.size() >= 2 && Value.front() == '(' && Value.back() == ')')
        return bytesToDisplayText(literalBytes(Value.substr(1, Value.size() - 2)));
    return std::string(Value);
}

// Only the leading digits of the first 14 characters after "D:" are kept, so the zone in
// "D:YYYYMMDDHHmmSS+hh'mm'" is ignored and a shortened "D:YYYYMM" passes "YYYYMM" on. A stamp that
// StampToDateTime rejects with -1 gives empty text.
std::string TDocumentInfoPDF::ConvertDate(std::string_view Text)
{
    if (StartsWith(Text, "D:"))
        Text.remove_prefix(2);
    Text = Text.substr(0, 14);
    // The time zone ("Z", "+01'00'") may follow a shortened stamp.
    const std::string_view stamp = Text.substr(0, Text.find_first_not_of("0123456789"));
    if (stamp.empty() || StampToDateTime(stamp, -1) == -1)
        return {};
    return StampToDisplayText(stamp);
}

// With no pairs, the fields stay as they are. Otherwise every field below is set, and a missing
// key sets it to empty. Creator goes to MetaApplication and Producer to MetaCreatedWith.
void TDocumentInfoPDF::ReadInfo()
{
    if (InfoObject <= 0 || InfoObject >= static_cast<int64_t>(XRefTable.size()))
        return;
    TKeyValueArrayObj pairs;
    ParseInfoDictionary(InfoObject, pairs);
    if (pairs.GetCount() == 0)
        return;
    MetaTitle = pairs.GetValue("Title", "");
    MetaAuthor = pairs.GetValue("Author", "");
    MetaSubject = pairs.GetValue("Subject", "");
    MetaKeywords = pairs.GetValue("Keywords", "");
    MetaApplication = pairs.GetValue("Creator", "");
    MetaCreatedWith = pairs.GetValue("Producer", "");
    MetaCreated = ConvertDate(pairs.GetValue("CreationDate", ""));
    MetaModified = ConvertDate(pairs.GetValue("ModDate", ""));
}

// The catalog is split on '/'; "Pages 3 0 R" gives 3 and "Metadata 9 0 R" gives 9. A Pages entry
// that names the catalog itself is ignored.
void TDocumentInfoPDF::ReadCatalog()
{
    int32_t pages = 0;
    TStrArray parts;
    Explode(parts, "/", ReadObjectText(RootObject));
    for (const std::string &raw : parts) {
        const std::string part = TrimControlAndSpace(raw);
        if (StartsWith(part, "Pages ")) {
            pages = firstNumber(std::string_view(part).substr(6));
        } else if (StartsWith(part, "Metadata ")) {
            const int32_t number = firstNumber(std::string_view(part).substr(9));
            if (number > 0)
                MetadataObject = number;
        }
    }
    // The page tree knows the real number, also when the pages sit in object streams where
    // the raw count cannot see them.
    if (pages > 0 && pages != RootObject) {
        parts.clear();
        Explode(parts, "/", ReadObjectText(pages));
        for (const std::string &raw : parts) {
            const std::string part = TrimControlAndSpace(raw);
            if (StartsWith(part, "Count ")) {
                const int32_t count = firstNumber(std::string_view(part).substr(6));
                // Only a positive Count replaces the scanned count; with several Count parts, the
                // last one wins.
                if (count > 0)
                    PageCount = count;
            }
        }
    }
}

// The stream bytes between "stream" and "endstream" are parsed as XML just as they are stored; no
// filter is undone. Only empty fields are filled, and the dates are also replaced when they hold
// the all-zero stamp.
void TDocumentInfoPDF::ReadXMP()
{
    const std::string text = ReadObjectText(MetadataObject);
    const size_t stream = text.find("stream");
    const size_t end = text.find("endstream");
    if (stream == std::string::npos || end == std::string::npos || end < stream + 6)
        return;
    // An encrypted file may leave its metadata stream plain; cipher bytes are not read.
    if (m_encrypted && text.find("xmpmeta", stream) == std::string::npos)
        return;
    TDocDOM dom;
    dom.MaxNodes = kMaxXmpNodes;
    dom.ParseText(TrimControlAndSpace(std::string_view(text).substr(stream + 6, end - stream - 6)));
    // Text of the first node with the name, its parts joined by spaces, so several creator items
    // become one line. Dates keep 19 characters with 'T' made a space: "YYYY-MM-DDThh:mm:ss+01:00"
    // becomes "YYYY-MM-DD hh:mm:ss".
    const auto xmpText = [&](std::string_view Name, bool AsDate) {
        TDOMNode *node = dom.FindFirstNodeByName(Name);
        std::string value;
        if (node)
            node->GetTextJoined(" ", value);
        value = TrimControlAndSpace(value);
        if (AsDate) {
            value.resize(std::min<size_t>(value.size(), 19));
            std::replace(value.begin(), value.end(), 'T', ' ');
        }
        return value;
    };
    const auto fill = [&](std::string &Field, std::string_view Name) {
        if (Field.empty())
            Field = xmpText(Name, false);
    };
    fill(MetaTitle, "dc:title");
    fill(MetaAuthor, "dc:creator");
    fill(MetaSubject, "dc:subject");
    fill(MetaKeywords, "pdf:Keywords");
    fill(MetaApplication, "xmp:CreatorTool");
    fill(MetaCreatedWith, "pdf:Producer");
    if (MetaCreated.empty() || MetaCreated == "0000-00-00 00:00:00")
        MetaCreated = xmpText("xmp:CreateDate", true);
    if (MetaModified.empty() || MetaModified == "0000-00-00 00:00:00")
        MetaModified = xmpText("xmp:ModifyDate", true);
}

} // namespace zarnic
