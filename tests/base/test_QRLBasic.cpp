/*
 * Checks the basic helpers: size-type names and their parsing, booleans as 0 and 1, and how
 * StrArrayOf builds string arrays. It also covers the small array appenders and fillers, whose
 * return values are either an index or a new length.
 */
#include "base/QRLBasic.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

TEST(QRLBasicConversions, SizeTypeTextsAreExact)
{
    const TSizeType all[] = {sizeTypeBestUnit, sizeTypeByte, sizeTypeKB,
                             sizeTypeMB,       sizeTypeGB,   sizeTypeTB};
    // Each size type's text parses back to the same type; the default sizeTypeByte would only show
    // up if a text failed to parse.
    for (TSizeType t : all)
        EXPECT_EQ(StrToSizeType(SizeTypeToStr(t), sizeTypeByte), t) << SizeTypeToStr(t);
    EXPECT_EQ(SizeTypeToStr(sizeTypeBestUnit), "BestUnit");
    // Parsing is exact: a lowercase text or a leading blank misses, and the default comes back.
    EXPECT_EQ(StrToSizeType("kb", sizeTypeGB), sizeTypeGB);
    EXPECT_EQ(StrToSizeType(" KB", sizeTypeGB), sizeTypeGB);
    EXPECT_EQ(StrToSizeType("", sizeTypeTB), sizeTypeTB);
}

TEST(QRLBasicConversions, BooleansAsNumbersAndText)
{
    EXPECT_EQ(BoolToInt(true), 1);
    EXPECT_EQ(BoolToInt(false), 0);
    EXPECT_EQ(BoolToStr01(true), "1");
    EXPECT_EQ(BoolToStr01(false), "0");
}

// Holds a StrArrayOf result made when the rows are built, next to the array it should equal.
struct StrArrayOfCase
{
    const char *tag;
    TStrArray result;
    TStrArray expected;
};

class StrArrayOfTest : public ::testing::TestWithParam<StrArrayOfCase>
{
};

TEST_P(StrArrayOfTest, LeavesOutOnlyTheNulText)
{
    EXPECT_EQ(GetParam().result, GetParam().expected);
}

// kNulText marks a slot to leave out, while an empty text is kept, and so is a two-byte text that
// begins with 'a' and ends in a NUL byte.
INSTANTIATE_TEST_SUITE_P(
    QRLBasic, StrArrayOfTest,
    ::testing::Values(StrArrayOfCase{"empty_text_kept", StrArrayOf("a", "", "b"), {"a", "", "b"}},
                      StrArrayOfCase{"one", StrArrayOf("a"), {"a"}},
                      StrArrayOfCase{"nul_only", StrArrayOf(kNulText), {}},
                      StrArrayOfCase{"nul_in_middle", StrArrayOf("a", kNulText, "b"), {"a", "b"}},
                      StrArrayOfCase{"nul_inside_longer_text_kept",
                                     StrArrayOf(std::string("a\0", 2)),
                                     {std::string("a\0", 2)}},
                      StrArrayOfCase{"thirty",
                                     StrArrayOf("1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                                "11", "12", "13", "14", "15", "16", "17", "18",
                                                "19", "20", "21", "22", "23", "24", "25", "26",
                                                "27", "28", "29", "30"),
                                     {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                      "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
                                      "21", "22", "23", "24", "25", "26", "27", "28", "29", "30"}}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST(QRLBasicArrays, AppendersReturnIndexOrLength)
{
    TStrArray arr = {"x"};
    EXPECT_EQ(AppendStr(arr, "y"), 1);
    // Appending "z" twice returns the new length 4, not an index, and a count of 0 or below adds
    // nothing.
    EXPECT_EQ(AppendStrRepeated(arr, "z", 2), 4);
    EXPECT_EQ(AppendStrRepeated(arr, "z", -1), 4);
    EXPECT_EQ(AppendStrRepeated(arr, "z", 0), 4);
    EXPECT_EQ(arr, (TStrArray{"x", "y", "z", "z"}));

    TIntArray ints;
    EXPECT_EQ(AppendInt(ints, 7), 0);
    EXPECT_EQ(AppendInt(ints, 8), 1);

    TStrArray2D table = {{"a", "b"}};
    // AppendRowWithCell returns the new row's index, while AppendRow2D also takes an empty row and
    // reports true.
    EXPECT_EQ(AppendRowWithCell(table, "c"), 1);
    EXPECT_TRUE(AppendRow2D(table, {}));
    EXPECT_TRUE(AppendRow2D(table, {"d", "e"}));
    EXPECT_EQ(table, (TStrArray2D{{"a", "b"}, {"c"}, {}, {"d", "e"}}));
}

TEST(QRLBasicArrays, FillersReplaceContent)
{
    TIntArray ints = {1, 2, 3};
    // Replaces the old contents with the single value 9.
    IntArrayOfOne(9, ints);
    EXPECT_EQ(ints, (TIntArray{9}));
    FillIntArray(2, -1, ints);
    EXPECT_EQ(ints, (TIntArray{-1, -1}));
    // A negative count gives an empty array.
    FillIntArray(-3, 5, ints);
    EXPECT_TRUE(ints.empty());

    TIntArray2D grid = {{1}};
    // Gives two rows of three cells, all 4, replacing the old one-cell grid.
    FillIntArray2D(2, 3, 4, grid);
    EXPECT_EQ(grid, (TIntArray2D{{4, 4, 4}, {4, 4, 4}}));

    TBooleanArray flags;
    FillBooleanArray(3, true, flags);
    EXPECT_EQ(flags, (TBooleanArray{1, 1, 1}));
}

TEST(QRLBasicArrays, AddToSignedValuesSkipsZero)
{
    // Only values with the given sign change: 10 goes to 3 only, -1 goes to -2 only, and 0 is
    // never touched.
    TIntArray ints = {-2, 0, 3};
    EXPECT_TRUE(AddToPositiveValues(ints, 10));
    EXPECT_EQ(ints, (TIntArray{-2, 0, 13}));
    EXPECT_TRUE(AddToNegativeValues(ints, -1));
    EXPECT_EQ(ints, (TIntArray{-3, 0, 13}));
}

} // namespace
} // namespace zarnic
