/*
 * Converts text between UTF-8 strings and byte encodings identified by numeric code page IDs, and
 * guesses the ID of a byte buffer. One table gives names, stored keys and charset names, and a
 * table of normalized spellings parses user text back into IDs. Detection first looks for a byte
 * order mark; otherwise it feeds the bytes to TextCodePageScan, which can take them in consecutive
 * pieces and tracks where zero bytes fall modulo 4, whether any byte is above 0x7F and whether the
 * bytes form valid UTF-8. Decoding and encoding handle the UTF formats case by case, use
 * single-byte tables where a page has one and pass other bytes through unchanged. UTF-7 is coded
 * here with lookup tables built once.
 */
#include "docs/QRLTextFiles.h"
#include "docs/TextFilesInternal.h"

#include "base/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace zarnic {

namespace {

// One reverse mapping entry; byteOf binary-searches arrays of these, so each page's array must be
// sorted by CodePoint.
struct UnicodeToByte
{
    char16_t CodePoint;
    uint8_t Byte;
};

// ToUnicode is read at every byte value 0 to 255, and a 0 entry decodes to a NUL character;
// FromUnicode holds FromUnicodeCount sorted entries for encoding.
struct SingleByteCodePage
{
    int32_t ID;
    const char16_t *ToUnicode;
    const UnicodeToByte *FromUnicode;
    size_t FromUnicodeCount;
};

#include "docs/CodePageTables.inc"

// ID 1 and the ASCII encoder both use this page's tables.
constexpr int32_t kSystemAnsiCodePage = 1252;

// Two captions, a stored key and a charset name per ID. Some IDs share a key, e.g. 65001 and 65002
// both store "utf8", so a stored key does not always lead back to the same ID.
struct CodePageNames
{
    int32_t ID;
    const char *Long;
    const char *Short;
    const char *Key;
    const char *Charset;
};

constexpr CodePageNames kNames[] = {
    {0, "ASCII (7 BIT)", "ASCII", "ascii", "US-ASCII"},
    {1, "WINDOWS-ANSI", "WINDOWS ANSI", "win-ansi", "WIN-ANSI"},
    {2, "Auto Detect", "AUTO", "auto", "AUTO"},
    {3, "Keep", "KEEP", "keep", "KEEP"},
    {5, "BINARY", "BINARY", "binary", "BINARY"},
    {100, "UTF-1", "UTF-1", "utf1", "UTF-1"},
    {101, "SCSU", "SCSU", "scsu", "SCSU"},
    {102, "BOCU-1", "BOCU-1", "bocu1", "BOCU-1"},
    {103, "UTF-EBCDIC", "UTF-EBCDIC", "utf-ebcdic", "UTF-EBCDIC"},
    {437, "CP437", "CP437", "cp437", "CP437"},
    {1200, "UTF-16 Little Endian", "UTF-16 LE", "utf16le", "UTF-16LE"},
    {1201, "UTF-16 Big Endian", "UTF-16 BE", "utf16be", "UTF-16BE"},
    {1250, "WINDOWS-1250 (Central European)", "WINDOWS-1250", "win1250", "WIN-1250"},
    {1251, "WINDOWS-1251 (Cyrillic)", "WINDOWS-1251", "win1251", "WIN-1251"},
    {1252, "WINDOWS-1252 (Western European)", "WINDOWS-1252", "win1252", "WIN-1252"},
    {1253, "WINDOWS-1253 (Greek)", "WINDOWS-1253", "win1253", "WIN-1253"},
    {12000, "UTF-32 Little Endian", "UTF-32 LE", "utf32le", "UTF-32LE"},
    {12001, "UTF-32 Big Endian", "UTF-32 BE", "utf32be", "UTF-32BE"},
    {54936, "GB-18030", "GB-18030", "gb18030", "GB-18030"},
    {64999, "UTF-7 ANSI", "UTF-7 ANSI", "utf7", "UTF-7"},
    {65000, "UTF-7", "UTF-7", "utf7", "UTF-7"},
    {65001, "UTF-8", "UTF-8", "utf8", "UTF-8"},
    {65002, "UTF-8 BOM", "UTF-8 BOM", "utf8", "UTF-8"},
    {88591, "LATIN-1 (ISO 8859-1)", "LATIN-1", "latin1", "ISO-8859-1"},
    {88592, "LATIN-2 (ISO 8859-2)", "LATIN-2", "latin2", "ISO-8859-2"},
};

// Returned for any ID not in kNames, so the name functions always have text to return.
constexpr CodePageNames kUnknownNames = {-1, "Unknown", "UNKOWN", "unknown", "UNKOWN"};

const CodePageNames &namesOf(int32_t id)
{
    for (const CodePageNames &n : kNames)
        if (n.ID == id)
            return n;
    return kUnknownNames;
}

// Spellings are compared after CodePageFromText has normalized the input.
struct Spelling
{
    const char *Text;
    int32_t ID;
};

// First match wins, so longer spellings that share a start come first.
constexpr Spelling kSpellings[] = {
    {"WINDOWSCODEPAGEANSI", 1},
    {"WINDOWSCODEPAGE", 1},
    {"WINDOWSANSI", 1},
    {"WINCODEPAGEANSI", 1},
    {"WINCODEPAGE", 1},
    {"WINANSI", 1},
    {"WINDOWS1253GREEK", 1253},
    {"WINDOWS1253", 1253},
    {"WIN1253", 1253},
    {"WINDOWS1252WESTERNEUROPEAN", 1252},
    {"WINDOWS1252", 1252},
    {"WIN1252", 1252},
    {"WINDOWS1251CYRILLIC", 1251},
    {"WINDOWS1251", 1251},
    {"WIN1251", 1251},
    {"WINDOWS1250CENTRALEUROPEAN", 1250},
    {"WINDOWS1250", 1250},
    {"WIN1250", 1250},
    {"UTFEBCDIC", 103},
    {"UTF8BOM", 65002},
    {"UTF8", 65001},
    {"UTF7ANSI", 64999},
    {"UTF7", 65000},
    {"UTF32LITTLEENDIAN", 12000},
    {"UTF32LE", 12000},
    {"UTF32BIGENDIAN", 12001},
    {"UTF32BE", 12001},
    {"UTF16LITTLEENDIAN", 1200},
    {"UTF16LE", 1200},
    {"UTF16BIGENDIAN", 1201},
    {"UTF16BE", 1201},
    {"UTF1", 100},
    {"USASCII", 0},
    {"ASCII7BIT", 0},
    {"ASCII", 0},
    {"SCSU", 101},
    {"LATIN2ISO88592", 88592},
    {"LATIN2", 88592},
    {"ISO88592", 88592},
    {"LATIN1ISO88591", 88591},
    {"LATIN1", 88591},
    {"ISO88591", 88591},
    {"KEEP", 3},
    {"GB18030", 54936},
    {"CP437", 437},
    {"BOCU1", 102},
    {"BINARY", 5},
    {"AUTODETECT", 2},
    {"AUTO", 2},
};

// Maps ID 1 to the system ANSI page before searching. A nullptr means the ID has no single-byte
// table; callers then pass bytes through or treat every code point as representable.
const SingleByteCodePage *singleBytePage(int32_t id)
{
    if (id == 1)
        id = kSystemAnsiCodePage;
    for (const SingleByteCodePage &p : kSingleByteCodePages)
        if (p.ID == id)
            return &p;
    return nullptr;
}

// The byte for a code point, or -1 when the page cannot hold it.
int byteOf(const SingleByteCodePage &page, uint32_t cp)
{
    // The table is keyed by char16_t, so nothing above U+FFFF can be in it.
    if (cp > 0xFFFF)
        return -1;
    const UnicodeToByte *first = page.FromUnicode;
    const UnicodeToByte *last = page.FromUnicode + page.FromUnicodeCount;
    const UnicodeToByte *it = std::lower_bound(
        first, last, cp, [](const UnicodeToByte &e, uint32_t v) { return e.CodePoint < v; });
    if (it == last || it->CodePoint != cp)
        return -1;
    return it->Byte;
}

// Each byte becomes one code point of at most U+FFFF and so up to three UTF-8 bytes; the reserve
// covers the all-ASCII case.
std::string singleByteToText(std::string_view bytes, const SingleByteCodePage &page)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const char16_t u = page.ToUnicode[static_cast<uint8_t>(c)];
        if (u == 0)
            out.push_back('\0');
        else
            utf8::Encode(u, out);
    }
    return out;
}

// Decodes UTF-8 one code point at a time and writes one byte for each, '?' for a code point the
// page lacks, which includes everything above U+FFFF.
std::string textToSingleByte(std::string_view text, const SingleByteCodePage &page)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const textfiles::CodePointAt c = textfiles::codePointAt(text, pos);
        const int b = byteOf(page, c.CodePoint);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
        pos += c.Length;
    }
    return out;
}

// ASCII accepts up to 127, Latin-1 up to 255 and UTF-7 (65000) only the BMP, while the UTF-16,
// UTF-32 and UTF-8 IDs accept every code point. Other IDs are checked against their table, and an
// ID with no table counts as representable.
bool isRepresentable(int32_t codePage, uint32_t cp)
{
    switch (codePage) {
    case 0:
        return cp <= 127;
    case 88591:
        return cp <= 255;
    case 65000:
        return cp < 0x10000;
    case 1200:
    case 1201:
    case 12000:
    case 12001:
    case 65001:
    case 65002:
        return true;
    default:
        break;
    }
    const SingleByteCodePage *page = singleBytePage(codePage);
    return page == nullptr || byteOf(*page, cp) >= 0;
}

// ---- UTF-7 ----

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Base64Value maps a byte to its 6-bit digit value or -1. Direct marks the ASCII characters
// UTF7EncodeWide writes as themselves: those of setD and setO plus tab, CR, LF and space.
struct Utf7Tables
{
    std::array<int8_t, 256> Base64Value{};
    std::array<bool, 128> Direct{};

    Utf7Tables()
    {
        Base64Value.fill(-1);
        for (int i = 0; i < 64; ++i)
            Base64Value[static_cast<uint8_t>(kBase64[i])] = static_cast<int8_t>(i);
        const std::string_view setD = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "0123456789'(),-./:?";
        const std::string_view setO = "!\"#$%&*;<=>@[]^_`{|}";
        for (char c : setD)
            Direct[static_cast<uint8_t>(c)] = true;
        for (char c : setO)
            Direct[static_cast<uint8_t>(c)] = true;
        for (char c : std::string_view("\t\r\n "))
            Direct[static_cast<uint8_t>(c)] = true;
    }
};

// Built on the first call and shared by the UTF-7 encoder and decoder afterwards.
const Utf7Tables &utf7Tables()
{
    static const Utf7Tables tables;
    return tables;
}

// ---- Detection ----

int32_t bomCodePage(std::string_view head, int64_t fileSize)
{
    // Fails when head is shorter than the mark, so a short buffer can never match a longer mark.
    auto starts = [&](std::initializer_list<uint8_t> bom) {
        if (head.size() < bom.size())
            return false;
        size_t i = 0;
        for (uint8_t b : bom)
            if (static_cast<uint8_t>(head[i++]) != b)
                return false;
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF}))
        return 65001;
    // A fourth byte from a set of four values must follow before 65000 is returned.
    if (starts({0x2B, 0x2F, 0x76}) && head.size() >= 4) {
        const uint8_t b = static_cast<uint8_t>(head[3]);
        if (b == 0x38 || b == 0x39 || b == 0x2B || b == 0x2F)
            return 65000;
    }
    // The four-byte mark is tested before its two-byte prefix, so a four-byte match is not
    // reported as 1200.
    if (starts({0xFF, 0xFE, 0x00, 0x00}) && fileSize >= 4)
        return 12000;
    if (starts({0x00, 0x00, 0xFE, 0xFF}))
        return 12001;
    if (starts({0xFF, 0xFE}))
        return 1200;
    if (starts({0xFE, 0xFF}))
        return 1201;
    if (starts({0xF7, 0x64, 0x4C}))
        return 100;
    if (starts({0x0E, 0xFE, 0xFF}))
        return 101;
    if (starts({0xFB, 0xEE, 0x28}))
        return 102;
    if (starts({0xDD, 0x73, 0x66, 0x73}))
        return 103;
    if (starts({0x84, 0x31, 0x95, 0x33}))
        return 54936;
    // -1 means no mark, and the caller then judges the content.
    return -1;
}

// Where UTF-16 and UTF-32 text has zero bytes: bit k stands for the offsets k modulo 4.
struct WideZeroPattern
{
    int Mask;
    int32_t CodePage;
};

// E.g. ASCII in UTF-16 LE, "A\0B\0", has zeros at offsets 1 and 3, mask 0b1010, giving 1200;
// "A\0\0\0" in UTF-32 LE has zeros at 1, 2 and 3, mask 0b1110.
constexpr WideZeroPattern kWideZeroPatterns[] = {
    {0b1010, 1200},
    {0b0101, 1201},
    {0b1110, 12000},
    {0b0111, 12001},
};

// Continuation bytes expected after a lead byte, or -1 for a byte that cannot start a sequence,
// which includes 0x80 to 0xBF and 0xF8 and above.
int utf8FollowCount(uint8_t lead)
{
    if (lead < 0x80)
        return 0;
    if ((lead & 0xE0) == 0xC0)
        return 1;
    if ((lead & 0xF0) == 0xE0)
        return 2;
    if ((lead & 0xF8) == 0xF0)
        return 3;
    return -1;
}

// True when one of the eight bytes is zero or above 0x7F.
bool hasZeroOrHighByte(uint64_t word)
{
    // Subtracting one from each byte and masking with ~word sets a byte's high bit where the byte
    // was zero; OR-ing word adds bytes whose own high bit is set. The result is nonzero exactly
    // when some byte qualifies.
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    return (((word - kOnes) & ~word) | word) & kHigh;
}

} // namespace

// Can be called on consecutive pieces of one stream: m_offset keeps the modulo-4 zero positions
// aligned across calls, and m_pendingFollow carries a UTF-8 sequence split between pieces. After
// invalid UTF-8 is seen, only the zero and high-byte tracking go on.
void TextCodePageScan::Add(std::string_view Bytes)
{
    const auto *p = reinterpret_cast<const uint8_t *>(Bytes.data());
    const size_t n = Bytes.size();
    size_t i = 0;
    while (i < n) {
        // Plain ASCII without control bytes changes nothing: skip it eight bytes at a time.
        if (m_pendingFollow == 0 && i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (!hasZeroOrHighByte(word)) {
                i += 8;
                continue;
            }
        }
        const uint8_t b = p[i];
        // The offset counts from the start of the whole stream, not of this piece.
        const int64_t offset = m_offset + static_cast<int64_t>(i);
        ++i;
        if (b == 0)
            ++m_zeros[offset % 4];
        else if (b >= 0x80)
            m_allAscii = false;
        if (m_invalidUtf8)
            continue;
        // A continuation byte must have 10 as its top bits; any other byte rules out UTF-8 for the
        // rest of the stream.
        if (m_pendingFollow > 0) {
            if ((b & 0xC0) == 0x80)
                --m_pendingFollow;
            else
                m_invalidUtf8 = true;
            continue;
        }
        const int follow = utf8FollowCount(b);
        if (follow < 0)
            m_invalidUtf8 = true;
        else
            m_pendingFollow = follow;
    }
    m_offset += static_cast<int64_t>(n);
}

// Bit k is set when any zero byte fell at an offset k modulo 4.
int TextCodePageScan::zeroMask() const
{
    int mask = 0;
    for (int k = 0; k < 4; ++k)
        if (m_zeros[k] > 0)
            mask |= 1 << k;
    return mask;
}

// An exact wide zero pattern wins first; then no high bytes give 0, invalid UTF-8 gives 1 and
// valid UTF-8 gives 65001. Zeros in other patterns, such as at all four offsets, still allow 0.
int32_t TextCodePageScan::CodePage(bool Truncated) const
{
    const int mask = zeroMask();
    for (const WideZeroPattern &w : kWideZeroPatterns)
        if (mask == w.Mask)
            return w.CodePage;
    if (m_allAscii)
        return 0;
    if (m_invalidUtf8)
        return 1;
    // A sequence cut at the end of the bytes is no evidence against UTF-8 when the file goes on.
    return m_pendingFollow > 0 && !Truncated ? 1 : 65001;
}

// True only when the zero mask is not a subset of any wide pattern. No zeros (mask 0) never rule
// wide text out; zeros at offsets 0 and 1 (0b0011) fit 0b0111 and so do not, while zeros at all
// four offsets (0b1111) do.
bool TextCodePageScan::ZerosRuleOutWideText() const
{
    const int mask = zeroMask();
    for (const WideZeroPattern &w : kWideZeroPatterns)
        if ((mask & ~w.Mask) == 0)
            return false;
    return true;
}

namespace {

int32_t contentCodePage(std::string_view bytes, bool truncated)
{
    TextCodePageScan scan;
    scan.Add(bytes);
    return scan.CodePage(truncated);
}

} // namespace

namespace textfiles {

// pos must be inside s. ASCII is handled inline; otherwise a decoded zero from a multi-byte form,
// or a value past U+10FFFF, becomes U+FFFD with the decoder's length kept.
CodePointAt codePointAt(std::string_view s, size_t pos)
{
    const uint8_t b = static_cast<uint8_t>(s[pos]);
    if (b < 0x80)
        return {b, 1};
    const utf8::DecodedChar c = utf8::Decode(s, pos);
    uint32_t cp = c.CodePoint;
    if ((cp == 0 && c.Length > 1) || cp > 0x10FFFF)
        cp = 0xFFFD;
    return {cp, static_cast<size_t>(c.Length)};
}

// Files of 0 or 1 byte count as ASCII. With reportBOM a found mark adds 100000 to the ID, e.g.
// 65001 becomes 165001. Content detection treats the scan as cut short when it is smaller than the
// file.
int32_t detectCodePage(std::string_view head, std::string_view scan, int64_t fileSize,
                       bool reportBOM)
{
    if (fileSize <= 1)
        return 0;
    const int32_t bom = bomCodePage(head, fileSize);
    if (bom >= 0)
        return reportBOM ? bom + 100000 : bom;
    return contentCodePage(scan, static_cast<int64_t>(scan.size()) < fileSize);
}

namespace {

size_t utf8BomSize(std::string_view bytes)
{
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

} // namespace

// For UTF-8 the buffer already holds the result: it is cut to end, a leading mark is erased and
// the string is moved out. The mark size is clamped to end, so an end below 3 erases only what is
// kept.
std::string bytesToText(std::string &&bytes, size_t end, int32_t codePage)
{
    if (codePage != 65001 && codePage != 65002)
        return bytesToText(std::string_view(bytes), end, codePage);
    end = std::min(end, bytes.size());
    const size_t bom = std::min(utf8BomSize(bytes), end);
    bytes.resize(end);
    bytes.erase(0, bom);
    return std::move(bytes);
}

// end caps the bytes used, and each case strips its own mark only when one is present.
std::string bytesToText(std::string_view bytes, size_t end, int32_t codePage)
{
    end = std::min(end, bytes.size());
    auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
    // Cuts at end first and then skips, clamping the skip so a mark longer than end yields an
    // empty view.
    auto from = [&](size_t skip) { return bytes.substr(0, end).substr(std::min(skip, end)); };
    using namespace std::string_view_literals;
    switch (codePage) {
    case 1200:
    case 1201: {
        const std::string_view data =
            from(starts(codePage == 1200 ? "\xFF\xFE"sv : "\xFE\xFF"sv) ? 2 : 0);
        // An odd trailing byte is dropped; for 1200 the first byte of each pair is the low byte,
        // e.g. 41 00 gives U+0041.
        std::u16string units(data.size() / 2, u'\0');
        const int lo = codePage == 1200 ? 0 : 1;
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<uint8_t>(data[2 * i + lo]) |
                                             static_cast<uint8_t>(data[2 * i + 1 - lo]) << 8);
        return utf8::FromUtf16(units);
    }
    case 12000:
    case 12001: {
        const bool le = codePage == 12000;
        const std::string_view data =
            from(starts(le ? "\xFF\xFE\x00\x00"sv : "\x00\x00\xFE\xFF"sv) ? 4 : 0);
        std::u16string units;
        units.reserve(data.size() / 4);
        // One to three trailing bytes that do not fill a code point are dropped.
        for (size_t i = 0; i + 4 <= data.size(); i += 4) {
            uint32_t cp = 0;
            for (int k = 0; k < 4; ++k) {
                const uint32_t b = static_cast<uint8_t>(data[i + (le ? 3 - k : k)]);
                cp = (cp << 8) | b;
            }
            // Surrogates and values past U+10FFFF become "?" through CodePointToWideText.
            units += CodePointToWideText(cp);
        }
        return utf8::FromUtf16(units);
    }
    case 64999:
    case 65000:
        // Skips the five-byte mark that CodePageBOM writes for 65000.
        return utf8::FromUtf16(UTF7DecodeToWide(from(starts("+/v8-") ? 5 : 0)));
    case 65001:
    case 65002:
        return std::string(from(utf8BomSize(bytes)));
    case 0: {
        // Bytes below 0x80 are kept and every other byte becomes a space.
        std::string out(from(0));
        for (char &c : out)
            if (static_cast<uint8_t>(c) >= 0x80)
                c = ' ';
        return out;
    }
    default:
        break;
    }
    // IDs without a table get their bytes back unchanged.
    if (const SingleByteCodePage *page = singleBytePage(codePage))
        return singleByteToText(from(0), *page);
    return std::string(from(0));
}

} // namespace textfiles

std::string CodePageToText(int32_t ID, bool Long)
{
    const CodePageNames &n = namesOf(ID);
    return Long ? n.Long : n.Short;
}

std::string CodePageToID(int32_t ID)
{
    return namesOf(ID).Key;
}

// E.g. 65001 with both flags false gives "utf8", and with both true "UTF-8".
std::string CodePageToCharsetName(int32_t ID, bool UpperCase, bool WithHyphens)
{
    std::string out;
    for (const char *p = namesOf(ID).Charset; *p; ++p) {
        if (*p == '-' && !WithHyphens)
            continue;
        out.push_back(!UpperCase && *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p + 32) : *p);
    }
    return out;
}

// Trims bytes up to 32 from both ends, drops spaces, hyphens, underscores and parentheses,
// uppercases a to z, and compares the whole result for equality. So "utf-8" and "UTF_8" both give
// 65001, and "Windows-1252 (Western European)" gives 1252. Unknown text also returns 65001.
int32_t CodePageFromText(std::string_view Text)
{
    while (!Text.empty() && static_cast<uint8_t>(Text.front()) <= 32)
        Text.remove_prefix(1);
    while (!Text.empty() && static_cast<uint8_t>(Text.back()) <= 32)
        Text.remove_suffix(1);
    std::string norm;
    for (char c : Text) {
        if (c == ' ' || c == '-' || c == '_' || c == '(' || c == ')')
            continue;
        norm.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    }
    for (const Spelling &s : kSpellings)
        if (norm == s.Text)
            return s.ID;
    return 65001;
}

// A subset of kNames, returned in this order.
TIntArray GetCodePageIDList()
{
    return {0,   88591, 88592, 1,    1250, 1251,  1252, 1253,
            437, 65000, 65001, 1200, 1201, 12000, 12001};
}

// UTF-7 counts as Unicode unless UTF7IsNotUnicode is set; 64999 never counts.
bool CodePageIsUnicode(int32_t ID, bool UTF7IsNotUnicode)
{
    switch (ID) {
    case 1200:
    case 1201:
    case 12000:
    case 12001:
    case 65001:
    case 65002:
        return true;
    case 65000:
        return !UTF7IsNotUnicode;
    default:
        return false;
    }
}

// Collects each distinct unencodable character once, as its UTF-8 bytes, in order of first
// appearance. MaxCount -1 means no limit, and 0 returns at once. Returns true when nothing was
// found.
bool FindUnencodableChars(int32_t CodePage, std::string_view Text, TStrArray &Chars,
                          int32_t MaxCount)
{
    Chars.clear();
    size_t pos = 0;
    while (pos < Text.size()) {
        // The limit is tested before each character, so at most MaxCount entries are collected.
        if (MaxCount != -1 && static_cast<int64_t>(Chars.size()) >= MaxCount)
            break;
        const textfiles::CodePointAt c = textfiles::codePointAt(Text, pos);
        if (!isRepresentable(CodePage, c.CodePoint)) {
            std::string ch(Text.substr(pos, c.Length));
            if (std::find(Chars.begin(), Chars.end(), ch) == Chars.end())
                Chars.push_back(std::move(ch));
        }
        pos += c.Length;
    }
    return Chars.empty();
}

int32_t DetectCodePageOfBytes(std::string_view Bytes, int64_t FileSize, bool ReportBOM)
{
    // The first five bytes serve for mark detection and the whole buffer for content.
    return textfiles::detectCodePage(Bytes.substr(0, 5), Bytes, FileSize, ReportBOM);
}

// Splits off the 100000 offset that reportBOM adds; the function returns true whatever was
// detected.
bool DetectFileCodePageAndBOM(const std::string &FileName, int32_t &CodePage, bool &HasBOM)
{
    const int32_t id = DetectFileCodePage(FileName, true, 0);
    HasBOM = id > 100000;
    CodePage = HasBOM ? id - 100000 : id;
    return true;
}

void SwapWideCharBytes(std::u16string &Text16)
{
    // The length is known, so a zero unit inside the text is swapped like any other.
    for (char16_t &u : Text16)
        u = static_cast<char16_t>((u >> 8) | (u << 8));
}

// HighIndex is the last byte index to convert, inclusive and capped at the buffer; a negative one
// gives "". Zero bytes are dropped rather than written as NUL.
std::string Windows1252ToUTF8(std::string_view Bytes, int64_t HighIndex)
{
    if (HighIndex < 0)
        return {};
    const size_t count = std::min<size_t>(Bytes.size(), static_cast<size_t>(HighIndex) + 1);
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = static_cast<uint8_t>(Bytes[i]);
        if (b != 0)
            utf8::Encode(kToUnicode1252[b], out);
    }
    return out;
}

// Direct characters are written as they are and '+' as "+-". Every other UTF-16 unit, each
// surrogate half included, goes into a run opened by '+' that packs 16 bits per unit into 6-bit
// base64 digits. E.g. U+00E9 alone becomes "+AOk": two full digits, then four leftover bits padded
// with zeros.
std::string UTF7EncodeWide(std::u16string_view Text16)
{
    const Utf7Tables &t = utf7Tables();
    std::string out;
    out.reserve(Text16.size());
    bool inRun = false;
    uint32_t bits = 0;
    int bitCount = 0;
    // Flushes leftover bits as one zero-padded digit and writes '-' only before '-' or a base64
    // digit, which would otherwise be read as part of the run.
    auto closeRun = [&](char16_t next, bool atEnd) {
        if (bitCount > 0)
            out.push_back(kBase64[(bits << (6 - bitCount)) & 0x3F]);
        bits = 0;
        bitCount = 0;
        inRun = false;
        if (!atEnd && (next == u'-' || (next < 128 && t.Base64Value[next] >= 0)))
            out.push_back('-');
    };
    for (char16_t u : Text16) {
        const bool direct = u == u'+' || (u < 128 && t.Direct[u]);
        if (direct) {
            if (inRun)
                closeRun(u, false);
            if (u == u'+')
                out += "+-";
            else
                out.push_back(static_cast<char>(u));
            continue;
        }
        if (!inRun) {
            out.push_back('+');
            inRun = true;
        }
        bits = (bits << 16) | u;
        bitCount += 16;
        while (bitCount >= 6) {
            bitCount -= 6;
            out.push_back(kBase64[(bits >> bitCount) & 0x3F]);
        }
        // Keeps only the bits not yet written, fewer than 6, so the shift never loses pending
        // bits.
        bits &= (1u << bitCount) - 1;
    }
    if (inRun)
        closeRun(0, true);
    return out;
}

// Outside a run, bytes become units as they are, "+-" gives '+' and a lone '+' opens a run. Inside
// a run, base64 digits are gathered 6 bits at a time and a unit is emitted per 16 bits.
std::u16string UTF7DecodeToWide(std::string_view Bytes)
{
    const Utf7Tables &t = utf7Tables();
    std::u16string out;
    out.reserve(Bytes.size());
    bool inRun = false;
    uint32_t bits = 0;
    int bitCount = 0;
    size_t i = 0;
    while (i < Bytes.size()) {
        const uint8_t c = static_cast<uint8_t>(Bytes[i]);
        if (!inRun) {
            if (c == '+') {
                if (i + 1 < Bytes.size() && Bytes[i + 1] == '-') {
                    out.push_back(u'+');
                    i += 2;
                    continue;
                }
                inRun = true;
                bits = 0;
                bitCount = 0;
            } else {
                out.push_back(c);
            }
            ++i;
            continue;
        }
        const int v = t.Base64Value[c];
        if (v >= 0) {
            bits = (bits << 6) | static_cast<uint32_t>(v);
            bitCount += 6;
            if (bitCount >= 16) {
                bitCount -= 16;
                out.push_back(static_cast<char16_t>((bits >> bitCount) & 0xFFFF));
            }
            bits &= (1u << bitCount) - 1;
            ++i;
            continue;
        }
        // Any non-base64 byte ends the run, and leftover bits under 16 are dropped. A '-'
        // terminator is consumed, while any other byte is read again outside the run.
        inRun = false;
        if (c == '-')
            ++i;
    }
    return out;
}

// Surrogates and values past U+10FFFF give "?". BMP values are one unit and others a pair, e.g.
// U+1F600: v = 0xF600, so 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
std::u16string CodePointToWideText(uint32_t CodePoint)
{
    if (CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint < 0xE000))
        return u"?";
    if (CodePoint < 0x10000)
        return std::u16string(1, static_cast<char16_t>(CodePoint));
    const uint32_t v = CodePoint - 0x10000;
    return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

std::string CodePageBytesToText(std::string_view Bytes, int32_t CodePage)
{
    return textfiles::bytesToText(Bytes, Bytes.size(), CodePage);
}

// Empty for IDs without a mark, including ASCII, the single-byte pages and 64999.
std::string CodePageBOM(int32_t CodePage)
{
    using namespace std::string_literals;
    switch (CodePage) {
    case 65001:
    case 65002:
        return "\xEF\xBB\xBF"s;
    case 1200:
        return "\xFF\xFE"s;
    case 1201:
        return "\xFE\xFF"s;
    case 12000:
        return "\xFF\xFE\x00\x00"s;
    case 12001:
        return "\x00\x00\xFE\xFF"s;
    case 65000:
        // U+FEFF as a run of its own, so a reader that skips these five bytes finds the text.
        return "+/v8-"s;
    default:
        return {};
    }
}

// The mark comes first when WithBOM is set. Pages with a table encode through it, and all others
// copy the UTF-8 text.
std::string TextToCodePageBytes(std::string_view Text, int32_t CodePage, bool WithBOM)
{
    std::string out = WithBOM ? CodePageBOM(CodePage) : std::string();
    switch (CodePage) {
    case 0: {
        // Encodes through the 1252 table, then turns every byte at or above 0x80 into '?'.
        std::string bytes = textToSingleByte(Text, *singleBytePage(kSystemAnsiCodePage));
        for (char &c : bytes)
            if (static_cast<uint8_t>(c) >= 0x80)
                c = '?';
        return out + bytes;
    }
    case 1200:
    case 1201: {
        const std::u16string units = utf8::ToUtf16(Text);
        // For 1200 the low byte of each unit is written first, for 1201 second.
        const int lo = CodePage == 1200 ? 0 : 1;
        const size_t start = out.size();
        out.resize(start + 2 * units.size());
        for (size_t i = 0; i < units.size(); ++i) {
            out[start + 2 * i + lo] = static_cast<char>(units[i] & 0xFF);
            out[start + 2 * i + 1 - lo] = static_cast<char>(units[i] >> 8);
        }
        return out;
    }
    case 12000:
    case 12001: {
        const bool le = CodePage == 12000;
        out.reserve(out.size() + 4 * Text.size());
        size_t pos = 0;
        while (pos < Text.size()) {
            const textfiles::CodePointAt c = textfiles::codePointAt(Text, pos);
            // Each code point is written in four bytes, low byte first for 12000.
            for (int k = 0; k < 4; ++k) {
                const int shift = 8 * (le ? k : 3 - k);
                out.push_back(static_cast<char>((c.CodePoint >> shift) & 0xFF));
            }
            pos += c.Length;
        }
        return out;
    }
    case 65000:
        // 65000 first replaces characters above U+FFFF with '?', while 64999 skips that step and
        // never gets a mark.
        return out + UTF7EncodeWide(utf8::ToUtf16(ReplaceCharsAbove(Text, 0xFFFF, "?")));
    case 64999:
        return UTF7EncodeWide(utf8::ToUtf16(Text));
    default:
        break;
    }
    if (const SingleByteCodePage *page = singleBytePage(CodePage))
        return out + textToSingleByte(Text, *page);
    return out + std::string(Text);
}

} // namespace zarnic
