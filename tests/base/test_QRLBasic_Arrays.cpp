/*
 * Tests the array helpers: finding strings by substring, exact or wildcard match, removing
 * duplicate integers, sorting strings, integers and int-string pairs, splitting text at a set of
 * characters, summing, filling down or clearing repeated table cells, and reading integer lists.
 * Most cases are table-driven. Each row struct holds a tag that names the generated test, the
 * arguments, and the expected result, and a single TEST_P passes the row straight to the function
 * under test. The plain TESTs cover cases a row cannot express, such as output order that depends
 * on input size, integer wrap-around, round trips and the size cap on integer lists.
 */
#include "base/QRLBasic.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// One IndexOfStr case. ExactMatch asks for equality with a whole element; otherwise S must occur
// inside an element. AlsoReverse also accepts an element that occurs inside S. Expected is the
// first matching index, or -1.
struct IndexRow
{
    const char *Tag;
    std::string S;
    bool ExactMatch;
    bool IgnoreCase;
    TStrArray Arr;
    bool AlsoReverse;
    int32_t Expected;
};

class IndexOfStrTable : public ::testing::TestWithParam<IndexRow>
{
};

TEST_P(IndexOfStrTable, Finds)
{
    const IndexRow &r = GetParam();
    EXPECT_EQ(IndexOfStr(r.S, r.ExactMatch, r.IgnoreCase, r.Arr, r.AlsoReverse), r.Expected);
}

// "ab" occurs inside "xabx", so a containment search stops at index 0 before it reaches the exact
// "ab" at 1. "bc" is found in "abc" only with AlsoReverse, and never under ExactMatch. An empty S
// is contained in nothing, not even an empty element, but it exactly equals an empty element.
// Ignore-case treats the two UTF-8 byte pairs in utf8_case as equal.
INSTANTIATE_TEST_SUITE_P(
    Arrays, IndexOfStrTable,
    ::testing::Values(IndexRow{"exact", "ab", true, false, {"xabx", "ab"}, false, 1},
                      IndexRow{"contained", "ab", false, false, {"xabx", "ab"}, false, 0},
                      IndexRow{"exact_ignore_case", "AB", true, true, {"xabx", "ab"}, false, 1},
                      IndexRow{
                          "contained_ignore_case", "AB", false, true, {"xabx", "ab"}, false, 0},
                      IndexRow{"case_matters", "AB", true, false, {"xabx", "ab"}, false, -1},
                      IndexRow{"no_reverse", "abc", false, false, {"x", "bc"}, false, -1},
                      IndexRow{"reverse", "abc", false, false, {"x", "bc"}, true, 1},
                      IndexRow{"reverse_ignore_case", "ABC", false, true, {"x", "bC"}, true, 1},
                      IndexRow{"exact_never_reverse", "abc", true, false, {"x", "bc"}, true, -1},
                      IndexRow{"empty_contained_nowhere", "", false, false, {"", "a"}, true, -1},
                      IndexRow{"empty_exact", "", true, false, {"a", "", ""}, false, 1},
                      IndexRow{"utf8_case", "\xC3\xA4", true, true, {"\xC3\x84"}, false, 0},
                      IndexRow{"empty_array", "a", false, false, {}, true, -1}),
    [](const auto &info) { return std::string(info.param.Tag); });

// One IndexOfWildMatch case. With ArrayHoldsPatterns set, each element is a pattern tested against
// S; otherwise S is the pattern tested against each element. Expected is the first matching index,
// or -1.
struct WildRow
{
    const char *Tag;
    std::string S;
    bool IgnoreCase;
    bool ArrayHoldsPatterns;
    TStrArray Arr;
    int32_t Expected;
};

class WildMatchTable : public ::testing::TestWithParam<WildRow>
{
};

TEST_P(WildMatchTable, Matches)
{
    const WildRow &r = GetParam();
    EXPECT_EQ(IndexOfWildMatch(r.S, r.IgnoreCase, r.ArrayHoldsPatterns, r.Arr), r.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Arrays, WildMatchTable,
    ::testing::Values(WildRow{"patterns_in_array", "TXT", false, true, {"DOC", "T?T"}, 1},
                      WildRow{"pattern_given", "*.txt", false, false, {"a.doc", "b.txt"}, 1},
                      WildRow{"case_sensitive", "txt", false, true, {"T?T"}, -1},
                      WildRow{"ignore_case", "txt", true, true, {"T?T"}, 0},
                      WildRow{"star_matches_empty", "", false, true, {"a", "**"}, 1},
                      WildRow{"equal_empty_texts", "", false, true, {""}, 0},
                      WildRow{"empty_pattern", "a", false, true, {""}, -1},
                      WildRow{"question_needs_a_byte", "ab", false, true, {"ab?"}, -1},
                      WildRow{"star_in_middle", "abcXdef", false, true, {"abc*def"}, 0},
                      WildRow{"backtracking", "aXbXc", false, true, {"a*b*c", "x"}, 0},
                      WildRow{
                          "star_then_suffix", "mississippi", false, true, {"*sip*", "m*s*i"}, 0},
                      WildRow{"trailing_text_unmatched", "abcd", false, true, {"*c"}, -1},
                      WildRow{"question_is_one_byte", "\xC3\xA4", false, true, {"?", "??"}, 1}),
    [](const auto &info) { return std::string(info.param.Tag); });

// The pattern has eight stars before a 'b' that the text lacks, so the result is -1. The test
// finishes in reasonable time only if the matcher does not try every way of splitting 5000 bytes
// among the stars.
TEST(Arrays, WildMatchDoesNotBlowUp)
{
    const std::string text(5000, 'a');
    EXPECT_EQ(IndexOfWildMatch(text, false, true, {"*a*a*a*a*a*a*a*a*b"}), -1);
}

// The conversion keeps duplicates, empty strings and their order.
TEST(Arrays, StrArrayToStringListCopiesAll)
{
    const TStrArray arr{"b", "", "b"};
    EXPECT_EQ(StrArrayToStringList(arr), arr);
}

// Short inputs keep the order of first occurrence, but the 150-element input below comes back
// sorted ascending, so the output order depends on the input size.
TEST(Arrays, UniqueIntArrayBySize)
{
    EXPECT_EQ(UniqueIntArray({3, 1, 3, 2, 1}), (TIntArray{3, 1, 2}));
    EXPECT_TRUE(UniqueIntArray({}).empty());
    // Values run from 74 down to 0, each pushed twice, giving 150 elements.
    TIntArray big;
    for (int v = 74; v >= 0; --v) {
        big.push_back(v);
        big.push_back(v);
    }
    TIntArray ascending(75);
    for (int v = 0; v < 75; ++v)
        ascending[static_cast<size_t>(v)] = v;
    EXPECT_EQ(UniqueIntArray(big), ascending);
    // 74 elements still keep the order of first occurrence.
    TIntArray small(big.begin(), big.begin() + 74);
    // The first 74 elements are the pairs for 74 down to 38, which leaves 37 distinct values in
    // descending first-occurrence order.
    const TIntArray result = UniqueIntArray(small);
    ASSERT_EQ(result.size(), 37u);
    EXPECT_EQ(result.front(), 74);
    EXPECT_EQ(result.back(), 38);
}

// Replacement acts on every occurrence inside each element. Trimming strips spaces, tabs, CR and
// LF from both ends but keeps the UTF-8 bytes. Neither step removes the empty element.
TEST(Arrays, ReplaceAndTrimKeepLengthAndOrder)
{
    TStrArray arr{" a-b ", "--", "", "\t\xC3\xA4\r\n"};
    ReplaceAllInArray(arr, "-", "+");
    EXPECT_EQ(arr, (TStrArray{" a+b ", "++", "", "\t\xC3\xA4\r\n"}));
    TrimArray(arr);
    EXPECT_EQ(arr, (TStrArray{"a+b", "++", "", "\xC3\xA4"}));
}

// Without ignore-case the order is by byte value: upper-case ASCII comes before lower-case, and a
// prefix comes before its longer strings ("a" < "ab" < "b"). The Desc variant gives the exact
// reverse.
TEST(Arrays, SortStrArrayPlainOrder)
{
    TStrArray arr{"b", "A", "a", "B"};
    SortStrArray(arr, false);
    EXPECT_EQ(arr, (TStrArray{"A", "B", "a", "b"}));

    arr = {"ab", "a", "b"};
    SortStrArray(arr, false);
    EXPECT_EQ(arr, (TStrArray{"a", "ab", "b"}));
    SortStrArrayDesc(arr, false);
    EXPECT_EQ(arr, (TStrArray{"b", "ab", "a"}));

    // Bytes compare unsigned: UTF-8 letters sort after ASCII.
    arr = {"\xC3\xA4", "z", "a"};
    SortStrArray(arr, false);
    EXPECT_EQ(arr, (TStrArray{"a", "z", "\xC3\xA4"}));
}

// Under ignore-case, "A"/"a" and "B"/"b" compare equal and their relative order is not fixed. So
// the test checks only where each pair lands, using min and max.
TEST(Arrays, SortStrArrayIgnoreCaseKeepsElements)
{
    TStrArray arr{"b", "A", "a", "B"};
    SortStrArray(arr, true);
    ASSERT_EQ(arr.size(), 4u);
    EXPECT_EQ(std::min(arr[0], arr[1]), "A");
    EXPECT_EQ(std::max(arr[0], arr[1]), "a");
    EXPECT_EQ(std::min(arr[2], arr[3]), "B");
    EXPECT_EQ(std::max(arr[2], arr[3]), "b");

    // In the descending ignore-case sort the two non-ASCII strings come first, and their order
    // relative to each other is not checked. "B" and "a" end up last, in case-folded order.
    arr = {"\xC3\xA4", "B", "\xC3\x84", "a"};
    SortStrArrayDesc(arr, true);
    EXPECT_EQ(arr[3], "a");
    EXPECT_EQ(arr[2], "B");
}

TEST(Arrays, SortsAgreeWithStandardOrderOnRandomData)
{
    // The fixed seed gives the same data on every run. Lengths from 0 to 199 include the empty
    // array.
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        const size_t n = rng() % 200;
        TStrArray texts(n);
        TIntArray ints(n);
        for (size_t i = 0; i < n; ++i) {
            // Each text is one to three copies of one letter from a to d, so duplicates are common
            // and ties get sorted too.
            texts[i] = std::string(1 + rng() % 3, static_cast<char>('a' + rng() % 4));
            ints[i] = static_cast<int32_t>(rng() % 50) - 25;
        }
        TStrArray sortedTexts = texts;
        SortStrArray(sortedTexts, false);
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(sortedTexts, texts);
        SortStrArrayDesc(sortedTexts, false);
        // Sorting through reverse iterators gives descending order, to compare against
        // SortStrArrayDesc.
        std::sort(texts.rbegin(), texts.rend());
        EXPECT_EQ(sortedTexts, texts);
        TIntArray sortedInts = ints;
        SortIntArray(sortedInts);
        std::sort(ints.begin(), ints.end());
        EXPECT_EQ(sortedInts, ints);
    }
}

TEST(Arrays, SortIntArray)
{
    TIntArray arr{3, -1, 2, -5};
    SortIntArray(arr);
    EXPECT_EQ(arr, (TIntArray{-5, -1, 2, 3}));
    TIntArray one{9};
    SortIntArray(one);
    EXPECT_EQ(one, TIntArray{9});
    // Both ends of the int32 range have to land in place.
    TIntArray extremes{2147483647, -2147483647 - 1, 0};
    SortIntArray(extremes);
    EXPECT_EQ(extremes, (TIntArray{-2147483647 - 1, 0, 2147483647}));
}

TEST(Arrays, SortIntStrArrayByStrMovesPairs)
{
    // Pairs are ordered by Str in byte order ("A" is 0x41, before "b" and "c"), and each Int moves
    // with its string.
    TIntStrArray arr{{1, "b"}, {2, "A"}, {3, "c"}};
    SortIntStrArrayByStr(arr);
    ASSERT_EQ(arr.size(), 3u);
    EXPECT_EQ(arr[0].Int, 2);
    EXPECT_EQ(arr[0].Str, "A");
    EXPECT_EQ(arr[1].Int, 1);
    EXPECT_EQ(arr[2].Int, 3);
}

TEST(Arrays, SortRangeLeavesOutsideAlone)
{
    // Both bounds are inclusive: indices 1 to 3 (5, 3, 4) become 3, 4, 5, while 9 and 0 outside
    // the range stay where they are.
    TIntArray arr{9, 5, 3, 4, 0};
    SortIntArrayRange(arr, 1, 3);
    EXPECT_EQ(arr, (TIntArray{9, 3, 4, 5, 0}));
}

TEST(Arrays, ExplodeByCharSetEx)
{
    // The three flags are judged here only by their results. With all three set, items between ','
    // and ';' are trimmed and empty items are dropped. Clearing the third flag keeps the empty
    // item between ";;". Clearing the first two leaves " a " untrimmed. A blank text gives no
    // items when the first flag is set, and one empty item when it is cleared.
    const TCharSet set = CharSetOf(",;");
    EXPECT_EQ(ExplodeByCharSetEx(" a , b ;; c ", true, true, true, set),
              (TStrArray{"a", "b", "c"}));
    EXPECT_EQ(ExplodeByCharSetEx(" a , b ;; c ", true, true, false, set),
              (TStrArray{"a", "b", "", "c"}));
    EXPECT_EQ(ExplodeByCharSetEx(" a ,b", false, false, true, set), (TStrArray{" a ", "b"}));
    EXPECT_TRUE(ExplodeByCharSetEx("  ", true, true, false, set).empty());
    EXPECT_EQ(ExplodeByCharSetEx("  ", false, true, false, set), TStrArray{""});
}

// The sum wraps in 32 bits: INT32_MAX + 1 gives INT32_MIN. An empty array sums to 0.
TEST(Arrays, SumIntArrayWraps)
{
    EXPECT_EQ(SumIntArray({}), 0);
    EXPECT_EQ(SumIntArray({2147483647, 1}), -2147483647 - 1);
    EXPECT_EQ(SumIntArray({-3, 5, 1}), 3);
}

TEST(Arrays, FillDownAndClearRepeatedCells)
{
    // With true, an empty cell takes the value above it in the same column. A filled-in cell
    // passes its value on, so row three gets "x" by way of row two.
    TStrArray2D down{{"x", "y"}, {"", "z"}, {""}};
    FillDownEmptyCells2D(down, true);
    EXPECT_EQ(down, (TStrArray2D{{"x", "y"}, {"x", "z"}, {"x"}}));

    // With false, a cell equal to the cell above is cleared, and the comparison uses the value
    // above as it was before clearing. Row three's "x" still matches row two's original "x", even
    // though that cell has become empty.
    TStrArray2D up{{"x", "y"}, {"x", "z"}, {"x", "z"}};
    FillDownEmptyCells2D(up, false);
    EXPECT_EQ(up, (TStrArray2D{{"x", "y"}, {"", "z"}, {"", ""}}));

    // Clearing and filling down again gives the table back.
    const TStrArray2D full{{"a", "1", "p"}, {"a", "1", "q"}, {"b", "1", "q"}, {"b", "2", "q"}};
    TStrArray2D t = full;
    FillDownEmptyCells2D(t, false);
    // Row three keeps "b" because it differs from the "a" above, while its "1" and "q" repeat row
    // two and are cleared.
    EXPECT_EQ(t, (TStrArray2D{{"a", "1", "p"}, {"", "", "q"}, {"b", "", ""}, {"", "2", ""}}));
    FillDownEmptyCells2D(t, true);
    EXPECT_EQ(t, full);

    // Rows may differ in length. A cell with no cell above it in its column stays empty, and an
    // empty first row has nothing to take.
    TStrArray2D ragged{{"a"}, {"", ""}};
    FillDownEmptyCells2D(ragged, true);
    EXPECT_EQ(ragged, (TStrArray2D{{"a"}, {"a", ""}}));
    TStrArray2D single{{""}};
    FillDownEmptyCells2D(single, true);
    EXPECT_EQ(single, TStrArray2D{{""}});
}

// One ParseIntList case. PositiveOffset is added to values above zero, NegativeOffset to values
// below zero, and 0 gets neither.
struct ListRow
{
    const char *Tag;
    std::string Text;
    bool Sort;
    bool Unique;
    int32_t PositiveOffset;
    int32_t NegativeOffset;
    TIntArray Expected;
};

class ParseIntListTable : public ::testing::TestWithParam<ListRow>
{
};

TEST_P(ParseIntListTable, Reads)
{
    const ListRow &r = GetParam();
    EXPECT_EQ(ParseIntList(r.Text, r.Sort, r.Unique, r.PositiveOffset, r.NegativeOffset),
              r.Expected);
}

// Items are split at ',' and ';'. "a-b" expands to every value between its ends in ascending
// order, even when written high to low. Words and empty items are skipped. A range with a negative
// end is dropped whole, while a lone "-4" is read as a value. The "$", "0x" and "x" prefixes read
// hex. In offset_shifts_twice, 1 + (-5) = -4 is below zero, so the negative offset applies as
// well, giving -14. Sorting keeps duplicates unless Unique is also set. An oversized range is
// skipped and the other items are kept.
INSTANTIATE_TEST_SUITE_P(
    Arrays, ParseIntListTable,
    ::testing::Values(ListRow{"in_item_order", "3;1,2-4", false, false, 0, 0, {3, 1, 2, 3, 4}},
                      ListRow{"sorted", "3;1,2-4", true, false, 0, 0, {1, 2, 3, 3, 4}},
                      ListRow{"sorted_unique", "3;1,2-4", true, true, 0, 0, {1, 2, 3, 4}},
                      ListRow{
                          "unique_keeps_first_order", "3;1,2-4", false, true, 0, 0, {3, 1, 2, 4}},
                      ListRow{"descending_range", "9-7", false, false, 0, 0, {7, 8, 9}},
                      ListRow{"spaced_range", " 2 - 4 ", false, false, 0, 0, {2, 3, 4}},
                      ListRow{"one_value_range", "5-5", false, false, 0, 0, {5}},
                      ListRow{"empty", "", false, false, 0, 0, {}},
                      ListRow{"skips_words", "x, 5", false, false, 0, 0, {5}},
                      ListRow{"empty_items", ",,7,", false, false, 0, 0, {7}},
                      ListRow{"negative_value", "-4", false, false, 0, 0, {-4}},
                      ListRow{"no_negative_range_ends", "-5-3,3--1,1", false, false, 0, 0, {1}},
                      ListRow{"hex_items", "$10,0x2-x3", false, false, 0, 0, {16, 2, 3}},
                      ListRow{"offsets", "-2,0,2", false, false, 10, -10, {-12, 0, 12}},
                      ListRow{"offset_shifts_twice", "1", false, false, -5, -10, {-14}},
                      ListRow{"huge_range_skipped", "1-2000000000", false, false, 0, 0, {}},
                      ListRow{"huge_range_skipped_rest_kept",
                              "7,0-2147483647,1-3",
                              false,
                              false,
                              0,
                              0,
                              {7, 1, 2, 3}}),
    [](const auto &info) { return std::string(info.param.Tag); });

TEST(Arrays, ParseIntListCapsTheWholeList)
{
    // Exactly one million values still fit under the cap.
    const TIntArray full = ParseIntList("1-1000000", false, false, 0, 0);
    ASSERT_EQ(full.size(), 1000000u);
    EXPECT_EQ(full.back(), 1000000);
    // A second range would pass the cap: it is skipped, single values still count.
    const TIntArray capped = ParseIntList("1-999999,5-6,8", false, false, 0, 0);
    ASSERT_EQ(capped.size(), 1000000u);
    EXPECT_EQ(capped.back(), 8);
}

} // namespace
} // namespace zarnic
