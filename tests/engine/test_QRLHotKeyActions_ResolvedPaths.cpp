/*
 * Checks how the executor resolves paths before it touches the disk. `resolvedPath` is first
 * tested on text alone. Then `ExecutorTest` runs action lists in its test folder to show that
 * deleting the root is refused however the path is written, and that a delete acts on the resolved
 * folder. The remaining tests show that moves and copies carry symbolic links as links, with their
 * targets kept, and that a copy names the link it could not place.
 */
#include "ExecutorFixture.h"

#include "engine/ExecutorFileHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zarnic::testing {
namespace {

using namespace zarnic::QRLHotKeyActions;

namespace fs = std::filesystem;

TEST(ResolvedPath, TakesOutDotsAndRepeatedSlashesAndKeepsTheLastName)
{
    // The path is resolved as text only: the last case names folders that do not exist. A `..`
    // above the root stays at the root, and doubled and trailing slashes are dropped.
    EXPECT_EQ(ExecutorFiles::resolvedPath("/"), "/");
    EXPECT_EQ(ExecutorFiles::resolvedPath("/."), "/");
    EXPECT_EQ(ExecutorFiles::resolvedPath("//."), "/");
    EXPECT_EQ(ExecutorFiles::resolvedPath("/tmp/.."), "/");
    EXPECT_EQ(ExecutorFiles::resolvedPath("/../.."), "/");
    EXPECT_EQ(ExecutorFiles::resolvedPath("/nonexistent-zn/a//b/../c/"), "/nonexistent-zn/a/c");
}

class ResolvedPaths : public ExecutorTest
{
};

// Deleting the root is refused however it is spelt; the stand-in records what would go.
TEST_F(ResolvedPaths, TheRootIsNeverDeletedInAnySpelling)
{
    std::vector<std::string> removed;
    QRLHotKeyActions::TActionServices s = services();
    // The recorder reports success without deleting anything, so any spelling that got past the
    // root check would appear in `removed` instead of touching the disk.
    s.RemoveEntry = [&](const std::string &p) {
        removed.push_back(p);
        return true;
    };
    QRLHotKeyActions::THotKeyActionsObj guarded(hotKeyObj, layout, s);
    guarded.errorBox = [this](const std::string &caption, const std::string &text) {
        boxes.push_back(caption + "|" + text);
    };
    // With this off, the list keeps going after each refusal, so all five spellings are tried and
    // each one adds one error.
    guarded.AbortActionListAfterFirstError = false;
    QRLHotKeyActions::THotKeyActionListRec spellings;
    // The last spelling climbs up from the test folder with enough `..` to reach the root.
    for (const std::string &root :
         std::vector<std::string>{"/", "/.", "//.", "/tmp/..", path("") + "/../../../../.."})
        spellings.Actions.push_back({atDeleteFileOrDir, root, true, 0});
    EXPECT_FALSE(guarded.RunActionList(spellings));
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(guarded.LastRunErrorCount, 5);
}

TEST_F(ResolvedPaths, ADeleteActsOnTheResolvedFolder)
{
    make("W/a/b/inner.txt");
    make("W/keep.txt");
    // `W/a/b/..` resolves to `W/a`, so all of `W/a` is deleted, including the file inside, while
    // its sibling `keep.txt` stays.
    EXPECT_TRUE(run({{atDeleteFileOrDir, path("W/a/b/..")}}));
    EXPECT_FALSE(exists(path("W/a")));
    EXPECT_TRUE(exists(path("W/keep.txt")));
}

TEST_F(ResolvedPaths, MovingALinkToAFolderMovesTheLinkAndKeepsTheFiles)
{
    make("real/one.txt", "1");
    dir("target");
    fs::create_directory_symlink(path("real"), path("link"));
    // The link itself moves into `target`. The `real` folder and its file stay untouched and can
    // still be reached through the moved link.
    EXPECT_TRUE(run({{atMoveFileOrDir, path("link") + " > " + path("target")}}));
    EXPECT_FALSE(exists(path("link")));
    EXPECT_TRUE(fs::is_symlink(path("target/link")));
    EXPECT_EQ(readBytes(path("real/one.txt")), "1");
    EXPECT_EQ(readBytes(path("target/link/one.txt")), "1");
}

TEST_F(ResolvedPaths, CopyingALinkToAFolderCopiesTheLink)
{
    make("real/one.txt", "1");
    dir("target");
    fs::create_directory_symlink(path("real"), path("link"));
    // The copy is a new link with the same target path, and the source link stays where it was.
    EXPECT_TRUE(run({{atCopyFileOrDir, path("link") + " > " + path("target")}}));
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_TRUE(fs::is_symlink(path("target/link")));
    EXPECT_EQ(fs::read_symlink(path("target/link")), fs::path(path("real")));
}

TEST_F(ResolvedPaths, AFolderMoveCarriesLinksInsideAsLinks)
{
    make("outside/kept.txt", "k");
    make("src/tree/a.txt", "A");
    fs::create_directory_symlink(path("outside"), path("src/tree/to-folder"));
    fs::create_symlink(path("nowhere"), path("src/tree/dangling"));
    // Inside the moved tree, the link to a folder and the dangling link both arrive as links with
    // their targets unchanged, and the folder they point outside to is left as it was.
    EXPECT_TRUE(run({{atMoveFileOrDir, path("src/tree") + " > " + path("dst"), 1}}));
    EXPECT_FALSE(exists(path("src/tree")));
    EXPECT_EQ(readBytes(path("dst/tree/a.txt")), "A");
    EXPECT_EQ(fs::read_symlink(path("dst/tree/to-folder")), fs::path(path("outside")));
    EXPECT_EQ(fs::read_symlink(path("dst/tree/dangling")), fs::path(path("nowhere")));
    EXPECT_EQ(readBytes(path("outside/kept.txt")), "k");
}

TEST_F(ResolvedPaths, AFolderCopyNamesTheLinkItCouldNotCarry)
{
    make("outside/kept.txt", "k");
    make("src/tree/a.txt", "A");
    fs::create_directory_symlink(path("outside"), path("src/tree/to-folder"));
    // A regular file already stands where the copied link would go, so the copy fails and gives
    // exactly one report naming that destination.
    make("dst/tree/to-folder", "a file in the way");
    EXPECT_FALSE(run({{atCopyFileOrDir, path("src/tree") + " > " + path("dst"), 1}}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(path("dst/tree/to-folder")), std::string::npos) << reports[0];
}

} // namespace
} // namespace zarnic::testing
