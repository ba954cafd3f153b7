/*
 * Exercises the virtual list view, whose Items array holds, for each item, an ID, string cells,
 * 64-bit integer cells and display settings; columns map onto those cells through column infos
 * with a type, a cell index, a format and options. The model reads Items directly, or through
 * FilteredIndexes while a filter is on, and updates its row count after adds, deletions and
 * EndUpdate. The fixture logs the add, change, delete and replace callbacks, so the tests check
 * the array and the order of events together. Parameterised suites cover integer formats and long
 * dynamic cells; other tests cover colours, check boxes, automatic widths and very large data.
 */
#include "controls/VirtualListView.h"

#include "base/QRLBasic.h"
#include "base/RegionalSettings.h"
#include "../common/GermanLocale.h"
#include "platform/QtText.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMouseEvent>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

// A list with two string columns and one integer column that records its events as text.
class VirtualListViewTest : public ::testing::Test
{
protected:
    VirtualListViewTest()
    {
        // Each column is given as type, cell index, caption and width: string cells 0 and 1 and
        // integer cell 0, so every item gets two string cells and one integer cell.
        list.AddColumn(vlvColCustomStr, 0, "Name", 100);
        list.AddColumn(vlvColCustomStr, 1, "Kind", 100);
        list.AddColumn(vlvColCustomInt, 0, "Size", 80);
        list.OnAddingDone = [this](QObject *, const TIntArray &AAdded) {
            log += "added";
            for (int32_t index : AAdded)
                log += " " + std::to_string(index);
            log += ";";
        };
        list.OnChange = [this](QObject *) { log += "change;"; };
        list.OnDeletionDone = [this](QObject *) { log += "deleted;"; };
        list.OnReplacingDone = [this](QObject *, int32_t AIndex) {
            log += "replaced " + std::to_string(AIndex) + ";";
        };
    }

    void fill(std::initializer_list<std::string> ANames)
    {
        // Adds between BeginUpdate and EndUpdate fire no add or change events, so filling leaves
        // the log empty; IDs restart at 1 on each call.
        list.BeginUpdate();
        int32_t id = 1;
        for (const std::string &name : ANames)
            list.AddItem(id++, false, {name}, {});
        list.EndUpdate();
    }

    void selectRows(std::initializer_list<int> ARows)
    {
        list.SetMultiSelect(true);
        // Select adds to the existing selection, and Rows extends it over every column of the row.
        for (int row : ARows)
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::string names() const
    {
        std::string result;
        for (const TVirtualListViewItem &item : list.Items)
            result += item.StrCells[0];
        return result;
    }

    // Reads what the model displays, which can differ from the stored cell because of formats,
    // options or filters.
    std::string shown(int ARow, int AColumn = 0) const
    {
        return fromQString(list.model()->index(ARow, AColumn).data().toString());
    }

    TVirtualListView list;
    std::string log;
};

TEST_F(VirtualListViewTest, AddingCreatesBlankItemsWithTheCellCounts)
{
    EXPECT_EQ(list.StrCellCount(), 2);
    EXPECT_EQ(list.IntCellCount(), 1);
    // vlvColNone is refused with -1; the fourth column reuses string cell 0, so it gets index 3
    // while the column infos stay at three.
    EXPECT_EQ(list.AddColumn(vlvColNone, 0, "x", 10), -1);
    // A second visible column on the same cell shares its column info.
    EXPECT_EQ(list.AddColumn(vlvColCustomStr, 0, "Again", 50), 3);
    EXPECT_EQ(list.ColumnInfos().size(), 3u);

    // The second argument true puts item 7 at the top, so the callback reports index 0 for both
    // the first and the third addition, as the log below shows.
    list.AddItem(5, false, {"a", "b", "c"}, {7});
    list.AddItem(6, false, {"only"}, {});
    list.AddItem(7, true, {}, {-3});
    ASSERT_EQ(list.GetItemCount(), 3);
    const TVirtualListViewItem &top = list.Items[0];
    // A new item starts with no image (-1), Data 0, black text on white, enabled and unchecked.
    EXPECT_EQ(top.ID, 7);
    EXPECT_EQ(top.ImageIndex, -1);
    EXPECT_EQ(top.Data, 0);
    EXPECT_EQ(top.FontColor, clBlack);
    EXPECT_EQ(top.BackColor, clWhite);
    EXPECT_TRUE(top.Enabled);
    EXPECT_FALSE(top.Checked);
    EXPECT_EQ(top.IntCells, TInt64Array{-3});
    // Three strings do not fit two cells: none is stored, the integers are.
    EXPECT_EQ(list.Items[1].StrCells, (TStrArray{"", ""}));
    EXPECT_EQ(list.Items[1].IntCells, TInt64Array{7});
    // Fewer texts than cells fill from the first cell and leave the rest empty.
    EXPECT_EQ(list.Items[2].StrCells, (TStrArray{"only", ""}));
    EXPECT_EQ(log, "added 0;change;added 1;change;added 0;change;");
    EXPECT_EQ(list.model()->rowCount(), 3);
}

TEST_F(VirtualListViewTest, TextOperationsSkipTextsNotGiven)
{
    // Six string cells exist afterwards although only two columns show them, so every item added
    // below gets six.
    list.EnsureStrCellCount(6);
    list.AddItemStrings(1, "A", "", "B");
    list.AddItemStrings(2, "A", kNulText, "B");
    list.AddItemStrings(3, "1", "2", "3", kNulText, "5", "6");
    list.AddItemStringsAndInt(4, 42, "x");
    list.InsertItemStringsAndInt(5, 43, "top");
    list.AddCheckedItemStrings(true, 6, "c");
    // InsertItemStringsAndInt put item 5 at index 0, which moves each earlier item one index on:
    // Items[1] is item 1 and Items[4] is item 4. An empty text and kNulText both leave the cell
    // empty.
    EXPECT_EQ(list.Items[1].StrCells, (TStrArray{"A", "", "B", "", "", ""}));
    EXPECT_EQ(list.Items[2].StrCells, (TStrArray{"A", "", "B", "", "", ""}));
    // The fifth and sixth texts need the fourth.
    EXPECT_EQ(list.Items[3].StrCells, (TStrArray{"1", "2", "3", "", "", ""}));
    EXPECT_EQ(list.Items[4].IntCells[0], 42);
    EXPECT_EQ(list.Items[0].StrCells[0], "top");
    EXPECT_EQ(list.Items[0].IntCells[0], 43);
    EXPECT_TRUE(list.Items[5].Checked);
    // These operations only sync the row count.
    EXPECT_EQ(log, "");
    EXPECT_EQ(list.model()->rowCount(), 6);
}

TEST_F(VirtualListViewTest, BulkUpdateFiresNoAddEventsButReplacingStillFires)
{
    list.BeginUpdate();
    list.AddItem(1, false, {"a"}, {});
    list.AddItemWithData(2, 9, {"b"}, {}, false);
    // Inside the update the model keeps its row count of 0 while the array already holds two
    // items, yet ReplaceItem works on the array and fires its event at once.
    EXPECT_EQ(list.model()->rowCount(), 0);
    EXPECT_TRUE(list.ReplaceItem(0, {"z"}, {}));
    list.EndUpdate();
    // EndUpdate adds no entry of its own; "replaced 0;change;" both come from ReplaceItem.
    EXPECT_EQ(log, "replaced 0;change;");
    EXPECT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(shown(0), "z");
}

// Enough items for the array to regrow in its large steps, with more string cells than an item
// keeps inside itself: every item keeps its cells through the regrowths and through a sort.
TEST_F(VirtualListViewTest, LargeBulkAddKeepsEveryItemThroughRegrowthAndSorting)
{
    // Each of the 70000 items gets Data -i and integer cell kCount - i, so every field can be
    // checked against the ID after each step.
    constexpr int32_t kCount = 70000;
    list.EnsureStrCellCount(3);
    list.BeginUpdate();
    for (int32_t i = 0; i < kCount; ++i)
        list.AddItemWithData(i, -i,
                             {"item " + std::to_string(i), std::string(30, 'a' + i % 26), "c"},
                             {kCount - i}, false);
    list.EndUpdate();
    EXPECT_EQ(log, "");
    ASSERT_EQ(list.GetItemCount(), kCount);
    EXPECT_EQ(list.model()->rowCount(), kCount);
    // Rebuilds each item's expected Data, string cells and integer cell from its ID and counts the
    // items that differ.
    auto brokenItems = [this] {
        int32_t broken = 0;
        for (const TVirtualListViewItem &item : list.Items) {
            const int32_t i = item.ID;
            const TStrArray cells{"item " + std::to_string(i), std::string(30, 'a' + i % 26), "c"};
            if (item.Data != -i || item.StrCells != cells ||
                item.IntCells != TInt64Array{kCount - i})
                ++broken;
        }
        return broken;
    };
    EXPECT_EQ(list.Items[kCount - 1].ID, kCount - 1);
    EXPECT_EQ(brokenItems(), 0);
    // The integer cell falls as the ID rises, so sorting ascending on it reverses the list: ID
    // 69999 with value 1 comes first and ID 0 with 70000 comes last.
    list.SortAscending(vlvColCustomInt, 0);
    EXPECT_EQ(list.Items[0].ID, kCount - 1);
    EXPECT_EQ(list.Items[kCount - 1].ID, 0);
    EXPECT_EQ(brokenItems(), 0);
}

TEST_F(VirtualListViewTest, AddItemWithDataFiresOnceAfterDataIsSet)
{
    int32_t dataSeen = -1;
    list.OnAddingDone = [&](QObject *, const TIntArray &AAdded) {
        // Reading Data inside the callback shows that the event fires only after Data is set to
        // 77.
        dataSeen = list.Items[AAdded[0]].Data;
        log += "added;";
    };
    list.AddItemWithData(1, 77, {"a"}, {}, true);
    EXPECT_EQ(dataSeen, 77);
    EXPECT_EQ(log, "added;change;");
}

TEST_F(VirtualListViewTest, ReplacingByIDAndIndex)
{
    fill({"a", "b"});
    // ID 2 is at index 1; its cells are replaced in place and that index is returned.
    EXPECT_EQ(list.ReplaceOrAddItemByID(2, false, {"B", "kind"}, {5}), 1);
    EXPECT_EQ(list.Items[1].StrCells, (TStrArray{"B", "kind"}));
    EXPECT_EQ(list.Items[1].IntCells[0], 5);
    // An unknown ID returns -1 unless the adding flag is set; then the item is appended and its
    // new index 2 is returned.
    EXPECT_EQ(list.ReplaceOrAddItemByID(9, false, {"x"}, {}), -1);
    EXPECT_EQ(list.ReplaceOrAddItemByID(9, true, {"x"}, {}), 2);
    // Indexes outside 0 to count minus one are refused.
    EXPECT_FALSE(list.ReplaceItem(3, {"y"}, {}));
    EXPECT_FALSE(list.ReplaceItem(-1, {"y"}, {}));
    // More texts than cells: only the cells that exist are written.
    EXPECT_TRUE(list.ReplaceItem(0, {"1", "2", "3"}, {1, 2}));
    EXPECT_EQ(list.Items[0].StrCells, (TStrArray{"1", "2"}));
    // Each replace logs its index and then a change, and the add of ID 9 logs like any other add.
    EXPECT_EQ(log, "replaced 1;change;added 2;change;replaced 0;change;");
}

TEST_F(VirtualListViewTest, IDsAndFreeIDs)
{
    // On an empty list the start value itself comes back.
    EXPECT_EQ(list.GetFreeID(1), 1);
    list.AddItem(3, false, {}, {});
    list.AddItem(7, false, {}, {});
    list.AddItem(7, false, {}, {});
    // 5 is unused, yet 8 comes back, one above the highest ID 7; a start of 20, above every ID,
    // comes back as it is.
    EXPECT_EQ(list.GetFreeID(5), 8);
    EXPECT_EQ(list.GetFreeID(20), 20);
    // The duplicate ID 7 sits at indexes 1 and 2, and the first match is returned.
    EXPECT_EQ(list.IndexOfID(7), 1);
    EXPECT_EQ(list.IndexOfID(4), -1);
}

TEST_F(VirtualListViewTest, SelectionReportsRowsItemsAndIDs)
{
    fill({"a", "b", "c"});
    list.OnSelectVirtualListItem = [this](QObject *, int32_t ARow, bool ASelected, int32_t AIndex,
                                          int32_t AID) {
        log += (ASelected ? "sel " : "unsel ") + std::to_string(ARow) + "/" +
               std::to_string(AIndex) + "/" + std::to_string(AID) + ";";
    };
    EXPECT_FALSE(list.HasSelection());
    EXPECT_EQ(list.GetSelectedItemIndex(), -1);
    // Making a row current selects it; the callback reports row, item index and ID, and row and
    // index are equal because no filter is on.
    list.setCurrentIndex(list.model()->index(1, 0));
    EXPECT_TRUE(list.HasSelection());
    EXPECT_EQ(list.GetSelectedItemIndex(), 1);
    list.setCurrentIndex(list.model()->index(2, 0));
    // Moving the current row first unselects the old row and then selects the new one.
    EXPECT_EQ(log, "sel 1/1/2;unsel 1/1/2;sel 2/2/3;");
}

TEST_F(VirtualListViewTest, DeletingWithoutHandlerUsesTheShortCuts)
{
    fill({"a", "b", "c"});
    // With nothing selected and no handler, nothing happens and no event fires;
    // DeleteUnselectedItems then removes every item with a single pair of events.
    list.DeleteSelectedItems();
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(log, "");
    list.DeleteUnselectedItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.model()->rowCount(), 0);
    EXPECT_EQ(log, "deleted;change;");
}

TEST_F(VirtualListViewTest, DeletingSelectedAndUnselectedRows)
{
    fill({"a", "b", "c", "d"});
    selectRows({1, 3});
    // Keeping rows 1 and 3 removes a and c, and the selection is cleared afterwards.
    list.DeleteUnselectedItems();
    EXPECT_EQ(names(), "bd");
    EXPECT_FALSE(list.HasSelection());
    // The appended "e" reuses ID 1 because fill restarts its IDs; the duplicate ID does not keep
    // it from going with the rest.
    fill({"e"});
    selectRows({0, 1, 2});
    list.DeleteSelectedItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    // Each deletion logs one deleted and one change event, however many items it removed.
    EXPECT_EQ(log, "deleted;change;deleted;change;");
}

TEST_F(VirtualListViewTest, DeleteVetoPerRowAndForAll)
{
    fill({"a", "b", "c", "d", "e"});
    std::string asked;
    list.OnDeleteItem = [&](QObject *, int32_t ARow, int32_t AIndex, int32_t AID, bool &ACanDelete,
                            bool &AApplyToAll) {
        asked +=
            std::to_string(ARow) + "/" + std::to_string(AIndex) + "/" + std::to_string(AID) + ";";
        ACanDelete = AID != 2;
        AApplyToAll = AID == 4;
    };
    selectRows({0, 1, 3, 4});
    list.DeleteSelectedItems();
    // Row 1 is refused; the answer for row 3 applies to row 4 without asking.
    EXPECT_EQ(asked, "0/0/1;1/1/2;3/3/4;");
    // a, d and e are deleted; b was refused and c was never selected.
    EXPECT_EQ(names(), "bc");
    EXPECT_EQ(log, "deleted;change;");

    log.clear();
    asked.clear();
    list.OnDeleteItem = [&](QObject *, int32_t, int32_t, int32_t, bool &ACanDelete,
                            bool &AApplyToAll) {
        asked += "?";
        ACanDelete = false;
        AApplyToAll = true;
    };
    selectRows({0, 1});
    list.DeleteSelectedItems();
    // A refusal with apply-to-all set answers for every remaining row, so the handler runs once
    // and nothing is removed, yet both events still fire.
    EXPECT_EQ(asked, "?");
    EXPECT_EQ(names(), "bc");
    EXPECT_EQ(log, "deleted;change;");
}

TEST_F(VirtualListViewTest, RowsMapThroughTheFilteredIndexes)
{
    fill({"a", "b", "c", "d", "e"});
    // Items 1, 3 and 4 (b, d and e) get "shown" in string cell 1, the cell the filter then checks.
    for (size_t index : {1, 3, 4})
        list.Items[index].StrCells[1] = "shown";
    list.AddTextFilter(vlvColCustomStr, 1, "shown", 0);
    list.SetFilterOn(true);
    // With the filter on, the model has one row per matching item: row 0 is item 1 and row 1 is
    // item 3.
    EXPECT_EQ(list.model()->rowCount(), 3);
    EXPECT_EQ(shown(0), "b");
    EXPECT_EQ(shown(1), "d");
    list.OnSelectVirtualListItem = [this](QObject *, int32_t ARow, bool ASelected, int32_t AIndex,
                                          int32_t AID) {
        if (ASelected)
            log += "sel " + std::to_string(ARow) + "/" + std::to_string(AIndex) + "/" +
                   std::to_string(AID) + ";";
    };
    list.setCurrentIndex(list.model()->index(1, 0));
    // GetSelectedItemIndex returns the item index 3 behind filtered row 1, not the row number.
    EXPECT_EQ(list.GetSelectedItemIndex(), 3);
    EXPECT_EQ(log, "sel 1/3/4;");
    list.OnSelectVirtualListItem = nullptr;
    log.clear();

    std::string asked;
    // This handler leaves ACanDelete as it came in, and the item is still deleted.
    list.OnDeleteItem = [&](QObject *, int32_t ARow, int32_t AIndex, int32_t AID, bool &, bool &) {
        asked +=
            std::to_string(ARow) + "/" + std::to_string(AIndex) + "/" + std::to_string(AID) + ";";
    };
    list.DeleteSelectedItems();
    // Row 1 showed item 3 ("d"): that one goes, and the others stay shown.
    EXPECT_EQ(asked, "1/3/4;");
    EXPECT_EQ(names(), "abce");
    // The filtered indexes are rebuilt for the shorter array: b stays at 1 and e moves from 4 to
    // 3.
    EXPECT_EQ(list.FilteredIndexes, (TIntArray{1, 3}));
    EXPECT_EQ(shown(0), "b");
    EXPECT_EQ(shown(1), "e");

    // Without a handler, deleting the unshown rows' complement keeps the hidden items.
    list.OnDeleteItem = nullptr;
    list.DeleteUnselectedItems();
    EXPECT_EQ(names(), "ac");
    // No remaining item passes the filter, so the index list is empty; with the filter off, both
    // items are rows again.
    EXPECT_TRUE(list.FilteredIndexes.empty());
    list.SetFilterOn(false);
    EXPECT_EQ(list.model()->rowCount(), 2);
}

TEST_F(VirtualListViewTest, AddingAtTopKeepsTheFilteredItemsShown)
{
    fill({"a", "b", "c"});
    list.AddTextFilter(vlvColCustomStr, 0, "c", 0);
    list.SetFilterOn(true);
    // Inserting at the top moves every item down by one, and c, now at index 3, is still shown in
    // row 0.
    list.AddItem(9, true, {"new"}, {});
    EXPECT_EQ(shown(0), "c");
}

TEST_F(VirtualListViewTest, ItemLimitCutsTheArrayAndTheRows)
{
    fill({"a", "b", "c", "d"});
    // A limit of 0 cuts nothing.
    list.SetItemLimit(0);
    EXPECT_EQ(list.GetItemCount(), 4);
    // A limit of 2 keeps the first two items and drops the rest from both the array and the model.
    list.SetItemLimit(2);
    EXPECT_EQ(names(), "ab");
    EXPECT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(shown(1), "b");
    // The limit does not stop additions.
    list.AddItem(5, false, {"e"}, {});
    EXPECT_EQ(list.GetItemCount(), 3);
}

TEST_F(VirtualListViewTest, ClearAllRemovesColumnsAndCells)
{
    fill({"a"});
    // ClearAll drops the items, the columns and both cell counts together, and fires no events.
    list.ClearAll();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.model()->columnCount(), 0);
    EXPECT_EQ(list.StrCellCount(), 0);
    EXPECT_EQ(list.IntCellCount(), 0);
    EXPECT_TRUE(list.ColumnInfos().empty());
    EXPECT_EQ(log, "");
}

TEST_F(VirtualListViewTest, CaptionsAndOptionsOfExistingColumnsOnly)
{
    list.SetColumnCaption(vlvColCustomStr, 1, "Type");
    // String cell 5 and, below, integer cell 3 have no column; only the calls on existing cells
    // show up in the checks.
    list.SetColumnCaption(vlvColCustomStr, 5, "None");
    EXPECT_EQ(fromQString(list.model()->headerData(1, Qt::Horizontal).toString()), "Type");
    list.SetColumnOptions(vlvColCustomInt, 0, {"x", "y"});
    list.SetColumnOptions(vlvColCustomInt, 3, {"z"});
    EXPECT_EQ(list.ColumnInfos()[2].Options, (TStrArray{"x", "y"}));
}

// ---- Display texts ----

struct IntFormatCase
{
    std::string tag;
    TVirtualListViewFormatType format;
    int64_t value;
    std::string expected;
};

class IntFormatTest : public ::testing::TestWithParam<IntFormatCase>
{
};

// Each case is checked both through GetCellDisplayText and through the model's display role, which
// must agree. The file-date cases pack a date and a time into bit fields: years since 1980 from
// bit 25 (44 gives 2024), month from bit 21, day from bit 16, hours from bit 11, minutes from bit
// 5, and halved seconds in the low bits, so 4 shows as 08. A value with no time part shows the
// date alone, and 0 gives empty text.
TEST_P(IntFormatTest, ShowsTheCellInTheColumnsFormat)
{
    const IntFormatCase &c = GetParam();
    // RegionalSettings is shared by every test, so the separators are fixed before the expected
    // strings are compared.
    RegionalSettings().DecimalSeparator = ".";
    RegionalSettings().ThousandSeparator = ",";
    RegionalSettings().TimeSeparator = ":";
    TVirtualListView list;
    list.AddColumn(vlvColCustomInt, 0, "v", 50, 0, taRightJustify, vlvEditNone, c.format,
                   {"A", "B"});
    list.AddItemInt64(1, false, {c.value}, {});
    EXPECT_EQ(list.GetCellDisplayText(0, 0), c.expected);
    EXPECT_EQ(fromQString(list.model()->index(0, 0).data().toString()), c.expected);
}

// Option formats read the value as an index into {A, B} using its low 32 bits: 0x100000001 gives 1
// and shows "B", while 5 and -1 fall outside and show as numbers. 3725 seconds is 1 h 2 min 5 s,
// and 125 seconds has no hours, so it shows minutes and seconds only. 3725000 milliseconds matches
// a 3725 second duration. The percent format divides by 100 with two decimals, and the
// leading-zero formats pad to 2, 3 or 4 digits without cutting longer numbers.
INSTANTIATE_TEST_SUITE_P(
    Formats, IntFormatTest,
    ::testing::Values(
        IntFormatCase{"Default", vlvFormatDefault, -12, "-12"},
        IntFormatCase{"Option", vlvFormatShowOption, 1, "B"},
        IntFormatCase{"OptionOutside", vlvFormatShowOption, 5, "5"},
        IntFormatCase{"OptionNegative", vlvFormatShowOption, -1, "-1"},
        IntFormatCase{"OptionLow32Bits", vlvFormatShowOption, 0x100000001LL, "B"},
        IntFormatCase{"HMS", vlvFormatSecToHMS, 3725, "01:02:05"},
        IntFormatCase{"MSorHMS", vlvFormatSecToMSorHMS, 125, "02:05"},
        IntFormatCase{"MSorHMSHours", vlvFormatSecToMSorHMS, 3725, "01:02:05"},
        IntFormatCase{"MsToTime", vlvFormatMsToTime, 3725000, FormatDuration("H:Mm:ss", 3725)},
        IntFormatCase{"BestUnit", vlvFormatBytesToBestUnit, 2048, FormatByteSizeAuto(2048)},
        IntFormatCase{"FileSize", vlvFormatFileSize, 1536,
                      FormatByteSize(1536, sizeTypeBestUnit, 3, true, true)},
        IntFormatCase{
            "FileDateMidnight", vlvFormatFileDate, (44LL << 25) | (3 << 21) | (9 << 16),
            fromQString(QLocale::system().toString(QDate(2024, 3, 9), QLocale::ShortFormat))},
        IntFormatCase{
            "FileDateTime", vlvFormatFileDate,
            (44LL << 25) | (3 << 21) | (9 << 16) | (13 << 11) | (5 << 5) | 4,
            fromQString(QLocale::system().toString(QDate(2024, 3, 9), QLocale::ShortFormat)) +
                " 13:05:08"},
        IntFormatCase{"FileDateInvalid", vlvFormatFileDate, 0, ""},
        IntFormatCase{"Percent", vlvFormat100To1Percent, 1234, "12.34 %"},
        IntFormatCase{"PercentNegative", vlvFormat100To1Percent, -5, "-0.05 %"},
        IntFormatCase{"Zeros2", vlvFormatLeadingZeros2, 7, "07"},
        IntFormatCase{"Zeros3", vlvFormatLeadingZeros3, 7, "007"},
        IntFormatCase{"Zeros3Longer", vlvFormatLeadingZeros3, 12345, "12345"},
        IntFormatCase{"Zeros4", vlvFormatLeadingZeros4, 42, "0042"}),
    [](const auto &info) { return info.param.tag; });

TEST(VirtualListViewDisplay, PercentFollowsTheDecimalSeparator)
{
    RegionalSettings().DecimalSeparator = ",";
    TVirtualListView list;
    list.AddColumn(vlvColCustomInt, 0, "v", 50, 0, taLeftJustify, vlvEditNone,
                   vlvFormat100To1Percent);
    list.AddItem(1, false, {}, {1234});
    EXPECT_EQ(list.GetCellDisplayText(0, 0), "12,34 %");
    // Restoring the separator keeps the shared setting from reaching later tests.
    RegionalSettings().DecimalSeparator = ".";
}

TEST(VirtualListViewDisplay, NumbersAndCSVFollowAGermanLocale)
{
    SKIP_WITHOUT_GERMAN_LOCALE();
    zarnic::testing::GermanLocale german;
    TVirtualListView list;
    list.AddColumn(vlvColCustomInt, 0, "p", 50, 0, taLeftJustify, vlvEditNone,
                   vlvFormat100To1Percent);
    list.AddColumn(vlvColCustomInt, 1, "s", 50, 0, taLeftJustify, vlvEditNone, vlvFormatFileSize);
    list.AddItem(1, false, {}, {150, 1536});
    // Under the German locale 150 shows as 1,50 % and 1536 bytes as 1,500 KB, with a comma as the
    // decimal separator and three decimals for the size.
    EXPECT_EQ(list.GetCellDisplayText(0, 0), "1,50 %");
    EXPECT_EQ(list.GetCellDisplayText(0, 1), "1,500 KB");
    std::string text;
    list.GetAsCSVText(false, true, text);
    // The CSV line holds the display texts of the cells, joined by a semicolon.
    EXPECT_EQ(text, "1,50 %;1,500 KB");
}

TEST(VirtualListViewDisplay, StringOptionsMapStoredKeysToShownTexts)
{
    TVirtualListView list;
    list.AddColumn(vlvColCustomStr, 0, "Access", 50, 0, taLeftJustify, vlvEditNone,
                   vlvFormatShowOption, {" r = Read ", "w"});
    // Each option of the form key = text is trimmed and split, and the stored options keep only
    // the shown texts: "Read" for key "r", while "w" has no equals sign and serves as both.
    EXPECT_EQ(list.ColumnInfos()[0].Options, (TStrArray{"Read", "w"}));
    for (const char *cell : {"r", "w", "x"})
        list.AddItem(1, false, {cell}, {});
    EXPECT_EQ(list.GetCellDisplayText(0, 0), "Read");
    EXPECT_EQ(list.GetCellDisplayText(1, 0), "w");
    // A cell that matches no key shows as stored.
    EXPECT_EQ(list.GetCellDisplayText(2, 0), "x");
    // The raw text is the stored key.
    EXPECT_EQ(list.GetCellRawText(0, 0), "r");
}

TEST(VirtualListViewDisplay, DynamicColumnsAskTheOwner)
{
    TVirtualListView list;
    list.AddColumn(vlvColCustomStrDynamic, 0, "Dyn", 50, 0, taLeftJustify, vlvEditNone,
                   vlvFormatDefault, {"ignored"});
    // A dynamic column drops the options given to AddColumn.
    EXPECT_TRUE(list.ColumnInfos()[0].Options.empty());
    list.AddItem(4, false, {"stored"}, {});
    list.OnFetchDynamicStrColumnContent = [](QObject *, int32_t AItemIndex, int32_t AColumn,
                                             int32_t &AID, std::string &AContent) {
        AContent = AContent + "+" + std::to_string(AItemIndex) + std::to_string(AColumn);
        AID = 40;
    };
    // The handler receives the stored text in AContent and may rewrite it: "stored+00" appends
    // item index 0 and column 0.
    EXPECT_EQ(list.GetCellDisplayText(0, 0), "stored+00");
    EXPECT_EQ(list.Items[0].StrCells[0], "stored");
    // The ID the handler writes back replaces the item's ID in the array, while the stored cell
    // keeps its text.
    EXPECT_EQ(list.Items[0].ID, 40);
    // The raw text is the stored cell, not the handler's result.
    EXPECT_EQ(list.GetCellRawText(0, 0), "stored");
}

TEST(VirtualListViewDisplay, RowColoursStylesAndCheckImages)
{
    TVirtualListView list;
    list.AddColumn(vlvColCustomStr, 0, "a", 50);
    list.AddColumn(vlvColCustomStr, 1, "b", 50);
    list.AddItem(1, false, {"x", "y"}, {});
    list.Items[0].FontColor = clGray;
    list.Items[0].CellFontColors = {0x0000FF};
    list.Items[0].FontStyle = fsBold;
    list.Items[0].ImageIndex = 0;
    const QModelIndex first = list.model()->index(0, 0);
    const QModelIndex second = list.model()->index(0, 1);
    // A cell colour overrides the row colour only for its own cell: 0x0000FF, red in the low byte,
    // shows as pure red in cell 0, while cell 1 falls back to clGray.
    EXPECT_EQ(first.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(second.data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
    EXPECT_TRUE(first.data(Qt::FontRole).value<QFont>().bold());
    // ImageIndex 0 gives no decoration while no images are set up.
    EXPECT_FALSE(first.data(Qt::DecorationRole).isValid());

    list.SetCheckboxes(true);
    // Turning check boxes on creates two images; a checked item shows the second one, and only in
    // the first column.
    ASSERT_EQ(list.CheckBoxImages.size(), 2u);
    EXPECT_TRUE(list.ShowIcons());
    list.Items[0].Checked = true;
    const QImage checked = list.CheckBoxImages[1].toImage();
    EXPECT_EQ(first.data(Qt::DecorationRole).value<QPixmap>().toImage(), checked);
    EXPECT_FALSE(second.data(Qt::DecorationRole).isValid());

    list.SetDefaultDraw(true);
    // Default drawing stops the model from supplying its own foreground colour.
    EXPECT_FALSE(first.data(Qt::ForegroundRole).isValid());
    list.SetCheckboxes(false);
    // Turning check boxes off drops the images and the icons with them.
    EXPECT_TRUE(list.CheckBoxImages.empty());
    EXPECT_FALSE(list.ShowIcons());
}

TEST(VirtualListViewDisplay, ClickOnTheCheckBoxTogglesEnabledItems)
{
    TVirtualListView list;
    list.resize(300, 200);
    list.AddColumn(vlvColCustomStr, 0, "a", 150);
    list.AddItem(1, false, {"on"}, {});
    list.AddItem(2, false, {"off"}, {});
    list.Items[1].Enabled = false;
    list.SetCheckboxes(true);
    list.show();
    std::string log;
    list.OnCheckItem = [&](QObject *, int32_t ARow, bool AChecked, int32_t AIndex, int32_t AID) {
        log += std::to_string(ARow) + (AChecked ? "+" : "-") + std::to_string(AIndex) +
               std::to_string(AID) + ";";
    };
    auto press = [&](int AX, int ARow, Qt::MouseButton AButton) {
        const QRect rect = list.visualRect(list.model()->index(ARow, 0));
        const QPoint pos(AX, rect.center().y());
        QMouseEvent event(QEvent::MouseButtonPress, pos, list.viewport()->mapToGlobal(pos), AButton,
                          AButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &event);
    };
    // Two left clicks near x 17 toggle row 0 on and then off; the right click and the click on
    // disabled row 1 change nothing. Each entry reads row, sign, index and ID, so "0+01" is row 0
    // checked, index 0, ID 1.
    press(17, 0, Qt::LeftButton);
    press(18, 0, Qt::LeftButton);
    press(5, 0, Qt::RightButton);
    press(5, 1, Qt::LeftButton);
    EXPECT_EQ(log, "0+01;0-01;");
    // With check-via-row, a click anywhere in the row, here at x 100, toggles the item.
    list.SetCheckboxViaRow(true);
    press(100, 0, Qt::LeftButton);
    EXPECT_TRUE(list.Items[0].Checked);
    EXPECT_FALSE(list.Items[1].Checked);
}

// ---- Column widths ----

TEST(VirtualListViewWidths, WeightsShareTheWidthLessThirty)
{
    TVirtualListView list;
    list.AddColumn(vlvColCustomStr, 0, "a", 1);
    list.AddColumn(vlvColCustomStr, 1, "b", 3);
    list.resize(286, 100);
    list.show();
    list.SetColumnAutoSize(true);
    // 30 pixels are held back from the width and the rest is shared by weight: 286 - 30 = 256
    // split 1:3 gives 64 and 192. After the resize to 430 has been processed, 400 / 4 gives 100.
    EXPECT_EQ(list.columnWidth(0), 64);
    EXPECT_EQ(list.columnWidth(1), 192);
    list.resize(430, 100);
    QApplication::processEvents();
    EXPECT_EQ(list.columnWidth(0), 100);
}

TEST(VirtualListViewWidths, ZeroWeightsAndNarrowControlsKeepTheWidths)
{
    TVirtualListView list;
    list.AddColumn(vlvColCustomStr, 0, "a", 0);
    list.AddColumn(vlvColCustomStr, 1, "b", 0);
    list.resize(300, 100);
    list.show();
    list.SetColumnAutoSize(true);
    // Weights of 0 share out nothing, so the columns keep a width of 0.
    EXPECT_EQ(list.columnWidth(0), 0);
    TVirtualListView narrow;
    narrow.AddColumn(vlvColCustomStr, 0, "a", 40);
    narrow.resize(30, 100);
    narrow.show();
    narrow.SetColumnAutoSize(true);
    // A control narrower than the 30 pixels held back keeps the given width of 40.
    EXPECT_EQ(narrow.columnWidth(0), 40);
}

// The row height comes from the font: a first row holding many lines, or megabytes of text that
// Qt would lay out whole to measure, gives rows as high as a plain one.
TEST(VirtualListViewScale, RowHeightFollowsTheFontNotTheFirstCellsText)
{
    const auto heightWith = [](const std::string &AFirstCell) {
        TVirtualListView list;
        list.AddColumn(vlvColCustomStr, 0, "Action", 100);
        list.AddItem(1, false, {AFirstCell}, {});
        list.AddItem(2, false, {"row"}, {});
        // Every row uses the vertical header's default section size.
        return list.verticalHeader()->defaultSectionSize();
    };
    const int plain = heightWith("row");
    // Rows are at least as high as a line of the application font.
    EXPECT_GE(plain, QFontMetrics(QApplication::font()).height());
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(heightWith(lines), plain);
    EXPECT_EQ(heightWith(std::string(20'000'000, 'x')), plain);
}

// A cell of hundreds of megabytes made Qt's text layout fail while painting: a row shows the
// start of a long text only.
TEST(VirtualListViewScale, AHugeCellIsPaintedFromItsStart)
{
    TVirtualListView list;
    list.AddColumn(vlvColCustomStr, 0, "Action", 100);
    TStrArray cells{std::string(300'000'000, 'x')};
    // The start marker shows that the displayed text is taken from the beginning of the cell.
    cells[0].replace(0, 5, "start");
    list.AddItem(1, false, cells, {});
    // Clearing the local vector frees its copy, so the item's cell is the only copy left.
    cells.clear();
    list.resize(300, 200);
    QImage image(list.size(), QImage::Format_ARGB32);
    // Rendering into an image paints the rows without the widget being shown.
    list.render(&image);
    const QString shown = list.model()->index(0, 0).data(Qt::DisplayRole).toString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("startxxx")));
    // The display text is cut to far fewer characters than the cell holds.
    EXPECT_LT(shown.size(), 10000);
    EXPECT_EQ(list.Items[0].StrCells[0].size(), 300'000'000u) << "the cell itself keeps it all";
}

// A long dynamic cell is worked out from its start for painting; what the row shows must be
// what the handler makes of the whole text, also when the handler shrinks it to nothing.
struct LongDynamicCase
{
    const char *Tag;
    std::function<void(std::string &)> Handler;
};

class VirtualListViewLongDynamic : public ::testing::TestWithParam<LongDynamicCase>
{
};

TEST_P(VirtualListViewLongDynamic, ShowsTheStartOfTheWholeResult)
{
    const LongDynamicCase &c = GetParam();
    TVirtualListView list;
    list.AddColumn(vlvColCustomStrDynamic, 0, "Value", 100);
    list.OnFetchDynamicStrColumnContent = [&c](QObject *, int32_t, int32_t, int32_t &,
                                               std::string &AContent) { c.Handler(AContent); };
    std::string cell;
    // The loop runs 1,000,000 times and adds "xyz" each time except every thousandth, when it adds
    // "<P>": 3,000,000 characters with 1000 markers, followed by "tail".
    for (int i = 0; cell.size() < 3'000'000; ++i)
        cell += i % 1000 == 999 ? "<P>" : "xyz";
    cell += "tail";
    list.AddItem(1, false, {cell}, {});
    std::string whole = cell;
    c.Handler(whole);
    // A result longer than 8192 characters is cut to 8192 and ends with an ellipsis (U+2026); a
    // shorter one shows whole.
    const QString expected = whole.size() <= 8192
                                 ? toQString(whole)
                                 : toQString(whole.substr(0, 8192)) + QChar(0x2026);
    EXPECT_EQ(list.model()->index(0, 0).data(Qt::DisplayRole).toString(), expected);
}

// Growing turns each 3-character marker into 13 characters, so the result stays over the cut.
// Removing every "xyz" leaves 1000 markers and "tail", 3004 characters, which show in full, end
// included, only if the handler worked on the whole cell. Unchanged shows the plain cut.
const LongDynamicCase kLongDynamicCases[] = {
    {"Growing", [](std::string &AText) { AText = ReplaceAll(AText, "<P>", "[placeholder]"); }},
    {"ShrinkingToTheEnd", [](std::string &AText) { AText = ReplaceAll(AText, "xyz", ""); }},
    {"Unchanged", [](std::string &) {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, VirtualListViewLongDynamic, ::testing::ValuesIn(kLongDynamicCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(VirtualListViewScale, AMillionRowsAreCountedNotBuilt)
{
    TVirtualListView list;
    list.AddColumn(vlvColCustomStr, 0, "Name", 100);
    list.AddColumn(vlvColCustomInt, 0, "Size", 80, 0, taRightJustify, vlvEditNone,
                   vlvFormatFileSize);
    list.BeginUpdate();
    // AddItemInt64 takes the integer cells before the strings, so each item has integer i and the
    // string "row".
    for (int32_t i = 0; i < 1000000; ++i)
        list.AddItemInt64(i, false, {i}, {"row"});
    list.EndUpdate();
    list.resize(300, 200);
    QImage image(list.size(), QImage::Format_ARGB32);
    list.render(&image);
    // The model counts all million rows after EndUpdate, and scrolling to the bottom reaches the
    // last one.
    EXPECT_EQ(list.model()->rowCount(), 1000000);
    list.scrollToBottom();
    EXPECT_EQ(list.GetCellDisplayText(999999, 0), "row");
}

} // namespace
