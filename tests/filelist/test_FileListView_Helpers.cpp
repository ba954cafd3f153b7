/*
 * Tests the row filter and list helpers of TFileListView over three entries. Two of them differ
 * only by path case, and only the second has an audio record, titled Blue Song. shown sets
 * RowFilters, runs ApplyFilter and returns FilteredRows, the entry index behind each list row.
 * Tests then check the model's row count, the clipboard and name helpers on filtered rows,
 * distinct category and extension lists, the adding-done notification and the file limit.
 */
#include "FileListTestSupport.h"

#include "base/FileCategories.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

class FileListRowFilter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *path : {"/Music/a.mp3", "/music/b.mp3", "/docs/c.txt"})
            AddTestEntry(list, path);
        TFileListViewAudioInfo audio;
        audio.Title = "Blue Song";
        list.AudioInfos.push_back(audio);
        // Only entry 1 points at the audio record, so audio-title conditions can match it alone.
        list.Items[1].AudioInfoIndex = 0;
    }
    TIntArray shown(const TFileListViewFilterArray &AConditions)
    {
        list.RowFilters = AConditions;
        list.ApplyFilter();
        return list.FilteredRows;
    }

    RecordingClipboard clipboard;
    TFileListView list{clipboard};
};

TEST_F(FileListRowFilter, ConditionsAreJoinedByOr)
{
    // With the filter on and no conditions, nothing is shown rather than everything.
    list.SetFilterOn(true);
    EXPECT_EQ(list.model()->rowCount(), 0) << "no condition, no row";
    const struct
    {
        const char *name;
        TFileListViewFilterArray conditions;
        TIntArray rows;
    } cases[] = {
        {"starts with, case ignored", {{flvColPath, 0, "/music", 0, 2, true, 0}}, {0, 1}},
        {"starts with, case kept", {{flvColPath, 0, "/music", 0, 2, false, 0}}, {1}},
        {"equal", {{flvColPath, 0, "/docs/c.txt", 0, 0, false, 0}}, {2}},
        {"contains", {{flvColPath, 0, ".mp3", 0, 1, false, 0}}, {0, 1}},
        {"regular expression over the whole path", {{flvColPath, 0, ".*/c\\.txt", 0, 3, false, 0}}, {2}},
        {"regular expression must cover the whole path", {{flvColPath, 0, "c\\.txt", 0, 3, false, 0}}, {}},
        {"audio title only with audio details", {{flvColAudioTitle, 0, "", 0, 9, false, 0}}, {1}},
        {"audio title contains", {{flvColAudioTitle, 0, "blue", 0, 1, true, 0}}, {1}},
        {"disabled condition", {{flvColPath, 0, "", 0, 9, false, 1}}, {}},
        {"other column never matches", {{flvColName, 0, "", 0, 9, false, 0}}, {}},
        {"either condition",
         {{flvColPath, 0, "/docs/c.txt", 0, 0, false, 0}, {flvColAudioTitle, 0, "Blue Song", 0, 0, false, 0}},
         {1, 2}},
    };
    // The case names give the match kind behind each fifth field (0 equal, 1 contains, 2 starts
    // with, 3 a regular expression over the whole text). A last field of 1 disables the condition,
    // and several conditions on one list are joined by or.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.conditions), c.rows);
        EXPECT_EQ(list.model()->rowCount(), static_cast<int>(c.rows.size()));
    }
    // While suspended, ApplyFilter keeps the last FilteredRows {1, 2} even with the conditions
    // cleared; turning the filter off shows all three entries.
    list.RowFilterSuspended = true;
    list.RowFilters.clear();
    list.ApplyFilter();
    EXPECT_EQ(list.FilteredRows, (TIntArray{1, 2})) << "suspended filter keeps its rows";
    list.SetFilterOn(false);
    EXPECT_EQ(list.model()->rowCount(), 3);
}

TEST_F(FileListRowFilter, SelectedRowsActOnTheEntriesTheyShow)
{
    // Only entries 1 and 2 pass, so list row 1 is entry 2, and each copy and name helper has to
    // map the row back and report /docs/c.txt.
    shown({{flvColPath, 0, "/docs/c.txt", 0, 0, false, 0},
           {flvColAudioTitle, 0, "Blue Song", 0, 0, false, 0}});
    list.SetFilterOn(true);
    list.selectionModel()->select(list.model()->index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.CopySelectedPathsToClipboard();
    EXPECT_EQ(clipboard.text, "/docs/c.txt");
    list.CopySelectedFilesToClipboard();
    EXPECT_EQ(clipboard.files, (TStrArray{"/docs/c.txt"}));
    TStrArray names;
    list.GetSelectedFileNames(names);
    EXPECT_EQ(names, (TStrArray{"/docs/c.txt"}));
}

TEST_F(FileListRowFilter, DistinctCategoriesPutOtherLast)
{
    list.Items[0].FileCategory = kCategoryOther;
    list.Items[1].FileCategory = kCategoryImage;
    list.Items[2].FileCategory = kCategoryFolder;
    list.Items[0].FileExt = "MP3";
    list.Items[1].FileExt = "mp3";
    list.Items[2].FileExt = "MP3";
    TIntStrArray categories;
    // With the flag true the names are sorted and Other comes last; with false, Other is first.
    list.GetDistinctCategories(true, categories);
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories.back().Int, kCategoryOther);
    EXPECT_LT(categories[0].Str, categories[1].Str);
    list.GetDistinctCategories(false, categories);
    EXPECT_EQ(categories[0].Int, kCategoryOther);
    TStrArray extensions;
    // Extensions differing only by case are kept apart while exact duplicates are dropped, giving
    // MP3 and mp3.
    list.GetDistinctExtensions(false, extensions);
    EXPECT_EQ(extensions, (TStrArray{"MP3", "mp3"}));
}

TEST_F(FileListRowFilter, FileLimitCutsAndBracketRunsAddingDoneOnce)
{
    int32_t done = 0;
    list.OnAddingDone = [&](QObject *, const TIntArray &) { ++done; };
    // Inside the BeginListUpdate and EndListUpdate bracket, AddingDone calls are held, and
    // EndListUpdate fires OnAddingDone once for both.
    list.BeginListUpdate();
    list.AddingDone();
    list.AddingDone();
    EXPECT_EQ(done, 0);
    list.EndListUpdate();
    EXPECT_EQ(done, 1);
    // Limit 0 keeps all three entries; limit 2 cuts both the entries and the model rows to two. A
    // status index one past StatusTexts gives "?".
    list.SetFileLimit(0);
    EXPECT_EQ(list.ItemCount(), 3);
    list.SetFileLimit(2);
    EXPECT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.GetStatusText(static_cast<int32_t>(list.StatusTexts.size())), "?");
}

} // namespace
} // namespace zarnic
