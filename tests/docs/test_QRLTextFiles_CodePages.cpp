/*
 * Tests the code page layer of the text files. It covers the names, keys and charset names of each
 * code page id and parsing them back, and detection of a file's or byte buffer's code page, with
 * or without reporting a byte order mark. It also covers the piecewise TextCodePageScan, the
 * search for characters a code page cannot hold, UTF-7 coding, Windows-1252 conversion, wide-text
 * helpers and the single-byte tables. File detection writes bytes into a fresh TempFolder per
 * case. The single-byte tables are checked against fixed anchors and by round trips of all 256
 * bytes.
 */
#include "docs/QRLTextFiles.h"

#include "TempFolder.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using namespace std::string_literals;
using testing::hex;
using testing::TempFolder;
using testing::writeBytes;

struct NameRow
{
    int32_t ID;
    const char *Long;
    const char *Short;
    const char *Key;
    const char *Charset;
    bool ParsesBack; // false where a key or charset name is shared with another id
};

// Gives each table row a short label in failure output instead of a dump of all its fields.
void PrintTo(const NameRow &r, std::ostream *os)
{
    *os << "code page " << r.ID;
}

const NameRow kNameRows[] = {
    {0, "ASCII (7 BIT)", "ASCII", "ascii", "US-ASCII", true},
    {1, "WINDOWS-ANSI", "WINDOWS ANSI", "win-ansi", "WIN-ANSI", true},
    {2, "Auto Detect", "AUTO", "auto", "AUTO", true},
    {3, "Keep", "KEEP", "keep", "KEEP", true},
    {5, "BINARY", "BINARY", "binary", "BINARY", true},
    {100, "UTF-1", "UTF-1", "utf1", "UTF-1", true},
    {101, "SCSU", "SCSU", "scsu", "SCSU", true},
    {102, "BOCU-1", "BOCU-1", "bocu1", "BOCU-1", true},
    {103, "UTF-EBCDIC", "UTF-EBCDIC", "utf-ebcdic", "UTF-EBCDIC", true},
    {437, "CP437", "CP437", "cp437", "CP437", true},
    {1200, "UTF-16 Little Endian", "UTF-16 LE", "utf16le", "UTF-16LE", true},
    {1201, "UTF-16 Big Endian", "UTF-16 BE", "utf16be", "UTF-16BE", true},
    {1250, "WINDOWS-1250 (Central European)", "WINDOWS-1250", "win1250", "WIN-1250", true},
    {1251, "WINDOWS-1251 (Cyrillic)", "WINDOWS-1251", "win1251", "WIN-1251", true},
    {1252, "WINDOWS-1252 (Western European)", "WINDOWS-1252", "win1252", "WIN-1252", true},
    {1253, "WINDOWS-1253 (Greek)", "WINDOWS-1253", "win1253", "WIN-1253", true},
    {12000, "UTF-32 Little Endian", "UTF-32 LE", "utf32le", "UTF-32LE", true},
    {12001, "UTF-32 Big Endian", "UTF-32 BE", "utf32be", "UTF-32BE", true},
    {54936, "GB-18030", "GB-18030", "gb18030", "GB-18030", true},
    {64999, "UTF-7 ANSI", "UTF-7 ANSI", "utf7", "UTF-7", false},
    {65000, "UTF-7", "UTF-7", "utf7", "UTF-7", true},
    {65001, "UTF-8", "UTF-8", "utf8", "UTF-8", true},
    {65002, "UTF-8 BOM", "UTF-8 BOM", "utf8", "UTF-8", false},
    {88591, "LATIN-1 (ISO 8859-1)", "LATIN-1", "latin1", "ISO-8859-1", true},
    {88592, "LATIN-2 (ISO 8859-2)", "LATIN-2", "latin2", "ISO-8859-2", true},
    {4711, "Unknown", "UNKOWN", "unknown", "UNKOWN", false},
    {-3, "Unknown", "UNKOWN", "unknown", "UNKOWN", false},
};

class CodePageNames : public ::testing::TestWithParam<NameRow>
{
};

TEST_P(CodePageNames, NamesAndParsingBack)
{
    const NameRow &r = GetParam();
    EXPECT_EQ(CodePageToText(r.ID, true), r.Long);
    EXPECT_EQ(CodePageToText(r.ID, false), r.Short);
    EXPECT_EQ(CodePageToID(r.ID), r.Key);
    EXPECT_EQ(CodePageToCharsetName(r.ID, true, true), r.Charset);
    // Id 4711 and the negative id only name an unknown page, and their "Unknown" texts cannot
    // parse back to them, so parsing is checked for real ids only.
    if (r.ID == 4711 || r.ID < 0)
        return;
    EXPECT_EQ(CodePageFromText(r.Long), r.ID);
    EXPECT_EQ(CodePageFromText(r.Short), r.ID);
    if (r.ParsesBack) {
        EXPECT_EQ(CodePageFromText(r.Key), r.ID);
        EXPECT_EQ(CodePageFromText(r.Charset), r.ID);
    }
}

// gtest names may hold only letters, digits and underscores, so the negative id -3 is named
// "minus3".
INSTANTIATE_TEST_SUITE_P(All, CodePageNames, ::testing::ValuesIn(kNameRows), [](const auto &info) {
    const int32_t id = info.param.ID;
    return id < 0 ? "minus" + std::to_string(-id) : std::to_string(id);
});

TEST(CodePageNames, SpellingsAndKeys)
{
    EXPECT_EQ(CodePageFromText("UTF-16 Little Endian"), 1200);
    // Parsing accepts blanks, an underscore and parentheses as in " utf_16(le) ", and "Windows
    // Code Page" reads as 1.
    EXPECT_EQ(CodePageFromText(" utf_16(le) "), 1200);
    EXPECT_EQ(CodePageFromText("WINDOWS-1252 (Western European)"), 1252);
    EXPECT_EQ(CodePageFromText("Windows Code Page"), 1);
    EXPECT_EQ(CodePageFromText("iso-8859-2"), 88592);
    EXPECT_EQ(CodePageFromText("Auto Detect"), 2);
    EXPECT_EQ(CodePageFromText("ascii"), 0);
    // Unknown and empty text fall back to 65001. The keys that 65002 and 64999 share with other
    // ids read back as 65001 and 65000.
    EXPECT_EQ(CodePageFromText("klingon"), 65001);
    EXPECT_EQ(CodePageFromText(""), 65001);
    EXPECT_EQ(CodePageFromText(CodePageToID(65002)), 65001);
    EXPECT_EQ(CodePageFromText(CodePageToID(64999)), 65000);
    // The flags change the form: with both off, 1200 gives its lowercase key "utf16le"; with only
    // the second on, 88591 gives the lowercase charset "iso-8859-1".
    EXPECT_EQ(CodePageToCharsetName(1200, false, false), "utf16le");
    EXPECT_EQ(CodePageToCharsetName(88591, false, true), "iso-8859-1");
    EXPECT_EQ(GetCodePageIDList(), (TIntArray{0, 88591, 88592, 1, 1250, 1251, 1252, 1253, 437,
                                              65000, 65001, 1200, 1201, 12000, 12001}));
    // Whether a page counts as Unicode depends on the flag: 65000 counts only with it off, 65002
    // counts with it on, and neither 64999 nor 1252 counts with it off.
    EXPECT_TRUE(CodePageIsUnicode(65000, false));
    EXPECT_FALSE(CodePageIsUnicode(65000, true));
    EXPECT_FALSE(CodePageIsUnicode(64999, false));
    EXPECT_TRUE(CodePageIsUnicode(65002, true));
    EXPECT_FALSE(CodePageIsUnicode(1252, false));
}

struct DetectRow
{
    const char *Tag;
    std::string Bytes;
    int64_t Limit;
    int32_t Expected;         // without ReportBOM
    int32_t ExpectedReported; // with ReportBOM
};

// With ReportBOM, a found mark gives 100000 plus the code page, so 65001 becomes 165001 and 1200
// becomes 101200. BOM-less text gives the bare code page. In these rows limit 0 reads all bytes,
// while a limit of 4 hides the high byte at offset 4 and leaves ASCII (0). A limit of 2 still
// finds the three-byte UTF-8 mark.
const DetectRow kDetectRows[] = {
    {"Empty", ""s, 0, 0, 0},
    {"OneByteFF", "\xFF"s, 0, 0, 0},
    {"Utf8Bom", "\xEF\xBB\xBFhi"s, 0, 65001, 165001},
    {"Utf7Bom38", "+/v8-hi"s, 0, 65000, 165000},
    {"Utf7Bom2F", "+/v/x"s, 0, 65000, 165000},
    {"Utf7NoBomLetter", "+/vA"s, 0, 0, 0},
    {"Utf32LeBom", "\xFF\xFE\x00\x00"s, 0, 12000, 112000},
    {"Utf16LeBomTwoBytes", "\xFF\xFE"s, 0, 1200, 101200},
    {"Utf16LeBomText",
     "\xFF\xFE"
     "a\0b\0"s,
     0, 1200, 101200},
    {"Utf32BeBom", "\x00\x00\xFE\xFF\x00\x00\x00\x41"s, 0, 12001, 112001},
    {"Utf16BeBom", "\xFE\xFF\x00\x41"s, 0, 1201, 101201},
    {"Utf1Bom", "\xF7\x64\x4Cxy"s, 0, 100, 100100},
    {"ScsuBom", "\x0E\xFE\xFFxy"s, 0, 101, 100101},
    {"Bocu1Bom", "\xFB\xEE\x28xy"s, 0, 102, 100102},
    {"UtfEbcdicBom", "\xDD\x73\x66\x73xy"s, 0, 103, 100103},
    {"Gb18030Bom", "\x84\x31\x95\x33xy"s, 0, 54936, 154936},
    {"Utf16LeAscii", "H\0e\0l\0l\0o\0"s, 0, 1200, 1200},
    {"Utf16BeAscii", "\0H\0e\0l\0l\0o"s, 0, 1201, 1201},
    {"Utf32LeAscii", "H\0\0\0i\0\0\0"s, 0, 12000, 12000},
    {"Utf32BeAscii", "\0\0\0H\0\0\0i"s, 0, 12001, 12001},
    {"PlainAscii", "just ascii\r\n"s, 0, 0, 0},
    {"Utf8", "\xC3\xA9"s, 0, 65001, 65001},
    {"Utf8FourBytes", "a\xF0\x9F\x98\x80z"s, 0, 65001, 65001},
    {"AnsiLoneHigh", "\x61\xE9"s, 0, 1, 1},
    {"AnsiBrokenSequence", "\xE2\x82x"s, 0, 1, 1},
    {"AnsiTruncatedAtEnd", "ab\xE2\x82"s, 0, 1, 1},
    // A limit that cuts a character in two is no evidence against UTF-8.
    {"Utf8CutByLimit", "abc\xE2\x82\xAC"s, 5, 65001, 65001},
    {"LimitHidesHighBytes", "abcd\xE9"s, 4, 0, 0},
    {"BomSeenDespiteLimit", "\xEF\xBB\xBFxyz"s, 2, 65001, 165001},
};

class DetectFileCodePageTest : public ::testing::TestWithParam<DetectRow>
{
};

TEST_P(DetectFileCodePageTest, Detects)
{
    const DetectRow &r = GetParam();
    // A fresh temporary folder per row keeps each written file apart from the others.
    TempFolder tmp;
    const std::string file = tmp.path("f.txt");
    writeBytes(file, r.Bytes);
    EXPECT_EQ(DetectFileCodePage(file, false, r.Limit), r.Expected);
    EXPECT_EQ(DetectFileCodePage(file, true, r.Limit), r.ExpectedReported);
}

INSTANTIATE_TEST_SUITE_P(Cases, DetectFileCodePageTest, ::testing::ValuesIn(kDetectRows),
                         [](const auto &info) { return std::string(info.param.Tag); });

// FileSize says whether the bytes are the whole file: a character cut at their end is UTF-8
// only when the file goes on.
struct BytesDetectRow
{
    const char *Tag;
    std::string Bytes;
    int64_t FileSize;
    bool ReportBOM;
    int32_t Expected;
};

// A file size of 1 limits what is looked at, so even the UTF-8 mark gives ASCII (0). The same cut
// sequence counts as UTF-8 when the file runs to 100 bytes, but as Windows ANSI (1) when its five
// bytes are the whole file.
const BytesDetectRow kBytesDetectRows[] = {
    {"FileOfOneByte", "\xEF\xBB\xBFhi"s, 1, true, 0},
    {"Utf8BomReported", "\xEF\xBB\xBFhi"s, 5, true, 165001},
    {"Utf8BomPlain", "\xEF\xBB\xBFhi"s, 5, false, 65001},
    {"Utf16LeWithoutBom", "H\0i\0"s, 4, true, 1200},
    {"PlainAscii", "plain"s, 5, true, 0},
    {"CutCharacterFileGoesOn", "abc\xE2\x82"s, 100, false, 65001},
    {"CutCharacterAtFileEnd", "abc\xE2\x82"s, 5, false, 1},
};

class DetectCodePageOfBytesTest : public ::testing::TestWithParam<BytesDetectRow>
{
};

TEST_P(DetectCodePageOfBytesTest, Detects)
{
    const BytesDetectRow &r = GetParam();
    EXPECT_EQ(DetectCodePageOfBytes(r.Bytes, r.FileSize, r.ReportBOM), r.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DetectCodePageOfBytesTest, ::testing::ValuesIn(kBytesDetectRows),
                         [](const auto &info) { return std::string(info.param.Tag); });

// Bytes fed one at a time and in pieces of three give the code page of the whole, so the
// eight-byte skipping over ASCII and sequences cut between pieces change nothing.
TEST(TextCodePageScan, PiecesGiveTheCodePageOfTheWhole)
{
    const std::pair<std::string, int32_t> rows[] = {
        {"plain ascii text, long enough to skip words\r\n"s, 0},
        {"Hallo, sch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80 und mehr Text"s, 65001},
        {"long ascii first, then Latin-1 caf\xE9 at the end"s, 1},
        {"long ascii first, then a cut sequence \xE2\x82"s, 1},
        {"W\0i\0d\0e\0 \0t\0e\0x\0t\0"s, 1200},
        {"\0\0\0W\0\0\0i\0\0\0d\0\0\0e"s, 12001},
    };
    for (const auto &[bytes, expected] : rows) {
        for (size_t piece : {size_t(1), size_t(3), bytes.size()}) {
            TextCodePageScan scan;
            // substr clamps at the end, so the last piece may be shorter. Sizes 1 and 3 split
            // multi-byte sequences and wide units across Add calls, while the whole size feeds
            // everything at once.
            for (size_t pos = 0; pos < bytes.size(); pos += piece)
                scan.Add(std::string_view(bytes).substr(pos, piece));
            EXPECT_EQ(scan.CodePage(false), expected) << bytes << " in pieces of " << piece;
        }
    }
}

TEST(TextCodePageScan, ZerosOnEveryOffsetRuleOutWideText)
{
    TextCodePageScan scan;
    // After "a\0b\0" the zeros sit only at odd offsets, which wide text allows. The next two zeros
    // add one at even offset 4, which rules wide text out and leaves ASCII (0).
    scan.Add("a\0b\0"s);
    EXPECT_FALSE(scan.ZerosRuleOutWideText());
    scan.Add("\0\0"s);
    EXPECT_TRUE(scan.ZerosRuleOutWideText());
    EXPECT_EQ(scan.CodePage(false), 0);
}

TEST(DetectFileCodePage, MissingFileAndBomReport)
{
    TempFolder tmp;
    // Both a missing path and a directory give 0 rather than an error.
    EXPECT_EQ(DetectFileCodePage(tmp.path("missing.txt"), true, 0), 0);
    EXPECT_EQ(DetectFileCodePage(tmp.root(), true, 0), 0);

    writeBytes(tmp.path("bom.txt"), "\xEF\xBB\xBFtext");
    int32_t cp = -1;
    bool bom = false;
    // The call returns true in both cases here. The BOM flag is set for the file that starts with
    // the mark and cleared for plain UTF-8 bytes, which give the same code page.
    EXPECT_TRUE(DetectFileCodePageAndBOM(tmp.path("bom.txt"), cp, bom));
    EXPECT_EQ(cp, 65001);
    EXPECT_TRUE(bom);

    writeBytes(tmp.path("plain.txt"), "\xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(DetectFileCodePageAndBOM(tmp.path("plain.txt"), cp, bom));
    EXPECT_EQ(cp, 65001);
    EXPECT_FALSE(bom);
}

TEST(FindUnencodableChars, ReportsEachCharacterOnceInOrder)
{
    TStrArray chars;
    // False means some character cannot be encoded. chars lists each such character once, in order
    // of first appearance, and is emptied when everything encodes. The last argument caps the list
    // (-1 for no cap), so three unencodable characters with cap 2 leave two entries.
    EXPECT_FALSE(FindUnencodableChars(88591, "1 \xE2\x82\xAC, 2 \xE2\x82\xAC", chars, -1));
    EXPECT_EQ(chars, (TStrArray{"\xE2\x82\xAC"}));
    EXPECT_TRUE(FindUnencodableChars(1252, "\xE2\x82\xAC", chars, -1));
    EXPECT_TRUE(chars.empty());
    EXPECT_FALSE(FindUnencodableChars(0, "h\xC3\xA9llo w\xC3\xB6rld \xC3\xA9", chars, -1));
    EXPECT_EQ(chars, (TStrArray{"\xC3\xA9", "\xC3\xB6"}));
    EXPECT_FALSE(FindUnencodableChars(0, "\xC3\xA9\xC3\xB6\xC3\xBC", chars, 2));
    EXPECT_EQ(chars.size(), 2u);
    // Greek in Cyrillic, and the C1 controls that stand for the unassigned Windows bytes.
    EXPECT_FALSE(FindUnencodableChars(1251, "\xD0\x96\xCE\xB1", chars, -1));
    EXPECT_EQ(chars, (TStrArray{"\xCE\xB1"}));
    // The five bytes Windows-1252 leaves unassigned map to the controls of the same value, so
    // those controls encode. The control for 0x80 does not, since that byte holds another
    // character.
    EXPECT_TRUE(FindUnencodableChars(1252, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", chars, -1));
    EXPECT_FALSE(FindUnencodableChars(1252, "\xC2\x80", chars, -1));
    EXPECT_TRUE(FindUnencodableChars(88592, "\xC2\xA0\xC5\x81", chars, -1));
    // A four-byte character is rejected for 65000 but accepted by 65001 and by code page 5.
    EXPECT_FALSE(FindUnencodableChars(65000, "\xF0\x9F\x98\x80", chars, -1));
    EXPECT_TRUE(FindUnencodableChars(65001, "\xF0\x9F\x98\x80", chars, -1));
    EXPECT_TRUE(FindUnencodableChars(5, "\xF0\x9F\x98\x80", chars, -1));
}

struct Utf7Row
{
    const char *Tag;
    std::u16string Text;
    std::string Encoded;
};

// A plus is written as "+-". A shifted run may stay open at the end of the text or before a blank,
// but is closed with "-" before a literal minus, a base64 letter or a plus. Backslash and tilde go
// into a shifted run rather than being written directly.
const Utf7Row kUtf7Rows[] = {
    {"PlusSign", u"A+B", "A+-B"},
    {"Direct", u"Hi (there), it's: a/b?\t\r\n!\"#$%&*;<=>@[]^_`{|}",
     "Hi (there), it's: a/b?\t\r\n!\"#$%&*;<=>@[]^_`{|}"},
    {"ShiftedRunAtEnd", u"\u00E9", "+AOk"},
    {"RunClosedBeforeMinus", u"\u00E9-x", "+AOk--x"},
    {"RunClosedBeforeBase64", u"\u00E9x", "+AOk-x"},
    {"RunOpenBeforeBlank", u"\u00E9 x", "+AOk x"},
    {"RunBeforePlus", u"\u00E9+", "+AOk-+-"},
    {"BackslashTilde", u"~\\", "+AH4AXA"},
    {"TwoUnits", u"A\u00E9\u20AC?\n", "A+AOkgrA?\n"},
    {"Nul", std::u16string(1, u'\0'), "+AAA"},
};

class Utf7 : public ::testing::TestWithParam<Utf7Row>
{
};

TEST_P(Utf7, EncodesAndDecodesBack)
{
    const Utf7Row &r = GetParam();
    EXPECT_EQ(UTF7EncodeWide(r.Text), r.Encoded);
    EXPECT_EQ(UTF7DecodeToWide(r.Encoded), r.Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf7, ::testing::ValuesIn(kUtf7Rows),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(Utf7, DecoderToleratesForeignForms)
{
    // Runs closed with "-" at the end, bits left over, stray characters ending a run.
    EXPECT_EQ(UTF7DecodeToWide("+AOk-"), u"\u00E9");
    EXPECT_EQ(UTF7DecodeToWide("+AOkgrA-"), u"\u00E9\u20AC");
    EXPECT_EQ(UTF7DecodeToWide("+AOk."), u"\u00E9.");
    // A lone "+" decodes to nothing, "+-" to a plus, and a stray dot ends a run and is kept. A
    // byte above 0x7F becomes the code unit of the same value.
    EXPECT_EQ(UTF7DecodeToWide("+"), u"");
    EXPECT_EQ(UTF7DecodeToWide("+-+-"), u"++");
    EXPECT_EQ(UTF7DecodeToWide("\xE9"), u"\u00E9");
}

TEST(Windows1252ToUTF8, MapsTheWindowsBytes)
{
    const std::string bytes = "A\x80\x81\x00\x9F\xE9Z"s;
    // Traced from these rows, the second argument is the index of the last byte converted: 5
    // covers bytes 0 to 5, 3 covers all four bytes of the last call, and -1 gives nothing. The
    // zero byte yields no output, and unassigned bytes such as 0x81 become the control of the same
    // value.
    EXPECT_EQ(Windows1252ToUTF8(bytes, 5), "A\xE2\x82\xAC\xC2\x81\xC5\xB8\xC3\xA9");
    EXPECT_EQ(Windows1252ToUTF8(bytes, 100), "A\xE2\x82\xAC\xC2\x81\xC5\xB8\xC3\xA9Z");
    EXPECT_EQ(Windows1252ToUTF8(bytes, -1), "");
    EXPECT_EQ(Windows1252ToUTF8("\x8D\x8F\x90\x9D", 3), "\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
}

TEST(WideHelpers, SwapAndCodePoints)
{
    std::u16string t = u"\u0102\u0304";
    t += u'\0';
    t += u"\u0506";
    // Each 16-bit unit has its two bytes exchanged, so 0x0102 becomes 0x0201.
    SwapWideCharBytes(t);
    EXPECT_EQ(t[0], u'\u0201');
    EXPECT_EQ(t[1], u'\u0403');
    EXPECT_EQ(t[2], u'\0');
    EXPECT_EQ(t[3], u'\u0605'); // a zero unit does not end the swap

    EXPECT_EQ(CodePointToWideText(0x41), u"A");
    EXPECT_EQ(CodePointToWideText(0x1F600), u"\U0001F600");
    EXPECT_EQ(CodePointToWideText(0x10FFFF), u"\U0010FFFF");
    // Values above 0x10FFFF and the surrogate values 0xD800 and 0xDFFF become "?", while 0x1F600
    // and 0x10FFFF come out as surrogate pairs.
    EXPECT_EQ(CodePointToWideText(0x110000), u"?");
    EXPECT_EQ(CodePointToWideText(0xD800), u"?");
    EXPECT_EQ(CodePointToWideText(0xDFFF), u"?");
}

// Anchors from the published tables, independent of our generator.
struct AnchorRow
{
    int32_t CodePage;
    uint8_t Byte;
    const char *Utf8;
};

const AnchorRow kAnchors[] = {
    {437, 0x82, "\xC3\xA9"},   {437, 0xDB, "\xE2\x96\x88"},  {437, 0x7F, "\x7F"},
    {437, 0xE1, "\xC3\x9F"},   {1250, 0x8A, "\xC5\xA0"},     {1250, 0xB9, "\xC4\x85"},
    {1250, 0x81, "\xC2\x81"},  {1251, 0xC0, "\xD0\x90"},     {1251, 0x88, "\xE2\x82\xAC"},
    {1251, 0x98, "\xC2\x98"},  {1252, 0x80, "\xE2\x82\xAC"}, {1252, 0x9F, "\xC5\xB8"},
    {1252, 0x8D, "\xC2\x8D"},  {1253, 0xC1, "\xCE\x91"},     {1253, 0xA2, "\xCE\x86"},
    {1253, 0x88, "\xC2\x88"},  {1, 0x80, "\xE2\x82\xAC"},    {88591, 0xE9, "\xC3\xA9"},
    {88591, 0x80, "\xC2\x80"}, {88592, 0xA3, "\xC5\x81"},    {88592, 0xA0, "\xC2\xA0"},
    {88592, 0xFF, "\xCB\x99"},
};

TEST(SingleByteCodePages, PublishedAnchors)
{
    for (const AnchorRow &a : kAnchors) {
        const std::string byte(1, static_cast<char>(a.Byte));
        EXPECT_EQ(CodePageBytesToText(byte, a.CodePage), a.Utf8)
            << a.CodePage << " byte " << hex(byte);
        // Each anchor is checked both ways: the byte decodes to the expected UTF-8, and that UTF-8
        // encodes back to the single byte. Comparing as hex keeps a mismatch readable.
        EXPECT_EQ(hex(TextToCodePageBytes(a.Utf8, a.CodePage, false)), hex(byte))
            << a.CodePage << " byte " << hex(byte);
    }
}

TEST(SingleByteCodePages, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // For each listed page, all 256 bytes decode to text that encodes back to exactly the same
    // bytes.
    for (int32_t cp : {1, 437, 1250, 1251, 1252, 88591, 88592}) {
        const std::string text = CodePageBytesToText(all, cp);
        EXPECT_EQ(hex(TextToCodePageBytes(text, cp, false)), hex(all)) << cp;
    }
    // Windows-1253 leaves three bytes without a character: they read as U+FFFD.
    std::string greek = all;
    const std::string text = CodePageBytesToText(greek, 1253);
    // The expected bytes are patched to "?" at those three positions before comparing, and every
    // other byte must still round-trip.
    for (uint8_t b : {0xAA, 0xD2, 0xFF})
        greek[b] = '?';
    EXPECT_EQ(hex(TextToCodePageBytes(text, 1253, false)), hex(greek));
}

} // namespace
} // namespace zarnic
