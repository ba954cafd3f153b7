/*
 * Checks the mapping from file extensions to numbered categories, along with category ids, display
 * names, localized names and the id-list parser. Most checks are table-driven, and each row's Tag
 * becomes the case name. The localized names can come from an installed text reader, which the
 * last test puts in and takes out again.
 */
#include "base/FileCategories.h"
#include "base/QRLFileExtensions.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// One case: Tag names it, Ext is the extension as given, and Category is the number expected back.
struct CategoryRow
{
    const char *Tag;
    std::string Ext;
    int32_t Category;
};

class Categories : public ::testing::TestWithParam<CategoryRow>
{
};

TEST_P(Categories, LooksUpTheWholeExtensionInAsciiCase)
{
    EXPECT_EQ(CategoryOfExtension(GetParam().Ext), GetParam().Category);
}

// The rows show the match ignores ASCII case but not a leading dot: ".jpg" and "" give 13 like the
// unknown "XYZ", while "jpg" and "Jpg" give 2.
INSTANTIATE_TEST_SUITE_P(
    Extensions, Categories,
    ::testing::Values(CategoryRow{"lower", "jpg", 2}, CategoryRow{"mixed", "Jpg", 2},
                      CategoryRow{"with_dot", ".jpg", 13}, CategoryRow{"empty", "", 13},
                      CategoryRow{"csv", "CSV", 6}, CategoryRow{"txt", "TXT", 1},
                      CategoryRow{"perl_is_source", "PL", 12}, CategoryRow{"ts_is_video", "TS", 4},
                      CategoryRow{"first", "3g2", 4}, CategoryRow{"last", "XSPF", 11},
                      CategoryRow{"one_letter", "r", 12}, CategoryRow{"executable", "sh", 9},
                      CategoryRow{"archive", "7z", 10}, CategoryRow{"font", "woff", 8},
                      CategoryRow{"audio", "opus", 3}, CategoryRow{"document", "pdf", 5},
                      CategoryRow{"website", "html", 7}, CategoryRow{"unknown", "XYZ", 13}),
    [](const auto &info) { return std::string(info.param.Tag); });

TEST(Categories, FileTypeIsCategoryMinusOneOrOther)
{
    // Every extension with a file type below 8 sits in the category numbered one higher.
    for (const char *ext :
         {"TXT",   "BMP",  "GIF",  "ICNS", "ICO", "JPEG", "JPG", "PNG",  "PSD",  "SVG",  "TIF",
          "TIFF",  "FLAC", "M4A",  "MP3",  "OGA", "OGG",  "RA",  "WAV",  "WMA",  "3GP",  "AVI",
          "DIVX",  "FLV",  "MKV",  "MOV",  "MP4", "MPEG", "OGV", "RM",   "RMVB", "RV",   "WEBM",
          "WMV",   "DOC",  "DOCX", "ODT",  "RTF", "ODS",  "XLS", "XLSX", "HTM",  "HTML", "AFM",
          "DFONT", "FNT",  "FON",  "FOT",  "MMM", "OTF",  "PFA", "PFB",  "PFM",  "TTC",  "TTF"})
        EXPECT_EQ(CategoryOfExtension(ext), FileTypeOfExtension(ext) + 1) << ext;
}

TEST(Categories, IdsAndNames)
{
    EXPECT_EQ(CategoryId(12), "sourcecode");
    EXPECT_EQ(CategoryOfId("sourcecode"), 12);
    EXPECT_EQ(CategoryOfId("source code"), -1);
    EXPECT_EQ(CategoryOfId("sourcecode "), -1);
    EXPECT_EQ(CategoryOfId("Audio"), -1);
    // Ids 0 through 13 each round-trip through CategoryId and back; -1 and 14 lie outside that
    // range and give empty strings below.
    for (int32_t i = 0; i <= 13; ++i)
        EXPECT_EQ(CategoryOfId(CategoryId(i)), i);
    EXPECT_EQ(CategoryDisplayName(7, false), "Website");
    EXPECT_EQ(CategoryDisplayName(1, true), "Text Files");
    for (int32_t bad : {-1, 14}) {
        EXPECT_EQ(CategoryDisplayName(bad, false), "");
        EXPECT_EQ(CategoryId(bad), "");
        EXPECT_EQ(LocalizedCategoryName(bad), "");
        EXPECT_EQ(LocalizedCategoryNamePlural(bad), "");
    }
}

TEST(Categories, ParsesIdListsTrimmedDroppingUnknownParts)
{
    // Parts are trimmed and compared with case: " image" and "folder" map to 2 and 0, while
    // "Audio" and the empty part between the commas are dropped.
    EXPECT_EQ(ParseCategoryIdList(" image, video,,Audio,folder", ','), (TIntArray{2, 4, 0}));
    EXPECT_EQ(ParseCategoryIdList("", ','), TIntArray{});
    // Repeated ids are kept, not merged, and the next case shows that tab and newline are trimmed
    // too.
    EXPECT_EQ(ParseCategoryIdList("text,text", ','), (TIntArray{1, 1}));
    EXPECT_EQ(ParseCategoryIdList("text;\tother\n", ';'), (TIntArray{1, 13}));
}

// Returns "T" followed by the text number, so a test can see which number each name asks for.
std::string fakeTexts(int32_t TextNo)
{
    return "T" + std::to_string(TextNo);
}

TEST(Categories, LocalizedNamesComeThroughTheInstalledReader)
{
    // With no reader installed the names come in English, and category 13 uses one word for both
    // singular and plural.
    SetCategoryTextReader(nullptr);
    EXPECT_EQ(LocalizedCategoryName(7), "Web Page");
    EXPECT_EQ(LocalizedCategoryNamePlural(7), "Web Pages");
    EXPECT_EQ(LocalizedCategoryName(13), LocalizedCategoryNamePlural(13));

    SetCategoryTextReader(&fakeTexts);
    EXPECT_EQ(LocalizedCategoryName(0), "T263");
    EXPECT_EQ(LocalizedCategoryNamePlural(7), "T600");
    EXPECT_EQ(LocalizedCategoryName(13), "T691");
    EXPECT_EQ(LocalizedCategoryNamePlural(13), "T691");
    // Playlist and source code are the same words in every language.
    EXPECT_EQ(LocalizedCategoryName(12), "Source Code");
    EXPECT_EQ(LocalizedCategoryNamePlural(11), "Playlists");
    // Taking the reader out again keeps the fake texts from reaching later tests in the same run.
    SetCategoryTextReader(nullptr);
}

} // namespace
} // namespace zarnic
