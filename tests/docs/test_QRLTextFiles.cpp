/*
 * Tests the text-file layer: writing and reading text in each code page of the chooser, with and
 * without byte-order marks, reads bounded by offsets and limits, and binary and code-page
 * detection. ReplaceFileContents and WriteTextFile must replace a file's bytes while keeping its
 * mode, its symbolic links and its hard links. Failures are forced with a file-size limit, pipes
 * and links in the file's place, a small mounted tmpfs and callbacks that change the file during a
 * save. Each failing case checks that the old bytes stay and no extra entry is left in the folder.
 * Replaces report through SaveResult, whose Ok, Saved, Changed, Others and Error fields the tests
 * read.
 */
#include "docs/FileSaver.h"
#include "docs/QRLTextFiles.h"

#include "TempFolder.h"

#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zarnic {
namespace {

using namespace std::string_literals;
using testing::hex;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// A text every page of the chooser can hold, and its bytes in that page.
struct RoundTripRow
{
    int32_t CodePage;
    std::string Text;
    std::string Bytes; // without a byte-order mark
    std::string BOM;   // what WithBOM puts first
};

void PrintTo(const RoundTripRow &r, std::ostream *os)
{
    *os << "code page " << r.CodePage;
}

const std::string kRich = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n"s; // A é € U+1F600 CR LF

// One row per chooser page, in the order GetCodePageIDList returns, since CoversEveryChooserPage
// compares the two lists element by element.
const RoundTripRow kRoundTrips[] = {
    {0, "Plain ASCII, 7 bit!\r\n~\x7F", "Plain ASCII, 7 bit!\r\n~\x7F", ""},
    {88591, "caf\xC3\xA9 \xC3\xBF\xC2\xA0", "caf\xE9 \xFF\xA0", ""},
    {88592,
     "\xC5\x81\xC3\xB3"
     "d\xC5\xBA \xCB\x99",
     "\xA3\xF3"
     "d\xBC \xFF",
     ""},
    {1, "\xE2\x82\xAC 5 \xE2\x80\x93 \xC3\xA9", "\x80 5 \x96 \xE9", ""},
    {1250, "\xC5\xA0koda \xC4\x85", "\x8Akoda \xB9", ""},
    {1251, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xCF\xF0\xE8\xE2\xE5\xF2", ""},
    {1252, "\xE2\x80\x9Cquoted\xE2\x80\x9D \xC5\xB8", "\x93quoted\x94 \x9F", ""},
    {1253, "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1", "\xC1\xE8\xDE\xED\xE1", ""},
    {437, "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 \xC3\xA9", "\xDA\xC4\xBF \x82", ""},
    {65000, "A\xC3\xA9\xE2\x82\xAC?\r\n", "A+AOkgrA?\r\n", "+/v8-"},
    {65001, kRich, kRich, "\xEF\xBB\xBF"},
    {1200, kRich, "A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE\r\0\n\0"s, "\xFF\xFE"},
    {1201, kRich, "\0A\0\xE9\x20\xAC\xD8\x3D\xDE\x00\0\r\0\n"s, "\xFE\xFF"},
    {12000, kRich, "A\0\0\0\xE9\0\0\0\xAC\x20\0\0\0\xF6\x01\0\r\0\0\0\n\0\0\0"s, "\xFF\xFE\0\0"s},
    {12001, kRich, "\0\0\0A\0\0\0\xE9\0\0\x20\xAC\0\x01\xF6\0\0\0\0\r\0\0\0\n"s, "\0\0\xFE\xFF"s},
};

class ChooserRoundTrip : public ::testing::TestWithParam<std::tuple<RoundTripRow, bool>>
{
};

TEST_P(ChooserRoundTrip, WritesExactBytesAndReadsBack)
{
    const auto &[row, withBOM] = GetParam();
    TempFolder tmp;
    const std::string file = tmp.path("round.txt");
    // After the code page come the mark flag, append switched off, and the replacement text for
    // characters the page cannot hold.
    ASSERT_TRUE(WriteTextFile(row.Text, file, row.CodePage, withBOM, false, kNulText));
    // Compared as hex, so a mismatch in NUL or control bytes shows readably.
    EXPECT_EQ(hex(readBytes(file)), hex((withBOM ? row.BOM : "") + row.Bytes));
    // Read back under the same page, the text matches with or without a leading mark, so the
    // reader drops a mark it recognises.
    EXPECT_EQ(ReadTextFile(file, row.CodePage, 0, 0), row.Text);
    // Only pages that write a mark can be told from the file alone. Detection must find both the
    // page and the mark, and LoadTextFile, given no page, must decode the same text.
    if (withBOM && !row.BOM.empty()) {
        int32_t cp = -1;
        bool bom = false;
        DetectFileCodePageAndBOM(file, cp, bom);
        EXPECT_EQ(cp, row.CodePage);
        EXPECT_TRUE(bom);
        EXPECT_EQ(LoadTextFile(file), row.Text);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChooserPage, ChooserRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kRoundTrips), ::testing::Bool()),
                         [](const auto &info) {
                             return std::to_string(std::get<0>(info.param).CodePage) +
                                    (std::get<1>(info.param) ? "_WithBOM" : "_NoBOM");
                         });

TEST(ChooserRoundTrip, CoversEveryChooserPage)
{
    std::vector<int32_t> covered;
    for (const RoundTripRow &r : kRoundTrips)
        covered.push_back(r.CodePage);
    // Order matters: the table's pages must equal the list exactly.
    EXPECT_EQ(TIntArray(covered.begin(), covered.end()), GetCodePageIDList());
}

class TextFiles : public ::testing::Test
{
protected:
    TempFolder m_tmp;
    std::string path(std::string_view name) const { return m_tmp.path(name); }
};

TEST_F(TextFiles, ByteOrderMarks)
{
    const std::string f = path("f.txt");
    ASSERT_TRUE(WriteTextFile("abc", f, 1200, true));
    // Page 1200 writes FF FE and then each character as two bytes, low byte first.
    EXPECT_EQ(hex(readBytes(f)), "FF FE 61 00 62 00 63 00");
    EXPECT_EQ(ReadTextFile(f, 1200), "abc");

    // Page 65002 writes the plain bytes, and writes the three-byte mark only when asked.
    ASSERT_TRUE(WriteTextFile("abc", f, 65002, false));
    EXPECT_EQ(readBytes(f), "abc");
    ASSERT_TRUE(WriteTextFile("abc", f, 65002, true));
    EXPECT_EQ(readBytes(f), "\xEF\xBB\xBF"
                            "abc");
    // Read as 65001, the mark is dropped.
    EXPECT_EQ(ReadTextFile(f, 65001), "abc");
    // Windows-1252 keeps the three bytes: as the characters they are there.
    EXPECT_EQ(ReadTextFile(f, 1252), "\xC3\xAF\xC2\xBB\xC2\xBF"
                                     "abc");

    // Page 64999 writes no mark even when asked, and passes a four-byte sequence through in both
    // directions.
    ASSERT_TRUE(WriteTextFile("abc", f, 64999, true));
    EXPECT_EQ(readBytes(f), "abc");
    ASSERT_TRUE(WriteTextFile("\xF0\x9F\x98\x80", f, 64999, true));
    EXPECT_EQ(ReadTextFile(f, 64999), "\xF0\x9F\x98\x80");
    // Page 65000 without a mark writes that character as '?'.
    ASSERT_TRUE(WriteTextFile("\xF0\x9F\x98\x80", f, 65000, false));
    EXPECT_EQ(readBytes(f), "?");
}

TEST_F(TextFiles, Utf8ByteOrderMarkUnderOffsetsAndLimits)
{
    const std::string f = path("bom.txt");
    writeBytes(f, "\xEF\xBB\xBF"
                  "a\0bc"s);
    // Limit is an end offset in the file, not a length, and 0 means the end, so 3 to 5 gives the
    // two bytes after the mark. A limit inside the mark gives nothing, and a start inside it
    // leaves the mark's last two bytes as text.
    const struct
    {
        int64_t Offset, Limit;
        std::string Text;
    } rows[] = {{0, 0, "a\0bc"s},
                {0, 2, ""},
                {0, 4, "a"},
                {1, 0,
                 "\xBB\xBF"
                 "a\0bc"s},
                {3, 5, "a\0"s},
                {0, 99, "a\0bc"s}};
    // Pages 65001 and 65002 must agree on every row.
    for (const auto &row : rows)
        for (const int32_t codePage : {65001, 65002})
            EXPECT_EQ(ReadTextFile(f, codePage, row.Offset, row.Limit), row.Text)
                << row.Offset << " " << row.Limit << " " << codePage;
}

TEST_F(TextFiles, ReadingOddSizesAndLimits)
{
    const std::string f = path("f.bin");
    writeBytes(f, "a\0b\0c"s);
    // Two-byte units: a trailing odd byte is dropped, so five bytes give two characters and one
    // byte gives none.
    EXPECT_EQ(ReadTextFile(f, 1200), "ab");
    writeBytes(f, "a"s);
    EXPECT_EQ(ReadTextFile(f, 1200), "");
    writeBytes(f, "\x00\x00\x11\x00"
                  "A\0\0\0"
                  "\xFF\xFE\x00\x00"
                  "\x00\xD8\x00\x00"
                  "xy"s);
    // Four-byte units, low byte first: a value above the Unicode range and a lone surrogate each
    // give '?'. A mark that is not at the start is kept as a character, and the two trailing bytes
    // are dropped.
    EXPECT_EQ(ReadTextFile(f, 12000), "?A\xEF\xBB\xBF?");
    writeBytes(f, "\xFF\xFE\x00\x00"s);
    // A file holding only the mark reads as empty.
    EXPECT_EQ(ReadTextFile(f, 12000), "");
    writeBytes(f, "\0\0\0A\0\0\0\0\0\0\0B"s);
    EXPECT_EQ(ReadTextFile(f, 12001), "A\0B"s);
    // A NUL unit in big-endian UTF-16 does not garble the rest of the text.
    writeBytes(f, "\0A\0\0\0B"s);
    EXPECT_EQ(ReadTextFile(f, 1201), "A\0B"s);

    writeBytes(f, "0123456789");
    // Offset 2 and limit 5 give bytes 2, 3 and 4; limit 0 reads to the end.
    EXPECT_EQ(ReadTextFile(f, 65001, 2, 5), "234");
    EXPECT_EQ(ReadTextFile(f, 65001, 8, 0), "89");
    EXPECT_EQ(ReadTextFile(f, 65001, 20, 0), "");
    // A limit below the offset, an offset past the end and negative values each give an empty text
    // rather than an error.
    EXPECT_EQ(ReadTextFile(f, 65001, 5, 3), "");
    EXPECT_EQ(ReadTextFile(f, 65001, 0, 99), "0123456789");
    EXPECT_EQ(ReadTextFile(f, 65001, -4, -1), "");
    // A missing file and a folder both read as empty.
    EXPECT_EQ(ReadTextFile(path("missing"), 65001), "");
    EXPECT_EQ(ReadTextFile(m_tmp.root(), 65001), "");
    EXPECT_EQ(LoadTextFile(path("missing")), "");
}

TEST_F(TextFiles, AsciiAndPassThroughPages)
{
    const std::string f = path("f.txt");
    // Page 0 writes '?' for the non-ASCII character and reads the byte 0xE9 as a space.
    ASSERT_TRUE(WriteTextFile("\xC3\xA9", f, 0));
    EXPECT_EQ(readBytes(f), "?");
    writeBytes(f, "a\xE9z");
    EXPECT_EQ(ReadTextFile(f, 0), "a z");
    // Pages without a converter pass the bytes through, byte-order mark included.
    writeBytes(f, "\x84\x31\x95\x33\x81");
    EXPECT_EQ(ReadTextFile(f, 54936), "\x84\x31\x95\x33\x81");
    EXPECT_EQ(LoadTextFile(f), "\x84\x31\x95\x33\x81");
    // Page 2 writes the bytes unchanged.
    ASSERT_TRUE(WriteTextFile("\xC3\xA9", f, 2));
    EXPECT_EQ(readBytes(f), "\xC3\xA9");
}

TEST_F(TextFiles, Utf32KeepsNul)
{
    const std::string f = path("f.txt");
    ASSERT_TRUE(WriteTextFile("a\0b"s, f, 12000));
    // The NUL is kept as a unit of four zero bytes and read back, not taken as the end of the
    // text.
    EXPECT_EQ(hex(readBytes(f)), "61 00 00 00 00 00 00 00 62 00 00 00");
    EXPECT_EQ(ReadTextFile(f, 12000), "a\0b"s);
}

TEST_F(TextFiles, Replacement)
{
    const std::string f = path("f.txt");
    // Each character the page cannot hold becomes the replacement text.
    ASSERT_TRUE(WriteTextFile("\xE2\x82\xAC and \xCE\xB1", f, 88591, false, false, "[?]"));
    EXPECT_EQ(readBytes(f), "[?] and [?]");
    // Without a replacement argument, '?' is used.
    ASSERT_TRUE(WriteTextFile("\xCE\xB1", f, 1252));
    EXPECT_EQ(readBytes(f), "?");
    ASSERT_TRUE(WriteTextFile("\xF0\x9F\x98\x80", f, 65000, false, false, "_"));
    EXPECT_EQ(readBytes(f), "_");
    // Page 65001 holds every character, so the replacement is never used.
    ASSERT_TRUE(WriteTextFile("\xCE\xB1", f, 65001, false, false, "_"));
    EXPECT_EQ(readBytes(f), "\xCE\xB1");
}

TEST_F(TextFiles, AppendWritesBomOnlyIntoANewOrEmptyFile)
{
    const std::string f = path("log.txt");
    ASSERT_TRUE(WriteTextFile("one", f, 1200, true, true));
    // The second append finds the file non-empty and writes no second mark.
    ASSERT_TRUE(WriteTextFile("two", f, 1200, true, true));
    EXPECT_EQ(hex(readBytes(f)), hex("\xFF\xFEo\0n\0e\0t\0w\0o\0"s));
    EXPECT_EQ(ReadTextFile(f, 1200), "onetwo");

    // Emptied again, the file gets the mark on the next append.
    writeBytes(f, "");
    ASSERT_TRUE(WriteTextFile("x", f, 65001, true, true));
    EXPECT_EQ(readBytes(f), "\xEF\xBB\xBFx");
}

TEST_F(TextFiles, CreatesMissingFolders)
{
    const std::string f = path("a/b/c/new.txt");
    // Missing parent folders are created both when replacing and when appending.
    ASSERT_TRUE(WriteTextFile("hi", f, 65001));
    EXPECT_EQ(readBytes(f), "hi");
    ASSERT_TRUE(WriteTextFile("more", path("d/e/app.txt"), 65001, false, true));
    EXPECT_EQ(readBytes(path("d/e/app.txt")), "more");
}

TEST_F(TextFiles, BinaryTest)
{
    struct Row
    {
        const char *Tag;
        std::string Bytes;
        bool Binary;
    };
    // Form feed, vertical tab, 0x1A, 0x15, tab, CR and LF count as text, while NUL, BEL and ESC
    // make a file binary. A file starting with the two-byte mark is text despite its NUL bytes,
    // and an empty file is text.
    const Row rows[] = {
        {"FormFeedVtSub", "page\x0C\x0B\x1A\x15\t\r\n", false},
        {"Nul", "a\0b"s, true},
        {"Bell",
         "a\x07"
         "b",
         true},
        {"Escape", "\x1B[0m", true},
        {"Utf16Text", "\xFF\xFEh\0i\0"s, false},
        {"Empty", "", false},
    };
    for (const Row &r : rows) {
        writeBytes(path("b"), r.Bytes);
        EXPECT_EQ(IsBinaryFile(path("b"), 0, 0), r.Binary) << r.Tag;
        EXPECT_EQ(IsBinaryFile(path("b"), 10000, 100000), r.Binary) << r.Tag;
    }
    // A missing file is reported as not binary.
    EXPECT_FALSE(IsBinaryFile(path("missing"), 0, 0));
}

TEST_F(TextFiles, BinaryTestLimits)
{
    // A 5000-byte file is examined whole; of a 20000-byte file the first 9990 bytes.
    std::string small(5000, 'x');
    small[4999] = '\x01';
    writeBytes(path("small"), small);
    // The control byte is the last of 5000, and it is found, so the small file is examined whole.
    EXPECT_TRUE(IsBinaryFile(path("small"), 10000, 100000));

    std::string large(20000, 'x');
    large[9995] = '\x01';
    writeBytes(path("large"), large);
    // At 9995 the byte lies beyond what these limits examine, yet limits of 0 examine the whole
    // file; at 9989 it is found.
    EXPECT_FALSE(IsBinaryFile(path("large"), 10000, 100000));
    EXPECT_TRUE(IsBinaryFile(path("large"), 0, 0));
    large[9989] = '\x01';
    writeBytes(path("large"), large);
    EXPECT_TRUE(IsBinaryFile(path("large"), 10000, 100000));

    // A UTF-8 file cut inside a character by the detection limit stays UTF-8.
    std::string utf8(99999, 'a');
    utf8 += "\xE2\x82\xAC";
    writeBytes(path("utf8"), utf8);
    // The last character starts at byte 99999, so the limit of 100000 cuts it after its first
    // byte, and the file must still be detected as 65001.
    EXPECT_EQ(DetectFileCodePage(path("utf8"), false, 100000), 65001);
}

// ---- Replacing files safely ----

class FileSizeLimit
{
public:
    // Lowers the soft file-size limit of this process and ignores SIGXFSZ, so a write past the
    // limit fails with EFBIG instead of ending the process. The destructor puts back the old limit
    // and handler.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Starting from the current limits keeps the hard limit as it was; only the soft one
        // changes.
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_old;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(TextFiles, FailedReplaceKeepsTheOldFileAndReportsFailure)
{
    const std::string f = path("settings.ini");
    writeBytes(f, "[old]\r\nkey=value\r\n");
    // 64 KiB, far past the 1 KiB limit, so the new bytes cannot be written in full.
    const std::string big(64 * 1024, 'n');
    {
        // The disk is "full" after 1 KiB: this fails for root too.
        FileSizeLimit limit(1024);
        const SaveResult r = ReplaceFileContents(f, big);
        EXPECT_FALSE(r.Ok);
        EXPECT_NE(r.Error.find("cannot write"), std::string::npos) << r.Error;
        // WriteTextFile reports the same failure as false rather than throwing.
        EXPECT_FALSE(WriteTextFile(big, f, 65001));
    }
    EXPECT_EQ(readBytes(f), "[old]\r\nkey=value\r\n");
    // One entry: the old file alone, with nothing else left beside it.
    EXPECT_EQ(testing::countEntries(m_tmp.root()), 1u) << "temporary file left behind";
}

TEST_F(TextFiles, FailedAppendRaises)
{
    const std::string f = path("log.txt");
    writeBytes(f, "start");
    FileSizeLimit limit(1024);
    // Unlike a replace, a failed append raises EFileError.
    EXPECT_THROW(WriteTextFile(std::string(4096, 'x'), f, 65001, false, true), EFileError);
}

TEST_F(TextFiles, ReplaceFailsWhereNoFileCanBe)
{
    writeBytes(path("plain"), "a regular file");
    // A path under a regular file and an empty name both fail.
    EXPECT_FALSE(WriteTextFile("x", path("plain/child.txt"), 65001));
    EXPECT_FALSE(ReplaceFileContents(path("plain/child.txt"), "x").Ok);
    EXPECT_FALSE(WriteTextFile("x", "", 65001));
    // A folder in the file's place is not replaced.
    std::filesystem::create_directory(path("dir"));
    writeBytes(path("dir/inner"), "kept");
    const SaveResult r = ReplaceFileContents(path("dir"), "x");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(readBytes(path("dir/inner")), "kept");
    // Two entries, plain and dir, so nothing was created beside them.
    EXPECT_EQ(testing::countEntries(m_tmp.root()), 2u);
}

TEST_F(TextFiles, ReplaceKeepsModeAndSymbolicLinks)
{
    const std::string real = path("real.ini");
    writeBytes(real, "old");
    chmod(real.c_str(), 0640);
    std::filesystem::create_symlink("real.ini", path("link.ini"));
    // Writing through the link changes the file it points to. The link stays a link, the target
    // keeps mode 0640, and no third entry appears.
    ASSERT_TRUE(WriteTextFile("new", path("link.ini"), 65001));
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.ini")));
    EXPECT_EQ(readBytes(real), "new");
    struct stat st
    {
    };
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(testing::countEntries(m_tmp.root()), 2u);
}

// A name that holds, or links to, something other than a regular file is left as it is: a save
// through a link to a pipe or a device would put a file in its place.
struct NoRegularFileRow
{
    const char *tag;
    std::function<void(const TempFolder &)> make; // makes "holders.txt"
    // The phrase the save's error text must contain.
    const char *said;
};

class ReplaceNoRegularFile : public ::testing::TestWithParam<NoRegularFileRow>
{
protected:
    TempFolder m_tmp;
};

TEST_P(ReplaceNoRegularFile, LeavesItAsItIs)
{
    const std::string name = m_tmp.path("holders.txt");
    GetParam().make(m_tmp);
    struct stat before
    {
    };
    // lstat looks at the name itself, not at what it links to, so a replaced link or pipe would
    // show as a changed inode or mode.
    ASSERT_EQ(lstat(name.c_str(), &before), 0);
    const size_t entries = testing::countEntries(m_tmp.root());

    const SaveResult r = ReplaceFileContents(name, "1\tholder\n");

    EXPECT_FALSE(r.Ok);
    // Neither Ok nor Saved: nothing was written under any name.
    EXPECT_FALSE(r.Saved);
    EXPECT_NE(r.Error.find(GetParam().said), std::string::npos) << r.Error;
    struct stat after
    {
    };
    ASSERT_EQ(lstat(name.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // Where a pipe was made, it must still be a pipe and not a regular file put in its place.
    if (std::filesystem::exists(m_tmp.path("pipe"))) {
        EXPECT_TRUE(std::filesystem::is_fifo(m_tmp.path("pipe")));
    }
    EXPECT_EQ(testing::countEntries(m_tmp.root()), entries) << "temporary file left behind";
}

void makePipe(const TempFolder &tmp)
{
    ASSERT_EQ(mkfifo(tmp.path("pipe").c_str(), 0600), 0);
}

const NoRegularFileRow kNoRegularFiles[] = {
    {"linkToAPipe",
     [](const TempFolder &t) {
         makePipe(t);
         std::filesystem::create_symlink("pipe", t.path("holders.txt"));
     },
     "a symbolic link to a named pipe"},
    {"linkToALinkToAPipe",
     [](const TempFolder &t) {
         makePipe(t);
         std::filesystem::create_symlink("pipe", t.path("between"));
         // Two links in a chain still end at the pipe and give the same message as one link.
         std::filesystem::create_symlink(t.path("between"), t.path("holders.txt"));
     },
     "a symbolic link to a named pipe"},
    {"aPipe",
     [](const TempFolder &t) { ASSERT_EQ(mkfifo(t.path("holders.txt").c_str(), 0600), 0); },
     "it is a named pipe"},
    {"linkToAFolder",
     [](const TempFolder &t) {
         std::filesystem::create_directory(t.path("folder"));
         std::filesystem::create_symlink("folder", t.path("holders.txt"));
     },
     "a symbolic link to a folder"},
    {"danglingLink",
     [](const TempFolder &t) { std::filesystem::create_symlink("gone", t.path("holders.txt")); },
     "leads to nothing"},
    {"linkLoop",
     [](const TempFolder &t) {
         // The link points at itself, so following it never ends, and the save reports that it
         // leads to nothing.
         std::filesystem::create_symlink("holders.txt", t.path("holders.txt"));
     },
     "leads to nothing"},
};

INSTANTIATE_TEST_SUITE_P(Names, ReplaceNoRegularFile, ::testing::ValuesIn(kNoRegularFiles),
                         [](const auto &info) { return std::string(info.param.tag); });

// What someone else does to the file while its new copy is written: the file stays as they
// left it, and the save says so.
struct ChangedMeanwhileRow
{
    const char *tag;
    // Run by the save through ReplaceCheck while the new copy is being written.
    std::function<void(const std::string &file)> meanwhile;
    const char *left; // the file's bytes afterwards
    // Whether the save must notice the change and give up.
    bool changed;
};

class ReplaceChangedMeanwhile : public ::testing::TestWithParam<ChangedMeanwhileRow>
{
protected:
    TempFolder m_tmp;
};

TEST_P(ReplaceChangedMeanwhile, LeavesTheirVersion)
{
    const std::string file = m_tmp.path("hotkeys.znhk");
    writeBytes(file, "old\n");
    // The look is taken before the save starts; the callback then changes the file mid-save, and
    // the save must tell the file it finds from that look.
    ReplaceCheck check{LookAtFile(file), [&] { GetParam().meanwhile(file); }};

    const SaveResult r = ReplaceFileContents(file, "new\n", &check);

    EXPECT_EQ(r.Changed, GetParam().changed) << r.Error;
    // A noticed change means the save fails and leaves the other writer's bytes.
    EXPECT_EQ(r.Ok, !GetParam().changed);
    EXPECT_EQ(readBytes(file), GetParam().left);
    // When the file was removed, nothing at all may be left in the folder.
    EXPECT_EQ(testing::countEntries(m_tmp.root()), std::filesystem::exists(file) ? 1u : 0u)
        << "temporary file left behind";
}

const ChangedMeanwhileRow kChangedMeanwhile[] = {
    {"nothing", [](const std::string &) {}, "new\n", false},
    {"appended", [](const std::string &f) { std::ofstream(f, std::ios::app) << "added\n"; },
     "old\nadded\n", true},
    // Same size and time: only the file's identity tells.
    {"renamedOverWithTheSameTime",
     [](const std::string &f) {
         const auto time = std::filesystem::last_write_time(f);
         writeBytes(f + ".other", "odd\n");
         std::filesystem::last_write_time(f + ".other", time);
         // The new file's four bytes match the old length, and its time is copied before the
         // rename.
         std::filesystem::rename(f + ".other", f);
     },
     "odd\n", true},
    {"removed", [](const std::string &f) { std::filesystem::remove(f); }, "", true},
    // Rewritten in place to as many bytes, its time put back: only the change time tells.
    {"rewrittenInPlaceWithTheSameTime",
     [](const std::string &f) {
         const auto time = std::filesystem::last_write_time(f);
         std::ofstream(f, std::ios::in | std::ios::out) << "odd\n";
         // The stream writes over the four bytes in place without truncating, and then the old
         // time is put back.
         std::filesystem::last_write_time(f, time);
     },
     "odd\n", true},
};

INSTANTIATE_TEST_SUITE_P(Saves, ReplaceChangedMeanwhile, ::testing::ValuesIn(kChangedMeanwhile),
                         [](const auto &info) { return std::string(info.param.tag); });

// The file as the caller read it told from the file as it is by one field of the look alone
// (the change time alone is the rewrite in place above): a file system mounted over it, another
// file of the same size and times put in its place, a write that kept its time, one that kept
// its size. Each keeps the file as it is.
struct LookFieldRow
{
    const char *tag;
    std::function<void(FileLook &)> asRead;
};

class ReplaceLookedOtherwise : public ::testing::TestWithParam<LookFieldRow>
{
protected:
    TempFolder m_tmp;
};

TEST_P(ReplaceLookedOtherwise, LeavesTheFile)
{
    const std::string file = m_tmp.path("hotkeys.znhk");
    writeBytes(file, "old\n");
    ReplaceCheck check{LookAtFile(file), {}};
    // One field of the recorded look is changed by one, so the file on disk no longer matches the
    // file as it was read.
    GetParam().asRead(check.Unchanged);

    const SaveResult r = ReplaceFileContents(file, "new\n", &check);

    EXPECT_TRUE(r.Changed) << r.Error;
    EXPECT_EQ(readBytes(file), "old\n");
}

const LookFieldRow kLookFields[] = {
    {"device", [](FileLook &l) { ++l.Dev; }},
    {"inode", [](FileLook &l) { ++l.Ino; }},
    {"size", [](FileLook &l) { ++l.Size; }},
    {"modified", [](FileLook &l) { ++l.MTimeNs; }},
};

INSTANTIATE_TEST_SUITE_P(Saves, ReplaceLookedOtherwise, ::testing::ValuesIn(kLookFields),
                         [](const auto &info) { return std::string(info.param.tag); });

// Every name of a file with hard links shows what was written, as one file.
TEST_F(TextFiles, ReplaceKeepsHardLinks)
{
    const std::string file = path("hotkeys.znhk");
    writeBytes(file, "old bytes, longer than the new ones");
    std::filesystem::create_directory(path("mirror"));
    std::filesystem::create_hard_link(file, path("mirror/hotkeys.znhk"));
    // The new text is shorter, so the old file must be cut to it, not only overwritten at the
    // front.
    ASSERT_TRUE(WriteTextFile("new", file, 65001));
    EXPECT_EQ(readBytes(file), "new");
    EXPECT_EQ(readBytes(path("mirror/hotkeys.znhk")), "new");
    // Both names must still be one file, so the bytes went into the existing inode rather than a
    // new one.
    EXPECT_TRUE(std::filesystem::equivalent(file, path("mirror/hotkeys.znhk")));
    // Two entries: the file and the mirror folder.
    EXPECT_EQ(testing::countEntries(m_tmp.root()), 2u) << "temporary file left behind";
}

// A write in place that stops part way, here at the size limit of a file, puts the old bytes
// back: the file's other names never hold a file cut inside a line.
TEST_F(TextFiles, FailedWriteInPlacePutsTheOldBytesBack)
{
    const std::string file = path("hotkeys.znhk");
    writeBytes(file, "[Morning]\nKey=CTRL-F1\n");
    int err = 0;
    {
        FileSizeLimit limit(1024);
        // 4096 bytes against a 1 KiB limit: the write stops at the limit with EFBIG and reports
        // the file Kept.
        EXPECT_EQ(WriteInPlace(file, std::string(4096, 'n'), err), InPlaceWrite::Kept);
    }
    EXPECT_EQ(err, EFBIG);
    const std::string left = readBytes(file);
    // Compared with ==, so a failure prints only the size and not a long string.
    EXPECT_TRUE(left == "[Morning]\nKey=CTRL-F1\n") << left.size() << " bytes left";
}

// A hard-linked file alone on a small file system with so many pages of 4 KiB left beside it.
// The file holds 40 KiB and gets 60 KiB: the copy takes 15 pages, the write in place 5 more.
struct LinkedRoomRow
{
    const char *tag;
    // Pages of 4 KiB left free once the filler file is written.
    long long freePages;
    bool ok;
    bool saved;
    // What the file's other name holds afterwards.
    OtherNames others;
};
using testing::PrintTo;

// 24 pages hold the 15-page copy plus the 5 extra pages of the write in place. With 17 pages only
// the copy fits, so the new bytes appear under the file's own name while the other name keeps the
// old ones. With 8 pages neither fits, and nothing changes.
const LinkedRoomRow kLinkedRooms[] = {
    {"roomForBoth", 24, true, true, OtherNames::Same},
    {"roomForTheCopyOnly", 17, false, true, OtherNames::Old},
    {"noRoom", 8, false, false, OtherNames::Same},
};

class LinkedFileOnAFullDisk : public ::testing::TestWithParam<LinkedRoomRow>
{
protected:
    void SetUp() override
    {
        // Mounting a 256 KiB tmpfs over the temporary folder needs privileges; without them the
        // test is skipped.
        if (::mount("tmpfs", m_tmp.root().c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "no file system of its own here: " << std::strerror(errno);
        m_mounted = true;
    }
    void TearDown() override
    {
        // A detached unmount goes through even if something in the folder is still open.
        if (m_mounted)
            ::umount2(m_tmp.root().c_str(), MNT_DETACH);
    }

    TempFolder m_tmp;
    bool m_mounted = false;
};

TEST_P(LinkedFileOnAFullDisk, EveryNameHoldsAWholeFile)
{
    const LinkedRoomRow &row = GetParam();
    const std::string file = m_tmp.path("hotkeys.znhk");
    const std::string other = m_tmp.path("mirror.znhk");
    const std::string old(40 * 1024, 'o');
    const std::string fresh(60 * 1024, 'n');
    writeBytes(file, old);
    std::filesystem::create_hard_link(file, other);
    struct statvfs room
    {
    };
    ASSERT_EQ(::statvfs(m_tmp.root().c_str(), &room), 0);
    // The available bytes minus the wanted free pages: writing this much leaves about freePages
    // pages of 4096 bytes.
    const long long filler =
        static_cast<long long>(room.f_bavail * room.f_frsize) - row.freePages * 4096;
    ASSERT_GT(filler, 0);
    writeBytes(m_tmp.path("filler"), std::string(static_cast<size_t>(filler), 'f'));
    // An editor showing the other name would read it again on any write.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // A non-blocking watch for writes to the other name; reading it later with no event waiting
    // fails at once.
    ASSERT_GE(::inotify_add_watch(watch, other.c_str(), IN_MODIFY), 0);

    const SaveResult r = ReplaceFileContents(file, fresh);

    EXPECT_EQ(r.Ok, row.ok) << r.Error;
    EXPECT_EQ(r.Saved, row.saved);
    EXPECT_EQ(r.Others, row.others);
    const std::string own = readBytes(file);
    const std::string kept = readBytes(other);
    // With Saved, the file's own name holds the new bytes; the other name has them only when the
    // whole save was Ok.
    EXPECT_TRUE(own == (row.saved ? fresh : old)) << own.size() << " bytes under its own name";
    EXPECT_TRUE(kept == (row.ok ? fresh : old)) << kept.size() << " bytes under its other name";
    char event[4096];
    if (!row.ok) {
        // A failed read means no event came, so the other name was never written.
        EXPECT_LT(::read(watch, event, sizeof event), 0) << "the other name was written";
    }
    ::close(watch);
    // Three entries: the file, its other name and the filler.
    EXPECT_EQ(testing::countEntries(m_tmp.root()), 3u) << "temporary file left behind";
}

INSTANTIATE_TEST_SUITE_P(Rooms, LinkedFileOnAFullDisk, ::testing::ValuesIn(kLinkedRooms),
                         [](const auto &info) { return std::string(info.param.tag); });

TEST_F(TextFiles, ReplaceWorksForLongNames)
{
    // 250 bytes is close to the 255-byte name limit of common Linux file systems, so the save must
    // still work for a name this long.
    const std::string name(250, 'n');
    ASSERT_TRUE(WriteTextFile("x", path(name), 65001));
    EXPECT_EQ(readBytes(path(name)), "x");
}

} // namespace
} // namespace zarnic
