/*
 * Tests placeholder expansion and the parsing of action parameters through the ExecutorTest
 * fixture, whose `boxes` collects each error box as "caption|text". ExpandPlaceholders rewrites a
 * parameter in place from a TActionRunState (run files, run folders, clip texts) and the engine's
 * TargetDir, and returns how many placeholders were empty. ExpandSourceItems turns a "|"-separated
 * parameter into concrete paths, depending on its mode number and flags. ParseDownloadParam turns
 * URLs into URL/target pairs, and ActionParamNeedsTargetDir says whether a parameter uses the
 * target folder.
 */
#include "ExecutorFixture.h"

using namespace zarnic;
using namespace zarnic::testing;

namespace {

class Placeholders : public ExecutorTest
{
protected:
    // Works on a copy of the parameter against the fixture's `state`, hands back the count of
    // empty placeholders only when asked, and returns the rewritten text.
    std::string expand(std::string param, int32_t *empty = nullptr)
    {
        const int32_t n = engine.ExpandPlaceholders(param, state, true);
        if (empty)
            *empty = n;
        return param;
    }
    QRLHotKeyActions::TActionRunState state;
};

TEST_F(Placeholders, RunValuesIgnoringCase)
{
    state.RunFiles = {"/a/one.txt", "/b/two.txt"};
    state.RunFolders = {"/d1", "/d2"};
    engine.TargetDir = "/target";
    int32_t empty = -1;
    // Traced: the last run file is /b/two.txt and the one before it /a/one.txt, their folders are
    // /b and /a, and the last run folder is /d2.
    EXPECT_EQ(expand("%lastfile%|%ForeLastFile%|%DIROFLASTFILE%|%DirOfForeLastFile%|%LASTDIR%|"
                     "%FORELASTDIR%|%TargetDir%",
                     &empty),
              "/b/two.txt|/a/one.txt|/b|/a|/d2|/d1|/target");
    EXPECT_EQ(empty, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Placeholders, EmptyValuesAreCountedAndNamed)
{
    state.RunFiles = {"/a.txt"};
    int32_t empty = 0;
    // With one run file, %FORELASTFILE% is empty, %DIROFLASTFILE% gives "/" and %LASTDIR% is empty
    // because RunFolders is empty, so the result is " / " and there is one box per empty
    // placeholder, in text order.
    EXPECT_EQ(expand("%FORELASTFILE% %DIROFLASTFILE% %LASTDIR%", &empty), " / ");
    EXPECT_EQ(empty, 2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Error|The following placeholder is empty:\r\n\r\n%FORELASTFILE%");
    EXPECT_EQ(boxes[1], "Error|The following placeholder is empty:\r\n\r\n%LASTDIR%");
}

TEST_F(Placeholders, ListPlaceholdersAreOnlyTestedAndNameTargetDir)
{
    int32_t empty = 0;
    // The list forms stay untouched in the text, yet each counts as empty while TargetDir is
    // empty, and its box names %TARGETDIR%.
    EXPECT_EQ(expand("%targetdir_files%|%TARGETDIR_DIRS%", &empty),
              "%targetdir_files%|%TARGETDIR_DIRS%");
    EXPECT_EQ(empty, 2);
    EXPECT_EQ(boxes[0], "Error|The following placeholder is empty:\r\n\r\n%TARGETDIR%");
}

struct ExpandRow
{
    const char *Tag;
    std::string Param;
    std::string Expected;
};

class PlaceholderRows : public Placeholders, public ::testing::WithParamInterface<ExpandRow>
{
};

// Each placeholder in its turn on what the turns before it left: a value may hold a later
// placeholder but never brings back an earlier one.
TEST_P(PlaceholderRows, ExpandInTurn)
{
    state.RunFiles = {"/a/one.txt", "/b/two.txt"};
    // A run folder holds a placeholder and TargetDir holds %LASTFILE%, so the rows show turn
    // order: "%FORELASTDIR%" becomes "%TargetDir%", then "/t/%LASTFILE%", and %LASTFILE% stays
    // because its turn has already passed.
    state.RunFolders = {"%TargetDir%", "DIR"};
    state.ClipTexts = {"c"};
    engine.TargetDir = "/t/%LASTFILE%";
    int32_t empty = -1;
    EXPECT_EQ(expand(GetParam().Param, &empty), GetParam().Expected);
    EXPECT_EQ(empty, 0);
}

// Trace of "%TARGET%LASTDIR%%": the %LASTDIR% turn gives "%TARGET" + "DIR" + "%", which the later
// TargetDir turn reads as %TARGETDIR%. In "%LASTDIR%LASTFILE%", %LASTFILE% has the earlier turn,
// so it takes the middle mark.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, PlaceholderRows,
    ::testing::Values(
        ExpandRow{"AnyCase", "%lastfile%|%LastFile%|%LASTFILE%",
                  "/b/two.txt|/b/two.txt|/b/two.txt"},
        ExpandRow{"Adjacent", "%LASTDIR%%lastdir%", "DIRDIR"},
        ExpandRow{"SharedMarkGoesToTheFirst", "%LASTDIR%LASTDIR%", "DIRLASTDIR%"},
        ExpandRow{"SharedMarkGoesToTheEarlierTurn", "%LASTDIR%LASTFILE%", "%LASTDIR/b/two.txt"},
        ExpandRow{"UnknownAndLoneMarksStay", "%FOO% 100% %% %LASTFILE", "%FOO% 100% %% %LASTFILE"},
        ExpandRow{"ValueHoldsLaterPlaceholder", "%FORELASTDIR%", "/t/%LASTFILE%"},
        ExpandRow{"ValueCompletesLaterPlaceholder", "%TARGET%LASTDIR%%", "/t/%LASTFILE%"},
        ExpandRow{"ListPlaceholdersStay", "%targetdir_files%|%TARGETDIR_DIRS%",
                  "%targetdir_files%|%TARGETDIR_DIRS%"},
        ExpandRow{"LongSAndDotlessI", "%la\xC5\xBFtd\xC4\xB1r%", "DIR"},
        ExpandRow{"Clipboard", "[%ClipboardText%]", "[c]"},
        ExpandRow{"FoldersOfFiles", "%DirOfLastFile%%DIROFFORELASTFILE%", "/b/a"}),
    [](const auto &info) { return std::string(info.param.Tag); });

// Run clip texts win and are joined with "\r\n". Without them the system clipboard recorded in
// `rec` is used, and an empty result is not counted.
TEST_F(Placeholders, ClipboardTextFromTheRunOrTheSystem)
{
    rec.clipboardText = "system";
    EXPECT_EQ(expand("[%ClipboardText%]"), "[system]");
    state.ClipTexts = {"one", "two"};
    EXPECT_EQ(expand("[%CLIPBOARDTEXT%]"), "[one\r\ntwo]");
    rec.clipboardText.clear();
    state.ClipTexts.clear();
    int32_t empty = -1;
    EXPECT_EQ(expand("[%CLIPBOARDTEXT%]", &empty), "[]");
    EXPECT_EQ(empty, 0); // never an error
}

TEST_F(Placeholders, SourceItemsInEveryMode)
{
    make("t/f2.txt");
    make("t/f1.txt");
    make("t/.hidden");
    dir("t/d1");
    make("src/sub/x.txt");
    make("src/y.txt");
    engine.TargetDir = path("t");
    TStrArray items;
    // Mode 1 trims the items. The upper-case list form gives the target folder's two files, f1
    // before f2, then "/x.txt"; neither .hidden nor the folder d1 is in the result.
    EXPECT_TRUE(engine.ExpandSourceItems(1, " /x.txt | %TARGETDIR_FILES%", 0, false, items));
    EXPECT_EQ(items, (TStrArray{path("t/f1.txt"), path("t/f2.txt"), "/x.txt"}));
    items.clear();
    EXPECT_TRUE(engine.ExpandSourceItems(1, "%TARGETDIR_DIRS%|%targetdir_files%", 0, false, items));
    // In this parameter, the upper-case dirs form gives d1 while the lower-case files form stays
    // as literal text.
    EXPECT_EQ(items, (TStrArray{path("t/d1"), "%targetdir_files%"}));
    items.clear();
    // Mode 8 with flag 1 lists the folder's direct entries, sub and y.txt, but not sub/x.txt.
    EXPECT_TRUE(engine.ExpandSourceItems(8, path("src"), 1, false, items));
    EXPECT_EQ(items, (TStrArray{path("src/sub"), path("src/y.txt")}));
    items.clear();
    // Mode 6 with flag 2 keeps the literal "/p.pdf" and takes only the file y.txt from src, so the
    // folder sub is left out.
    EXPECT_TRUE(engine.ExpandSourceItems(6, path("src") + "|/p.pdf", 2, false, items));
    EXPECT_EQ(items, (TStrArray{"/p.pdf", path("src/y.txt")}));
}

TEST_F(Placeholders, SourceItemsFailures)
{
    TStrArray items;
    engine.TargetDir = path("nothing");
    EXPECT_FALSE(engine.ExpandSourceItems(2, "%TARGETDIR_FILES%", 0, false, items));
    EXPECT_FALSE(engine.ExpandSourceItems(8, path("nothing"), 1, false, items));
    make("a.txt");
    // The empty item between "||" is taken as a folder that is not found, so the third box ends
    // with an empty path.
    EXPECT_FALSE(
        engine.ExpandSourceItems(13, path("a.txt") + "||" + path("a.txt"), 0, true, items));
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Error - Copy|Directory not found.\r\n\r\n" + path("nothing"));
    EXPECT_EQ(boxes[2].substr(boxes[2].find('|')), "|Directory not found.\r\n\r\n");
}

TEST(TargetDirPlaceholders, EveryFormNeedsTheTargetFolder)
{
    using QRLHotKeyActions::ActionParamNeedsTargetDir;
    // Every case of %TargetDir%, %TARGETDIR_FILES% and %TARGETDIR_DIRS% counts. %TARGETDIRS% is
    // not one of them, and %LASTDIR% does not count either.
    EXPECT_TRUE(ActionParamNeedsTargetDir("%TargetDir%\\a > b"));
    EXPECT_TRUE(ActionParamNeedsTargetDir("%TARGETDIR_FILES% > /x"));
    EXPECT_TRUE(ActionParamNeedsTargetDir("/a|%targetdir_dirs%"));
    EXPECT_FALSE(ActionParamNeedsTargetDir("%TARGETDIRS% %LASTDIR%"));
}

TEST_F(Placeholders, DownloadPairs)
{
    TOldNewStrArray pairs;
    // "=>" gives an explicit name joined to the folder. Otherwise the name is the URL's last part
    // after "/" or "\", and each item is trimmed.
    EXPECT_TRUE(engine.ParseDownloadParam(
        20, "http://h/x/a.zip => b.zip|https://h/c.zip| http://h\\d.zip ", "/dl", pairs));
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].OldStr, "http://h/x/a.zip");
    EXPECT_EQ(pairs[0].NewStr, "/dl/b.zip");
    EXPECT_EQ(pairs[1].NewStr, "/dl/c.zip");
    EXPECT_EQ(pairs[2].NewStr, "/dl/d.zip");
    pairs.clear();
    EXPECT_FALSE(engine.ParseDownloadParam(20, "http://h/a.zip|HTTP://h/b.zip", "/dl", pairs));
    EXPECT_EQ(pairs.size(), 1u);
    EXPECT_EQ(boxes.back(),
              "Error - Download|URLs must start with \"http://\".\r\n\r\nHTTP://h/b.zip");
}

} // namespace
