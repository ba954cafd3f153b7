/*
 * Tests how the list sorts its entries by column. SortByColumn and its ascending and descending
 * forms compare by the chosen column kind and sort type. With a small SortThreadThreshold, a
 * larger list reads its keys in slices and sorts them on a worker. Its order lands only from the
 * event loop, and OnSortingDone fires then. Most tests compare such a sort against the same
 * entries sorted at once, also when entries are added, removed, cut off or cleared, or the list is
 * destroyed, while the sort is pending.
 */
#include "FileListTestSupport.h"

#include "../common/RowPrinter.h"
#include "../common/WaitUntil.h"
#include "base/Utf8.h"
#include "controls/VirtualListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include <QCoreApplication>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Names repeat in the large fills, while paths are unique, so the tests compare orders by path.
TStrArray names(const TFileListView &AList)
{
    TStrArray out;
    for (const TFileListViewItem &item : AList.Items)
        out.push_back(item.Name);
    return out;
}

TStrArray paths(const TFileListView &AList)
{
    TStrArray out;
    for (const TFileListViewItem &item : AList.Items)
        out.push_back(item.FileName);
    return out;
}

void fill(TFileListView &AList, const TStrArray &ANames)
{
    // Each name becomes an entry /d/<name>.
    for (const std::string &name : ANames)
        AddTestEntry(AList, "/d/" + name);
}

struct NameSortRow
{
    const char *Tag;
    TFileListViewSortType Type;
    bool IgnoreCase;
    bool Descending;
    TStrArray Names;
    TStrArray Expected;
};

class FileListSortByName : public ::testing::TestWithParam<NameSortRow>
{
protected:
    RecordingClipboard clipboard;
};

TEST_P(FileListSortByName, Orders)
{
    const NameSortRow &row = GetParam();
    TFileListView list(clipboard);
    fill(list, row.Names);
    list.SortType = row.Type;
    list.SortIgnoreCase = row.IgnoreCase;
    list.SortByColumn(flvColName, 0, row.Descending);
    EXPECT_EQ(names(list), row.Expected);
}

// Natural order reads digit runs as numbers (file1, file2, file10); alphabetical order compares
// them character by character (file1, file10, file2). With equal numbers, a01 comes before a1.
// With case counting, Zeta comes before alpha. The 23-digit name, too large for 64 bits, still
// sorts after the 17-digit ones, which differ only in their last digit.
INSTANTIATE_TEST_SUITE_P(
    Sorting, FileListSortByName,
    ::testing::Values(
        NameSortRow{"natural", flvSortTypeNatural, true, false, {"file10", "file2", "file1"},
                    {"file1", "file2", "file10"}},
        NameSortRow{"alphabetical", flvSortTypeAlphabetical, true, false,
                    {"file10", "file2", "file1"}, {"file1", "file10", "file2"}},
        NameSortRow{"leading_zeros_first", flvSortTypeNatural, true, false, {"a1", "a01"},
                    {"a01", "a1"}},
        NameSortRow{"case_counts", flvSortTypeNatural, false, false, {"alpha", "Zeta"},
                    {"Zeta", "alpha"}},
        NameSortRow{"case_ignored", flvSortTypeNatural, true, false, {"Zeta", "alpha"},
                    {"alpha", "Zeta"}},
        NameSortRow{"seventeen_digits", flvSortTypeNatural, true, false,
                    {"12345678901234568.txt", "12345678901234567.txt", "9.txt",
                     "99999999999999999999999.txt"},
                    {"9.txt", "12345678901234567.txt", "12345678901234568.txt",
                     "99999999999999999999999.txt"}},
        NameSortRow{"descending", flvSortTypeNatural, true, true, {"b2", "b10", "a"},
                    {"b10", "b2", "a"}},
        NameSortRow{"system_digits", flvSortTypeSystem, true, false, {"x20", "x3", "X1"},
                    {"X1", "x3", "x20"}},
        NameSortRow{"empty_first", flvSortTypeNatural, true, false, {"b", "", "a"},
                    {"", "a", "b"}},
        // No step finds a difference before "  a" ends: the text of fewer bytes comes first.
        NameSortRow{"fewer_bytes_first", flvSortTypeNatural, true, false, {"  a", "a1"},
                    {"a1", "  a"}}),
    [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

class FileListSort : public ::testing::Test
{
protected:
    RecordingClipboard clipboard;
    TFileListView list{clipboard};
};

TEST_F(FileListSort, StableSortKeepsTheOrderOfEqualKeys)
{
    // Sizes 5, 3, 5, 5 sorted descending give p0, p2, p3, p1: the three fives keep their input
    // order.
    const int64_t sizes[] = {5, 3, 5, 5};
    fill(list, {"p0", "p1", "p2", "p3"});
    for (int32_t i = 0; i < 4; ++i)
        list.Items[i].FileSize = sizes[i];
    list.SortByColumn(flvColSize, 0, true);
    EXPECT_EQ(names(list), (TStrArray{"p0", "p2", "p3", "p1"}));
    // Two equal keys keep their order too.
    list.Items.clear();
    fill(list, {"q0", "q1", "q2"});
    list.Items[0].FileSize = 7;
    list.Items[1].FileSize = 7;
    list.Items[2].FileSize = 1;
    // Sizes 7, 7, 1 sorted ascending give q2 first, then q0 and q1 in their old order.
    list.SortByColumn(flvColSize, 0, false);
    EXPECT_EQ(names(list), (TStrArray{"q2", "q0", "q1"}));
    // Sorting by the numbering column, even descending, leaves that order as it is.
    list.SortByColumn(flvColNumbering, 0, true);
    EXPECT_EQ(names(list), (TStrArray{"q2", "q0", "q1"}));
}

TEST_F(FileListSort, TypeSortsOtherLast)
{
    fill(list, {"x.zzz", "b.txt", "c.mp3"});
    list.Items[0].FileCategory = 13;
    list.Items[1].FileCategory = 1;
    list.Items[2].FileCategory = 3;
    // Category 13 sorts after the others even with a name that would come first alphabetically.
    list.Texts.CategoryNames[13] = "Aaa"; // would come first by name
    list.SortAscending(flvColType, 0);
    EXPECT_EQ(names(list), (TStrArray{"c.mp3", "b.txt", "x.zzz"}));
}

TEST_F(FileListSort, MissingRecordsSortBeforeRecords)
{
    fill(list, {"img0", "none", "img5", "placeholder"});
    // img0 gets index -2 and none keeps the index it was added with. Both lack a record and come
    // first, in their old order, followed by the width-0 placeholder and then width 5.
    list.ImageInfos.resize(2);
    list.ImageInfos[0].Width = 5;
    list.Items[2].ImageInfoIndex = 0;
    list.ImageInfos[1].Width = 0; // a placeholder
    list.Items[3].ImageInfoIndex = 1;
    list.Items[0].ImageInfoIndex = -2;
    list.SortAscending(flvColImageWidth, 0);
    EXPECT_EQ(names(list), (TStrArray{"img0", "none", "placeholder", "img5"}));

    list.AudioInfos.resize(1);
    list.AudioInfos[0].Title = "Song";
    list.Items[0].AudioInfoIndex = 0;
    // Only img0, now at the front, has an audio record, and sorting descending by title keeps it
    // first.
    list.SortDescending(flvColAudioTitle, 0);
    EXPECT_EQ(list.Items[0].AudioInfoIndex, 0);
}

TEST_F(FileListSort, CustomAndDynamicColumns)
{
    fill(list, {"a", "b", "c"});
    const int64_t values[] = {30, -2, 7};
    // Index 1 of the custom integers holds 30, -2 and 7, so sorting ascending gives b, c, a.
    for (int32_t i = 0; i < 3; ++i)
        list.Items[i].CustomIntValues = {0, values[i]};
    list.SortAscending(flvColCustomInt, 1);
    EXPECT_EQ(names(list), (TStrArray{"b", "c", "a"}));
    list.OnFetchDynamicColumnContent = [](QObject *, int32_t, int32_t AFetchId,
                                          const std::string &AFileName, int32_t &,
                                          std::string &AContent) {
        // The fetch id is the same for every entry, so the last letter of the path decides:
        // sorting descending gives c, b, a.
        AContent = std::to_string(AFetchId) + AFileName.substr(AFileName.size() - 1);
    };
    list.SortDescending(flvColCustomDynamicContent, 4);
    EXPECT_EQ(names(list), (TStrArray{"c", "b", "a"}));
}

TEST_F(FileListSort, RandomOrderKeepsEveryEntry)
{
    TStrArray all;
    for (int i = 0; i < 200; ++i)
        all.push_back("n" + std::to_string(i));
    fill(list, all);
    list.SortType = flvSortTypeRandom;
    list.SortByColumn(flvColName, 0, false);
    EXPECT_TRUE(list.RandomSeeded);
    TStrArray shuffled = names(list);
    // With 200 entries an unchanged order after shuffling is vanishingly rare. Sorting both copies
    // afterwards shows that no entry was lost or doubled.
    EXPECT_NE(shuffled, all);
    std::sort(shuffled.begin(), shuffled.end());
    TStrArray sortedAll = all;
    std::sort(sortedAll.begin(), sortedAll.end());
    EXPECT_EQ(shuffled, sortedAll);
}

TEST_F(FileListSort, OneEntryOrNoKindSortsNothing)
{
    int32_t done = 0;
    list.OnSortingDone = [&](QObject *) { ++done; };
    fill(list, {"only"});
    // One entry is nothing to sort and flvColNone names no key, so neither call reports. The later
    // name sort of two entries reports once.
    list.SortAscending(flvColName, 0);
    fill(list, {"b"});
    list.SortAscending(flvColNone, 0);
    EXPECT_EQ(done, 0);
    list.SortAscending(flvColName, 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(names(list), (TStrArray{"b", "only"}));
}

TEST_F(FileListSort, AutoSortAfterReadOutOnlyForDetailColumns)
{
    fill(list, {"b", "a"});
    int32_t sorts = 0;
    list.OnSortingDone = [&](QObject *) { ++sorts; };
    list.AutoSortColumn = flvColName;
    // ReadingOutFinished sorts only by a detail column such as the audio title; a name auto-sort
    // column gives no sort there.
    list.ReadingOutFinished();
    EXPECT_EQ(sorts, 0);
    list.AutoSortColumn = flvColAudioTitle;
    list.ReadingOutFinished();
    EXPECT_EQ(sorts, 1);
}

TEST_F(FileListSort, TextDetailsWithoutRecordSortFirst)
{
    fill(list, {"utf8", "none", "ansi"});
    // ansi has a record holding the values resize gave it, and none has no record at all.
    // Ascending by encoding puts none first; descending by line break puts it last.
    list.TextInfos.resize(2);
    list.TextInfos[0].Encoding = 3;
    list.TextInfos[0].LineBreak = 2;
    list.Items[0].TextInfoIndex = 0;
    list.Items[2].TextInfoIndex = 1;
    list.SortAscending(flvColTextEncoding, 0);
    EXPECT_EQ(names(list), (TStrArray{"none", "ansi", "utf8"}));
    list.SortDescending(flvColTextLineBreakType, 0);
    EXPECT_EQ(names(list), (TStrArray{"utf8", "ansi", "none"}));
}

// The sort at once and the one on a worker give texts the order of the natural comparison
// (after upper-casing, which makes U+0131 an "I" of one byte), of the texts and of their keys.
TEST(FileListSortKeys, FollowTheNaturalComparison)
{
    const TStrArray texts = {"a1", "  a", "a", "b", "ı", "I", "i", "ı1", "I2",
                             "  ı", "ıa", "Ib", "b2", "b10", "x", "  x9"};
    RecordingClipboard clipboard;
    for (const bool ignoreCase : {false, true})
        for (const int32_t threshold : {std::numeric_limits<int32_t>::max(), 2}) {
            SCOPED_TRACE(std::string(ignoreCase ? "ignoring case" : "with case") +
                         (threshold == 2 ? ", on a worker" : ", at once"));
            TFileListView list(clipboard);
            list.SortThreadThreshold = threshold;
            list.SortIgnoreCase = ignoreCase;
            fill(list, texts);
            list.SortByColumn(flvColName, 0, false);
            // Returns once any pending order is in place, so the check below sees the final order.
            list.WaitForSort();
            const TStrArray sorted = names(list);
            auto key = [ignoreCase](const std::string &AText) {
                return ignoreCase ? utf8::UpperCase(AText) : AText;
            };
            auto byteKey = [&key](const std::string &AText) {
                std::string out;
                AppendNaturalSortKey(out, key(AText));
                return out;
            };
            // Every pair, not only neighbours, must be in order, both under CompareTextNatural of
            // the keys and under CompareNaturalSortKeys of their byte keys.
            for (size_t i = 0; i < sorted.size(); ++i)
                for (size_t j = i + 1; j < sorted.size(); ++j) {
                    EXPECT_LE(CompareTextNatural(key(sorted[i]), key(sorted[j]), false, false), 0)
                        << "\"" << sorted[i] << "\" before \"" << sorted[j] << "\"";
                    EXPECT_LE(CompareNaturalSortKeys(byteKey(sorted[i]), byteKey(sorted[j])), 0)
                        << "keys of \"" << sorted[i] << "\" before \"" << sorted[j] << "\"";
                }
        }
}

// Dates that are not a number go after all others, whatever the order of the list was.
TEST(FileListSortDates, NotANumberGoesLast)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Nine dates, three of them not a number, leave six numbers.
    const std::vector<double> dates = {2.0, nan, 1.0, nan, 3.0, 0.5, nan, 2.5, 1.5};
    RecordingClipboard clipboard;
    for (const int32_t threshold : {std::numeric_limits<int32_t>::max(), 2})
        for (const bool stable : {true, false})
            for (const bool descending : {false, true}) {
                SCOPED_TRACE(std::to_string(threshold) + (stable ? " stable" : " unstable") +
                             (descending ? " descending" : " ascending"));
                TFileListView list(clipboard);
                list.SortThreadThreshold = threshold;
                list.SortStable = stable;
                for (size_t i = 0; i < dates.size(); ++i) {
                    AddTestEntry(list, "/d/" + std::to_string(i));
                    list.Items.back().FileDate = dates[i];
                }
                list.SortByColumn(flvColDate, 0, descending);
                list.WaitForSort();
                std::vector<double> numbers;
                for (const TFileListViewItem &item : list.Items)
                    if (!std::isnan(item.FileDate))
                        numbers.push_back(item.FileDate);
                ASSERT_EQ(numbers.size(), 6u);
                // Descending mirrors the order: those dates come first.
                const size_t firstNumber = descending ? 3 : 0;
                // The six numbers must sit together in the sort direction: in rows 0 to 5
                // ascending and rows 3 to 8 descending, with the three NaN dates in the other
                // rows.
                for (size_t i = 0; i < numbers.size(); ++i)
                    EXPECT_EQ(list.Items[firstNumber + i].FileDate, numbers[i]) << i;
                EXPECT_TRUE(descending ? std::is_sorted(numbers.rbegin(), numbers.rend())
                                       : std::is_sorted(numbers.begin(), numbers.end()));
            }
}

// Many entries whose names, sizes and dates repeat (so that the stable order shows), some
// dates not a number; each path is unique.
void fillLarge(TFileListView &AList, int32_t ACount)
{
    for (int32_t i = 0; i < ACount; ++i) {
        // 7919 and 613 share no factor, so k runs through all 613 residues before repeating. For
        // example, i = 1 gives k = 563, path /d1/File78a, size 30 and date 16.5. A k that is a
        // multiple of 29 gives a NaN date.
        const int32_t k = (i * 7919) % 613;
        AddTestEntry(AList, "/d" + std::to_string(i) + "/File" + std::to_string(k % 97) +
                                (k % 3 == 0 ? "b" : "a"));
        TFileListViewItem &item = AList.Items.back();
        item.FileSize = k % 41;
        item.FileDate = k % 29 == 0 ? std::numeric_limits<double>::quiet_NaN() : (k % 53) * 0.5;
    }
}

struct ThreadSortRow
{
    const char *Tag;
    TFileListViewColumnType Kind;
    bool Descending;
    // Defaults to the natural sort type.
    TFileListViewSortType Type = flvSortTypeNatural;
};

class FileListSortOffThread : public ::testing::TestWithParam<ThreadSortRow>
{
protected:
    RecordingClipboard clipboard;
};

TEST_P(FileListSortOffThread, GivesTheOrderOfTheSortAtOnce)
{
    const ThreadSortRow &row = GetParam();
    TFileListView atOnce(clipboard);
    TFileListView offThread(clipboard);
    // The maximum threshold sorts at once; 2 hands the 3000 entries to a worker.
    atOnce.SortThreadThreshold = std::numeric_limits<int32_t>::max();
    offThread.SortThreadThreshold = 2;
    atOnce.SortType = offThread.SortType = row.Type;
    fillLarge(atOnce, 3000);
    fillLarge(offThread, 3000);
    const TStrArray before = paths(offThread);
    atOnce.SortByColumn(row.Kind, 0, row.Descending);
    offThread.SortByColumn(row.Kind, 0, row.Descending);
    EXPECT_FALSE(atOnce.SortRunning());
    ASSERT_TRUE(offThread.SortRunning());
    EXPECT_EQ(paths(offThread), before) << "the order waits for the event loop";
    ASSERT_TRUE(zarnic::testing::WaitUntil([&] { return !offThread.SortRunning(); }));
    // The sort at once must actually change the order, or the equality below would prove nothing.
    EXPECT_NE(paths(atOnce), before);
    EXPECT_EQ(paths(offThread), paths(atOnce));
}

INSTANTIATE_TEST_SUITE_P(
    Sorting, FileListSortOffThread,
    ::testing::Values(ThreadSortRow{"name_ascending", flvColName, false},
                      ThreadSortRow{"name_descending", flvColName, true},
                      ThreadSortRow{"size_ascending", flvColSize, false},
                      ThreadSortRow{"size_descending", flvColSize, true},
                      ThreadSortRow{"date_ascending", flvColDate, false},
                      ThreadSortRow{"date_descending", flvColDate, true},
                      ThreadSortRow{"name_system", flvColName, false, flvSortTypeSystem},
                      ThreadSortRow{"path_alphabetical", flvColPath, true,
                                    flvSortTypeAlphabetical}),
    [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

// A sort of a large list is pending while the list changes.
class FileListPendingSort : public ::testing::Test
{
protected:
    FileListPendingSort()
    {
        // With a threshold of 2, the 2000 entries sort on a worker.
        list->SortThreadThreshold = 2;
        fillLarge(*list, kCount);
        list->OnSortingDone = [this](QObject *) {
            ++sorted;
            // Records the order at the moment the report fires.
            orderAtDone = paths(*list);
        };
    }

    // The order the same entries get from a sort at once.
    TStrArray sortedAtOnce(const TFileListView &AFrom, TFileListViewColumnType AKind)
    {
        // other has the default threshold of 10000, so these 2000 entries sort at once.
        TFileListView other(clipboard);
        for (const TFileListViewItem &item : AFrom.Items)
            other.Items.push_back(item);
        other.SortByColumn(AKind, 0, false);
        return paths(other);
    }

    static constexpr int32_t kCount = 2000;
    RecordingClipboard clipboard;
    std::unique_ptr<TFileListView> list = std::make_unique<TFileListView>(clipboard);
    int32_t sorted = 0;
    TStrArray orderAtDone;
};

TEST_F(FileListPendingSort, SortingDoneFiresOnceWhenTheOrderIsInPlace)
{
    const TStrArray expected = sortedAtOnce(*list, flvColName);
    list->SortAscending(flvColName, 0);
    EXPECT_EQ(sorted, 0);
    ASSERT_TRUE(zarnic::testing::WaitUntil([&] { return !list->SortRunning(); }));
    EXPECT_EQ(sorted, 1);
    EXPECT_EQ(orderAtDone, expected);
}

TEST_F(FileListPendingSort, RemovedEntriesStayRemovedAndTheRestIsSorted)
{
    // Two entries marked with status 1 go through RemoveByStatus and entry 700 by index, all while
    // the sort is pending, so 2000 - 3 remain.
    list->Items[5].Status = 1;
    list->Items[1500].Status = 1;
    const std::string removedByIndex = list->Items[700].FileName;
    list->SortAscending(flvColSize, 0);
    ASSERT_TRUE(list->SortRunning());
    list->RemoveItem(700);
    list->RemoveByStatus(1, true);
    // Taken after the removals, so it sorts exactly the entries that remain.
    const TStrArray expected = sortedAtOnce(*list, flvColSize);
    ASSERT_TRUE(zarnic::testing::WaitUntil([&] { return !list->SortRunning(); }));
    EXPECT_EQ(paths(*list), expected);
    EXPECT_EQ(list->ItemCount(), kCount - 3);
    for (const std::string &path : paths(*list))
        EXPECT_NE(path, removedByIndex);
    EXPECT_EQ(sorted, 1);
}

TEST_F(FileListPendingSort, AddedEntriesFollowTheSortedOnes)
{
    const TStrArray expected = sortedAtOnce(*list, flvColName);
    // Entries 0 and 1 count as added before the sort; their indexes must follow them to their
    // sorted places.
    list->AddedIndexes = {0, 1};
    const std::string first = list->Items[0].FileName;
    const std::string second = list->Items[1].FileName;
    list->SortAscending(flvColName, 0);
    // Added while the sort is pending, these stay after the sorted entries in adding order, and
    // index 2000 keeps pointing at the first of them.
    AddTestEntry(*list, "/new/A0");
    AddTestEntry(*list, "/new/a");
    list->AddedIndexes.push_back(kCount);
    list->WaitForSort();
    EXPECT_FALSE(list->SortRunning());
    TStrArray all = expected;
    all.push_back("/new/A0");
    all.push_back("/new/a");
    EXPECT_EQ(paths(*list), all);
    // Entries added in the running step keep being reported at their places.
    EXPECT_EQ(list->Items[list->AddedIndexes[0]].FileName, first);
    EXPECT_EQ(list->Items[list->AddedIndexes[1]].FileName, second);
    EXPECT_EQ(list->AddedIndexes[2], kCount);
}

TEST_F(FileListPendingSort, EntriesTakenOutBehindItsBackAreSortedAnew)
{
    list->SortAscending(flvColPath, 0);
    // Cut straight on Items without any list method; the pending order must not bring the dropped
    // entries back.
    list->Items.resize(kCount / 2);
    ASSERT_TRUE(zarnic::testing::WaitUntil([&] { return !list->SortRunning(); }));
    EXPECT_EQ(paths(*list), sortedAtOnce(*list, flvColPath));
    EXPECT_EQ(sorted, 1);
}

// Entries cut while the keys are still read: by the key reading's own handler, or by the host
// between two slices of it. The list spans several blocks of entries, so that a key read past
// the end would reach memory the list gave back.
struct CutCase
{
    const char *Tag;
    bool ByHandler;
};

class FileListSortCut : public ::testing::TestWithParam<CutCase>
{
protected:
    RecordingClipboard clipboard;
    TFileListView list{clipboard};
};

TEST_P(FileListSortCut, SortsTheEntriesThatRemain)
{
    // 20000 entries span several blocks and 10 remain after the cut. expected holds those 10
    // sorted by path descending, which matches here because each dynamic key is the path.
    constexpr int32_t kMany = 20000;
    constexpr int32_t kLeft = 10;
    list.SortThreadThreshold = 2;
    fillLarge(list, kMany);
    TFileListView remaining(clipboard);
    for (int32_t i = 0; i < kLeft; ++i)
        remaining.Items.push_back(list.Items[i]);
    remaining.SortByColumn(flvColPath, 0, true);
    const TStrArray expected = paths(remaining);
    int32_t calls = 0;
    int32_t pastTheEnd = 0;
    list.OnFetchDynamicColumnContent = [&](QObject *, int32_t AIndex, int32_t,
                                           const std::string &AFileName, int32_t &,
                                           std::string &AContent) {
        // Counts key reads for indexes no longer in the list.
        if (AIndex >= static_cast<int32_t>(list.Items.size()))
            ++pastTheEnd;
        if (calls++ == 0) {
            if (GetParam().ByHandler) {
                list.Items.resize(kLeft);
            } else {
                // Long enough that the key reading hands the rest to a later slice.
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
                while (std::chrono::steady_clock::now() < until) {
                }
            }
        }
        AContent = AFileName;
    };
    list.SortDescending(flvColCustomDynamicContent, 0);
    if (!GetParam().ByHandler) {
        ASSERT_TRUE(list.SortRunning());
        // Fewer reads than entries show that the reading stopped before the end, so the host's cut
        // falls between slices.
        ASSERT_LT(calls, kMany) << "the keys were read in one slice";
        list.Items.resize(kLeft);
    }
    ASSERT_TRUE(zarnic::testing::WaitUntil([&] { return !list.SortRunning(); }));
    EXPECT_EQ(pastTheEnd, 0);
    EXPECT_EQ(paths(list), expected);
}

INSTANTIATE_TEST_SUITE_P(Sorting, FileListSortCut,
                         ::testing::Values(CutCase{"by_handler", true},
                                           CutCase{"between_slices", false}),
                         [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

// A handler that cuts entries off again and again while the keys are read: each cut costs the
// keys of the entries it took, the keys read before stay, at once and on a worker alike.
TEST(FileListSortRepeatedCuts, ReadsNoKeyTwice)
{
    constexpr int32_t kMany = 20000;
    constexpr int32_t kCuts = 200;
    // The later cuts reach below the entries whose keys were read.
    constexpr int32_t kCut = 90;
    RecordingClipboard clipboard;
    for (const int32_t threshold : {std::numeric_limits<int32_t>::max(), 2}) {
        SCOPED_TRACE(threshold == 2 ? "on a worker" : "at once");
        TFileListView list(clipboard);
        list.SortThreadThreshold = threshold;
        fillLarge(list, kMany);
        int32_t calls = 0;
        int32_t pastTheEnd = 0;
        std::vector<int32_t> timesRead(kMany, 0);
        list.OnFetchDynamicColumnContent = [&](QObject *, int32_t AIndex, int32_t,
                                               const std::string &AFileName, int32_t &,
                                               std::string &AContent) {
            if (AIndex >= static_cast<int32_t>(list.Items.size()))
                ++pastTheEnd;
            else
                ++timesRead[static_cast<size_t>(AIndex)];
            // Every 40th read drops the last 90 entries while more than 90 remain, for at most 200
            // cuts, which take up to 18000 of the 20000 entries.
            if (++calls % 40 == 0 && calls / 40 <= kCuts && list.ItemCount() > kCut)
                list.Items.resize(list.Items.size() - kCut);
            AContent = AFileName;
        };
        list.SortDescending(flvColCustomDynamicContent, 0);
        ASSERT_TRUE(zarnic::testing::WaitUntil([&] { return !list.SortRunning(); }));
        // More reads than entries left show that keys of entries cut later were read.
        ASSERT_LT(list.ItemCount(), calls);
        EXPECT_EQ(pastTheEnd, 0);
        EXPECT_EQ(*std::max_element(timesRead.begin(), timesRead.end()), 1);
        list.OnFetchDynamicColumnContent = nullptr;
        TFileListView remaining(clipboard);
        for (const TFileListViewItem &item : list.Items)
            remaining.Items.push_back(item);
        remaining.SortByColumn(flvColPath, 0, true);
        EXPECT_EQ(paths(list), paths(remaining));
    }
}

// The host cuts entries off once every key is read, before the order is put in place: the
// order keeps only the entries that remain, each once, in their sorted places.
TEST(FileListSortCutBeforeTheOrderLands, ShowsOnlyTheRemainingEntriesInOrder)
{
    constexpr int32_t kMany = 3000, kCut = 700;
    RecordingClipboard clipboard;
    for (const int32_t threshold : {std::numeric_limits<int32_t>::max(), 2}) {
        SCOPED_TRACE(threshold == 2 ? "on a worker" : "at once");
        TFileListView list(clipboard);
        list.SortThreadThreshold = threshold;
        fillLarge(list, kMany);
        list.OnFetchDynamicColumnContent = [&](QObject *, int32_t AIndex, int32_t,
                                               const std::string &AFileName, int32_t &,
                                               std::string &AContent) {
            AContent = AFileName;
            // Reading the last key cuts the 3000 entries to 2300, after every key has been read
            // but before the order lands.
            if (AIndex == kMany - 1)
                list.Items.resize(kMany - kCut);
        };
        TFileListView remaining(clipboard);
        remaining.SortThreadThreshold = std::numeric_limits<int32_t>::max();
        for (int32_t i = 0; i < kMany - kCut; ++i)
            remaining.Items.push_back(list.Items[i]);
        remaining.SortByColumn(flvColPath, 0, true);
        // With the path as the dynamic key, sorting descending should match remaining's path
        // order.
        list.SortDescending(flvColCustomDynamicContent, 0);
        ASSERT_TRUE(zarnic::testing::WaitUntil([&] { return !list.SortRunning(); }));
        list.OnFetchDynamicColumnContent = nullptr;
        EXPECT_EQ(paths(list), paths(remaining));
    }
}

TEST_F(FileListPendingSort, ClearingDropsTheSort)
{
    list->SortAscending(flvColName, 0);
    // The dropped sort never delivers its report.
    list->RemoveAll();
    ASSERT_TRUE(zarnic::testing::WaitUntil([&] { return !list->SortRunning(); }));
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_EQ(sorted, 0);
}

TEST_F(FileListPendingSort, DestroyingTheListStopsTheSort)
{
    list->SortType = flvSortTypeSystem;
    list->SortDescending(flvColPath, 0);
    ASSERT_TRUE(list->SortRunning());
    // The events processed after the destruction must not deliver the order or its report.
    list.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(sorted, 0);
}

TEST_F(FileListPendingSort, SortsAskedForMeanwhileFollowInTurn)
{
    // The second sort is asked for while the first is pending; both run in turn and each one
    // reports.
    list->SortAscending(flvColName, 0);
    list->SortDescending(flvColSize, 0);
    TFileListView byName(clipboard);
    for (const TFileListViewItem &item : list->Items)
        byName.Items.push_back(item);
    byName.SortByColumn(flvColName, 0, false);
    // Sorting by size descending over the name order keeps the names ascending among equal sizes,
    // as the stable sort must.
    byName.SortByColumn(flvColSize, 0, true);
    ASSERT_TRUE(zarnic::testing::WaitUntil([&] { return !list->SortRunning(); }));
    EXPECT_EQ(sorted, 2);
    EXPECT_EQ(paths(*list), paths(byName)) << "the size sort keeps the name order of equal sizes";
}

// The adding-done step reports the added entries where they stand after the automatic sort,
// also when that sort runs on a worker and rows are dragged elsewhere or cut off meanwhile.
struct AddingDoneCase
{
    const char *Tag;
    int32_t Count;
    bool DragWhileSorting = false;
    int32_t LimitWhileSorting = 0;
    // The row the dragged rows are dropped on; -1 below the rows.
    int32_t DropOnRow = -1;
};

class FileListAddingDoneSorted : public ::testing::TestWithParam<AddingDoneCase>
{
protected:
    RecordingClipboard clipboard;
};

TEST_P(FileListAddingDoneSorted, ReportsTheSortedPlaces)
{
    const int32_t count = GetParam().Count;
    TFileListView list(clipboard);
    // The default threshold of 10000 sorts 60 entries at once and 12000 on a worker.
    ASSERT_EQ(list.SortThreadThreshold, 10000);
    list.AutoSortColumn = flvColName;
    TStrArray ascending;
    TStrArray added;
    for (int32_t i = 0; i < count; ++i) {
        char name[16];
        // Names count down, e000060 to e000001 for 60 entries, so the automatic sort by name
        // reverses them. Six digits make string order match number order.
        std::snprintf(name, sizeof name, "e%06d", count - i);
        AddTestEntry(list, std::string("/d/") + name);
        ascending.push_back(name);
        // Every seventh entry, starting with the first, is marked as added.
        if (i % 7 == 0) {
            list.AddedIndexes.push_back(i);
            added.push_back(list.Items.back().FileName);
        }
    }
    std::reverse(ascending.begin(), ascending.end());
    int32_t fired = 0;
    bool sortedThen = false;
    TStrArray reported;
    list.OnAddingDone = [&](QObject *, const TIntArray &AIndexes) {
        ++fired;
        sortedThen = names(list) == ascending;
        for (int32_t index : AIndexes) {
            ASSERT_LT(index, list.ItemCount());
            reported.push_back(list.Items[index].FileName);
        }
    };
    // AddingDone runs the automatic sort and then the adding-done report; on a worker, the report
    // waits for the sort.
    list.AddingDone();
    if (GetParam().DragWhileSorting) {
        ASSERT_EQ(fired, 0);
        list.SetAllowItemRearranging(true);
        // Rows 0 and 7 are both added entries, at i = 0 and i = 7, and they are dragged while the
        // sort is pending.
        list.selectionModel()->select(list.model()->index(0, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list.selectionModel()->select(list.model()->index(7, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The two land together after the row dropped on, or at the end.
        const int32_t dropRow = GetParam().DropOnRow;
        // A y far below the rows drops after the last row.
        const QPoint at = dropRow < 0 ? QPoint(0, std::numeric_limits<int>::max() / 2)
                                      : list.visualRect(list.model()->index(dropRow, 0)).center();
        list.ListDragDrop(&list, at.x(), at.y());
        // Dropped on row 20, both come from above. With them taken out, the old row 20 moves to 18
        // and the pair fills rows 19 and 20, so added[1] stands at 20.
        ASSERT_EQ(list.Items[dropRow < 0 ? count - 1 : dropRow].FileName, added[1]);
    }
    if (const int32_t limit = GetParam().LimitWhileSorting) {
        ASSERT_EQ(fired, 0);
        // The entries kept are the first ones, of the highest names.
        list.SetFileLimit(limit);
        ascending.erase(ascending.begin(), ascending.end() - limit);
        const std::string lowest = "/d/" + ascending.front();
        // Zero-padded names compare as strings the way their numbers do.
        std::erase_if(added, [&lowest](const std::string &APath) { return APath < lowest; });
    }
    ASSERT_TRUE(zarnic::testing::WaitUntil([&] { return fired > 0 && !list.SortRunning(); }));
    EXPECT_EQ(fired, 1);
    // The report came only after the automatic sort had put the names in ascending order.
    EXPECT_TRUE(sortedThen);
    std::sort(reported.begin(), reported.end());
    std::sort(added.begin(), added.end());
    EXPECT_EQ(reported, added);
    // The report uses up AddedIndexes, leaving it empty.
    EXPECT_TRUE(list.AddedIndexes.empty());
}

INSTANTIATE_TEST_SUITE_P(Sorting, FileListAddingDoneSorted,
                         ::testing::Values(AddingDoneCase{"small", 60},
                                           AddingDoneCase{"on_a_worker", 12000},
                                           AddingDoneCase{"dragged_meanwhile", 12000, true},
                                           AddingDoneCase{"dragged_between_rows_meanwhile",
                                                          12000, true, 0, 20},
                                           AddingDoneCase{"limited_meanwhile", 12000, false, 11000}),
                         [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

} // namespace
} // namespace zarnic
