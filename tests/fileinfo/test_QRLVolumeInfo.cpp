/*
 * Tests for the volume helpers: ParseMountInfo turns mountinfo text into entries, and
 * FindMountPoint picks the entry holding a path. DecodeLabelLinkName and FindVolumeLabel turn
 * label links in a folder into names, and TVolumeInfo gives VolumeName for a path.
 */
#include "fileinfo/QRLVolumeInfo.h"

#include "../docs/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace zarnic {
namespace {

// Fields after the - separator are file system and source, and \040 is an escaped space in the
// mount point. The last line has too few fields and is dropped, leaving 6 entries.
const char *const kMountInfo =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "28 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    "40 28 259:3 / /home rw,relatime shared:5 master:1 - ext4 /dev/nvme0n1p3 rw\n"
    "41 28 7:0 / /media/My\\040Stick rw - vfat /dev/loop0 rw\n"
    "42 40 0:50 / /home/ann/mnt rw - fuse.sshfs ann@host:/x rw\n"
    "43 28 7:1 / /home rw - ext4 /dev/loop1 rw\n"
    "broken line\n";

TEST(VolumeInfo, MountInfoGivesTheMountPointOfAPath)
{
    const auto mounts = ParseMountInfo(kMountInfo);
    ASSERT_EQ(mounts.size(), 6u);
    EXPECT_EQ(mounts[3].MountPoint, "/media/My Stick");
    EXPECT_EQ(mounts[3].Major, 7u);
    EXPECT_EQ(mounts[3].Source, "/dev/loop0");
    EXPECT_EQ(mounts[4].FileSystem, "fuse.sshfs");
    // A match must end at a path component, so /media/My and /homeless fall back to /.
    const std::pair<const char *, const char *> rows[] = {
        {"/etc/passwd", "/"},
        {"/", "/"},
        {"/media/My Stick/a.txt", "/media/My Stick"},
        {"/media/My", "/"},
        {"/homeless", "/"},
        // The later of two mounts on the same point hides the earlier one.
        {"/home/bob", "/home"},
        {"/home/ann/mnt/f", "/home/ann/mnt"},
    };
    for (const auto &[path, mountPoint] : rows)
        EXPECT_EQ(FindMountPoint(mounts, path), mountPoint) << path;
    EXPECT_EQ(FindMountPoint(mounts, "relative"), "");
    EXPECT_EQ(FindMountPoint({}, "/x"), "");
}

TEST(VolumeInfo, LabelComesFromTheLinkToTheDevice)
{
    // Complete escapes are decoded, while the cut-off one at the end stays as written.
    EXPECT_EQ(DecodeLabelLinkName("My\\x20Disk\\x2"), "My Disk\\x2");
    struct stat device {};
    if (::stat("/dev/loop0", &device) != 0 || !S_ISBLK(device.st_mode))
        GTEST_SKIP() << "no loop device to point a label link at";
    testing::TempFolder folder;
    std::filesystem::create_symlink("/dev/loop0", folder.path("Holiday\\x20Photos"));
    std::filesystem::create_symlink("/dev/null", folder.path("NotABlockDevice"));
    // A link is matched by its target's device number or by its target path. The link to /dev/null
    // is no block device and is ignored.
    EXPECT_EQ(FindVolumeLabel(folder.root(), device.st_rdev, ""), "Holiday Photos");
    EXPECT_EQ(FindVolumeLabel(folder.root(), 0, "/dev/loop0"), "Holiday Photos");
    EXPECT_EQ(FindVolumeLabel(folder.root(), 0, ""), "");
    EXPECT_EQ(FindVolumeLabel(folder.path("missing"), device.st_rdev, ""), "");
}

TEST(VolumeInfo, PathsWithoutALabelGiveAnEmptyName)
{
    TVolumeInfo info("/proc/self");
    EXPECT_EQ(info.VolumeName, "");
    info.VolumeName = "kept";
    // An empty path returns false and keeps VolumeName, while a path that does not exist returns
    // false and clears it.
    EXPECT_FALSE(info.ReadFile(""));
    EXPECT_EQ(info.VolumeName, "kept");
    EXPECT_FALSE(info.ReadFile("/no/such/path"));
    EXPECT_EQ(info.VolumeName, "");
}

} // namespace
} // namespace zarnic
