/*
 * Tests the natural text comparison, the byte sort keys that must order texts the same way, and
 * TVirtualListView's sorting and filtering. The fixture builds a list with a string, an integer
 * and a dynamic column. It records the OnSortingDone and OnChange callbacks in a log string. It
 * can refill the items with IDs that start at 1. Each test reads the result two ways: order() and
 * names() walk the Items array, while shownNames() reads the rows of the model. Comparing the two
 * shows whether the view follows the array and the active filter.
 */
#include "controls/VirtualListView.h"
#include "base/GuardedSort.h"

#include "platform/QtText.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

// Reduces a comparison result to -1, 0 or 1 so that only its sign is checked: 7 gives 1 - 0 = 1,
// and -3 gives 0 - 1 = -1.
int sign(int AValue)
{
    return (AValue > 0) - (AValue < 0);
}

// ---- The natural comparison ----

struct NaturalCase
{
    // Names the test instance, so each case needs a unique tag made of characters that gtest
    // allows in a name.
    const char *tag;
    const char *a;
    const char *b;
    bool ignoreCase;
    // The sign expected from comparing a with b.
    int expected;
};

class CompareTextNaturalTest : public ::testing::TestWithParam<NaturalCase>
{
};

TEST_P(CompareTextNaturalTest, ComparesRunsOfDigitsAsNumbers)
{
    const NaturalCase &c = GetParam();
    // The third argument is false in every call in this file.
    EXPECT_EQ(sign(CompareTextNatural(c.a, c.b, false, c.ignoreCase)), c.expected);
    // Swapping the texts must negate the sign, so each case also checks antisymmetry.
    EXPECT_EQ(sign(CompareTextNatural(c.b, c.a, false, c.ignoreCase)), -c.expected);
}

// Each case pins one rule. For example, "x9" sorts before "x10" because the digit runs are
// compared as the numbers 9 and 10, although the byte '9' is greater than '1'. "007" and "7" have
// the same value, and the leading zeros put "007" first. "LengthDecidesWhenOneTextEnds" expects 1
// because "   a" is 4 long against 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareTextNaturalTest,
    ::testing::Values(NaturalCase{"NineBeforeTen", "x9", "x10", false, -1},
                      NaturalCase{"TenBeforeHundred", "x10", "x100", false, -1},
                      NaturalCase{"BothEmpty", "", "", false, 0},
                      NaturalCase{"EmptyFirst", "", "a", false, -1},
                      NaturalCase{"LeadingZerosFirst", "007", "7", false, -1},
                      NaturalCase{"BlanksCountWithDigits", " 7", "7", false, -1},
                      NaturalCase{"DigitsBeforeLetters", "1", "a", false, -1},
                      NaturalCase{"CaseMattersWithoutIgnoreCase", "B", "b", false, -1},
                      NaturalCase{"CaseOnlyIsEqual", "b", "B", true, 0},
                      NaturalCase{"ShorterWhenRunsEnd", "a", "a1", false, -1},
                      NaturalCase{"LengthDecidesWhenOneTextEnds", "   a", "a1", false, 1},
                      NaturalCase{"LengthDecidesEqualRuns", "a", "   a", false, -1},
                      NaturalCase{"HugeNumbersDoNotOverflow", "n99999999999999999999",
                                  "n100000000000000000000", false, -1},
                      NaturalCase{"Utf8UpperCase", "äx", "ÄX", true, 0}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

// A sort stays inside the list when the comparison is irreflexive and antisymmetric, as it is
// over any texts. Skipped blanks count only in the lengths once one text has ended, so only
// texts that skip none are ordered transitively.
TEST(CompareTextNatural, OrdersConsistently)
{
    // The texts mix blanks before and after digits, leading zeros, case and UTF-8, so that every
    // rule meets every other rule.
    const std::vector<std::string> texts = {
        "",  "a", "A",  "a1",  "a01",  "a0xyz", "   a", "a 1", "a1b", "1", "01",  " 1",
        "b", "B", "x9", "x10", "x100", "9x",    "ab",   "a b", "ä",   "Ä", "007", "7", "1 a"};
    // True when a blank stands at the start or right after a digit, which are the blanks the
    // comparison skips. " 1" and "1 a" qualify, while "a b" does not because its blank follows a
    // letter.
    auto skipsBlanks = [](const std::string &AText) {
        for (size_t i = 0; i < AText.size(); ++i)
            if (AText[i] == ' ' && (i == 0 || (AText[i - 1] >= '0' && AText[i - 1] <= '9')))
                return true;
        return false;
    };
    // Each property is checked with case respected and with case ignored.
    for (bool ignoreCase : {false, true}) {
        auto less = [&](const std::string &A, const std::string &B) {
            return CompareTextNatural(A, B, false, ignoreCase) < 0;
        };
        // Under ignoreCase, "b" and "B" count as equal here even though they are different
        // strings.
        auto equal = [&](const std::string &A, const std::string &B) {
            return !less(A, B) && !less(B, A);
        };
        for (const std::string &a : texts) {
            // Irreflexive: no text is less than itself.
            EXPECT_FALSE(less(a, a)) << a;
            for (const std::string &b : texts) {
                // Antisymmetry is checked over every pair, including texts that skip blanks.
                EXPECT_EQ(sign(CompareTextNatural(a, b, false, ignoreCase)),
                          -sign(CompareTextNatural(b, a, false, ignoreCase)))
                    << a << " | " << b;
                // Transitivity of both less and equal is checked over all triples, 25 cubed per
                // case mode.
                for (const std::string &c : texts) {
                    // Triples that contain a blank-skipping text are left out, because their order
                    // can contradict itself.
                    if (skipsBlanks(a) || skipsBlanks(b) || skipsBlanks(c))
                        continue;
                    if (less(a, b) && less(b, c)) {
                        EXPECT_TRUE(less(a, c)) << a << " < " << b << " < " << c;
                    }
                    if (equal(a, b) && equal(b, c)) {
                        EXPECT_TRUE(equal(a, c)) << a << " = " << b << " = " << c;
                    }
                }
            }
        }
    }
}

// The byte keys decide every pair as the comparison of their texts does, also where a walk
// ends early and only the lengths tell the texts apart.
TEST(NaturalSortKeys, DecideEveryPairAsTheTexts)
{
    // Besides blanks, zeros and huge digit runs, the set holds high bytes and control bytes.
    // "\xFC" "a" is written as two literals so that the hex escape does not absorb the 'a'. The
    // embedded NUL is built with an explicit length of 3 so the string is not cut short at the
    // NUL.
    const std::vector<std::string> texts = {
        "",        " ",       "  ",     "a",      "A",       "a1",      "a01",     "a0xyz",
        "   a",    "  a",     "a 1",    "a  1",   "a 01",    "a1b",     "1",       "01",
        " 1",      "001",     "  01",   "b",      "x9",      "x10",     "x100",    "  x9",
        "9x",      "ab",      "a b",    "ab ",    "\xC3\xA4", "\xFC",    "\xFD",    "\xFE",
        "\xFF",    "\xFD\x01", "\xFC" "a", "\x01",   std::string("a\0b", 3), "a\x01",
        "1 a",     "1a",      "1 1",    "11",     "n99999999999999999999", "n100000000000000000000",
        "0",       "00",      " 0",     "0a",     "a9b",     "a10b",    "a9",      "a 9b"};
    std::vector<std::string> keys;
    for (const std::string &text : texts) {
        // Each key starts empty, so a key holds exactly the bytes appended for its own text.
        keys.emplace_back();
        AppendNaturalSortKey(keys.back(), text);
    }
    // Every ordered pair, each text with itself included, must get the same sign from the keys as
    // from the case-sensitive comparison.
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = 0; j < texts.size(); ++j)
            EXPECT_EQ(sign(CompareNaturalSortKeys(keys[i], keys[j])),
                      sign(CompareTextNatural(texts[i], texts[j], false, false)))
                << "\"" << texts[i] << "\" | \"" << texts[j] << "\"";
}

// ---- Sorting the list ----

class VirtualListViewSortTest : public ::testing::Test
{
protected:
    VirtualListViewSortTest()
    {
        // The string and integer columns both read data index 0 of their own cell kind. The
        // dynamic column reads index 1.
        list.AddColumn(vlvColCustomStr, 0, "Name", 100);
        list.AddColumn(vlvColCustomInt, 0, "Size", 80);
        list.AddColumn(vlvColCustomStrDynamic, 1, "Dynamic", 80);
        // Both callbacks append to log, so a test can check that each fired once and that sorting
        // was reported before the change.
        list.OnSortingDone = [this](QObject *) { log += "sorted;"; };
        list.OnChange = [this](QObject *) { log += "change;"; };
    }

    // Refills the list inside BeginUpdate/EndUpdate, clearing it first so that a refill replaces
    // the old items. The item at position i gets ID i + 1, one string cell and one integer cell.
    // The integer cell is 0 where ASizes is shorter than ANames.
    void fill(const std::vector<std::string> &ANames, const std::vector<int32_t> &ASizes = {})
    {
        list.BeginUpdate();
        list.ClearItems();
        for (size_t i = 0; i < ANames.size(); ++i)
            list.AddItem(static_cast<int32_t>(i) + 1, false, {ANames[i]},
                         {i < ASizes.size() ? ASizes[i] : 0});
        list.EndUpdate();
    }

    // The names in array order, ID after each: "x9:2 x10:1".
    std::string order() const
    {
        std::string result;
        for (const TVirtualListViewItem &item : list.Items)
            result +=
                (result.empty() ? "" : " ") + item.StrCells[0] + ":" + std::to_string(item.ID);
        return result;
    }

    // Like order() but without IDs, for tests that only care about the names.
    std::string names() const
    {
        std::string result;
        for (const TVirtualListViewItem &item : list.Items)
            result += (result.empty() ? "" : " ") + item.StrCells[0];
        return result;
    }

    // Reads the display text of column 0 from each row of the model, so it holds only the rows the
    // filter lets through, in view order.
    std::string shownNames() const
    {
        std::string result;
        for (int row = 0; row < list.model()->rowCount(); ++row)
            result += (result.empty() ? "" : " ") +
                      fromQString(list.model()->index(row, 0).data().toString());
        return result;
    }

    // Clicks 5 pixels inside the left edge of the section, in the header viewport's coordinates.
    // sectionViewportPosition already allows for horizontal scrolling.
    void clickHeader(int ASection)
    {
        QHeaderView *header = list.header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(ASection) + 5, 5));
    }

    TVirtualListView list;
    std::string log;
};

struct SortCase
{
    const char *tag;
    // The comparison mode set before sorting.
    TVirtualListViewSortType sortType;
    // The kind of cell sorted on. SortsTheItemArray always sorts data index 0.
    TVirtualListViewColumnType columnType;
    bool descending;
    std::vector<std::string> names;
    std::vector<int32_t> sizes;
    // The Items array after sorting, in the format of order().
    std::string expected;
};

class VirtualListViewSortCases : public VirtualListViewSortTest,
                                 public ::testing::WithParamInterface<SortCase>
{
};

TEST_P(VirtualListViewSortCases, SortsTheItemArray)
{
    const SortCase &c = GetParam();
    fill(c.names, c.sizes);
    // Each case sets its own sort type, so one case's mode never carries over into the next.
    list.SetSortType(c.sortType);
    list.SortItems(c.columnType, 0, c.descending);
    EXPECT_EQ(order(), c.expected);
    // One sort fires each callback exactly once, sorting first.
    EXPECT_EQ(log, "sorted;change;");
    // The model must show the array's new order.
    EXPECT_EQ(shownNames(), names());
}

// IntegersAscending traces as sizes 10, 9, 100 becoming 9 (b:2), 10 (a:1), 100 (c:3). Alphabetical
// compares bytes, so "x10" and "x100" come before "x9" because '1' < '9'. The CaseIgnored cases
// show that "b" and "B" keep their input order in either arrangement. EqualKeysKeepOrderDescending
// sorts the sizes 1, 2, 1, 2 and puts b then d first: items with equal keys keep their input order
// even when descending.
INSTANTIATE_TEST_SUITE_P(Cases, VirtualListViewSortCases,
                         ::testing::Values(SortCase{"IntegersAscending",
                                                    vlvSortTypeNatural,
                                                    vlvColCustomInt,
                                                    false,
                                                    {"a", "b", "c"},
                                                    {10, 9, 100},
                                                    "b:2 a:1 c:3"},
                                           SortCase{"IntegersDescending",
                                                    vlvSortTypeNatural,
                                                    vlvColCustomInt,
                                                    true,
                                                    {"a", "b", "c"},
                                                    {10, 9, 100},
                                                    "c:3 a:1 b:2"},
                                           SortCase{"NegativeIntegers",
                                                    vlvSortTypeNatural,
                                                    vlvColCustomInt,
                                                    false,
                                                    {"a", "b", "c"},
                                                    {0, -5, 3},
                                                    "b:2 a:1 c:3"},
                                           SortCase{"Natural",
                                                    vlvSortTypeNatural,
                                                    vlvColCustomStr,
                                                    false,
                                                    {"x10", "x9", "x100"},
                                                    {},
                                                    "x9:2 x10:1 x100:3"},
                                           SortCase{"NaturalDescending",
                                                    vlvSortTypeNatural,
                                                    vlvColCustomStr,
                                                    true,
                                                    {"x10", "x9", "x100"},
                                                    {},
                                                    "x100:3 x10:1 x9:2"},
                                           SortCase{"Alphabetical",
                                                    vlvSortTypeAlphabetical,
                                                    vlvColCustomStr,
                                                    false,
                                                    {"x10", "x9", "x100"},
                                                    {},
                                                    "x10:1 x100:3 x9:2"},
                                           SortCase{"SystemCollation",
                                                    vlvSortTypeSystem,
                                                    vlvColCustomStr,
                                                    false,
                                                    {"b2", "A10", "a9", "c"},
                                                    {},
                                                    "a9:3 A10:2 b2:1 c:4"},
                                           SortCase{"CaseIgnoredKeepsOrder",
                                                    vlvSortTypeNatural,
                                                    vlvColCustomStr,
                                                    false,
                                                    {"b", "B"},
                                                    {},
                                                    "b:1 B:2"},
                                           SortCase{"CaseIgnoredKeepsOrderReversed",
                                                    vlvSortTypeNatural,
                                                    vlvColCustomStr,
                                                    false,
                                                    {"B", "b"},
                                                    {},
                                                    "B:1 b:2"},
                                           SortCase{"EqualKeysKeepOrderDescending",
                                                    vlvSortTypeNatural,
                                                    vlvColCustomInt,
                                                    true,
                                                    {"a", "b", "c", "d"},
                                                    {1, 2, 1, 2},
                                                    "b:2 d:4 a:1 c:3"}),
                         [](const auto &AInfo) { return std::string(AInfo.param.tag); });

// The natural sort gives the comparison's order, in both directions and with equal texts kept
// in place.
TEST_F(VirtualListViewSortTest, NaturalSortKeepsTheComparisonsOrder)
{
    // Holds "a01" twice, plus texts that skip blanks. The reference sort therefore has to tolerate
    // an order that is not transitive.
    const std::vector<std::string> texts = {"a0xyz",
                                            "x10",
                                            "   a",
                                            "a1",
                                            "007",
                                            "a01",
                                            "",
                                            "7",
                                            " 1",
                                            "a b",
                                            "ab",
                                            "1",
                                            "a",
                                            "x9",
                                            "9x",
                                            "\xFE",
                                            "\xFD",
                                            "\xFF",
                                            "\xFC" "a",
                                            "a 1",
                                            "a1b",
                                            "01",
                                            "x100",
                                            "a01",
                                            std::string("a\0b", 3),
                                            "B",
                                            "b",
                                            "n99999999999999999999",
                                            "n100000000000000000000",
                                            "a 01",
                                            "a  1"};
    // Case is respected here so that the list matches the reference comparison, whose ignoreCase
    // argument is false.
    list.SetSortIgnoreCase(false);
    for (bool descending : {false, true}) {
        // Each pass refills, so both directions start from the same input order and the same IDs.
        fill(texts);
        list.SortItems(vlvColCustomStr, 0, descending);
        std::vector<std::pair<std::string, int32_t>> expected;
        for (size_t i = 0; i < texts.size(); ++i)
            expected.emplace_back(texts[i], static_cast<int32_t>(i) + 1);
        // Blanks make this set's order contradict itself: the reference sorts as safely.
        GuardedStableSort(expected.begin(), expected.end(), [&](const auto &A, const auto &B) {
            const int32_t result = CompareTextNatural(A.first, B.first, false, false);
            // Descending tests result > 0 rather than negating the ascending test, so equal texts
            // stay in input order in both directions.
            return descending ? result > 0 : result < 0;
        });
        // IDs are compared rather than texts because the duplicate "a01" entries can only be told
        // apart by ID.
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(list.Items[i].ID, expected[i].second) << i << (descending ? " down" : " up");
    }
}

TEST_F(VirtualListViewSortTest, FixedBottomRowsStayInPlace)
{
    fill({"total", "c", "a", "b", "sum"});
    // With one fixed bottom row, "sum" keeps its place and only the four rows above it are sorted.
    list.SetFixedRowsBottom(1);
    list.SortAscending(vlvColCustomStr, 0);
    EXPECT_EQ(names(), "a b c total sum");
    // Nine fixed rows is more than the five items, so the descending sort moves nothing, yet both
    // callbacks still fire.
    list.SetFixedRowsBottom(9);
    log.clear();
    list.SortDescending(vlvColCustomStr, 0);
    EXPECT_EQ(names(), "a b c total sum");
    EXPECT_EQ(log, "sorted;change;");
}

TEST_F(VirtualListViewSortTest, ColumnsWithoutCellsAndShortListsAreNotSorted)
{
    fill({"b", "a"});
    // Neither a dynamic column nor vlvColNone has cells to sort by, so the order stays "b a".
    list.SortAscending(vlvColCustomStrDynamic, 1);
    list.SortAscending(vlvColNone, 0);
    EXPECT_EQ(names(), "b a");
    fill({"b"});
    list.SortAscending(vlvColCustomStr, 0);
    // None of the three calls fired a callback, including the sort of a one-item list.
    EXPECT_EQ(log, "");
}

TEST_F(VirtualListViewSortTest, RandomOrderKeepsEveryItemAndAnnouncesItself)
{
    std::vector<std::string> many;
    for (int i = 0; i < 200; ++i)
        many.push_back(std::to_string(i));
    fill(many);
    list.SetSortType(vlvSortTypeRandom);
    // The random sort reorders even on the dynamic column, which is not sorted otherwise.
    list.SortAscending(vlvColCustomStrDynamic, 1);
    EXPECT_EQ(log, "sorted;change;");
    std::vector<int32_t> ids;
    for (const TVirtualListViewItem &item : list.Items)
        ids.push_back(item.ID);
    // With 200 items, a shuffle that came out in ascending order is vanishingly unlikely.
    EXPECT_FALSE(std::is_sorted(ids.begin(), ids.end()));
    // Sorted back, the IDs must be exactly 1 to 200, so the shuffle neither dropped nor repeated
    // an item.
    std::sort(ids.begin(), ids.end());
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(ids[static_cast<size_t>(i)], i + 1);
}

TEST_F(VirtualListViewSortTest, HeaderClicksSortAscendingThenDescending)
{
    // The list is shown and given a size so that the header sections have positions to click.
    list.resize(400, 300);
    list.show();
    fill({"x10", "x9", "x100"}, {3, 1, 2});
    list.SetMultiSelect(true);
    list.selectAll();
    // The first click sorts ascending and also clears the selection made just before.
    clickHeader(0);
    EXPECT_EQ(names(), "x9 x10 x100");
    EXPECT_FALSE(list.HasSelection());
    clickHeader(0);
    EXPECT_EQ(names(), "x100 x10 x9");
    // By size, with x10 = 3, x9 = 1 and x100 = 2, the ascending order is x9 x100 x10.
    clickHeader(1);
    EXPECT_EQ(names(), "x9 x100 x10");
    // One direction flag for all columns: back on the first column the sort is descending.
    clickHeader(0);
    EXPECT_EQ(names(), "x100 x10 x9");
    list.SetAllowSortingColumnHeaders(false);
    log.clear();
    // With header sorting turned off, a click leaves the order and the log untouched.
    clickHeader(0);
    EXPECT_EQ(names(), "x100 x10 x9");
    EXPECT_EQ(log, "");
}

// ---- Filters ----

struct FilterCase
{
    const char *tag;
    std::vector<TVirtualListViewFilterRec> filters;
    // Names of the shown rows after filtering, in the format of shownNames().
    std::string shown;
};

class VirtualListViewFilterCases : public VirtualListViewSortTest,
                                   public ::testing::WithParamInterface<FilterCase>
{
};

// Builds a filter on the string column. Data index and value kind keep the record's defaults.
TVirtualListViewFilterRec textFilter(int32_t AMode, const std::string &AValue)
{
    TVirtualListViewFilterRec filter;
    filter.ColumnType = vlvColCustomStr;
    filter.TextValue = AValue;
    filter.CompareMode = AMode;
    return filter;
}

TVirtualListViewFilterRec numberFilter(TVirtualListViewColumnType AType, int32_t AMode,
                                       int32_t AValue)
{
    TVirtualListViewFilterRec filter;
    filter.ColumnType = AType;
    filter.IntValue = AValue;
    filter.CompareMode = AMode;
    // Number filters in these cases use value kind 1, while text filters keep the default.
    filter.ValueKind = 1;
    return filter;
}

TEST_P(VirtualListViewFilterCases, ShowsTheItemsTheLastApplicableFilterShows)
{
    // The names and sizes are chosen so that each mode gives a distinct set of rows: size 2 picks
    // "error" and "warning OK", and "Ok" differs from "OK" only by case.
    fill({"OK", "error", "OK", "warning OK", "Ok"}, {1, 2, 3, 2, 5});
    // Turning the filter on and adding filters are grouped into one update.
    list.BeginFilterUpdate();
    list.SetFilterOn(true);
    for (const TVirtualListViewFilterRec &f : GetParam().filters)
        list.AddFilter(f.ColumnType, f.DataIndex, f.TextValue, f.IntValue, f.CompareMode,
                       f.ValueKind);
    list.EndFilterUpdate();
    EXPECT_EQ(shownNames(), GetParam().shown);
    // The row count the view reports must equal the number of filtered indexes.
    EXPECT_EQ(list.RowCount(), static_cast<int32_t>(list.FilteredIndexes.size()));
}

// Modes 0 to 3 mean equal, not equal, contains and starts with, as the tags show. With the filter
// on and no filters, nothing is shown. A number filter on a text column shows nothing by itself.
// After a text filter, however, the text filter's "Ok" result stands, since the number filter does
// not apply to that column.
INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualListViewFilterCases,
    ::testing::Values(
        FilterCase{"NoFilterHidesAll", {}, ""}, FilterCase{"Equal", {textFilter(0, "OK")}, "OK OK"},
        FilterCase{"NotEqual", {textFilter(1, "OK")}, "error warning OK Ok"},
        FilterCase{"ContainsIsCaseSensitive", {textFilter(2, "OK")}, "OK OK warning OK"},
        FilterCase{"StartsWith", {textFilter(3, "O")}, "OK OK Ok"},
        FilterCase{"EmptyValueIsNeverContained", {textFilter(2, "")}, ""},
        FilterCase{
            "LastFilterDecides", {textFilter(0, "OK"), textFilter(1, "OK")}, "error warning OK Ok"},
        FilterCase{"NumberEqual", {numberFilter(vlvColCustomInt, 0, 2)}, "error warning OK"},
        FilterCase{"NumberNotEqual", {numberFilter(vlvColCustomInt, 1, 2)}, "OK OK Ok"},
        FilterCase{"NumberFilterOnTextColumn", {numberFilter(vlvColCustomStr, 0, 2)}, ""},
        FilterCase{"NumberFilterOnTextColumnThenText",
                   {textFilter(0, "Ok"), numberFilter(vlvColCustomStr, 0, 2)},
                   "Ok"}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST_F(VirtualListViewSortTest, FilterOnOffAndClearShowRowsAgain)
{
    fill({"a", "b", "a"});
    // A filter added while filtering is off hides nothing until SetFilterOn(true).
    list.AddTextFilter(vlvColCustomStr, 0, "a", 0);
    EXPECT_EQ(shownNames(), "a b a");
    list.SetFilterOn(true);
    EXPECT_EQ(shownNames(), "a a");
    list.SetFilterOn(false);
    EXPECT_EQ(shownNames(), "a b a");
    list.SetFilterOn(true);
    // ClearFilters also turns filtering off and empties the filtered indexes.
    list.ClearFilters();
    EXPECT_FALSE(list.FilterOn());
    EXPECT_TRUE(list.Filters().empty());
    EXPECT_TRUE(list.FilteredIndexes.empty());
    EXPECT_EQ(shownNames(), "a b a");
}

TEST_F(VirtualListViewSortTest, SortingWithTheFilterOnFiltersTheNewOrder)
{
    fill({"b1", "a", "b2", "c", "b0"});
    list.AddTextFilter(vlvColCustomStr, 0, "b", 3);
    list.SetFilterOn(true);
    EXPECT_EQ(shownNames(), "b1 b2 b0");
    // After sorting, the array reads a b0 b1 b2 c, and the filter is applied again to the new
    // order.
    list.SortAscending(vlvColCustomStr, 0);
    EXPECT_EQ(shownNames(), "b0 b1 b2");
    // Row 0 shows b0, which now sits at array position 1.
    EXPECT_EQ(list.RowToItemIndex(0), 1);
}

TEST_F(VirtualListViewSortTest, DeletingWithTheFilterOnRemovesTheShownItems)
{
    fill({"keep", "x1", "keep", "x2", "x3"});
    list.AddTextFilter(vlvColCustomStr, 0, "x", 3);
    list.SetFilterOn(true);
    list.SetMultiSelect(true);
    // Rows 0 and 2 are shown rows, x1 and x3, not array positions.
    for (int row : {0, 2})
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.DeleteSelectedItems();
    // Only the two selected shown items are deleted. Items the filter hides are kept, and x2 stays
    // visible.
    EXPECT_EQ(names(), "keep keep x2");
    EXPECT_EQ(shownNames(), "x2");
}

} // namespace
