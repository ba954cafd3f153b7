/*
 * Checks three things: the lookup from extension to file type number, the grouping of extensions
 * by type, and the filter texts built for file dialogs.
 */
#include "base/QRLFileExtensions.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

struct TypeRow
{
    const char *Tag;
    std::string Ext;
    // Expected type number; by the row tags, 0 is text, 1 image, 2 audio, 3 video, 4 document, 5
    // spreadsheet, 6 web and 7 font, while 8 means no known type.
    int32_t Type;
};

class FileTypes : public ::testing::TestWithParam<TypeRow>
{
};

TEST_P(FileTypes, LooksUpTheWholeExtensionInAsciiCase)
{
    EXPECT_EQ(FileTypeOfExtension(GetParam().Ext), GetParam().Type);
}

// Case is ignored for ASCII only, and the whole extension must match: a leading dot or space, a
// longer name or non-ASCII bytes all give 8.
INSTANTIATE_TEST_SUITE_P(
    Extensions, FileTypes,
    ::testing::Values(TypeRow{"lower", "jpg", 1}, TypeRow{"mixed", "Jpg", 1},
                      TypeRow{"upper", "JPG", 1}, TypeRow{"with_dot", ".jpg", 8},
                      TypeRow{"empty", "", 8}, TypeRow{"text", "TXT", 0},
                      TypeRow{"csv_is_no_type", "CSV", 8}, TypeRow{"audio", "wav", 2},
                      TypeRow{"video_first", "3gp", 3}, TypeRow{"video_last", "WMV", 3},
                      TypeRow{"document", "docx", 4}, TypeRow{"spreadsheet", "xlsx", 5},
                      TypeRow{"web", "htm", 6}, TypeRow{"font", "ttf", 7},
                      TypeRow{"no_prefix_match", "HTMLX", 8}, TypeRow{"padded", " TXT", 8},
                      TypeRow{"non_ascii_stays", "\xC3\xA4", 8}),
    [](const auto &info) { return std::string(info.param.Tag); });

TEST(Extensions, GroupsByTypeInOrderOfFirstExtension)
{
    // Groups follow the first appearance of each type; TXT and txt share one group and keep the
    // spellings given.
    const TFileExtensionFileTypeRecArr groups =
        GroupExtensionsByFileType({"TXT", "PNG", "txt", "ZIP"});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].FileType, 0);
    EXPECT_EQ(groups[0].Extensions, (TStrArray{"TXT", "txt"}));
    EXPECT_EQ(groups[1].FileType, 1);
    EXPECT_EQ(groups[1].Extensions, (TStrArray{"PNG"}));
    EXPECT_EQ(groups[2].FileType, 8);
    EXPECT_EQ(groups[2].Extensions, (TStrArray{"ZIP"}));
    EXPECT_TRUE(GroupExtensionsByFileType({}).empty());
}

TEST(Extensions, BuildsDialogFilterTexts)
{
    // Extensions are lowercased in the text and joined with ';'; an empty list gives *.*.
    EXPECT_EQ(FileTypeFilterText("Images", {"PNG", "JPG"}), "Images (*.png;*.jpg)|*.png;*.jpg");
    EXPECT_EQ(FileTypeFilterText("All", {}), "All (*.*)|*.*");
    EXPECT_EQ(FileDialogFilterEntry("Text Files", "TXT"), "Text Files (*.txt)|*.txt");
}

} // namespace
} // namespace zarnic
