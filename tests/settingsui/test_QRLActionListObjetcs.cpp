/*
 * Checks how TActionListObj reads text lines into actions, and how the row helpers move actions
 * between text and a TVirtualListView. addTypes builds one small type catalogue that the line
 * parser and every row test share. The parser tests load text with LoadFromText and flatten each
 * parsed action into one string with describe, so a table can hold the expected fields. The row
 * tests fill the view with FillActionListRows and read it back with ActionListRowsToText. They
 * also swap parameters and add or remove option letters, acting on the selected rows, or on all
 * rows when nothing is selected.
 */
#include "settingsui/QRLActionListObjetcs.h"

#include "controls/VirtualListView.h"
#include "lang/SprResGlobal.h"

#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Short form so that option masks read as bit(a) | bit(b).
constexpr int32_t bit(TActionListOptionType AOption)
{
    return ActionListOptionBit(AOption);
}

// Copies the given kinds and option mask into a fresh record; ParamsSwappable keeps the record's
// own value unless the caller sets it afterwards, as replace does.
TActionListActionTypeRecord typeRecord(const std::string &AName, int32_t AScopeKind,
                                       int32_t AScopeCount, int32_t AParam1, int32_t AParam2,
                                       int32_t AOptions)
{
    TActionListActionTypeRecord type;
    type.Name = AName;
    type.ScopeKind = AScopeKind;
    type.ScopeCount = AScopeCount;
    type.Param1Kind = AParam1;
    type.Param2Kind = AParam2;
    type.Options = AOptions;
    return type;
}

// A small catalogue with one type of every shape the line format knows.
void addTypes(TActionListObj &AList, bool AWithComment)
{
    // "#" is added first, so when AWithComment is set it is type 0 and replace is type 1;
    // IndexOfCommentType returning 0 and ActionTypes[1] being replace in the lookup and option
    // tests both depend on this order.
    if (AWithComment)
        AList.AddActionType(typeRecord("#", 5, 0, 1, 0, 0));
    TActionListActionTypeRecord replace =
        typeRecord("replace", 1, 1, 1, 1,
                   bit(alOptTypeCase) | bit(alOptTypeRegex) | bit(alOptTypeMatchAll) |
                       bit(alOptTypeScopeAll1) | bit(alOptTypeParam1CanBeEmptyString));
    replace.ParamsSwappable = true;
    AList.AddActionType(replace);
    AList.AddActionType(typeRecord("move", 3, 2, 3, 0, 0));
    // convert's first choice is "text", which is what a line gets when its first part names no
    // choice: "convert 1 abc" reads as text with abc as the second part.
    const int32_t convert = AList.AddActionType(
        typeRecord("convert", 1, 1, 6, 1, bit(alOptTypeFirstOptOmit) | bit(alOptTypeCase)));
    AList.AddParamChoice(convert, {1, "text", "Text", -1, 3, -1});
    AList.AddParamChoice(convert, {1, "upper", "Upper", -1, 1, -1});
    AList.AddActionType(typeRecord("trim", 0, 0, 4, 5, 0));
    AList.AddActionType(typeRecord("insert", 1, 1, 1, 0, bit(alOptTypeCase)));
}

// Joins the values with commas and no spaces, so {0,1,2} gives "0,1,2" and an empty array gives
// "".
std::string joined(const TIntArray &AValues)
{
    std::string text;
    for (int32_t value : AValues)
        text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

// The parsed action in one line, for comparing with a table.
std::string describe(const TActionListObj &AList, const TActionListActionRecord &A)
{
    // Type name, Param1, Param2, Scope, Options and OptionBits are joined with "|"; for example
    // "replace 2 a b -rc" gives "replace|a|b|2|-rc|3|s0:[1]", because scope 2 becomes index 1 and
    // -c alone gives 1, so c plus r gives 3 in either letter order.
    std::string text = AList.ActionTypes[static_cast<size_t>(A.TypeIndex)].Name + "|" + A.Param1 +
                       "|" + A.Param2 + "|" + A.Scope + "|" + A.Options + "|" +
                       std::to_string(A.OptionBits);
    // One "sN:" part per scope text, with "all" or "sel" and the zero-based ranges; ScopeAll,
    // ScopeSelected and ScopeRanges are read at every index of ScopeTexts.
    for (size_t i = 0; i < A.ScopeTexts.size(); ++i)
        text += "|s" + std::to_string(i) + ":" + (A.ScopeAll[i] ? "all" : "") +
                (A.ScopeSelected[i] ? "sel" : "") + "[" + joined(A.ScopeRanges[i]) + "]";
    // A Param1Int of 0 is not printed, so a parsed 0 and no number read the same here.
    if (A.Param1Int)
        text += "|int " + std::to_string(A.Param1Int);
    if (!A.Param1List.empty())
        text += "|list " + joined(A.Param1List);
    if (A.Param2Number != 0)
        text += "|num " + std::to_string(A.Param2Number);
    return text;
}

struct LineCase
{
    const char *tag;
    std::string line;
    std::string expected;
};

class ActionLine : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ActionLine, ParsesIntoOneAction)
{
    TActionListObj list;
    addTypes(list, true);
    // The comment type is in the catalogue, so unknown and blank lines become "#" actions instead
    // of being dropped.
    ASSERT_TRUE(list.LoadFromText(GetParam().line, false));
    ASSERT_EQ(list.ActionCount(), 1);
    EXPECT_EQ(describe(list, list.Actions[0]), GetParam().expected);
}

// Scopes are 1-based in the text and 0-based in the ranges: "1-3" gives [0,1,2], and the reversed
// "5-3;9" gives [2,3,4,8]. A range reaching 2000000 is dropped whole while a small range beside it
// stays. trim has no scope, so its first part is read as a list, with -2 kept as written, and its
// second part as a number, where "3/4" gives 0.75 and "2,5" gives 2.5.
const LineCase kLineCases[] = {
    {"nameOnly", "replace", "replace|||||0|s0:[]"},
    {"quotedParts", "replace 1-3 \"a b\" \"say \"\"hi\"\"\"",
     "replace|a b|say \"hi\"|1-3||0|s0:[0,1,2]"},
    {"emptyQuotedPart", "replace ALL \"\" b -c", "replace||b|ALL|-c|1|s0:all[]"},
    {"optionLettersInAnyOrder", "replace 2 a b -rc", "replace|a|b|2|-rc|3|s0:[1]"},
    {"optionLettersOtherOrder", "replace 2 a b -cr", "replace|a|b|2|-cr|3|s0:[1]"},
    {"extraPartsIgnored", "replace 2 a b -c more", "replace|a|b|2|-c|1|s0:[1]"},
    {"firstChoiceOmitted", "convert 1 abc", "convert|text|abc|1||0|s0:[0]"},
    {"firstChoiceWithSecondPart", "convert 1 abc def", "convert|abc|def|1||0|s0:[0]"},
    {"choiceGiven", "convert 1 upper", "convert|upper||1||0|s0:[0]"},
    {"twoScopesAll", "move ALL 5", "move|5||ALL||0|s0:all[]|s1:all[]|int 5"},
    {"twoScopesNumberThenAll", "move 3 7", "move|7||3||0|s0:[2]|s1:all[]|int 7"},
    {"twoScopesSelectedAndRange", "move SELECTED:1-2",
     "move|||SELECTED:1-2||0|s0:sel[]|s1:[0,1]"},
    {"twoScopesTrimmed", "move \"4 : SELECTED\"", "move|||4 : SELECTED||0|s0:[3]|s1:sel[]"},
    {"reversedRangeAndSemicolon", "insert 5-3;9 x", "insert|x||5-3;9||0|s0:[2,3,4,8]"},
    {"noScopeListAndFraction", "trim 1,3;5-6,-2 3/4",
     "trim|1,3;5-6,-2|3/4|||0|list 0,2,4,5,-2|num 0.750000"},
    {"decimalComma", "trim 2 2,5", "trim|2|2,5|||0|list 1|num 2.500000"},
    {"unreadableNumbers", "move x y", "move|y||x||0|s0:[]|s1:all[]"},
    {"scopeRangeBeyondCap", "insert 1-2000000 x", "insert|x||1-2000000||0|s0:[]"},
    {"scopeCapKeepsSmallRanges", "insert 1-2000000,7 x", "insert|x||1-2000000,7||0|s0:[6]"},
    {"unknownTypeKeptWhole", "frob \"x y\"  z", "#|frob \"x y\"  z||||0"},
    {"blankLineIsAComment", "   ", "#|   ||||0"},
};

INSTANTIATE_TEST_SUITE_P(Lines, ActionLine, ::testing::ValuesIn(kLineCases),
                         [](const auto &Info) { return std::string(Info.param.tag); });

TEST(ActionListText, LineEndsAreAllReadAndEmptyLinesGiveNothing)
{
    TActionListObj list;
    addTypes(list, true);
    // CRLF, LF and bare CR line ends each give two actions with "b" second, so empty lines are
    // skipped, unlike the "   " line above that becomes a comment.
    for (const std::string &text : {std::string("insert 1 a\r\n\r\ninsert 2 b\r\n"),
                                    std::string("insert 1 a\n\ninsert 2 b\n"),
                                    std::string("insert 1 a\r\rinsert 2 b")}) {
        ASSERT_TRUE(list.LoadFromText(text, false));
        ASSERT_EQ(list.ActionCount(), 2);
        EXPECT_EQ(list.Actions[1].Param1, "b");
    }
    // Each load replaces the earlier actions: text with only empty lines returns false and leaves
    // no actions at all.
    EXPECT_FALSE(list.LoadFromText("\r\n\r\n", false));
    EXPECT_EQ(list.ActionCount(), 0);
}

TEST(ActionListText, UnknownLinesAreCountedAndKeptOnlyWithACommentType)
{
    TActionListObj withComment;
    addTypes(withComment, true);
    // Both unknown lines are counted and kept as comment actions beside the insert.
    withComment.LoadFromText("frob 1\r\ninsert 1 a\r\nzap\r\n", false);
    EXPECT_EQ(withComment.UnknownLineCount, 2);
    EXPECT_EQ(withComment.ActionCount(), 3);
    TActionListObj withoutComment;
    addTypes(withoutComment, false);
    // Without a "#" type the unknown line is counted but dropped, and AddActionFromParts reports
    // -1 for an unknown name.
    withoutComment.LoadFromText("frob 1\r\ninsert 1 a\r\n", false);
    EXPECT_EQ(withoutComment.UnknownLineCount, 1);
    EXPECT_EQ(withoutComment.ActionCount(), 1);
    EXPECT_EQ(withoutComment.AddActionFromParts({"frob"}), -1);
}

TEST(ActionListText, EscapedLineBreaksAreReadOnlyWhenAsked)
{
    TActionListObj list;
    addTypes(list, true);
    // With unescaping on, \r and \n become control characters and a doubled backslash becomes one
    // backslash that starts no new escape, so "c\\nd\n" gives c, a backslash, n, d and a newline.
    const std::string line = R"(replace 1 a\r\nb c\\nd\n)";
    list.LoadFromText(line, true);
    ASSERT_EQ(list.ActionCount(), 1);
    EXPECT_EQ(list.Actions[0].Param1, "a\r\nb");
    EXPECT_EQ(list.Actions[0].Param2, "c\\nd\n");
    list.LoadFromText(R"(replace 1 x\\ry\rz)", true);
    EXPECT_EQ(list.Actions[0].Param1, "x\\ry\rz");
    // With unescaping off, the parts are kept exactly as written.
    list.LoadFromText(line, false);
    EXPECT_EQ(list.Actions[0].Param1, R"(a\r\nb)");
    // The type name is never unescaped.
    list.LoadFromText(R"(frob\n)", true);
    EXPECT_EQ(list.Actions[0].Param1, R"(frob\n)");
}

TEST(ActionListLookups, ChoicesOptionsAndNames)
{
    TActionListObj list;
    addTypes(list, true);
    // Type names are matched case-sensitively.
    const int32_t convert = list.IndexOfTypeName("convert");
    EXPECT_EQ(list.IndexOfTypeName("Convert"), -1);
    EXPECT_EQ(list.IndexOfCommentType(), 0);
    // Choice "text" allows a second part and options, while "upper" allows neither; a name that is
    // not a choice allows no second part.
    EXPECT_TRUE(list.ChoiceAllowsParam2(convert, "text"));
    EXPECT_TRUE(list.ChoiceAllowsOptions(convert, "text"));
    EXPECT_FALSE(list.ChoiceAllowsParam2(convert, "upper"));
    EXPECT_FALSE(list.ChoiceAllowsOptions(convert, "upper"));
    EXPECT_FALSE(list.ChoiceAllowsParam2(convert, "none"));
    // Both out-values start at 5, so the test can see FindParamChoice overwrite them with -1 and 0
    // when no choice matches.
    int32_t param2Text = 5;
    int32_t kind = 5;
    EXPECT_FALSE(list.FindParamChoice(convert, "none", param2Text, kind));
    EXPECT_EQ(param2Text, -1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(list.AddAction(99, "", "", "", ""), -1);
    // replace has five option bits; with both flags set, two of them are not counted.
    EXPECT_EQ(TActionListObj::CountOptionTypes(list.ActionTypes[1].Options, false, false), 5);
    EXPECT_EQ(TActionListObj::CountOptionTypes(list.ActionTypes[1].Options, true, true), 3);
    EXPECT_EQ(TActionListObj::OptionLetter(alOptTypeExclude), 'x');
    // Scope-all has no letter and gives '\0', so it never shows in an options part.
    EXPECT_EQ(TActionListObj::OptionLetter(alOptTypeScopeAll1), '\0');
    TActionListOptionTypeArr types;
    TActionListObj::GetOptionTypes(false, types);
    EXPECT_EQ(types.size(), 10u);
    std::string name = "x";
    // Type 0 is "#", yet its name comes back empty and the "x" set beforehand is overwritten.
    list.GetActionTypeName(0, name);
    EXPECT_EQ(name, "");
    SetLanguage(0);
    // Captions come from the language tables, which is why language 0 is set first; each caption
    // ends with its letter in parentheses.
    EXPECT_EQ(ActionListOptionCaption(list.ActionTypes[1], alOptTypeCase), "Match Case (-c)");
    EXPECT_EQ(ActionListOptionCaption(list.ActionTypes[1], alOptTypeExclude), "Exclude (-x)");
}

class ActionListRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every row test starts in language 0 with the full catalogue and five custom string
        // columns; cell 0 holds the type, 1 the scope, 2 and 3 the parameters and 4 the option
        // letters.
        SetLanguage(0);
        addTypes(m_types, true);
        for (int32_t i = 0; i < 5; ++i)
            m_view.AddColumn(vlvColCustomStr, i, "c" + std::to_string(i), 80);
    }

    std::string text(bool AOnlySelected = false) const
    {
        std::string result;
        ActionListRowsToText(m_view, &m_types, AOnlySelected, result);
        return result;
    }

    void select(int32_t ARow)
    {
        // Adds the whole row to the selection without clearing rows chosen before.
        m_view.selectionModel()->select(m_view.model()->index(ARow, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::string cellText(int32_t AItem, size_t ACell) const
    {
        return m_view.Items[static_cast<size_t>(AItem)].StrCells[ACell];
    }

    TActionListObj m_types;
    TVirtualListView m_view;
};

TEST_F(ActionListRows, TextSurvivesTheRoundTripThroughRows)
{
    const std::string original = "replace 1-3 \"a b\" \"say \"\"hi\"\"\" -rc\r\n"
                                 "replace ALL \"\" b -c\r\n"
                                 "move SELECTED:1-2 4\r\n"
                                 "convert 1 abc\r\n"
                                 "convert 2 upper\r\n"
                                 "trim 1,3 0.5\r\n"
                                 "# \"a note\"\r\n";
    // The view takes every line while m_types keeps only the catalogue and no actions; writing
    // back gives the same bytes, with CRLF ends, doubled quotes and the omitted first choice of
    // "convert 1 abc" left out again.
    FillActionListRows(m_view, m_types, original, true);
    EXPECT_EQ(m_view.GetItemCount(), 7);
    EXPECT_EQ(m_types.ActionCount(), 0);
    EXPECT_EQ(text(), original);
    // Row IDs start at 1, and Data holds the row's type index.
    EXPECT_EQ(m_view.Items[0].ID, 1);
    EXPECT_EQ(m_view.Items[3].Data, m_types.IndexOfTypeName("convert"));
    EXPECT_EQ(cellText(3, 2), "text");
    // trim has no scope, so its scope cell reads "All"; the comment row shows "Comment" there.
    EXPECT_EQ(cellText(5, 1), "All");
    EXPECT_EQ(cellText(6, 1), "Comment");
}

TEST_F(ActionListRows, UnknownLineComesBackAsAQuotedComment)
{
    // The unknown line is kept whole in a "#" row and written back quoted, so reading it again
    // gives a true comment instead of another unknown line.
    FillActionListRows(m_view, m_types, "frob \"x y\" z", true);
    const std::string written = text();
    EXPECT_EQ(written, "# \"frob \"\"x y\"\" z\"\r\n");
    TActionListObj again;
    addTypes(again, true);
    again.LoadFromText(written, false);
    EXPECT_EQ(again.Actions[0].Param1, "frob \"x y\" z");
    EXPECT_EQ(again.UnknownLineCount, 0);
}

TEST_F(ActionListRows, EmptyFirstParameterIsWrittenOnlyWhereTheTypeAllowsIt)
{
    // replace may have an empty first part, so it is written as ""; insert may not, so its empty
    // part is left out; a row with type -1 writes nothing.
    m_view.AddItemWithData(1, m_types.IndexOfTypeName("replace"), {"replace", "1", "", "", "-c"},
                           {}, false);
    m_view.AddItemWithData(2, m_types.IndexOfTypeName("insert"), {"insert", "1", "", "", "-c"},
                           {}, false);
    m_view.AddItemWithData(3, -1, {"ignored", "", "", "", ""}, {}, false);
    EXPECT_EQ(text(), "replace 1 \"\" -c\r\ninsert 1 -c\r\n");
}

TEST_F(ActionListRows, FillingWithoutClearingNumbersBehindTheLastRow)
{
    // Filling without clearing appends the rows, and their IDs go on from the last one, so the new
    // row gets 3.
    FillActionListRows(m_view, m_types, "insert 1 a\r\ninsert 2 b\r\n", true);
    FillActionListRows(m_view, m_types, "insert 3 c\r\n", false);
    ASSERT_EQ(m_view.GetItemCount(), 3);
    EXPECT_EQ(m_view.Items[2].ID, 3);
    select(2);
    EXPECT_EQ(text(true), "insert 3 c\r\n");
}

TEST_F(ActionListRows, SwapWorksOnTheSelectedSwappableRows)
{
    // Only the insert row is selected, and insert is not swappable, so nothing is swapped; adding
    // the second replace row swaps it alone; once the selection is cleared, both replace rows
    // count.
    FillActionListRows(m_view, m_types, "replace 1 a b\r\ninsert 1 c\r\nreplace 2 d e\r\n", true);
    select(1);
    EXPECT_FALSE(AnyRowHasSwappableParams(m_view, m_types));
    EXPECT_EQ(SwapParamsOfRows(m_view, m_types), 0);
    select(2);
    EXPECT_TRUE(AnyRowHasSwappableParams(m_view, m_types));
    EXPECT_EQ(SwapParamsOfRows(m_view, m_types), 1);
    EXPECT_EQ(text(), "replace 1 a b\r\ninsert 1 c\r\nreplace 2 e d\r\n");
    m_view.selectionModel()->clearSelection();
    EXPECT_EQ(SwapParamsOfRows(m_view, m_types), 2);
}

TEST_F(ActionListRows, OptionLettersAreAddedRemovedAndReported)
{
    FillActionListRows(m_view, m_types,
                       "replace 1 a b\r\nreplace 1 a b -r\r\nconvert 1 upper\r\ninsert 1 x -c\r\n",
                       true);
    std::array<int32_t, 2> states{};
    // As loaded, states[0] equals replace's option mask and states[1] holds the c and r letters
    // that the rows use.
    GetRowsOptionState(m_view, m_types, false, states);
    const int32_t replaceOptions = m_types.ActionTypes[1].Options;
    EXPECT_EQ(states[0], replaceOptions | bit(alOptTypeCase));
    EXPECT_EQ(states[1], bit(alOptTypeCase) | bit(alOptTypeRegex));
    // -c goes onto each row whose type and choice allow it, after any letters already there, so
    // "-r" becomes "-rc"; the insert row already had it.
    AddOptionToRows(m_view, m_types, alOptTypeCase);
    EXPECT_EQ(cellText(0, 4), "-c");
    EXPECT_EQ(cellText(1, 4), "-rc");
    // The choice "upper" takes no options.
    EXPECT_EQ(cellText(2, 4), "");
    // Once every allowing row has -c, asking with true reports case as absent while regex and
    // scope-all remain.
    GetRowsOptionState(m_view, m_types, true, states);
    EXPECT_FALSE(states[0] & bit(alOptTypeCase));
    EXPECT_TRUE(states[0] & bit(alOptTypeRegex));
    EXPECT_TRUE(states[0] & bit(alOptTypeScopeAll1));
    // Removing c leaves "-r" on the second row and empties the cells that held only "-c".
    RemoveOptionFromRows(m_view, m_types, alOptTypeCase);
    EXPECT_EQ(cellText(0, 4), "");
    EXPECT_EQ(cellText(1, 4), "-r");
    EXPECT_EQ(cellText(3, 4), "");
    // Scope-all has no letter, so adding it writes nothing into the options cell.
    AddOptionToRows(m_view, m_types, alOptTypeScopeAll1);
    EXPECT_EQ(cellText(0, 4), "");
}

} // namespace
} // namespace zarnic
