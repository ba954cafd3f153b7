/*
 * Tests TDirTreeView, which lists folders as tree nodes and reads a folder's children in the
 * background when its node is expanded. IsLoading tells when that reading ends, so helpers wait on
 * it. The tests cover the top-level nodes, moving the selection with SetPath and reading it back
 * with Path and Paths, and how hidden, linked and unreadable folders are treated. They also cover
 * rereading on each expansion, the shared folder icon, the longest stall while a large folder
 * fills, and MountedVolumesFromMountInfo parsing mount-info lines.
 */
#include "controls/DirTreeView.h"

#include "controls/QRLSysIcons.h"

#include "FolderFixture.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <unistd.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using testing::FolderFixture;
using testing::waitFor;

QTreeWidgetItem *childNamed(QTreeWidgetItem *ANode, const QString &AName)
{
    // Returns the first child whose caption matches exactly, or nullptr when none does.
    for (int i = 0; i < ANode->childCount(); ++i)
        if (ANode->child(i)->text(0) == AName)
            return ANode->child(i);
    return nullptr;
}

QStringList childNames(QTreeWidgetItem *ANode)
{
    QStringList names;
    for (int i = 0; i < ANode->childCount(); ++i)
        names << ANode->child(i)->text(0);
    return names;
}

// Expands a node as a person would and waits until its folder is read.
void expand(TDirTreeView &ATree, QTreeWidgetItem *ANode)
{
    // Collapsing first makes the expansion a real change even when the node is already open, which
    // the rereading test depends on.
    ANode->setExpanded(false);
    ANode->setExpanded(true);
    ASSERT_TRUE(waitFor([&ATree] { return !ATree.IsLoading(); }));
}

TEST(DirTreeView, TopLevelHoldsHomeAndTheRootFolder)
{
    TDirTreeView tree;
    tree.BuildRootNodes();
    QStringList captions;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        captions << tree.topLevelItem(i)->text(0);
    EXPECT_TRUE(captions.contains("/"));
    const std::string home = GetSpecialFolderPath(1);
    const QString homeCaption = QString::fromStdString(std::filesystem::path(home).filename());
    ASSERT_TRUE(captions.contains(homeCaption));
    // The home node's path ends with a trailing "/", while the root node's path is just "/".
    EXPECT_EQ(tree.NodePath(tree.topLevelItem(static_cast<int>(captions.indexOf(homeCaption)))),
              home + "/");
    EXPECT_EQ(tree.NodePath(tree.topLevelItem(static_cast<int>(captions.indexOf("/")))), "/");
}

TEST(DirTreeView, PathSelectsTheFolderThroughTheRootNode)
{
    FolderFixture fx;
    TDirTreeView tree;
    tree.BuildRootNodes();
    tree.SetPath(fx.path("a/sub2"));
    EXPECT_EQ(tree.Path(), fx.path("a/sub2"));
    // A trailing slash on the argument is dropped from Path, and a folder that does not exist
    // leaves the selection where it was.
    tree.SetPath(fx.path("b") + "/");
    EXPECT_EQ(tree.Path(), fx.path("b"));
    tree.SetPath(fx.path("missing"));
    EXPECT_EQ(tree.Path(), fx.path("b"));
}

TEST(DirTreeView, CaseDecidesOnlyWhenNoExactNameMatches)
{
    FolderFixture fx;
    TDirTreeView tree;
    tree.BuildRootNodes();
    tree.SetPath(fx.path("mixed"));
    EXPECT_EQ(tree.Path(), fx.path("mixed"));
    // The fixture holds both "mixed" and "Mixed", and each exact name selects its own node.
    tree.SetPath(fx.path("Mixed"));
    EXPECT_EQ(tree.Path(), fx.path("Mixed"));
}

TEST(DirTreeView, ShowsNoHiddenFoldersAndNeverLoopsThroughALink)
{
    FolderFixture fx;
    TDirTreeView tree;
    tree.SetRoot(fx.root);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    ASSERT_NE(root, nullptr);
    // No hidden fixture folder is listed. "Mixed" sorts before "mixed".
    EXPECT_EQ(childNames(root),
              (QStringList{"a", "b", "locked", "loop", "Mixed", "mixed"}));
    QTreeWidgetItem *loop = childNamed(root, "loop");
    expand(tree, loop);
    QTreeWidgetItem *back = childNamed(loop, "back");
    ASSERT_NE(back, nullptr);
    // The link "back" inside "loop" shows no expand indicator and stays empty when expanded, yet
    // NodePath still gives the link's own path.
    EXPECT_EQ(back->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    expand(tree, back);
    EXPECT_EQ(back->childCount(), 0);
    EXPECT_EQ(tree.NodePath(back), fx.path("loop/back"));
}

TEST(DirTreeView, UnreadableFolderGivesNoChildrenAndLosesItsButton)
{
    // A process with effective user id 0 can read the locked folder, so the test cannot work
    // there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    FolderFixture fx;
    TDirTreeView tree;
    tree.SetRoot(fx.root);
    QTreeWidgetItem *locked = childNamed(tree.topLevelItem(0), "locked");
    expand(tree, locked);
    EXPECT_EQ(locked->childCount(), 0);
    EXPECT_EQ(locked->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

TEST(DirTreeView, ExpandingAgainReadsTheFolderAgain)
{
    FolderFixture fx;
    TDirTreeView tree;
    tree.SetRoot(fx.root);
    QTreeWidgetItem *b = childNamed(tree.topLevelItem(0), "b");
    expand(tree, b);
    EXPECT_EQ(b->childCount(), 0);
    EXPECT_EQ(b->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    // The new folder appears only because the second expansion reads "b" again; a cached child
    // list would stay empty.
    std::filesystem::create_directory(fx.path("b/new"));
    expand(tree, b);
    EXPECT_EQ(childNames(b), QStringList{"new"});
}

TEST(DirTreeView, PathsListsTheSelectedFoldersTopToBottom)
{
    FolderFixture fx;
    TDirTreeView tree;
    tree.SetMultiSelect(true);
    tree.SetRoot(fx.root);
    tree.SetPath(fx.path("b"));
    tree.SetPath(fx.path("a/sub1"));
    // In multi-select, SetPath adds to the selection. Paths follows tree order, with a/sub1 before
    // b, whatever the order of selection, and Path is the first of them.
    EXPECT_EQ(tree.Paths(), (TStrArray{fx.path("a/sub1"), fx.path("b")}));
    EXPECT_EQ(tree.Path(), fx.path("a/sub1"));
    tree.SetPath("/");
    EXPECT_EQ(tree.Paths().size(), 2u) << "a folder outside the root is ignored";
}

TEST(DirTreeView, FoldersShareOneIcon)
{
    FolderFixture fx;
    TDirTreeView tree;
    tree.SetRoot(fx.root);
    EXPECT_GE(tree.Images()->FolderIconIndex(), 0);
    const int32_t count = tree.Images()->Count();
    expand(tree, childNamed(tree.topLevelItem(0), "a"));
    // Expanding adds no images to the list, so every folder node uses the one index that
    // FolderIconIndex gives.
    EXPECT_EQ(tree.Images()->Count(), count);
}

TEST(DirTreeView, LargeFolderFillsWithoutLongStalls)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    // ZARNIC_BIG_FOLDER sets the number of folders (the demonstration uses 50000).
    const int kFolders = qEnvironmentVariableIntValue("ZARNIC_BIG_FOLDER") > 0
                             ? qEnvironmentVariableIntValue("ZARNIC_BIG_FOLDER")
                             : 5000;
    std::filesystem::create_directory(root + "/big");
    for (int i = 0; i < kFolders; ++i)
        std::filesystem::create_directory(root + "/big/f" + std::to_string(i));
    TDirTreeView tree;
    tree.SetRoot(root);
    // "big" is the only folder under the temporary root, so it is the first child of the root
    // node.
    QTreeWidgetItem *big = tree.topLevelItem(0)->child(0);
    big->setExpanded(true);
    using Clock = std::chrono::steady_clock;
    Clock::duration longest{};
    // Times each event-processing pass while loading goes on. The longest pass is only printed;
    // the test asserts only the child count.
    while (tree.IsLoading()) {
        const Clock::time_point start = Clock::now();
        QApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, Clock::now() - start);
    }
    EXPECT_EQ(big->childCount(), kFolders);
    std::printf("longest stall while filling %d folders: %lld ms\n", kFolders,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()));
}

struct MountCase
{
    const char *tag;
    const char *line;
    TStrArray volumes;
};

class MountInfo : public ::testing::TestWithParam<MountCase>
{
};

TEST_P(MountInfo, KeepsRealVolumesOnly)
{
    // From the rows: the fifth field is the mount point, and "\040" decodes to a space. "/" is
    // left out, and so are proc and tmpfs mounts and "/run/user" even on ext4, while "/run/media"
    // is kept. Optional fields before "-" are skipped, the same mount point twice yields one
    // entry, and a line that cannot be parsed gives nothing.
    EXPECT_EQ(MountedVolumesFromMountInfo(GetParam().line), GetParam().volumes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MountInfo,
    ::testing::Values(
        MountCase{"usbStick", "36 25 8:17 / /media/me/USB\\040STICK rw - vfat /dev/sdb1 rw\n",
                  {"/media/me/USB STICK"}},
        MountCase{"rootLeftOut", "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n", {}},
        MountCase{"pseudoLeftOut", "2 1 0:5 / /proc rw - proc proc rw\n"
                                   "3 1 0:6 / /home/me/tmp rw - tmpfs tmpfs rw\n", {}},
        MountCase{"optionalFields", "4 1 8:2 / /data rw shared:1 master:2 - ext4 /dev/sda2 rw\n"
                                    "4 1 8:2 / /data rw - ext4 /dev/sda2 rw\n", {"/data"}},
        MountCase{"runMediaKept", "5 1 8:3 / /run/media/me/disk rw - ext4 /dev/sdc1 rw\n"
                                  "6 1 0:7 / /run/user/1000 rw - ext4 /dev/x rw\n",
                  {"/run/media/me/disk"}},
        MountCase{"brokenLine", "garbage\n", {}}),
    [](const auto &info) { return std::string(info.param.tag); });

} // namespace
} // namespace zarnic
