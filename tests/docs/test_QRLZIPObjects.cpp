/*
 * Tests the ZIP reader and writer against archives built byte by byte and against real folders.
 * crc32Of, CraftedZip and deflatedZeros build archives whose headers can state false sizes or
 * checksums, which drives the extractor's size limits and damage checks directly. ZipFolder gives
 * each test a fresh TempFolder and a helper that writes files into it. Writer tests read the
 * produced bytes at fixed header offsets with u16At and u32At, then read the archive back through
 * TZipFileExtractor. Smaller tests cover percent decoding, tag stripping, column width, and a
 * replay of stored fuzz inputs through the ZIP harness.
 */
#include "docs/QRLZIPObjects.h"

#include "docs/QRLDocXLSXMinimal.h"

#include "../common/FuzzZipInput.h"
#include "../common/FuzzReplay.h"

#include "TempFolder.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <sys/stat.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Computes the CRC-32 used by ZIP one bit at a time. 0u - (crc & 1u) is all ones when the low bit
// is set and zero otherwise, so the reflected polynomial is XORed in only on those steps. The
// register starts at all ones and is inverted at the end.
uint32_t crc32Of(std::string_view Bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : Bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Reads a little-endian 16-bit value, so Pos + 1 must lie inside Bytes.
uint16_t u16At(const std::string &Bytes, size_t Pos)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(Bytes[Pos]) |
                                 static_cast<unsigned char>(Bytes[Pos + 1]) << 8);
}

uint32_t u32At(const std::string &Bytes, size_t Pos)
{
    // Joins two little-endian halves, shifting the second one up 16 bits.
    return u16At(Bytes, Pos) | static_cast<uint32_t>(u16At(Bytes, Pos + 2)) << 16;
}

// Writes archives byte by byte, so that the stated sizes can lie.
class CraftedZip
{
public:
    // Method 0 stores Data as it is and 8 marks Data as a deflate stream. Crc and StatedSize go
    // into the headers without being checked against Data.
    struct Entry
    {
        std::string Name;
        uint16_t Method;
        std::string Data; // as stored in the archive
        uint32_t Crc;
        uint32_t StatedSize;
    };

    void add(Entry E) { m_entries.push_back(std::move(E)); }

    // Writes each entry as local header, name and data, and builds its central header with that
    // local header's offset. It then appends the central directory and the end record, which holds
    // the entry counts, the directory size and the directory offset; counts are cut to 16 bits.
    std::string bytes() const
    {
        std::string out, central;
        for (const Entry &e : m_entries) {
            const uint32_t offset = static_cast<uint32_t>(out.size());
            header(out, 0x04034b50, e, false, 0);
            out += e.Name;
            out += e.Data;
            header(central, 0x02014b50, e, true, offset);
            central += e.Name;
        }
        const uint32_t centralOffset = static_cast<uint32_t>(out.size());
        out += central;
        put32(out, 0x06054b50);
        put16(out, 0);
        put16(out, 0);
        put16(out, static_cast<uint16_t>(m_entries.size()));
        put16(out, static_cast<uint16_t>(m_entries.size()));
        put32(out, static_cast<uint32_t>(central.size()));
        put32(out, centralOffset);
        put16(out, 0);
        return out;
    }

private:
    static void put16(std::string &Out, uint16_t V)
    {
        Out += static_cast<char>(V & 0xFF);
        Out += static_cast<char>(V >> 8);
    }
    static void put32(std::string &Out, uint32_t V)
    {
        put16(Out, static_cast<uint16_t>(V & 0xFFFF));
        put16(Out, static_cast<uint16_t>(V >> 16));
    }
    // Local and central headers share this layout. The central one adds the version-made-by field
    // at the front and, after the name length and the zero extra length, adds comment length,
    // disk, attributes and local offset. The compressed size is always the real Data size, so only
    // the uncompressed size can lie.
    static void header(std::string &Out, uint32_t Signature, const Entry &E, bool Central,
                       uint32_t Offset)
    {
        put32(Out, Signature);
        if (Central)
            put16(Out, 20);
        put16(Out, 20);
        put16(Out, 0);
        put16(Out, E.Method);
        put16(Out, 0);
        put16(Out, 0x21);
        put32(Out, E.Crc);
        put32(Out, static_cast<uint32_t>(E.Data.size()));
        put32(Out, E.StatedSize);
        put16(Out, static_cast<uint16_t>(E.Name.size()));
        put16(Out, 0);
        if (Central) {
            put16(Out, 0);
            put16(Out, 0);
            put16(Out, 0);
            put32(Out, 0);
            put32(Out, Offset);
        }
    }

    std::vector<Entry> m_entries;
};

// A deflate stream of fixed Huffman codes: one zero byte, then Repeats copies of 258 zero bytes.
std::string deflatedZeros(size_t Repeats)
{
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    // Packs bits into bytes least significant bit first, as deflate requires.
    auto bit = [&](uint32_t B) {
        acc |= B << bits;
        if (++bits == 8) {
            out += static_cast<char>(acc);
            acc = 0;
            bits = 0;
        }
    };
    // Huffman codes are sent most significant bit first, so this walks Code from its top bit down.
    auto code = [&](uint32_t Code, int Length) {
        for (int i = Length - 1; i >= 0; --i)
            bit((Code >> i) & 1u);
    };
    bit(1); // last block
    bit(1); // fixed codes (type 01, low bit first)
    bit(0);
    // In the fixed table, literals 0 to 143 use the 8-bit codes from 0x30, length 258 is 0xC5 with
    // no extra bits, and distance code 0 means distance 1. Each repeat therefore copies 258 zeros
    // in 13 bits.
    code(0x30, 8); // literal 0
    for (size_t i = 0; i < Repeats; ++i) {
        code(0xC5, 8); // length 258
        code(0, 5);    // distance 1
    }
    code(0, 7); // end of block
    while (bits != 0)
        bit(0);
    return out;
}

class ZipFolder : public ::testing::Test
{
protected:
    // Writes Bytes under the temp folder, creating parent folders, and returns the full path.
    std::string write(const std::string &Name, std::string_view Bytes)
    {
        const std::string path = m_dir.path(Name);
        fs::create_directories(fs::path(path).parent_path());
        writeBytes(path, Bytes);
        return path;
    }

    TempFolder m_dir;
};

TEST_F(ZipFolder, CraftedArchiveIsReadable)
{
    CraftedZip zip;
    zip.add({"hello.txt", 0, "hello", crc32Of("hello"), 5});
    // 1 + 4 * 258 = 1033 zeros: the leading literal plus four copies.
    const std::string zeros(1 + 4 * 258, '\0');
    zip.add({"zeros", 8, deflatedZeros(4), crc32Of(zeros), static_cast<uint32_t>(zeros.size())});
    const std::string archive = write("a.zip", zip.bytes());
    TZipFileExtractor extractor(archive);
    std::string data;
    extractor.ExtractFileAsString("hello.txt", data);
    EXPECT_EQ(data, "hello");
    extractor.ExtractFileAsString("zeros", data);
    EXPECT_EQ(data, zeros);
    // A missing entry raises no error; data and EntryData both end up empty.
    extractor.ExtractFileAsString("other.txt", data);
    EXPECT_EQ(data, "");
    EXPECT_EQ(extractor.EntryData, "");
}

TEST_F(ZipFolder, EntryStatingAHugeSizeIsRefused)
{
    CraftedZip zip;
    // A stated size near 4 GiB is refused with EZipError, and data is cleared even though the call
    // fails.
    zip.add({"bomb", 8, deflatedZeros(4), 0, 0xFFFFFFF0u});
    const std::string archive = write("bomb.zip", zip.bytes());
    TZipFileExtractor extractor(archive);
    std::string data = "old";
    EXPECT_THROW(extractor.ExtractFileAsString("bomb", data), EZipError);
    EXPECT_EQ(data, "");
}

TEST_F(ZipFolder, EntryInflatingBeyondItsStatedSizeIsDamaged)
{
    // About 330 MiB of zeros in 2 MiB, stated as 1,000 bytes: inflating stops soon after the
    // stated size, well below the size cap.
    CraftedZip zip;
    zip.add({"bomb", 8, deflatedZeros(1300 * 1000), 0, 1000});
    const std::string archive = write("liar.zip", zip.bytes());
    TZipFileExtractor extractor(archive);
    std::string data;
    try {
        extractor.ExtractFileAsString("bomb", data);
        ADD_FAILURE() << "no error";
    } catch (const EZipError &e) {
        // The message names the entry in quotes and calls it damaged.
        EXPECT_NE(std::string(e.what()).find("\"bomb\" is damaged"), std::string::npos) << e.what();
    }
    EXPECT_EQ(data, "");
    EXPECT_EQ(extractor.EntryData, "");
}

TEST_F(ZipFolder, LargeEntryIsReadWhole)
{
    // 8 MiB of zeros: many read chunks, read back byte for byte.
    const size_t repeats = 8 * 1024 * 1024 / 258;
    // 8 MiB / 258 rounds down to 32513 repeats, so 1 + 32513 * 258 = 8,388,355 bytes.
    const std::string zeros(1 + repeats * 258, '\0');
    CraftedZip zip;
    zip.add({"big", 8, deflatedZeros(repeats), crc32Of(zeros), static_cast<uint32_t>(zeros.size())});
    const std::string archive = write("big.zip", zip.bytes());
    TZipFileExtractor extractor(archive);
    std::string data;
    extractor.ExtractFileAsString("big", data);
    EXPECT_EQ(data.size(), zeros.size());
    // EXPECT_TRUE keeps a failure from printing both strings of about 8 MiB.
    EXPECT_TRUE(data == zeros);
}

TEST_F(ZipFolder, TooManyEntriesAreRefused)
{
    CraftedZip zip;
    for (int i = 0; i < 10; ++i)
        zip.add({"e" + std::to_string(i), 0, "", 0, 0});
    TZipFileExtractor extractor(write("many.zip", zip.bytes()));
    // The limit is set after construction and takes effect on the next extraction, where ten
    // entries exceed five.
    extractor.MaxEntryCount = 5;
    std::string data;
    EXPECT_THROW(extractor.ExtractFileAsString("e1", data), EZipError);
}

TEST_F(ZipFolder, UnreadableArchivesRaise)
{
    std::string data;
    // A missing file, bytes that are not a ZIP archive, and a folder all raise EZipError instead
    // of giving empty data.
    TZipFileExtractor missing(m_dir.path("none.zip"));
    EXPECT_THROW(missing.ExtractFileAsString("x", data), EZipError);
    TZipFileExtractor garbage(write("garbage.zip", "this is no archive at all"));
    EXPECT_THROW(garbage.ExtractFileAsString("x", data), EZipError);
    TZipFileExtractor folder(m_dir.root());
    EXPECT_THROW(folder.ExtractFileAsString("x", data), EZipError);

    CraftedZip zip;
    // The CRC is taken over "hellO", so the stored "hello" fails its checksum.
    zip.add({"bad.txt", 0, "hello", crc32Of("hellO"), 5});
    TZipFileExtractor damaged(write("crc.zip", zip.bytes()));
    EXPECT_THROW(damaged.ExtractFileAsString("bad.txt", data), EZipError);
}

TEST_F(ZipFolder, PackageWithStoredFirstEntry)
{
    std::string large;
    for (int i = 0; i < 3000; ++i)
        large += static_cast<char>('a' + i % 26);
    // mimetype is listed first because StoreFirstUncompressed acts on the first entry.
    const TStrArray files = {write("w/mimetype", "application/vnd.oasis.opendocument.spreadsheet"),
                             write("w/META-INF/manifest.xml", "<manifest/>"),
                             write("w/content.xml", large)};
    TZipperFilelist zipper(m_dir.path("p.ods"), files);
    // The constructor derives BaseFolder from the listed files and adds a trailing slash; here
    // that is w/.
    EXPECT_EQ(zipper.BaseFolder, m_dir.path("w/"));
    zipper.StoreFirstUncompressed = true;
    ASSERT_TRUE(zipper.ZipFiles()) << zipper.LastError;

    const std::string bytes = readBytes(m_dir.path("p.ods"));
    ASSERT_GT(bytes.size(), 38u);
    EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04");
    // Local header offsets: method at 8, compressed size at 18, name length at 26, extra length at
    // 28, name at 30.
    EXPECT_EQ(u16At(bytes, 8), 0) << "first entry stored";
    EXPECT_EQ(u16At(bytes, 26), 8);
    EXPECT_EQ(u16At(bytes, 28), 0) << "no extra field before the media type";
    EXPECT_EQ(bytes.substr(30, 8), "mimetype");
    EXPECT_EQ(bytes.substr(38, 46), "application/vnd.oasis.opendocument.spreadsheet");
    // The entries follow in list order; the next one is deflated.
    const size_t second = 30 + 8 + u32At(bytes, 18);
    EXPECT_EQ(bytes.substr(second, 4), "PK\x03\x04");
    EXPECT_EQ(u16At(bytes, second + 8), 8);
    EXPECT_EQ(bytes.substr(second + 30, u16At(bytes, second + 26)), "META-INF/manifest.xml");

    TZipFileExtractor extractor(m_dir.path("p.ods"));
    std::string data;
    extractor.ExtractFileAsString("content.xml", data);
    EXPECT_EQ(data, large);
    extractor.ExtractFileAsString("META-INF/manifest.xml", data);
    EXPECT_EQ(data, "<manifest/>");
}

TEST_F(ZipFolder, EntryNamesAreRelativeToTheBaseFolder)
{
    const std::string file = write("w/xl/workbook.xml", "<workbook/>");
    fs::create_directories(m_dir.path("w/empty"));
    // The list mixes a file, an empty folder and a path that does not exist.
    TZipperFilelist zipper(m_dir.path("x.zip"),
                           {file, m_dir.path("w/empty"), m_dir.path("w/absent.xml")});
    // SetBaseFolder adds the missing slash, so entry names start below w/.
    zipper.SetBaseFolder(m_dir.path("w"));
    EXPECT_EQ(zipper.BaseFolder, m_dir.path("w/"));
    ASSERT_TRUE(zipper.ZipFiles()) << zipper.LastError;
    const std::string bytes = readBytes(m_dir.path("x.zip"));
    EXPECT_EQ(bytes.substr(30, 15), "xl/workbook.xml");
    // A folder becomes an entry with a trailing slash; a missing path is left out and ZipFiles
    // still succeeds.
    EXPECT_NE(bytes.find("empty/"), std::string::npos);
    EXPECT_EQ(bytes.find("absent"), std::string::npos);
    TZipFileExtractor extractor(m_dir.path("x.zip"));
    std::string data;
    extractor.ExtractFileAsString("xl/workbook.xml", data);
    EXPECT_EQ(data, "<workbook/>");
}

// Unix modes of the central directory's entries, by entry name; -1 where the entry was not
// made on Unix.
std::map<std::string, int> unixModes(const std::string &Archive)
{
    std::map<std::string, int> modes;
    // Each central header has 46 fixed bytes followed by its name, and the scan resumes 46 bytes
    // past each signature.
    for (size_t pos = Archive.find("PK\x01\x02");
         pos != std::string::npos && pos + 46 <= Archive.size();
         pos = Archive.find("PK\x01\x02", pos + 46)) {
        const std::string name = Archive.substr(pos + 46, u16At(Archive, pos + 28));
        // The high byte of version-made-by, at offset 4, is the host system, and 3 means Unix. For
        // those entries, the top 16 bits of the external attributes at 38 hold the mode.
        modes[name] =
            (u16At(Archive, pos + 4) >> 8) == 3 ? int(u32At(Archive, pos + 38) >> 16) : -1;
    }
    return modes;
}

TEST_F(ZipFolder, EntriesKeepTheirFilesModes)
{
    const std::string tool = write("w/bin/tool.sh", "#!/bin/sh\n");
    const std::string text = write("w/readme.txt", "text");
    const std::string setuid = write("w/su", "x");
    fs::permissions(tool, fs::perms(0755));
    fs::permissions(text, fs::perms(0644));
    fs::permissions(m_dir.path("w/bin"), fs::perms(0750));
    // chmod sets the setuid bit, but the archive records the file as 0755 without it.
    ASSERT_EQ(chmod(setuid.c_str(), 04755), 0);
    TZipperFilelist zipper(m_dir.path("m.zip"), {m_dir.path("w/bin"), tool, text, setuid});
    zipper.SetBaseFolder(m_dir.path("w"));
    ASSERT_TRUE(zipper.ZipFiles()) << zipper.LastError;
    // Each mode carries its type as well: S_IFDIR for the folder and S_IFREG for files.
    const std::map<std::string, int> expected{{"bin/", S_IFDIR | 0750},
                                              {"bin/tool.sh", S_IFREG | 0755},
                                              {"readme.txt", S_IFREG | 0644},
                                              {"su", S_IFREG | 0755}};
    EXPECT_EQ(unixModes(readBytes(m_dir.path("m.zip"))), expected);

    // Packages built in memory have no file behind their parts.
    std::string error;
    ASSERT_TRUE(WriteZipPackage(m_dir.path("p.xlsx"), {{"a.xml", "<a/>"}, {"b/c.xml", "<c/>"}},
                                false, error))
        << error;
    // Parts with no file behind them get regular 0644.
    const std::map<std::string, int> parts{{"a.xml", S_IFREG | 0644}, {"b/c.xml", S_IFREG | 0644}};
    EXPECT_EQ(unixModes(readBytes(m_dir.path("p.xlsx"))), parts);
}

TEST_F(ZipFolder, NothingToPackGivesAnEmptyArchive)
{
    TZipperFilelist zipper(m_dir.path("e.zip"), {m_dir.path("absent")});
    ASSERT_TRUE(zipper.ZipFiles()) << zipper.LastError;
    TZipFileExtractor extractor(m_dir.path("e.zip"));
    std::string data;
    // Extracting from the empty archive gives empty data without an exception.
    extractor.ExtractFileAsString("absent", data);
    EXPECT_EQ(data, "");
}

TEST_F(ZipFolder, ExistingArchiveIsNeitherReplacedNorReportedAsDone)
{
    const std::string file = write("w/a.txt", "a");
    write("old.zip", "keep me");
    TZipperFilelist zipper(m_dir.path("old.zip"), {file});
    // ZipFiles fails on an existing target and leaves its bytes as they were.
    EXPECT_FALSE(zipper.ZipFiles());
    EXPECT_EQ(readBytes(m_dir.path("old.zip")), "keep me");
}

TEST_F(ZipFolder, PathsLeavingTheBaseFolderAreRefused)
{
    const std::string inside = write("w/a.txt", "a");
    const std::string outside = write("secret.txt", "secret");
    fs::create_symlink(outside, m_dir.path("w/link.txt"));
    fs::create_directories(m_dir.path("w/sub"));

    // A path outside the base folder, a path that leaves it through .., and a symlink pointing out
    // of it must all fail.
    const std::vector<std::pair<const char *, TStrArray>> cases = {
        {"outside", {inside, outside}},
        {"dotdot", {inside, m_dir.path("w/sub/../../secret.txt")}},
        {"symlink", {inside, m_dir.path("w/link.txt")}},
    };
    for (const auto &[tag, files] : cases) {
        const std::string archive = m_dir.path(std::string(tag) + ".zip");
        TZipperFilelist zipper(archive, files);
        EXPECT_FALSE(zipper.ZipFiles()) << tag;
        EXPECT_FALSE(zipper.LastError.empty()) << tag;
        // Each refused case must also leave no archive file behind.
        EXPECT_FALSE(fs::exists(archive)) << tag;
    }
}

TEST_F(ZipFolder, WriteFailureIsReported)
{
    const std::string file = write("w/a.txt", "a");
    // The target folder does not exist, so writing fails and sets LastError.
    TZipperFilelist zipper(m_dir.path("no/such/folder/x.zip"), {file});
    EXPECT_FALSE(zipper.ZipFiles());
    EXPECT_FALSE(zipper.LastError.empty());
}

struct PercentRow
{
    const char *Tag;
    std::string Text;
    int32_t CodePage;
    std::string Expected;
};

class PercentDecodeTable : public ::testing::TestWithParam<PercentRow>
{
};

TEST_P(PercentDecodeTable, Decodes)
{
    // result starts non-empty to show that PercentDecode overwrites it.
    std::string result = "old";
    PercentDecode(GetParam().Text, GetParam().CodePage, result);
    EXPECT_EQ(result, GetParam().Expected);
}

// Under 65001, escapes decode to raw bytes; the Latin1 row turns E9 into UTF-8 é, and 1252 drops
// escaped bytes. A percent sign with no hex digit after it stays, a single hex digit at the end is
// decoded, and a digit followed by a non-hex character stays.
INSTANTIATE_TEST_SUITE_P(Texts, PercentDecodeTable,
                         ::testing::Values(PercentRow{"Blank", "a%20b", 65001, "a b"},
                                           PercentRow{"Utf8Sequence", "%C3%a9", 65001, "\xC3\xA9"},
                                           PercentRow{"Latin1", "%E9", 88591, "\xC3\xA9"},
                                           PercentRow{"NoEscape", "100%zz", 65001, "100%zz"},
                                           PercentRow{"TrailingPercent", "a%", 65001, "a%"},
                                           PercentRow{"OneDigitAtEnd", "a%4", 65001, "a\x04"},
                                           PercentRow{"HalfEscape", "%4g", 65001, "%4g"},
                                           PercentRow{"OtherCodePageDrops", "x%41y", 1252, "xy"}),
                         [](const auto &info) { return info.param.Tag; });

TEST(StripTags, RemovesTagsAndUnclosedRest)
{
    // An unclosed tag removes the rest of the text, while a lone > is kept as plain text.
    EXPECT_EQ(StripTags("a<b>c</b>d"), "acd");
    EXPECT_EQ(StripTags("a<b"), "a");
    EXPECT_EQ(StripTags("x > y"), "x > y");
    EXPECT_EQ(StripTags(""), "");
}

TEST(WidestTextInColumn, MeasuresAnchorsWithoutTags)
{
    const TStrArray2D rows = {{"a", "<a href=\"https://example.org/long\">link</a>"},
                              {"b", "\xC3\xA9t\xC3\xA9"},
                              {"c"},
                              {"d", "x<y"}};
    // "été" is 5 bytes but 3 characters, so width counts characters and the link text, 4, is
    // widest; "x<y" measures as "x".
    EXPECT_EQ(WidestTextInColumn(1, rows), 4);
    EXPECT_EQ(WidestTextInColumn(0, rows), 1);
    // A row shorter than the column adds nothing, so a column beyond every row gives 0.
    EXPECT_EQ(WidestTextInColumn(5, rows), 0);
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

TEST(ZipFuzzInputs, ReplayWithoutFault)
{
    const std::vector<std::string> files = testing::fuzzInputs("zip");
    // With no stored inputs the loop would pass without checking anything, so an empty set counts
    // as a failure.
    EXPECT_FALSE(files.empty());
    for (const std::string &file : files) {
        // Names the input file in any failure raised while it is replayed.
        SCOPED_TRACE(file);
        const std::string bytes = testing::readBytes(file);
        fuzzing::RunZipInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
}

} // namespace
} // namespace zarnic
