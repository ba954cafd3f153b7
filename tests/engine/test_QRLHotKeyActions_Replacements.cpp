/*
 * Builds two HotKeys in a `THotKeyActionsObj` that saves to a temporary folder, then checks how
 * list trees are walked and how text is replaced in action parameters. `ReplaceInActions` takes a
 * HotKey and list (-1 for all), whether to include child lists, and a kind: parameters or printer
 * names. `ApplyReplacementsFromFile` reads rows of search, replace and kind from a CSV file,
 * applies them in order and records one result per row. Each test gets a fresh fixture, so every
 * count starts from the same actions.
 */
#include "engine/QRLHotKeyActions.h"

#include "../common/RecordingHotKeyObj.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::testing::FixedKeyboardLayout;
using zarnic::testing::RecordingHotKeyObj;

namespace {

// Two HotKeys: the first with a tree of lists (0 > 1 > 2, and 3 at the top), the second with
// one list.
class Replacements : public ::testing::Test
{
protected:
    Replacements()
    {
        // The tests use `AddHotKey`'s result as an index, calling this HotKey 0 and the second one
        // 1; both keep their files in the temporary folder.
        const int32_t first =
            engine.AddHotKey(2, 0x74, "first", false, hktMultipleSF, tmp.path().toStdString());
        for (const char *name : {"top", "child", "grandchild", "other"})
            engine.AddActionList(first, name, true);
        // Parents are set once all four lists exist: list 1 sits under 0 and list 2 under 1, while
        // list 3 gets no parent here and stays a top-level sibling.
        engine.HotKeys[first].ActionLists[1].Parent = 0;
        engine.HotKeys[first].ActionLists[2].Parent = 1;
        // Every list gets the same copy action at index 0. It holds the search text twice, so it
        // shows that one action with two hits counts once.
        for (int32_t list = 0; list < 4; ++list)
            engine.AddAction(first, list, atCopyFileOrDir, "D:\\Old\\a.txt > D:\\Old2", true, 0);
        // Indexes 1 to 4 of list 0 test printer replacement: an exact printer name, the same name
        // in another case, the name inside the file path, and the name after the separator of an
        // action that does not print.
        engine.AddAction(first, 0, atPrint, "C:\\doc.pdf > Printer A", true, 0);
        engine.AddAction(first, 0, atPrint, "C:\\doc.pdf > printer a", true, 0);
        engine.AddAction(first, 0, atPrint, "C:\\Printer A.pdf > X", true, 0);
        engine.AddAction(first, 0, atOpenFileOrDir, "C:\\x > Printer A", true, 0);
        const int32_t second =
            engine.AddHotKey(2, 0x75, "second", false, hktMultiple, tmp.path().toStdString());
        engine.AddActionList(second, "only", true);
        engine.AddAction(second, 0, atCopyFileOrDir, "D:\\Old\\b.txt > Z:\\", true, 0);
    }
    std::string param(int32_t hotKey, int32_t list, int32_t action) const
    {
        return engine.HotKeys[hotKey].ActionLists[list].Actions[action].Param;
    }

    QTemporaryDir tmp;
    RecordingHotKeyObj hotKeys;
    FixedKeyboardLayout layout;
    THotKeyActionsObj engine{hotKeys, layout};
};

TEST_F(Replacements, ChildListsInPreOrder)
{
    // The array starts with a value in it, so the result shows the call replaces its contents
    // rather than appending.
    TIntArray indexes{99};
    engine.GetChildActionLists(0, 0, true, false, indexes);
    EXPECT_EQ(indexes, (TIntArray{0, 1, 2}));
    // With these flags the list itself is left out and only its direct child comes back, not the
    // grandchild.
    engine.GetChildActionLists(0, 0, false, true, indexes);
    EXPECT_EQ(indexes, (TIntArray{1}));
    // An unknown list or HotKey gives an empty array, not the old contents.
    engine.GetChildActionLists(0, 9, true, false, indexes);
    EXPECT_TRUE(indexes.empty());
    engine.GetChildActionLists(-1, 0, true, false, indexes);
    EXPECT_TRUE(indexes.empty());
}

TEST_F(Replacements, ParametersEveryOccurrenceCaseSensitive)
{
    // The count is of actions changed: list 0's copy action has two hits but counts 1, and a
    // search in another case finds nothing.
    EXPECT_EQ(engine.ReplaceInActions(0, 0, "d:\\old", "E:\\New", false, 0), 0);
    EXPECT_EQ(engine.ReplaceInActions(0, 0, "D:\\Old", "E:\\New", false, 0), 1);
    EXPECT_EQ(param(0, 0, 0), "E:\\New\\a.txt > E:\\New2");
    EXPECT_EQ(param(0, 1, 0), "D:\\Old\\a.txt > D:\\Old2") << "children only when asked";
    // With children included, lists 1 and 2 change; list 0 no longer matches, so the total is 2.
    EXPECT_EQ(engine.ReplaceInActions(0, 0, "D:\\Old", "E:\\New", true, 0), 2);
    EXPECT_EQ(param(0, 3, 0), "D:\\Old\\a.txt > D:\\Old2") << "a sibling is out of scope";
    // An empty search, a replacement equal to the search, and an unknown kind such as 5 all change
    // nothing.
    EXPECT_EQ(engine.ReplaceInActions(0, 0, "", "x", true, 0), 0);
    EXPECT_EQ(engine.ReplaceInActions(0, 0, "a.txt", "a.txt", true, 0), 0);
    EXPECT_EQ(engine.ReplaceInActions(0, 0, "a", "b", true, 5), 0) << "unknown kind";
}

TEST_F(Replacements, ScopesOfHotKeysAndLists)
{
    // HotKey -1 means every HotKey. List 0 of each has one matching copy action, so the count is
    // 2; the print actions hold no match.
    EXPECT_EQ(engine.ReplaceInActions(-1, 0, "D:\\Old", "Y:", false, 0), 2)
        << "the first list of every HotKey";
    EXPECT_EQ(param(1, 0, 0), "Y:\\b.txt > Z:\\");
    // List -1 with children covers every list. Only lists 1 to 3 of the first HotKey still match,
    // which gives 3, and an out-of-range HotKey gives 0.
    EXPECT_EQ(engine.ReplaceInActions(-1, -1, "D:\\Old", "W:", true, 0), 3);
    EXPECT_EQ(engine.ReplaceInActions(7, -1, "W:", "V:", true, 0), 0);
}

TEST_F(Replacements, PrinterNamesOnlyOfPrintActions)
{
    // Kind 1 compares the printer name after the separator, in print actions only, as a whole name
    // and by case, so only index 1 changes.
    EXPECT_EQ(engine.ReplaceInActions(0, -1, "Printer A", "Printer B", false, 1), 1);
    EXPECT_EQ(param(0, 0, 1), "C:\\doc.pdf > Printer B");
    EXPECT_EQ(param(0, 0, 2), "C:\\doc.pdf > printer a");
    EXPECT_EQ(param(0, 0, 3), "C:\\Printer A.pdf > X");
    EXPECT_EQ(param(0, 0, 4), "C:\\x > Printer A");
}

TEST_F(Replacements, ChangedHotKeysAreSavedOnce)
{
    engine.AutoSaveAfterUpdate = true;
    const std::string file = engine.HotKeys[1].FileName;
    std::filesystem::remove(file);
    // The file was removed first, so finding it again shows that with `AutoSaveAfterUpdate` on,
    // the replacement wrote the changed HotKey back.
    EXPECT_EQ(engine.ReplaceInActions(1, -1, "b.txt", "c.txt", false, 0), 1);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(Replacements, StartupFileRowsInOrder)
{
    THotKeyActionsReplaceResultArr results;
    const int32_t total = engine.ApplyReplacementsFromFile(
        -1, -1, ZARNIC_FIXTURES_DIR "/startup_replacements.csv", results);
    // 5 paths to E:\New, 1 printer, then the later row sees the earlier row's result.
    EXPECT_EQ(total, 5 + 1 + 5);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].Search, "D:\\Old");
    EXPECT_EQ(results[0].Count, 5);
    EXPECT_EQ(results[1].Kind, 1);
    EXPECT_EQ(results[2].Replace, "F:\\Final");
    EXPECT_EQ(results[2].Kind, 0) << "any number but 1 means parameters";
    EXPECT_GT(results[2].Time, 40000.0);
    EXPECT_EQ(param(1, 0, 0), "F:\\Final\\b.txt > Z:\\");
    EXPECT_EQ(param(0, 0, 1), "C:\\doc.pdf > Printer B");
    // A missing file returns 0, and the results array keeps its earlier rows instead of being
    // cleared.
    EXPECT_EQ(engine.ApplyReplacementsFromFile(-1, -1, "/nonexistent/x.csv", results), 0);
    EXPECT_EQ(results.size(), 3u);
}

TEST_F(Replacements, CommaSeparatedFile)
{
    const std::string file = tmp.path().toStdString() + "/comma.csv";
    FILE *f = fopen(file.c_str(), "wb");
    // A quoted search field, a bare replacement and kind 0, separated by commas; the quotes are
    // not part of the text that gets matched.
    fputs("\"D:\\Old\\a.txt\",G:\\g.txt,0\n", f);
    fclose(f);
    THotKeyActionsReplaceResultArr results;
    EXPECT_EQ(engine.ApplyReplacementsFromFile(0, 1, file, results), 2) << "list 1 and its child";
    EXPECT_EQ(param(0, 1, 0), "G:\\g.txt > D:\\Old2");
}

TEST(ReplacementHelpers, KindAndFileName)
{
    // Only 1 selects printer names; every other number, negative ones included, selects
    // parameters.
    EXPECT_EQ(THotKeyActionsObj::ReplaceKindFromNumber(1), 1);
    EXPECT_EQ(THotKeyActionsObj::ReplaceKindFromNumber(2), 0);
    EXPECT_EQ(THotKeyActionsObj::ReplaceKindFromNumber(-1), 0);
    THotKeyActionsReplaceResultArr results(2);
    // The returned number is the index the new row takes, here 2 after the two rows already
    // present.
    EXPECT_EQ(THotKeyActionsObj::AddReplaceResult(results, "a", "b", 1, 4), 2);
    RecordingHotKeyObj hotKeys;
    FixedKeyboardLayout layout;
    THotKeyActionsObj engine(hotKeys, layout);
    const std::string name = engine.GetStartupReplacementsFileName();
    EXPECT_EQ(std::filesystem::path(name).filename(), "startup_replacements.csv");
}

} // namespace
