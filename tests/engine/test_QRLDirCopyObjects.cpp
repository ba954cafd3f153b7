/*
 * Exercises TDirCopyObj, which copies or moves one folder tree to a target path, on real files in
 * a temporary folder. The DirCopy fixture builds a source tree with a plain file, a hidden file, a
 * file in a subfolder and an empty folder. Each test builds a copier over that tree, often with a
 * Sleep callback that does nothing, and calls Execute. It then checks the files on disk, the
 * Copied and NotCopied lists, or the conflict lists. The parameterized cases vary copy against
 * move, and the conflict mode, when one target file already exists.
 */
#include "engine/QRLDirCopyObjects.h"

#include "../common/RowPrinter.h"
#include "../docs/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zarnic;
using namespace zarnic::testing;
using zarnic::QRLDirCopyObjects::TDirCopyObj;
namespace fs = std::filesystem;

namespace {

using zarnic::testing::PrintTo;

class DirCopy : public ::testing::Test
{
protected:
    DirCopy()
    {
        make("src/a.txt", "A");
        make("src/.hidden", "H");
        make("src/sub/b.txt", "B");
        fs::create_directories(tmp.path("src/empty"));
    }
    // Parent folders are created first, so a name can be written at any depth in the temporary
    // folder.
    void make(const std::string &name, const std::string &content)
    {
        fs::create_directories(fs::path(tmp.path(name)).parent_path());
        writeBytes(tmp.path(name), content);
    }
    // Builds a copier from tmp/src to tmp/dst/src with the given move flag and mode.
    TDirCopyObj copier(bool move, int32_t mode)
    {
        return TDirCopyObj(tmp.path("src"), tmp.path("dst/src"), move, mode, 0);
    }
    TempFolder tmp;
};

TEST_F(DirCopy, CopyRecreatesEverythingIncludingEmptyFoldersAndHiddenFiles)
{
    // A copy must leave the source file in place, and Copied must end with 3 entries.
    TDirCopyObj c(tmp.path("src"), tmp.path("dst/src"), false, 0, 3);
    // A no-op Sleep means any pause the copier makes costs no time in the test.
    c.Sleep = [](int32_t) {};
    EXPECT_TRUE(c.Execute());
    EXPECT_EQ(readBytes(tmp.path("dst/src/.hidden")), "H");
    EXPECT_EQ(readBytes(tmp.path("dst/src/sub/b.txt")), "B");
    EXPECT_TRUE(fs::is_directory(tmp.path("dst/src/empty")));
    EXPECT_EQ(c.Copied.size(), 3u);
    EXPECT_TRUE(fs::exists(tmp.path("src/a.txt")));
}

// Mode values as the row tags name them: 0 conflict, 1 overwrite, 2 skip, 3 ask. Mode 3 is run
// with no OnExists handler set.
struct ModeRow
{
    const char *tag;
    bool move;
    int32_t mode;
    bool result;
    const char *targetB; // content of dst/src/sub/b.txt afterwards
    bool sourceLeft;
    // Expected number of entries in NotCopied afterwards.
    size_t notCopied;
};

class DirCopyModes : public DirCopy, public ::testing::WithParamInterface<ModeRow>
{
};

// Only sub/b.txt exists at the target, holding "old", so it is the single file that collides.
TEST_P(DirCopyModes, ExistingTargetFile)
{
    const ModeRow &row = GetParam();
    make("dst/src/sub/b.txt", "old");
    TDirCopyObj c(tmp.path("src"), tmp.path("dst/src"), row.move, row.mode, 0);
    c.Sleep = [](int32_t) {};
    EXPECT_EQ(c.Execute(), row.result);
    EXPECT_EQ(readBytes(tmp.path("dst/src/sub/b.txt")), row.targetB);
    EXPECT_EQ(fs::exists(tmp.path("src")), row.sourceLeft);
    EXPECT_EQ(c.NotCopied.size(), row.notCopied);
    if (row.sourceLeft && row.move) {
        EXPECT_EQ(readBytes(tmp.path("src/sub/b.txt")), "B"); // never lost
    }
}

// With moveOverwrite, the old b.txt is replaced and the whole source folder goes away. With
// moveSkipKeepsTheSkippedFile, b.txt stays at the source, so the folder remains and Execute
// returns false. With moveConflictDeletesNothing, Execute fails with one NotCopied entry and the
// source stays whole.
INSTANTIATE_TEST_SUITE_P(
    Modes, DirCopyModes,
    ::testing::Values(ModeRow{"copyConflict", false, 0, false, "old", true, 1},
                      ModeRow{"copyOverwrite", false, 1, true, "B", true, 0},
                      ModeRow{"copySkip", false, 2, true, "old", true, 0},
                      ModeRow{"copyAskUnassigned", false, 3, true, "old", true, 0},
                      ModeRow{"moveConflictDeletesNothing", true, 0, false, "old", true, 1},
                      ModeRow{"moveOverwrite", true, 1, true, "B", false, 0},
                      ModeRow{"moveSkipKeepsTheSkippedFile", true, 2, false, "old", true, 0}),
    [](const auto &info) { return std::string(info.param.tag); });

// During a move in skip mode, the files without a conflict still leave the source; only the
// colliding b.txt stays behind.
TEST_F(DirCopy, MoveSkipMovesEveryOtherFile)
{
    make("dst/src/sub/b.txt", "old");
    TDirCopyObj c = copier(true, 2);
    c.Sleep = [](int32_t) {};
    EXPECT_FALSE(c.Execute());
    EXPECT_FALSE(fs::exists(tmp.path("src/a.txt")));
    EXPECT_EQ(readBytes(tmp.path("dst/src/a.txt")), "A");
    EXPECT_TRUE(fs::exists(tmp.path("src/sub/b.txt")));
}

TEST_F(DirCopy, AskUsesTheAnswer)
{
    make("dst/src/a.txt", "oldA");
    make("dst/src/sub/b.txt", "oldB");
    TDirCopyObj c = copier(false, 3);
    std::vector<std::string> asked;
    // OnExists gets the target path and sets overwrite. Here only a.txt is overwritten, so of the
    // two prompts a.txt gets "A" and b.txt keeps "oldB".
    c.OnExists = [&](TDirCopyObj *, const std::string &name, bool &overwrite) {
        asked.push_back(name);
        overwrite = name == tmp.path("dst/src/a.txt");
    };
    EXPECT_TRUE(c.Execute());
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(readBytes(tmp.path("dst/src/a.txt")), "A");
    EXPECT_EQ(readBytes(tmp.path("dst/src/sub/b.txt")), "oldB");
}

TEST_F(DirCopy, CheckConflictsListsThePairs)
{
    // A target that does not exist yet has no conflicts. Once b.txt exists at the target, its
    // source and target paths are listed as one pair.
    EXPECT_TRUE(copier(false, 0).CheckConflicts());
    make("dst/src/sub/b.txt", "old");
    TDirCopyObj c = copier(false, 0);
    EXPECT_FALSE(c.CheckConflicts());
    EXPECT_EQ(c.ConflictSources, TStrArray{tmp.path("src/sub/b.txt")});
    EXPECT_EQ(c.ConflictTargets, TStrArray{tmp.path("dst/src/sub/b.txt")});
}

TEST_F(DirCopy, VanishedSourceOrTargetInsideTheSourceTouchesNothing)
{
    // A missing source fails and creates no target folder. A target equal to the source, or inside
    // it, also fails: the source is left intact and the inner folder is never created.
    TDirCopyObj gone(tmp.path("nothing"), tmp.path("dst/x"), true, 1, 0);
    EXPECT_FALSE(gone.Execute());
    EXPECT_FALSE(fs::exists(tmp.path("dst")));
    for (const std::string &target : {tmp.path("src"), tmp.path("src/sub/inner")}) {
        TDirCopyObj inside(tmp.path("src"), target, true, 1, 0);
        EXPECT_FALSE(inside.Execute()) << target;
    }
    EXPECT_EQ(readBytes(tmp.path("src/sub/b.txt")), "B");
    EXPECT_FALSE(fs::exists(tmp.path("src/sub/inner")));
}

TEST_F(DirCopy, LinksToOtherTreesAreNeitherEnteredNorLost)
{
    make("outside/secret.txt", "S");
    // The link inside the source points outside the tree. A move with overwrite must recreate the
    // link itself at the target, pointing to the same path. It then removes the source without
    // following the link into the outside file.
    fs::create_directory_symlink(tmp.path("outside"), tmp.path("src/link"));
    TDirCopyObj c = copier(true, 1);
    c.Sleep = [](int32_t) {};
    EXPECT_TRUE(c.Execute()); // the link moves as the link
    EXPECT_TRUE(fs::is_symlink(tmp.path("dst/src/link")));
    EXPECT_EQ(fs::read_symlink(tmp.path("dst/src/link")), fs::path(tmp.path("outside")));
    EXPECT_FALSE(fs::exists(tmp.path("src")));
    EXPECT_EQ(readBytes(tmp.path("outside/secret.txt")), "S");
}

} // namespace
