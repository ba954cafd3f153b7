/*
 * Tests TAttributeInfo, which reports a file's Link target and its Rating. Shell links are built
 * with buildShortcut, internet shortcuts are written as INI text, and symbolic links are made with
 * std::filesystem. Damaged shortcuts must read successfully with an empty Link. Ratings come from
 * several formats, chosen by extension and given as a star count. The last test covers the
 * replaceable handler behind OpenWithAssociatedProgram.
 */
#include "fileinfo/QRLAttributeInfo.h"

#include "../docs/TempFolder.h"
#include "ShortcutBuilder.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

TEST(AttributeInfo, ShortcutsGiveTheirStoredTargets)
{
    testing::TempFolder folder;
    // The ANSI path holds a Latin-1 byte; Link must hold it as UTF-8, with the base path and
    // suffix joined.
    testing::writeBytes(folder.path("doc.lnk"),
                        testing::buildShortcut("C:\\Users\\Ann\\", "Report caf\xe9.docx"));
    testing::writeBytes(folder.path("rel.lnk"),
                        testing::buildShortcut("", "", "..\\Data\\notes.txt"));
    testing::writeBytes(folder.path("net.lnk"),
                        testing::buildShortcut("\\\\server\\share", "plans\\a.pdf", {}, true));
    testing::writeBytes(folder.path("web.url"),
                        "[InternetShortcut]\r\nURL=https://example.org/a?b=1\r\nIconIndex=0\r\n");
    // Without a URL line the file still reads, but Link stays empty.
    testing::writeBytes(folder.path("nourl.url"), "[InternetShortcut]\r\nIconIndex=0\r\n");
    // The constructor reads the file; each later ReadFile on the same object replaces Link.
    TAttributeInfo info(folder.path("doc.lnk"));
    EXPECT_EQ(info.Link, "C:\\Users\\Ann\\Report caf\xc3\xa9.docx");
    EXPECT_EQ(info.Rating, 0);
    EXPECT_TRUE(info.ReadFile(folder.path("net.lnk")));
    EXPECT_EQ(info.Link, "\\\\server\\share\\plans\\a.pdf");
    EXPECT_TRUE(info.ReadFile(folder.path("rel.lnk")));
    EXPECT_EQ(info.Link, "..\\Data\\notes.txt");
    EXPECT_TRUE(info.ReadFile(folder.path("web.url")));
    EXPECT_EQ(info.Link, "https://example.org/a?b=1");
    EXPECT_TRUE(info.ReadFile(folder.path("nourl.url")));
    EXPECT_EQ(info.Link, "");
}

TEST(AttributeInfo, DamagedShortcutsGiveNoLinkAndNoException)
{
    testing::TempFolder folder;
    const std::string good = testing::buildShortcut("C:\\x\\", "y.txt");
    // The cuts leave an empty file, a header cut short, a header with no item id list, the link
    // info cut inside its fields, and the stored strings cut before their terminators.
    for (size_t cut : {size_t(0), size_t(20), size_t(76), size_t(84), good.size() - 12}) {
        testing::writeBytes(folder.path("cut.lnk"), good.substr(0, cut));
        TAttributeInfo info;
        EXPECT_TRUE(info.ReadFile(folder.path("cut.lnk"))) << cut;
        EXPECT_EQ(info.Link, "") << cut;
    }
    // A link info whose offsets point far outside it.
    std::string bad = good;
    // The header takes 76 bytes and the item id list 6, so the link info starts at 82 and its base
    // path offset fills bytes 98 to 101. Setting bytes 100 and 101 makes that offset at least
    // 0xffff0000.
    bad[84 + 16] = '\xff';
    bad[84 + 17] = '\xff';
    testing::writeBytes(folder.path("bad.lnk"), bad);
    EXPECT_EQ(TAttributeInfo(folder.path("bad.lnk")).Link, "");
}

TEST(AttributeInfo, SymbolicLinksShowTheirTargetWhileItExists)
{
    testing::TempFolder folder;
    std::filesystem::create_directory(folder.path("sub"));
    testing::writeBytes(folder.path("sub/target.txt"), "x");
    // The relative target is resolved against the link's folder and reported as a full path.
    std::filesystem::create_symlink("sub/target.txt", folder.path("rel-link"));
    std::filesystem::create_directory_symlink(folder.path("sub"), folder.path("dir-link"));
    std::filesystem::create_symlink("gone.txt", folder.path("dangling.lnk"));
    TAttributeInfo info(folder.path("rel-link"));
    EXPECT_EQ(info.Link, folder.path("sub/target.txt"));
    EXPECT_TRUE(info.ReadFile(folder.path("dir-link")));
    EXPECT_EQ(info.Link, folder.path("sub"));
    // The link is not followed into a file that would then be parsed as a shell link.
    EXPECT_TRUE(info.ReadFile(folder.path("dangling.lnk")));
    EXPECT_EQ(info.Link, "");
    // A missing file gives false, yet FileName still names it.
    EXPECT_FALSE(info.ReadFile(folder.path("missing.lnk")));
    EXPECT_EQ(info.FileName, folder.path("missing.lnk"));
    // A folder reads without a Link.
    EXPECT_TRUE(info.ReadFile(folder.root()));
    EXPECT_EQ(info.Link, "");
}

struct RatingCase
{
    const char *Tag;
    const char *Name;
    std::string Bytes;
    int32_t Rating;
};

class AttributeRatings : public ::testing::TestWithParam<RatingCase>
{
};

TEST_P(AttributeRatings, ReadsTheRatingTheFileStores)
{
    const RatingCase &c = GetParam();
    testing::TempFolder folder;
    testing::writeBytes(folder.path(c.Name), c.Bytes);
    EXPECT_EQ(TAttributeInfo(folder.path(c.Name)).Rating, c.Rating);
}

// Each character of the attribute name becomes two bytes with a zero high byte, and two zero bytes
// end the name. Then come a 16-bit type 3, a 16-bit length 4 and the 32-bit value, all
// little-endian, 52 bytes in total.
std::string asfRatingBytes(uint32_t Value)
{
    std::string out("0&\xb2u", 4);
    for (char c : std::string_view("WM/SharedUserRating"))
        out += std::string{c, '\0'};
    out += std::string(2, '\0');
    testing::putU16(out, 3);
    testing::putU16(out, 4);
    testing::putU32(out, Value);
    return out;
}

// The explicit length 35 keeps the zero byte after the namespace, which a plain literal would cut
// off.
const std::string kJpegXmp = std::string("\xff\xd8\xff\xe1\x00\x40http://ns.adobe.com/xap/1.0/\0", 35) +
                             "<rdf:Description xmp:Rating=\"4\"/>";

// The ASF values 1, 12, 50 and 99 give 1, 2, 3 and 5 stars. Cutting those 52 bytes to 48 splits
// the value and gives 0. The .JFIF case holds only XMP text and still gives 5, while the same JPEG
// bytes under .jpeg or .png give 0.
const RatingCase kRatingCases[] = {
    {"JpegXmp", "a.jpg", kJpegXmp, 4},
    {"JpegElement", "a.JFIF", "<xmp:Rating>5</xmp:Rating>", 5},
    {"JpegRejected", "a.jpg", "xmp:Rating=\"-1\"", 0},
    {"JpegLongExtensionReadsNothing", "a.jpeg", kJpegXmp, 0},
    {"PngHasNoRatingRead", "a.png", kJpegXmp, 0},
    {"TiffXmp", "a.tif", std::string("II*\0 xmp:Rating='2'", 19), 2},
    {"Mp3Popularimeter", "a.mp3", std::string("ID3\x03\0\0\0\0\0\x20POPM\0\0\0\x0b\0\0me@x\0\xc4\0\0\0\0", 31), 4},
    {"Mp3WithoutRating", "a.mp3", "ID3\x03", 0},
    {"Wma50", "a.wma", asfRatingBytes(50), 3},
    {"Wmv99", "a.wmv", asfRatingBytes(99), 5},
    {"Wmv1", "a.wmv", asfRatingBytes(1), 1},
    {"Wmv12", "a.wmv", asfRatingBytes(12), 2},
    {"WmvTruncated", "a.wmv", asfRatingBytes(50).substr(0, 48), 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, AttributeRatings, ::testing::ValuesIn(kRatingCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(AttributeInfo, OpenWithAssociatedProgramUsesTheInstalledCall)
{
    // With no handler installed the call returns false.
    EXPECT_FALSE(OpenWithAssociatedProgram("/tmp"));
    // Static, so the lambda can reach it without a capture.
    static std::string opened;
    SetOpenWithAssociatedProgram([](const std::string &Path) {
        opened = Path;
        return true;
    });
    EXPECT_TRUE(OpenWithAssociatedProgram("/tmp/x.pdf"));
    EXPECT_EQ(opened, "/tmp/x.pdf");
    // Resetting to nullptr makes calls return false again, so no later test sees this handler.
    SetOpenWithAssociatedProgram(nullptr);
    EXPECT_FALSE(OpenWithAssociatedProgram("/tmp/x.pdf"));
}

} // namespace
} // namespace zarnic
