/*
 * Drives whole action lists through the engine against a scratch folder. Each test checks the
 * files on disk, the recorder's trace of opens, spawns, clipboard and key events, the boxes,
 * reports and questions shown, and the recorded sleeps. Tests build entries with make and dir,
 * then call run with rows of type, parameter and optionally file-exists mode and active flag.
 * Placeholders such as %LASTFILE% and %LASTDIR% carry one action's result into the next, and run
 * returns false once a counted failure occurs.
 */
#include "../common/RowPrinter.h"
#include "ExecutorFixture.h"

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using namespace zarnic;
using namespace zarnic::testing;
using namespace zarnic::QRLHotKeyActions;
namespace fs = std::filesystem;

namespace {

using zarnic::testing::PrintTo;

const std::string kCrLf = "\r\n";

class Executor : public ExecutorTest
{
};

TEST_F(Executor, CopiedFileBecomesLastFileOfTheNextAction)
{
    make("src/a.txt", "alpha");
    EXPECT_TRUE(run({{atCopyFileOrDir, path("src/a.txt") + " > " + path("dst")},
                     {atOpenFileOrDir, "%LASTFILE%"}}));
    EXPECT_EQ(readBytes(path("dst/a.txt")), "alpha");
    EXPECT_EQ(readBytes(path("src/a.txt")), "alpha");
    // The open receives the copy in dst, not the source, so %LASTFILE% names the last target
    // written.
    EXPECT_EQ(rec.takeTrace(), "open:" + path("dst/a.txt") + " ");
    // dst was made first (100 ms), then 100 ms after each action.
    EXPECT_EQ(sleeps, (std::vector<int32_t>{100, 100, 100}));
    EXPECT_TRUE(boxes.empty());
    // RunningActionType returns to 0 once the list has ended.
    EXPECT_EQ(engine.RunningActionType, 0);
}

TEST_F(Executor, MoveThenRenameThroughLastFile)
{
    make("src/a.txt", "alpha");
    dir("dst");
    // Rename takes only a new name and keeps the folder; its result becomes %LASTFILE% again, and
    // %DIROFLASTFILE% gives that file's folder.
    EXPECT_TRUE(run({{atMoveFileOrDir, path("src/a.txt") + " > " + path("dst")},
                     {atRenameFileOrDir, "%LASTFILE% > b.txt"},
                     {atOpenFileOrDir, "%LASTFILE%|%DIROFLASTFILE%"}}));
    EXPECT_FALSE(exists(path("src/a.txt")));
    EXPECT_FALSE(exists(path("dst/a.txt")));
    EXPECT_EQ(readBytes(path("dst/b.txt")), "alpha");
    EXPECT_EQ(rec.takeTrace(), "open:" + path("dst/b.txt") + " open:" + path("dst") + " ");
}

TEST_F(Executor, FolderCopyRecreatesTheTreeAndBecomesLastDir)
{
    make("src/tree/a.txt", "1");
    make("src/tree/.hidden", "2");
    make("src/tree/sub/b.txt", "3");
    dir("src/tree/empty");
    // A folder copy sets %LASTDIR% to the copied tree, creating new/deeper moves %LASTDIR% on to
    // the innermost new folder, and placeholders inside a text file's text are expanded as well.
    EXPECT_TRUE(run({{atCopyFileOrDir, path("src/tree") + " > " + path("dst")},
                     {atCreateDir, "%LASTDIR% > new/deeper"},
                     {atCreateTextFile, "%LASTDIR% > note.txt > hello %LASTDIR%"}}));
    EXPECT_EQ(readBytes(path("dst/tree/a.txt")), "1");
    EXPECT_EQ(readBytes(path("dst/tree/.hidden")), "2");
    EXPECT_EQ(readBytes(path("dst/tree/sub/b.txt")), "3");
    EXPECT_TRUE(fs::is_directory(path("dst/tree/empty")));
    EXPECT_TRUE(fs::is_directory(path("dst/tree/new/deeper")));
    // The folder made by the second action is the last folder of the third.
    EXPECT_EQ(readBytes(path("dst/tree/new/deeper/note.txt")),
              "hello " + path("dst/tree/new/deeper"));
    EXPECT_TRUE(exists(path("src/tree/sub/b.txt")));
}

TEST_F(Executor, FolderMoveLeavesNoSource)
{
    make("src/tree/a.txt", "1");
    make("src/tree/sub/b.txt", "2");
    dir("dst");
    EXPECT_TRUE(run({{atMoveFileOrDir, path("src/tree") + " > " + path("dst")}}));
    EXPECT_FALSE(exists(path("src/tree")));
    EXPECT_EQ(readBytes(path("dst/tree/sub/b.txt")), "2");
}

TEST_F(Executor, ContentCopyTakesFoldersAndFilesOfTheSource)
{
    make("src/a.txt", "1");
    make("src/sub/b.txt", "2");
    make("src/.hidden", "3");
    EXPECT_TRUE(run({{atCopyDirContent, path("src") + " > " + path("dst")}}));
    EXPECT_EQ(readBytes(path("dst/a.txt")), "1");
    EXPECT_EQ(readBytes(path("dst/sub/b.txt")), "2");
    EXPECT_FALSE(exists(path("dst/.hidden"))); // the listing skips hidden entries
}

TEST_F(Executor, TargetFolderListsFeedContentActions)
{
    make("chosen/a.txt", "A");
    make("chosen/sub/b.txt", "B");
    make("chosen/.hidden", "H");
    engine.TargetDir = path("chosen");
    // copies/sub never appears, so %TARGETDIR_FILES% expands to the folder's files without its
    // subfolders; the path after %TARGETDIR% still resolves its ".." part.
    EXPECT_TRUE(run({{atCopyFileOrDir, "%TARGETDIR_FILES% > %TARGETDIR%/../copies"},
                     {atMoveDirContent, "%TARGETDIR% > " + path("moved")},
                     {atDeleteDirContent, path("moved")}}));
    EXPECT_EQ(readBytes(path("copies/a.txt")), "A");
    EXPECT_FALSE(exists(path("copies/sub")));
    // Moved content leaves the hidden file behind; the deleted content leaves the folder.
    EXPECT_EQ(countEntries(path("chosen")), 1u);
    EXPECT_TRUE(fs::is_directory(path("moved")));
    EXPECT_EQ(countEntries(path("moved")), 0u);
}

TEST_F(Executor, DeleteRemovesFilesAndFoldersButNeverFollowsLinks)
{
    make("keep/precious.txt", "p");
    make("gone/a.txt");
    make("gone/sub/b.txt");
    // The link inside gone points at keep; deleting gone must remove the link itself without
    // walking into keep.
    fs::create_directory_symlink(path("keep"), path("gone/link"));
    make("file.txt");
    EXPECT_TRUE(run({{atDeleteFileOrDir, path("gone") + "|" + path("file.txt")}}));
    EXPECT_FALSE(exists(path("gone")));
    EXPECT_FALSE(exists(path("file.txt")));
    EXPECT_EQ(readBytes(path("keep/precious.txt")), "p");
}

TEST_F(Executor, DeletingALinkWithATrailingSlashRemovesOnlyTheLink)
{
    make("keep/precious.txt", "p");
    fs::create_directory_symlink(path("keep"), path("link"));
    // A trailing slash would resolve to the linked folder, yet only the link is removed.
    EXPECT_TRUE(run({{atDeleteFileOrDir, path("link") + "/"}}));
    EXPECT_FALSE(exists(path("link")));
    EXPECT_EQ(readBytes(path("keep/precious.txt")), "p");
}

TEST_F(Executor, TextFileIsWrittenAsGivenAndReplacesAnOldOne)
{
    make("out/note.txt", "old content that is longer");
    // The text keeps every blank beyond the one that belongs to the separator, and its non-ASCII
    // bytes; mode 1 replaces the existing file without a question.
    EXPECT_TRUE(run({{atCreateTextFile, path("out") + " > note.txt >  two  blanks\xC3\xA4 ", 1}}));
    // The expected text is shorter than the old content, so the old file must be truncated or
    // replaced, not written over in place.
    EXPECT_EQ(readBytes(path("out/note.txt")), " two  blanks\xC3\xA4 ");
    EXPECT_TRUE(questions.empty());
}

TEST_F(Executor, TextFileMakesItsFolderOrReportsIt)
{
    EXPECT_TRUE(run({{atCreateTextFile, path("new/folder") + " > a.txt > x"}}));
    EXPECT_EQ(readBytes(path("new/folder/a.txt")), "x");
    // With ForceDirsIfRequired off, a missing folder is reported instead of created.
    engine.ForceDirsIfRequired = false;
    const std::string param = path("missing") + " > a.txt > x";
    EXPECT_FALSE(run({{atCreateTextFile, param}}));
    ASSERT_EQ(boxes.size(), 1u);
    // The whole parameter ends in "x.txt > x", which reads as a file name.
    EXPECT_EQ(boxes[0], "Error - TextFile|File not found." + kCrLf + kCrLf + param);
}

// ---- File-exists modes ----

struct ExistsRow
{
    const char *tag;
    int32_t mode;
    // Answers are handed to the question prompt in order, one per question.
    std::vector<int32_t> answers;
    const char *expectA, *expectB; // contents of the two targets afterwards
    bool result;
    size_t boxes;
    size_t questions;
};

class FileExists : public ExecutorTest, public ::testing::WithParamInterface<ExistsRow>
{
};

TEST_P(FileExists, DecidesEveryTarget)
{
    const ExistsRow &row = GetParam();
    make("src/a.txt", "newA");
    make("src/b.txt", "newB");
    make("dst/a.txt", "oldA");
    make("dst/b.txt", "oldB");
    answers.assign(row.answers.begin(), row.answers.end());
    EXPECT_EQ(run({{atCopyFileOrDir,
                    path("src/a.txt") + "|" + path("src/b.txt") + " > " + path("dst"), row.mode}}),
              row.result);
    EXPECT_EQ(readBytes(path("dst/a.txt")), row.expectA);
    EXPECT_EQ(readBytes(path("dst/b.txt")), row.expectB);
    EXPECT_EQ(boxes.size(), row.boxes);
    EXPECT_EQ(questions.size(), row.questions);
}

// Modes 1, 2 and 3 decide without asking, as their tags say, while mode 0 asks per target. An
// answer the tag marks as remembered settles both targets after one question. A closed question
// keeps that target's old file, and the next target is still asked.
INSTANTIATE_TEST_SUITE_P(
    Modes, FileExists,
    ::testing::Values(ExistsRow{"overwrite", 1, {}, "newA", "newB", true, 0, 0},
                      ExistsRow{"skip", 2, {}, "oldA", "oldB", true, 0, 0},
                      // the first error stops the action after its first item
                      ExistsRow{"error", 3, {}, "oldA", "oldB", false, 1, 0},
                      ExistsRow{"askYesNo", 0, {6, 7}, "newA", "oldB", true, 0, 2},
                      ExistsRow{"askNoRemembered", 0, {9}, "oldA", "oldB", true, 0, 1},
                      ExistsRow{"askYesRemembered", 0, {10}, "newA", "newB", true, 0, 1},
                      ExistsRow{"askClosed", 0, {2, 6}, "oldA", "newB", true, 0, 2}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST_F(Executor, FolderCopyAsksThroughTheCopierAndRemembers)
{
    make("src/tree/a.txt", "newA");
    make("src/tree/b.txt", "newB");
    make("dst/tree/a.txt", "oldA");
    make("dst/tree/b.txt", "oldB");
    answers = {10};
    // A folder copy passes conflicts to its copier, which asks the same question, so the
    // remembered answer covers b.txt as well.
    EXPECT_TRUE(run({{atCopyFileOrDir, path("src/tree") + " > " + path("dst"), 0}}));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(readBytes(path("dst/tree/b.txt")), "newB");
}

TEST_F(Executor, FolderCopyWithConflictsAsErrorsCopiesNothing)
{
    make("src/tree/a.txt", "newA");
    make("src/tree/b.txt", "newB");
    make("dst/tree/b.txt", "oldB");
    // In error mode the folder conflict is found before anything is written, so a.txt, which had
    // no conflict, is not copied either.
    EXPECT_FALSE(run({{atCopyFileOrDir, path("src/tree") + " > " + path("dst"), 3}}));
    EXPECT_FALSE(exists(path("dst/tree/a.txt")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error - Copy|This folder already exists:" + kCrLf + kCrLf +
                            path("src/tree") + kCrLf + path("dst/tree"));
}

TEST_F(Executor, FolderMoveWithASkippedFileKeepsTheSourceAndReports)
{
    make("src/tree/a.txt", "newA");
    make("src/tree/b.txt", "newB");
    make("dst/tree/b.txt", "oldB");
    // Skipping one file keeps it in the source, so the folder cannot be removed and the action
    // counts as failed.
    EXPECT_FALSE(run({{atMoveFileOrDir, path("src/tree") + " > " + path("dst"), 2}}));
    EXPECT_EQ(readBytes(path("dst/tree/a.txt")), "newA");
    EXPECT_EQ(readBytes(path("src/tree/b.txt")), "newB");
    EXPECT_EQ(readBytes(path("dst/tree/b.txt")), "oldB");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find('|')), "Error - Move");
    // The report names what stayed in the source.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(path("src/tree/b.txt")), std::string::npos) << reports[0];
}

TEST_F(Executor, FailedFolderCopyShowsTheDetailedReport)
{
    make("src/tree/a.txt", "A");
    make("src/tree/b.txt", "B");
    // A folder standing where b.txt must go fails that one file while a.txt is still copied.
    dir("dst/tree/b.txt"); // a folder where the file must go
    EXPECT_FALSE(run({{atCopyFileOrDir, path("src/tree") + " > " + path("dst"), 1}}));
    EXPECT_EQ(readBytes(path("dst/tree/a.txt")), "A");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Error Report|This file could not be copied:" + path("dst/tree/b.txt") +
                              kCrLf + kCrLf);
    // The detailed report is separate from the boxes; with this switch off a second failure adds
    // no report.
    engine.ShowErrorMessageDetailedReport = false;
    EXPECT_FALSE(run({{atCopyFileOrDir, path("src/tree") + " > " + path("dst"), 1}}));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Executor, MoveAcrossFileSystemsCopiesAndDeletes)
{
    struct stat a
    {
    }, b{};
    // The move needs a target on another device, so the st_dev values of the scratch root and
    // /dev/shm must differ, otherwise the test is skipped.
    if (::stat("/dev/shm", &b) != 0 || ::stat(tmp.root().c_str(), &a) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    // The process id keeps concurrent runs from sharing one target folder.
    const std::string target = "/dev/shm/zarnic-move-" + std::to_string(::getpid());
    fs::create_directories(target);
    make("src/a.txt", "alpha");
    EXPECT_TRUE(run({{atMoveFileOrDir, path("src/a.txt") + " > " + target}}));
    EXPECT_FALSE(exists(path("src/a.txt")));
    EXPECT_EQ(readBytes(target + "/a.txt"), "alpha");
    fs::remove_all(target);
}

// ---- Same file, folder into itself ----

TEST_F(Executor, FileCopiedOrMovedOntoItselfStaysWhole)
{
    make("src/a.txt", "precious");
    // For both types, with ask mode 0 and overwrite mode 1 alike, a target that is the source
    // itself fails with one box and no question, and the file keeps its bytes.
    for (int32_t type : {2, 3}) {
        for (int32_t mode : {0, 1}) {
            boxes.clear();
            EXPECT_FALSE(run({{type, path("src/a.txt") + " > " + path("src"), mode}}));
            EXPECT_EQ(readBytes(path("src/a.txt")), "precious");
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("This file already exists:"), std::string::npos);
        }
    }
    EXPECT_TRUE(questions.empty());
    boxes.clear();
    EXPECT_TRUE(
        run({{atCopyFileOrDir, path("src/a.txt") + " > " + path("src"), 2}})); // skip: silently
    EXPECT_TRUE(boxes.empty());
    // Skipping leaves the folder with the single original file and no copy.
    EXPECT_EQ(countEntries(path("src")), 1u);
}

TEST_F(Executor, HardLinkedTargetIsTheSameFile)
{
    make("src/a.txt", "precious");
    dir("dst");
    // A hard link shares the source's inode, so the target is the source under another path, and
    // the copy fails as it would onto the file itself.
    fs::create_hard_link(path("src/a.txt"), path("dst/a.txt"));
    EXPECT_FALSE(run({{atCopyFileOrDir, path("src/a.txt") + " > " + path("dst"), 1}}));
    EXPECT_EQ(readBytes(path("src/a.txt")), "precious");
    EXPECT_EQ(readBytes(path("dst/a.txt")), "precious");
}

TEST_F(Executor, OverwriteReplacesTheEntryNotTheOldBytes)
{
    make("src/a.txt", "new");
    make("keep.txt", "old");
    dir("dst");
    // The old target shares its bytes with keep.txt; a copy written into it would change both.
    fs::create_hard_link(path("keep.txt"), path("dst/a.txt"));
    EXPECT_TRUE(run({{atCopyFileOrDir, path("src/a.txt") + " > " + path("dst"), 1}}));
    EXPECT_EQ(readBytes(path("dst/a.txt")), "new");
    EXPECT_EQ(readBytes(path("keep.txt")), "old");
    EXPECT_EQ(countEntries(path("dst")), 1u); // no temporary file left
}

TEST_F(Executor, PipesAreNeverCopied)
{
    dir("src");
    // A FIFO is not a regular file, and a copy of it is refused even in overwrite mode.
    ASSERT_EQ(::mkfifo(path("src/pipe").c_str(), 0600), 0);
    EXPECT_FALSE(run({{atCopyFileOrDir, path("src/pipe") + " > " + path("dst"), 1}}));
    EXPECT_FALSE(exists(path("dst/pipe")));
}

TEST_F(Executor, FolderCopiedIntoItselfIsRefused)
{
    make("src/tree/a.txt", "1");
    // Copying a tree into its own subfolder and moving it into its own parent are both refused,
    // and the tree stays where it was.
    EXPECT_FALSE(run({{atCopyFileOrDir, path("src/tree") + " > " + path("src/tree/inner"), 1}}));
    EXPECT_FALSE(exists(path("src/tree/inner/tree")));
    EXPECT_FALSE(run({{atMoveFileOrDir, path("src/tree") + " > " + path("src"), 1}}));
    EXPECT_EQ(readBytes(path("src/tree/a.txt")), "1");
}

// ---- Abort rule, counters, result ----

TEST_F(Executor, FailedCopyStopsTheListAndKeepsTheClipboard)
{
    make("src/a.txt");
    // The first source is missing, so with the abort switch on the action stops before the second
    // source and the list stops before the open, and the gathered clipboard text is never placed.
    EXPECT_FALSE(
        run({{atClipboardText, "collected"},
             {atCopyFileOrDir, path("nothing.txt") + "|" + path("src/a.txt") + " > " + path("dst")},
             {atOpenFileOrDir, path("src/a.txt")}}));
    EXPECT_EQ(rec.takeTrace(), ""); // no open, no clipboard
    EXPECT_FALSE(exists(path("dst/a.txt")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error - Copy|File not found." + kCrLf + kCrLf + path("nothing.txt"));
}

TEST_F(Executor, WithoutTheAbortSwitchEveryItemAndActionIsTried)
{
    make("src/a.txt");
    engine.AbortActionListAfterFirstError = false;
    // With the abort switch off the run still returns true here.
    EXPECT_TRUE(
        run({{atClipboardText, "collected"},
             {atCopyFileOrDir, path("nothing.txt") + "|" + path("src/a.txt") + " > " + path("dst")},
             {atOpenFileOrDir, path("src/a.txt")}}));
    EXPECT_TRUE(exists(path("dst/a.txt")));
    // Clipboard text is placed after the whole list, which is why settext comes after the open in
    // the trace.
    EXPECT_EQ(rec.takeTrace(), "open:" + path("src/a.txt") + " settext:collected ");
}

TEST_F(Executor, FailedLastActionStillFillsTheClipboard)
{
    EXPECT_FALSE(run({{atClipboardText, "one"},
                      {atClipboardText, "two"},
                      {atRenameFileOrDir, path("missing.txt") + " > b.txt"}}));
    // The clipboard step still runs after a failing last action, and texts from several clipboard
    // actions are joined with CR LF.
    EXPECT_EQ(rec.takeTrace(), "settext:one\r\ntwo ");
}

TEST_F(Executor, InactiveActionsAndListsAreSkippedWithoutWaiting)
{
    // The inactive first action adds no sleep at all; the wait sleeps 5 and then the usual 100
    // after the action.
    EXPECT_TRUE(run({{atClipboardText, "a", 0, false}, {atWait, "5"}}));
    EXPECT_EQ(sleeps, (std::vector<int32_t>{5, 100}));
    auto inactive = list({{atClipboardText, "b"}});
    inactive.Active = false;
    sleeps.clear();
    EXPECT_TRUE(engine.RunActionList(inactive));
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(rec.takeTrace(), "");
    // An inactive list and an empty list both return true without running or waiting.
    EXPECT_TRUE(engine.RunActionList({}));
}

TEST_F(Executor, WaitTimesAndBadNumbers)
{
    EXPECT_TRUE(run({{atWait, "250"}, {atWait, "-5"}}));
    // -5 passes the syntax check but records no sleep of its own, only the 100 after each action.
    EXPECT_EQ(sleeps, (std::vector<int32_t>{250, 100, 100}));
    sleeps.clear();
    EXPECT_FALSE(run({{atWait, "abc"}}));
    // A parameter that is not a number fails before any sleep, even the 100 that follows a failed
    // clipboard action.
    EXPECT_TRUE(sleeps.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error|The following parameter is erroneous:" + kCrLf + kCrLf + "Wait" +
                            kCrLf + "WAIT" + kCrLf + "abc");
}

TEST_F(Executor, NotImplementedTypesSayExactlySo)
{
    EXPECT_FALSE(run({{atInsertText, "x"}}));
    engine.AbortActionListAfterFirstError = false;
    // With the abort switch off both types are reached, and each adds its own note.
    EXPECT_FALSE(run({{atSimulateKeyboard, "x"}, {atSimulateMouse, "y"}}));
    EXPECT_EQ(notes,
              (std::vector<std::string>{"ERROR - NOT IMPLEMENTED: HOTKEY_ACTION_INSERT_TEXT",
                                        "ERROR - NOT IMPLEMENTED: HOTKEY_ACTION_SIMULATE_KEYBOARD",
                                        "ERROR - NOT IMPLEMENTED: HOTKEY_ACTION_SIMULATE_MOUSE"}));
}

TEST_F(Executor, EmptyPlaceholderSkipsTheActionAndCounts)
{
    // The placeholder is matched regardless of case and shown in upper case; its empty value skips
    // the action and, with abort on, the rest of the list.
    EXPECT_FALSE(run({{atOpenFileOrDir, "%LastFile%"}, {atClipboardText, "never"}}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error|The following placeholder is empty:" + kCrLf + kCrLf + "%LASTFILE%");
    EXPECT_EQ(rec.takeTrace(), "");
    // The switch hides only the box; the run still fails.
    engine.ShowErrorMessageEmptyPlaceholders = false;
    boxes.clear();
    EXPECT_FALSE(run({{atDeleteFileOrDir, "%TARGETDIR_FILES%"}}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Executor, ASecondRunDuringAWaitStartsNothing)
{
    bool inner = true;
    // A nested RunActionList while the outer run sleeps returns false at once, and the outer run
    // then carries on.
    duringSleep = [&] { inner = engine.RunActionList(list({{atClipboardText, "inner"}})); };
    EXPECT_TRUE(run({{atWait, "10"}, {atClipboardText, "outer"}}));
    EXPECT_FALSE(inner);
    EXPECT_EQ(rec.takeTrace(), "settext:outer ");
    EXPECT_FALSE(engine.RunInProgress());
}

TEST_F(Executor, EditsDuringAWaitDoNotChangeTheRunningList)
{
    const int32_t hotKey = engine.AddHotKey(2, 0x74, "k", false, hktMultiple, tmp.root());
    const int32_t listIndex = engine.AddActionList(hotKey, "l", true);
    engine.AddAction(hotKey, listIndex, atWait, "1", true, 0);
    engine.AddAction(hotKey, listIndex, atClipboardText, "second", true, 0);
    // Growing and then deleting the stored list during the wait must leave the running list alone;
    // only its original second action runs.
    duringSleep = [&] {
        for (int i = 0; i < 100; ++i) // enough to move the arrays
            engine.AddAction(hotKey, listIndex, atClipboardText, "added", true, 0);
        engine.DeleteHotKey(hotKey);
    };
    EXPECT_TRUE(engine.RunActionList(engine.HotKeys[hotKey].ActionLists[listIndex]));
    EXPECT_EQ(rec.takeTrace(), "settext:second ");
}

// The run works on its own copy: what it uses up of its texts, the stored list still has.
TEST_F(Executor, RunsLeaveTheStoredActionsAsTheyWere)
{
    const int32_t hotKey = engine.AddHotKey(2, 0x75, "k", false, hktMultiple, tmp.root());
    const int32_t listIndex = engine.AddActionList(hotKey, "l", true);
    // Mode 1 on both text files lets the second run replace them without a question.
    engine.AddAction(hotKey, listIndex, atCreateTextFile, tmp.root() + " > a.txt > plain", true, 1);
    engine.AddAction(hotKey, listIndex, atCreateTextFile, tmp.root() + " > b.txt > %LastFile%",
                     true, 1);
    // By this point %LASTFILE% is b.txt, which the expected spawn shows; the loop runs twice to
    // prove the stored Param still holds its placeholder.
    engine.AddAction(hotKey, listIndex, atRunProgram, "prog %LASTFILE%", true, 0);
    const THotKeyActionRecArr stored = engine.HotKeys[hotKey].ActionLists[listIndex].Actions;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(engine.ExecuteActionList(hotKey, listIndex));
        EXPECT_EQ(readBytes(path("a.txt")), "plain");
        EXPECT_EQ(readBytes(path("b.txt")), path("a.txt"));
        EXPECT_EQ(rec.takeTrace(), "spawn:prog|" + path("b.txt") + " ");
    }
    const THotKeyActionRecArr &after = engine.HotKeys[hotKey].ActionLists[listIndex].Actions;
    ASSERT_EQ(after.size(), stored.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].Param, stored[i].Param);
}

// ---- Clipboard, paste, programs, web, print ----

TEST_F(Executor, ClipboardStepPutsTextsThenCutThenCopiedFiles)
{
    make("a.txt");
    make("b.txt");
    dir("folder");
    make("folder/c.txt");
    EXPECT_TRUE(run({{atClipboardCopyFileOrDir, path("a.txt")},
                     {atClipboardMoveFileOrDir, path("b.txt")},
                     {atClipboardCopyDirContent, path("folder")},
                     {atClipboardText, "t"}}));
    // The step places texts first, then cut files, then copied files, and a copied folder's
    // content is expanded into its files.
    EXPECT_EQ(rec.takeTrace(), "settext:t files2:" + path("b.txt") + " files1:" + path("a.txt") +
                                   "," + path("folder/c.txt") + " ");
}

TEST_F(Executor, ClipboardFilesMustExist)
{
    EXPECT_FALSE(run({{atClipboardCopyFileOrDir, path("gone.txt")}}));
    EXPECT_EQ(sleeps, (std::vector<int32_t>{100})); // the wait comes also after the failure
    EXPECT_EQ(rec.takeTrace(), "");
}

TEST_F(Executor, PasteFillsTheClipboardFirstThenTypesCtrlV)
{
    EXPECT_TRUE(run({{atClipboardText, "t"}, {atClipboardPaste, ""}}));
    // Paste first places the gathered text, then sends the key events, and the clipboard step at
    // the end places the text again; each of the four key events adds a 250 and a 100 to the
    // sleeps.
    EXPECT_EQ(rec.takeTrace(), "settext:t down17 down86 up86 up17 settext:t ");
    EXPECT_EQ(sleeps, (std::vector<int32_t>{100, 250, 100, 250, 100, 250, 100, 250, 100, 100}));
}

TEST_F(Executor, PasteWithoutKeyInjectionFails)
{
    // Without key injection the paste fails, but the clipboard step at the end still runs.
    rec.keyboardAvailable = false;
    EXPECT_FALSE(run({{atClipboardText, "t"}, {atClipboardPaste, ""}}));
    EXPECT_EQ(rec.takeTrace(), "settext:t settext:t ");
}

TEST_F(Executor, ProgramArgumentsNeverSplitAtPlaceholderValues)
{
    // The clipboard holds shell syntax, and the expected argument list shows it arrives as one
    // argument, neither split nor interpreted.
    rec.clipboardText = "x\"; rm -rf / #";
    EXPECT_FALSE(run(
        {{atRunProgram, "\"/opt/my app/tool\" > -v \"two words\" %CLIPBOARDTEXT% %TARGETDIR%"}}));
    // %TARGETDIR% is empty: the action is skipped before anything starts.
    EXPECT_EQ(rec.takeTrace(), "");
    engine.TargetDir = "/t d";
    EXPECT_TRUE(
        run({{atRunProgram, "\"/opt/my app/tool\" > -v \"two words\" %CLIPBOARDTEXT% %TARGETDIR%"},
             {atRunProgram, "tool plain \"\" %CLIPBOARDTEXT%"}}));
    // Quotes keep their inner blanks, an empty "" pair gives an empty argument, and each argument
    // follows its own | in the trace.
    EXPECT_EQ(rec.takeTrace(), "spawn:/opt/my app/tool|-v|two words|x\"; rm -rf / #|/t d "
                               "spawn:tool|plain||x\"; rm -rf / # ");
}

TEST_F(Executor, ProgramThatCannotStartEndsTheRun)
{
    // A program that cannot start stops the list, so neither the wait nor the clipboard step runs,
    // and the box shows the launcher's message unchanged.
    rec.launchFailure = "tool: No such file or directory";
    EXPECT_FALSE(run({{atClipboardText, "t"}, {atRunProgram, "tool"}, {atWait, "1"}}));
    EXPECT_EQ(rec.takeTrace(), "spawn:tool ");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error - Run|tool: No such file or directory");
}

TEST_F(Executor, OpenFailuresAreReported)
{
    make("a.txt");
    rec.refusedOpens = {path("a.txt"), "http://example.invalid/"};
    engine.AbortActionListAfterFirstError = false;
    // Both refusals are reported, so each open is checked on its own.
    EXPECT_FALSE(run({{atOpenFileOrDir, path("a.txt")}, {atOpenURL, "http://example.invalid/"}}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0],
              "Error - Open|This source could not be opened:" + kCrLf + kCrLf + path("a.txt"));
}

TEST_F(Executor, PrintingAFolderPrintsItsFilesOnly)
{
    make("docs/a.pdf");
    make("docs/b.txt");
    make("docs/sub/c.pdf");
    make("single.pdf");
    // %DEFAULT_PRINTER% selects the default printer, and a folder prints only its direct files,
    // leaving out sub. The trace shows single.pdf printed before the folder's files even though
    // the folder comes first.
    EXPECT_TRUE(run({{atPrint, path("docs") + "|" + path("single.pdf") + " > %DEFAULT_PRINTER%"},
                     {atPrint, path("single.pdf") + " > Office Printer 2"}}));
    EXPECT_EQ(rec.takeTrace(), "print:" + path("single.pdf") + " print:" + path("docs/a.pdf") +
                                   " print:" + path("docs/b.txt") +
                                   " printto:Office Printer 2:" + path("single.pdf") + " ");
    // Each printed file is followed by a sleep of 1000 and each action by 100.
    EXPECT_EQ(sleeps, (std::vector<int32_t>{1000, 1000, 1000, 100, 1000, 100}));
    rec.printerWorks = false;
    boxes.clear();
    EXPECT_FALSE(run({{atPrint, path("single.pdf") + " > %DEFAULT_PRINTER%"}}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error - Print|Failed to print." + kCrLf + kCrLf + path("single.pdf"));
}

// ---- Downloads ----

TEST_F(Executor, DownloadsSaveUnderTheirNames)
{
    rec.answers["http://h/a.zip"] = {200, "A"};
    rec.answers["https://h/c.zip"] = {200, "C"};
    // "=> name" sets the save name, otherwise the URL's last part is used, and sources are
    // separated by "|" with blanks allowed around it.
    EXPECT_TRUE(
        run({{atDownloadURL, "http://h/a.zip => b.zip | https://h/c.zip > " + path("dl")}}));
    EXPECT_EQ(readBytes(path("dl/b.zip")), "A");
    EXPECT_EQ(readBytes(path("dl/c.zip")), "C");
}

TEST_F(Executor, DownloadStatusIsReported)
{
    rec.answers["http://h/x.bin"] = {404, ""};
    EXPECT_FALSE(run({{atDownloadURL, "http://h/x.bin > " + path("dl")}}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error - Download|This source could not be opened:" + kCrLf + kCrLf +
                            "http://h/x.bin [CODE=404]");
}

TEST_F(Executor, DownloadNamesStayInsideTheTargetFolder)
{
    dir("dl");
    for (const std::string entry :
         {"http://h/a => ../evil", "http://h/a => sub/evil", "http://h/ ", "http://h/a => .."}) {
        boxes.clear();
        EXPECT_FALSE(run({{atDownloadURL, entry + " > " + path("dl")}})) << entry;
        ASSERT_EQ(boxes.size(), 1u) << entry;
        EXPECT_EQ(boxes[0].rfind("Error - Download|This file could not be created:", 0), 0u)
            << entry;
    }
    EXPECT_EQ(rec.takeTrace(), ""); // nothing was fetched
    EXPECT_FALSE(exists(path("evil")));
}

TEST_F(Executor, DownloadListWithABadAddressFetchesNothing)
{
    // One bad entry fails the whole action before any source is fetched, whether it is an ftp
    // address or an empty entry.
    EXPECT_FALSE(run({{atDownloadURL, "http://h/a.zip|ftp://h/b.zip > " + path("dl")}}));
    EXPECT_FALSE(run({{atDownloadURL, "http://h/a.zip| > " + path("dl")}}));
    EXPECT_EQ(rec.takeTrace(), "");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Error - Download|URLs must start with \"http://\"." + kCrLf + kCrLf +
                            "ftp://h/b.zip");
}

TEST_F(Executor, DownloadOverAnExistingFileFollowsTheMode)
{
    make("dl/a.zip", "old");
    rec.answers["http://h/a.zip"] = {200, "new"};
    // Mode 2 keeps the existing file and mode 1 replaces it, and neither run asks.
    EXPECT_TRUE(run({{atDownloadURL, "http://h/a.zip > " + path("dl"), 2}}));
    EXPECT_EQ(readBytes(path("dl/a.zip")), "old");
    EXPECT_TRUE(run({{atDownloadURL, "http://h/a.zip > " + path("dl"), 1}}));
    EXPECT_EQ(readBytes(path("dl/a.zip")), "new");
}

// ---- Rename and create folder ----

TEST_F(Executor, RenameNeverMovesIntoAnotherFolderOrOverAnEntry)
{
    make("a.txt", "a");
    make("b.txt", "b");
    dir("sub");
    engine.AbortActionListAfterFirstError = false;
    // Each rename is refused: the new name exists, or it would leave the folder or enter another
    // one.
    EXPECT_FALSE(run({{atRenameFileOrDir, path("a.txt") + " > b.txt"},
                      {atRenameFileOrDir, path("a.txt") + " > ../a.txt"},
                      {atRenameFileOrDir, path("a.txt") + " > sub/a.txt"}}));
    EXPECT_EQ(readBytes(path("a.txt")), "a");
    EXPECT_EQ(readBytes(path("b.txt")), "b");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Error - Rename|This file already exists:" + kCrLf + kCrLf + path("b.txt"));
    boxes.clear();
    // A trailing slash on a folder is accepted, and the renamed folder becomes %LASTDIR%.
    EXPECT_TRUE(
        run({{atRenameFileOrDir, path("sub") + "/ > renamed"}, {atCreateDir, "%LASTDIR% > x"}}));
    EXPECT_TRUE(fs::is_directory(path("renamed/x")));
}

TEST_F(Executor, CreateFolderNeedsAnExistingParentAndStaysInside)
{
    // Unlike a text file's folder, a folder's parent is never created here, so a missing parent
    // fails the action.
    EXPECT_FALSE(run({{atCreateDir, path("nope") + " > x"}}));
    dir("p");
    boxes.clear();
    // A name that climbs out of the parent is refused, and the box shows the parameter joined as
    // given.
    EXPECT_FALSE(run({{atCreateDir, path("p") + " > ../escaped"}}));
    EXPECT_FALSE(exists(path("escaped")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error - CreateDir|This directory could not be created:" + kCrLf + kCrLf +
                            path("p") + "/../escaped");
}

} // namespace
