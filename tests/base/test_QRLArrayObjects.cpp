/*
 * Checks the array objects that wrap plain arrays with lookups. These are integer arrays with
 * max-at and a wrapping sum, and string arrays searched with or without UTF-8 case. Also covered
 * are int-string pairs used as counters with an optional hash index, key-value lists that read and
 * write attribute text, and 2D string tables that grow on demand. Most tests call a sequence of
 * methods and compare Items or Lines directly.
 */
#include "base/QRLArrayObjects.h"
#include "base/QRLHashTables.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Flattens the items into std pairs, so whole lists compare with EXPECT_EQ.
Pairs pairsOf(const TKeyValueArrayObj &kv)
{
    Pairs out;
    for (const auto &item : kv.Items)
        out.emplace_back(item.Key, item.Value);
    return out;
}

TEST(IntArrayObj, SetMaxAtGrowsAndOnlyRaises)
{
    TIntArrayObj a;
    // Index 5 lies beyond the end, so the array first grows to six zeros, then 7 goes in last.
    a.SetMaxAt(5, 7);
    EXPECT_EQ(a.Count(), 6);
    EXPECT_EQ(a.Items, (TIntArray{0, 0, 0, 0, 0, 7}));
    a.SetMaxAt(5, 3);
    EXPECT_EQ(a.Items[5], 7);
    a.SetMaxAt(2, -4); // a 0 element takes the value even when it is lower
    EXPECT_EQ(a.Items[2], -4);
    a.SetMaxAt(2, -9);
    EXPECT_EQ(a.Items[2], -4);
    // The sum of 0, 0, -4, 0, 0, 7 is 3.
    EXPECT_EQ(a.Sum(), 3);
}

TEST(IntArrayObj, SumWrapsAndEmptyIsZero)
{
    TIntArrayObj a;
    EXPECT_EQ(a.Sum(), 0);
    // INT32_MAX plus 1 wraps to INT32_MIN, so the sum is a 32-bit wrapping add.
    a.Items = {2147483647, 1};
    EXPECT_EQ(a.Sum(), -2147483647 - 1);
}

TEST(StrArrayObj, IndexOfWithUtf8Case)
{
    TStrArrayObj s;
    s.Items = {"x", "\xC3\x84PFEL", "\xC3\xA4pfel"};
    // With true the case is ignored, and the first match is the capitalized text at index 1; with
    // false only the exact bytes at index 2 match.
    EXPECT_EQ(s.IndexOf("\xC3\xA4pfel", true), 1);
    EXPECT_EQ(s.IndexOf("\xC3\xA4pfel", false), 2);
    EXPECT_EQ(s.IndexOf("\xC3\xA4PFEL", false), -1);
    EXPECT_EQ(s.IndexOf("", true), -1);
    EXPECT_EQ(s.Count(), 3);
}

TEST(IntStrArrayObj, CountsOccurrences)
{
    TIntStrArrayObj c;
    // An absent string yields the given default.
    EXPECT_EQ(c.GetIntOf("x", 7), 7);
    c.IncIntOf("x", 1);
    c.IncIntOf("x", 1);
    c.IncIntOf("y", 1);
    c.IncIntOf("x", 1);
    EXPECT_EQ(c.GetIntOf("x", 0), 3);
    EXPECT_EQ(c.GetIntOf("y", 0), 1);
    EXPECT_EQ(c.GetIntOf("z", -1), -1);
    EXPECT_EQ(c.Items.size(), 2u);
    EXPECT_EQ(c.IndexOfStr("y"), 1);
    // Index 2 lies past both entries and reads as 0.
    EXPECT_EQ(c.GetIntAt(0), 3);
    EXPECT_EQ(c.GetIntAt(2), 0);
}

TEST(IntStrArrayObj, InsertAndAddBeyondTheEnd)
{
    TIntStrArrayObj c;
    // Adding at index 4 of an empty list first pads it with zero-and-empty entries.
    c.AddToIntAt(4, 2);
    ASSERT_EQ(c.Items.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.Items[i].Int, 0);
        EXPECT_EQ(c.Items[i].Str, "");
    }
    EXPECT_EQ(c.Items[4].Int, 2);
    c.AddToIntAt(4, 3);
    EXPECT_EQ(c.GetIntAt(4), 5);

    c.InsertAt(1, 9, "mid");
    ASSERT_EQ(c.Items.size(), 6u);
    EXPECT_EQ(c.Items[1].Str, "mid");
    EXPECT_EQ(c.Items[5].Int, 5);
    // Add returns the new entry's index, here 6.
    EXPECT_EQ(c.Add(1, "last"), 6);
}

TEST(IntStrArrayObj, HashedIndexFindsWhatAddEntered)
{
    TIntStrArrayObj c;
    c.UseHashIndex = true;
    EXPECT_EQ(c.IndexOfStr("a"), -1);
    for (int i = 0; i < 300; ++i)
        c.Add(i, "k" + std::to_string(i));
    EXPECT_EQ(c.IndexOfStr("k250"), 250);
    EXPECT_EQ(c.GetIntOf("k17", -1), 17);
    // The index object exists after the adds, so an entry can be planted in it directly.
    ASSERT_TRUE(c.HashIndex);
    // A stale answer (not below the count) counts as absent.
    IntStrHashIndexSet(*c.HashIndex, "ghost", 5000);
    EXPECT_EQ(c.IndexOfStr("ghost"), -1);
    c.IncIntOf("k3", 10);
    EXPECT_EQ(c.GetIntAt(3), 13);
}

TEST(KeyValueArrayObj, SetValueChangesFirstPairOnly)
{
    TKeyValueArrayObj kv;
    kv.Add("k", "1");
    kv.Add("k", "1");
    // Only the first of the two "k" pairs changes and its index 0 is returned; the second keeps
    // "1".
    EXPECT_EQ(kv.SetValue("k", "2"), 0);
    EXPECT_EQ(kv.GetValue("k", "d"), "2");
    EXPECT_EQ(kv.GetValueAt(1), "1");
    EXPECT_EQ(kv.GetValueAt(2), "");
    EXPECT_EQ(kv.GetKeyAt(2), "");
    // A key that is not present is appended, and its new index 2 is returned.
    EXPECT_EQ(kv.SetValue("n", "x"), 2);
    EXPECT_EQ(kv.GetCount(), 3);
}

TEST(KeyValueArrayObj, IgnoreCaseKeepsOwnKey)
{
    TKeyValueArrayObj kv;
    kv.Add("Key", "u");
    // The match ignores case, but the stored key keeps its own spelling "Key"; only the value
    // changes.
    EXPECT_EQ(kv.SetValueIgnoreCase("KEY", "v"), 0);
    EXPECT_EQ(pairsOf(kv), (Pairs{{"Key", "v"}}));
    EXPECT_EQ(kv.IndexOfKey("KEY"), -1);
    EXPECT_EQ(kv.IndexOfKeyIgnoreCase("kEy"), 0);
    kv.Add("\xC3\x84rger", "1");
    std::string value = "old";
    // UTF-8 case folding lets "äRGER" match "Ärger", while the exact-case TryGetValue fails and
    // writes the default into value.
    EXPECT_TRUE(kv.TryGetValueIgnoreCase("\xC3\xA4RGER", value, "d"));
    EXPECT_EQ(value, "1");
    EXPECT_FALSE(kv.TryGetValue("\xC3\xA4RGER", value, "d"));
    EXPECT_EQ(value, "d");
}

TEST(KeyValueArrayObj, ReplaceAppendAndLookups)
{
    TKeyValueArrayObj kv;
    EXPECT_FALSE(kv.ContainsPair("", ""));
    EXPECT_EQ(kv.ReplaceValue("missing", "x"), -1);
    EXPECT_EQ(kv.GetCount(), 0);
    // AppendToValue on a missing key adds the pair; the second call appends "2" to "1", giving
    // "12".
    EXPECT_EQ(kv.AppendToValue("a", "1"), 0);
    EXPECT_EQ(kv.AppendToValue("a", "2"), 0);
    kv.Add("b", "12");
    EXPECT_EQ(kv.GetValue("a", ""), "12");
    EXPECT_EQ(kv.ReplaceValue("b", "3"), 1);
    EXPECT_TRUE(kv.ContainsPair("b", "3"));
    EXPECT_FALSE(kv.ContainsPair("b", "12"));
    EXPECT_TRUE(kv.ContainsKey("a"));
    EXPECT_EQ(kv.GetKeyOfValue("3", "none"), "b");
    EXPECT_EQ(kv.GetKeyOfValue("4", "none"), "none");
}

TEST(KeyValueArrayObj, AddAllOfItselfDoublesEachPair)
{
    TKeyValueArrayObj kv;
    kv.Add("a", "1");
    kv.Add("b", "2");
    // Adding a list to itself copies its two pairs once, not again as the list grows.
    kv.AddAll(kv);
    EXPECT_EQ(pairsOf(kv), (Pairs{{"a", "1"}, {"b", "2"}, {"a", "1"}, {"b", "2"}}));
    TKeyValueArrayObj other;
    other.Add("c", "3");
    kv.AddAll(other);
    EXPECT_EQ(kv.GetCount(), 5);
    EXPECT_EQ(other.GetCount(), 1);
}

// Each row's Expected pairs come after the "old" pair the test adds first, showing that reading
// appends.
struct AttributeRow
{
    const char *Tag;
    std::string Text;
    Pairs Expected;
};

class AttributeTextTable : public ::testing::TestWithParam<AttributeRow>
{
};

TEST_P(AttributeTextTable, ReadsPairs)
{
    TKeyValueArrayObj kv;
    kv.Add("old", "kept");
    kv.AddFromAttributeText(GetParam().Text);
    Pairs expected{{"old", "kept"}};
    expected.insert(expected.end(), GetParam().Expected.begin(), GetParam().Expected.end());
    EXPECT_EQ(pairsOf(kv), expected);
}

INSTANTIATE_TEST_SUITE_P(
    ArrayObjects, AttributeTextTable,
    ::testing::Values(AttributeRow{"mixed_quotes_unterminated",
                                   "title='a b' class=\"c\" x='unterminated",
                                   {{"title", "a b"}, {"class", "c"}, {"x", "unterminated"}}},
                      AttributeRow{"names_trimmed_values_not", " id = ' 7 ' ", {{"id", " 7 "}}},
                      AttributeRow{"value_without_name", "'v'", {{"", "v"}}},
                      AttributeRow{"empty", "", {}},
                      AttributeRow{"second_value_same_name", "a='1' '2'", {{"a", "1"}, {"a", "2"}}},
                      AttributeRow{"no_blank_between", "a='1'b='2'", {{"a", "1"}, {"b", "2"}}},
                      AttributeRow{"unquoted_value_ignored", "a=1 b='2'", {{"a", "2"}}},
                      AttributeRow{"other_quote_is_ordinary",
                                   "a=\"it's\" b='say \"hi\"'",
                                   {{"a", "it's"}, {"b", "say \"hi\""}}},
                      AttributeRow{"duplicates_stay", "a=\"1\" a=\"2\"", {{"a", "1"}, {"a", "2"}}},
                      AttributeRow{"equals_inside_value", "u=\"x=y\"", {{"u", "x=y"}}}),
    [](const auto &info) { return std::string(info.param.Tag); });

TEST(KeyValueArrayObj, AttributeTextWriter)
{
    TKeyValueArrayObj kv;
    EXPECT_EQ(kv.ToAttributeText(), "");
    kv.Add("a", "1");
    kv.Add("b", "");
    // Each value is written in double quotes, even an empty one, with one blank between pairs.
    EXPECT_EQ(kv.ToAttributeText(), "a=\"1\" b=\"\"");
}

TEST(KeyValueArrayObj, AttributeValueWithDoubleQuoteReadsBackTheSame)
{
    TKeyValueArrayObj kv;
    kv.Add("title", "say \"hi\"");
    kv.Add("alt", "it's");
    kv.Add("plain", "x y");
    const std::string text = kv.ToAttributeText();
    // A value holding a double quote is written in single quotes, so reading the text back gives
    // the same pairs.
    EXPECT_EQ(text, "title='say \"hi\"' alt=\"it's\" plain=\"x y\"");
    TKeyValueArrayObj back;
    back.AddFromAttributeText(text);
    EXPECT_EQ(pairsOf(back), pairsOf(kv));
}

TEST(StrArray2DObj, EnsureCellExpandsAllRowsOrOne)
{
    TStrArray2DObj t;
    EXPECT_TRUE(t.ExpandLinesToSameLength);
    // For row 2, column 3 with ExpandLinesToSameLength on, all three rows get four cells.
    t.EnsureCell(2, 3);
    ASSERT_EQ(t.LineCount(), 3);
    for (const auto &row : t.Lines)
        EXPECT_EQ(row.size(), 4u);

    TStrArray2DObj u;
    u.ExpandLinesToSameLength = false;
    u.EnsureCell(2, 3);
    ASSERT_EQ(u.LineCount(), 3);
    EXPECT_TRUE(u.Lines[0].empty());
    EXPECT_TRUE(u.Lines[1].empty());
    EXPECT_EQ(u.Lines[2].size(), 4u);
}

TEST(StrArray2DObj, NothingShrinksAndCountsNonEmpty)
{
    TStrArray2DObj t;
    t.EnsureCell(0, 1);
    t.Lines[0].push_back("long");
    // Row 0 already has three cells and keeps them, while row 1 gets just one.
    t.EnsureCell(1, 0);
    EXPECT_EQ(t.Lines[0].size(), 3u);
    EXPECT_EQ(t.Lines[1].size(), 1u); // rows grow to Col+1 cells only
    t.Lines[1][0] = " ";
    // "long" and " " both count; a cell holding only a blank is not empty.
    EXPECT_EQ(t.CountNonEmptyCells(), 2);
    t.Clear();
    EXPECT_EQ(t.LineCount(), 0);
    EXPECT_EQ(t.CountNonEmptyCells(), 0);
}

} // namespace
} // namespace zarnic
