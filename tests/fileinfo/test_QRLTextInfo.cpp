/*
 * Tests check how TTextInfo judges a file or a string: encoding, byte order mark, line-break id,
 * line, word and character counts, and the trimmed opening text in FirstChars. Each kTextCases row
 * is written to a temporary file and read twice, once through the constructor for the record and
 * once through ReadFile for its return value, which is false for binary content. Further tests
 * cover several cases: missing paths leave the record untouched, unreadable and kernel files clear
 * it, and files read in pieces match the analysis of their whole text.
 */
#include "fileinfo/QRLTextInfo.h"

#include "docs/QRLTextFiles.h"

#include "../docs/TempFolder.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Returns Start followed by Count copies of Unit; with Count 0 only Start is left. The reserve
// sizes the multi-megabyte rows in one step.
std::string repeated(std::string_view Unit, int Count, std::string_view Start = {})
{
    std::string out(Start);
    out.reserve(out.size() + Unit.size() * static_cast<size_t>(Count));
    for (int i = 0; i < Count; ++i)
        out += Unit;
    return out;
}

// One table row: the bytes to write and every value expected back. LineBreak is the id the reader
// reports, as 1310 for CR LF, and Result is what ReadFile returns.
struct TextCase
{
    const char *Tag;
    std::string Bytes;
    bool Result;
    const char *Encoding;
    bool BOM;
    uint32_t LineBreak;
    int32_t Lines;
    int32_t Words;
    int32_t Chars;
    std::string FirstChars;
};

class TextInfoFiles : public ::testing::TestWithParam<TextCase>
{
};

// info is filled by the constructor while again only yields the return value, so each row checks
// both ways of reading the same file.
TEST_P(TextInfoFiles, ReadsEncodingLineBreakAndCounts)
{
    const TextCase &c = GetParam();
    testing::TempFolder folder;
    testing::writeBytes(folder.path("t.txt"), c.Bytes);
    TTextInfo info(folder.path("t.txt"));
    TTextInfo again;
    EXPECT_EQ(again.ReadFile(folder.path("t.txt")), c.Result);
    EXPECT_EQ(info.FileName, folder.path("t.txt"));
    EXPECT_EQ(info.EncodingAsStr(), c.Encoding);
    EXPECT_EQ(info.BOM, c.BOM);
    EXPECT_EQ(info.LineBreak, c.LineBreak);
    EXPECT_EQ(info.Lines, c.Lines);
    EXPECT_EQ(info.Words, c.Words);
    EXPECT_EQ(info.Chars, c.Chars);
    EXPECT_EQ(info.FirstChars, c.FirstChars);
}

// 300000 units make the long rows a few megabytes. FirstChars ends after 150 characters: in
// LongUtf8, 18 units of 8 characters plus 6. In LongUtf16LE, 37 units of 4 plus 2, because the
// pair counts as one character. In LongAscii, 12 units of 12 plus 5, and the space that follows is
// trimmed.
constexpr int kUnits = 300000;

// MixedCRLFAndLF has two CR LF pairs, so 3 lines, while its lone LF is only one of the 9
// characters. Lines is breaks plus one, except 0 for the empty file. Chars counts characters, not
// bytes: the Utf8 row is 15 bytes and 12 characters, and marks are not counted. FirstChars is
// trimmed at both ends, so a trailing break vanishes but an inner one stays. Windows-1252 text
// appears converted to UTF-8.
const TextCase kTextCases[] = {
    {"Empty", "", true, "ASCII", false, 0, 0, 0, 0, ""},
    {"TwoWordsNoBreak", "one line", true, "ASCII", false, 0, 1, 2, 8, "one line"},
    {"FullStops", "a.b.c.", true, "ASCII", false, 0, 1, 3, 6, "a.b.c."},
    // The tab separates nothing; the last word counts (the base library's word count).
    {"TabIsNoSeparator", "a\tb c", true, "ASCII", false, 0, 1, 2, 5, "a\tb c"},
    {"MixedCRLFAndLF", "a\r\nb\nc\r\nd", true, "ASCII", false, 1310, 3, 4, 9, "a\r\nb\nc\r\nd"},
    {"Utf8", "\xc3\xa4pfel und \xe2\x82\xac\n", true, "UTF-8", false, 10, 2, 3, 12,
     "\xc3\xa4pfel und \xe2\x82\xac"},
    {"Utf8BOM", "\xef\xbb\xbfhi there\r\n", true, "UTF-8", true, 1310, 2, 2, 10, "hi there"},
    {"Utf16LE", std::string("\xff\xfe" "a\0b\0\n\0c\0", 10), true, "UTF-16 LE", true, 10, 2, 2, 4,
     "a" "b\nc"},
    {"Utf16BE", std::string("\xfe\xff\0x\0 \0y\0\r", 10), true, "UTF-16 BE", true, 13, 2, 2, 4,
     "x y"},
    {"Windows1252", "caf\xe9 \x80 bar\n", true, "WINDOWS ANSI", false, 10, 2, 3, 11,
     "caf\xc3\xa9 \xe2\x82\xac bar"},
    {"Binary", std::string("abc\0def", 7), false, "BINARY", false, 4, 0, 0, 0, ""},
    // Files of a few MB are read in pieces; the units are sized so that piece borders fall
    // inside a UTF-8 character, a surrogate pair and a CR LF.
    {"LongUtf8", repeated("\xc3\xa9t\xc3\xa9 xy\r\n", kUnits), true, "UTF-8", false, 1310,
     kUnits + 1, 2 * kUnits, 8 * kUnits, repeated("\xc3\xa9t\xc3\xa9 xy\r\n", 18) + "\xc3\xa9t\xc3\xa9 xy"},
    {"LongUtf16LE", repeated(std::string("a\0\x34\xd8\x1e\xdd\r\0\n\0", 10), kUnits, "\xff\xfe"), true,
     "UTF-16 LE", true, 1310, kUnits + 1, kUnits, 4 * kUnits,
     repeated("a\xf0\x9d\x84\x9e\r\n", 37) + "a\xf0\x9d\x84\x9e"},
    {"LongAscii", repeated("word, more.\n", kUnits), true, "ASCII", false, 10, kUnits + 1,
     2 * kUnits, 12 * kUnits, repeated("word, more.\n", 12) + "word,"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextInfoFiles, ::testing::ValuesIn(kTextCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

// Two spaces and 200 two-byte sequences give 202 characters. The first 150 characters are the
// spaces and 148 sequences; trimming drops the spaces, and no sequence is cut.
TEST(TextInfo, FirstCharsTakesWholeCharactersAndIsTrimmed)
{
    TTextInfo info;
    std::string text = "  ";
    for (int i = 0; i < 200; ++i)
        text += "\xc3\xa9";
    EXPECT_TRUE(info.AnalyzeText(text));
    EXPECT_EQ(info.Chars, 202);
    std::string expected;
    for (int i = 0; i < 148; ++i)
        expected += "\xc3\xa9";
    EXPECT_EQ(info.FirstChars, expected);
    // An invalid byte counts as one character.
    EXPECT_TRUE(info.AnalyzeText("a\xff" "b"));
    EXPECT_EQ(info.Chars, 3);
}

// A folder and a missing file both make ReadFile return false without touching the record, so the
// name and 2 lines from the first file remain.
TEST(TextInfo, MissingFilesAndFoldersChangeNothing)
{
    testing::TempFolder folder;
    testing::writeBytes(folder.path("a.txt"), "x y\n");
    TTextInfo info(folder.path("a.txt"));
    EXPECT_FALSE(info.ReadFile(folder.root()));
    EXPECT_FALSE(info.ReadFile(folder.path("missing.txt")));
    EXPECT_EQ(info.FileName, folder.path("a.txt"));
    EXPECT_EQ(info.Lines, 2);
}

// Unlike a missing file, a file that exists but cannot be opened still sets FileName and clears
// the counts. The test is skipped for effective user id 0, whom permission bits do not stop.
TEST(TextInfo, UnreadableFileGivesClearedRecordWithoutException)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    testing::TempFolder folder;
    testing::writeBytes(folder.path("locked.txt"), "one two three\n");
    std::filesystem::permissions(folder.path("locked.txt"), std::filesystem::perms::none);
    TTextInfo info;
    EXPECT_FALSE(info.ReadFile(folder.path("locked.txt")));
    EXPECT_EQ(info.FileName, folder.path("locked.txt"));
    EXPECT_EQ(info.Words, 0);
}

// A kernel file is regular by its mode yet never read: the record is cleared, also for root.
TEST(TextInfo, PseudoFileGivesClearedRecord)
{
    // The record is filled from a.txt first, so the zeros below show that it was cleared.
    testing::TempFolder folder;
    testing::writeBytes(folder.path("a.txt"), "x y\n");
    TTextInfo info(folder.path("a.txt"));
    EXPECT_FALSE(info.ReadFile("/proc/self/status"));
    EXPECT_EQ(info.FileName, "/proc/self/status");
    EXPECT_EQ(info.Lines, 0);
    EXPECT_EQ(info.Words, 0);
}


// Read in pieces, a file of every kind of code page gives what the analysis of its whole
// converted text gives.
TEST(TextInfo, PiecesAddUpToTheWholeTextInEveryCodePage)
{
    const std::string text = repeated("Zeile \xc3\xa4 \xe2\x82\xac \xf0\x9d\x84\x9e +plus-minus\r\n"
                                      "next line. ok!\n",
                                      3000);
    for (const int32_t codePage : {65001, 1200, 1201, 12000, 12001, 65000}) {
        SCOPED_TRACE(codePage);
        const std::string bytes = TextToCodePageBytes(text, codePage, true);
        testing::TempFolder folder;
        testing::writeBytes(folder.path("t.txt"), bytes);
        TTextInfo whole;
        whole.AnalyzeText(CodePageBytesToText(bytes, codePage));
        TTextInfo info;
        EXPECT_TRUE(info.ReadFile(folder.path("t.txt")));
        EXPECT_EQ(info.Encoding, uint32_t(codePage));
        EXPECT_EQ(info.LineBreak, whole.LineBreak);
        EXPECT_EQ(info.Lines, whole.Lines);
        EXPECT_EQ(info.Words, whole.Words);
        EXPECT_EQ(info.Chars, whole.Chars);
        EXPECT_EQ(info.FirstChars, whole.FirstChars);
    }
}

// A file larger than anything read whole, made sparse so it costs no disk space.
TEST(TextInfo, FileLargerThanAWholeReadIsStillJudged)
{
    testing::TempFolder folder;
    const std::string name = folder.path("zeros.bin");
    testing::writeBytes(name, "");
    // 600 MiB, 629,145,600 zero bytes, added by resize_file after an empty write.
    std::filesystem::resize_file(name, 600ull * 1024 * 1024);
    TTextInfo info;
    EXPECT_FALSE(info.ReadFile(name));
    EXPECT_EQ(info.EncodingAsStr(), "BINARY");
    EXPECT_EQ(info.LineBreak, 4u);
}

// A control byte late in a long file still makes it binary.
TEST(TextInfo, LateControlByteMakesLongFileBinary)
{
    testing::TempFolder folder;
    // 200000 lines of 16 bytes give 3,200,000 bytes, and the control byte sits 5 bytes before the
    // end, in the last piece read. Encoding 5 is the id that CodePageToText names BINARY.
    std::string bytes = repeated("plain text line\n", 200000);
    bytes[bytes.size() - 5] = '\x01';
    testing::writeBytes(folder.path("late.txt"), bytes);
    TTextInfo info;
    EXPECT_FALSE(info.ReadFile(folder.path("late.txt")));
    EXPECT_EQ(info.Encoding, 5u);
    EXPECT_EQ(info.Words, 0);
}

TEST(TextInfo, LineBreakTexts)
{
    TTextInfo info;
    const std::pair<uint32_t, std::pair<const char *, const char *>> rows[] = {
        {0, {"UNKOWN", "unknown"}},
        {4, {"BINARY", "binary"}},
        {1310, {"CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (U+000D + U+000A)", "crlf"}},
        {2029, {"PS - Unicode Paragraph Separator (U+2029)", "ps"}},
        {37, {"LF - EBCDIC Line Feed (U+0025)", "lf_ebcdic"}},
        {5, {"UNKOWN", "unknown"}},
    };
    // Ids without an entry of their own, such as 5, give the same texts as 0.
    for (const auto &[id, texts] : rows) {
        info.LineBreak = id;
        EXPECT_EQ(info.LineBreakAsStr(), texts.first) << id;
        EXPECT_EQ(info.LineBreakAsISOStr(), texts.second) << id;
    }
}

} // namespace
} // namespace zarnic
