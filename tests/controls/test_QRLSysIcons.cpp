/*
 * Tests TSysIconsImageList, which hands out indexes into one list of cached icons for files and
 * folders. Also tests two free helpers: the conversion of file times to a local day count, and the
 * call that shows a file's properties. Ordinary files share one icon per extension, while
 * executables get an image each.
 */
#include "controls/QRLSysIcons.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace zarnic {
namespace {

TEST(SysIconsImageList, ExtensionsShareOneCachedIcon)
{
    TSysIconsImageList list;
    const int32_t a = list.GetFileIconIndex("/x/a.txt");
    EXPECT_GE(a, 0);
    // The extension matches in any case and the folder is ignored, so the second file reuses the
    // first icon and Count stays 1.
    EXPECT_EQ(list.GetFileIconIndex("/y/B.TXT"), a);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_GE(list.GetFileIconIndex("/x/noext"), 0);
    // Files without an extension share one icon.
    EXPECT_EQ(list.GetFileIconIndex("/z/other"), list.GetFileIconIndex("/x/noext"));
    EXPECT_EQ(list.Count(), 2);
    // Icons are 16 by 16, and an index past the end gives a null icon.
    EXPECT_EQ(list.Icon(a).actualSize(QSize(64, 64)), QSize(16, 16));
    EXPECT_TRUE(list.Icon(99).isNull());
}

TEST(SysIconsImageList, ExecutablesAndIconsGetAnImageEach)
{
    QTemporaryDir dir;
    const std::string one = dir.filePath("one.exe").toStdString();
    const std::string two = dir.filePath("two.exe").toStdString();
    for (const std::string &name : {one, two})
        QFile(QString::fromStdString(name)).open(QIODevice::WriteOnly);
    TSysIconsImageList list;
    const int32_t first = list.GetFileIconIndex(one);
    const int32_t second = list.GetFileIconIndex(two);
    EXPECT_GE(first, 0);
    EXPECT_NE(first, second);
    // A missing .ico file gives -1 instead of an index.
    EXPECT_EQ(list.GetFileIconIndex(dir.filePath("gone.ico").toStdString()), -1);
}

TEST(SysIconsImageList, TheFirstFolderGivesTheIconOfAll)
{
    QTemporaryDir a, b;
    TSysIconsImageList list;
    // No folder has been asked for yet, so there is no folder icon.
    EXPECT_EQ(list.FolderIconIndex(), -1);
    const int32_t index = list.GetFolderIconIndex(a.path().toStdString());
    EXPECT_GE(index, 0);
    // The first folder's icon is reused for later folders without adding an image.
    EXPECT_EQ(list.GetFolderIconIndex(b.path().toStdString()), index);
    EXPECT_EQ(list.Count(), 1);
    // GetPathIconIndex for the same folder gives a different index from the shared folder icon.
    EXPECT_NE(list.GetPathIconIndex(a.path().toStdString()), index);
}

TEST(FileTimeToLocalDateTime, ConvertsToLocalDaysAndRejectsBadTimes)
{
    // Setting TZ and calling tzset fixes the local zone, so the expected values do not depend on
    // the machine.
    qputenv("TZ", "UTC");
    tzset();
    EXPECT_DOUBLE_EQ(FileTimeToLocalDateTime(time_t(0)), 25569.0);
    // One and a half days after the epoch adds 1.5 to the epoch's value.
    EXPECT_NEAR(FileTimeToLocalDateTime(timespec{86400 + 43200, 0}), 25570.5, 1e-9);
    // Nanoseconds below 0, or of one second or more, give 0.0.
    EXPECT_EQ(FileTimeToLocalDateTime(timespec{0, -1}), 0.0);
    EXPECT_EQ(FileTimeToLocalDateTime(timespec{0, 1000000000L}), 0.0);
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Berlin is one hour ahead of UTC at the epoch, so 1/24 of a day is added.
    EXPECT_NEAR(FileTimeToLocalDateTime(time_t(0)), 25569.0 + 1.0 / 24, 1e-9);
    qunsetenv("TZ");
    // TZ is removed again so later tests use the machine's zone.
    tzset();
}

TEST(ShowFilePropertiesDialog, HandsTheTrimmedPathToTheFileManager)
{
    EXPECT_FALSE(ShowFilePropertiesDialog("/tmp/a")) << "no file manager installed";
    std::vector<std::string> asked;
    bool answers = true;
    SetItemPropertiesShower([&](const std::string &path) {
        asked.push_back(path);
        return answers;
    });
    // The path is trimmed of blanks and trailing slashes, the root excepted; blanks alone fail
    // without reaching the shower, otherwise the shower's answer is returned.
    EXPECT_TRUE(ShowFilePropertiesDialog("  /tmp/x y.txt "));
    EXPECT_TRUE(ShowFilePropertiesDialog("/tmp/folder//"));
    EXPECT_TRUE(ShowFilePropertiesDialog("/"));
    EXPECT_FALSE(ShowFilePropertiesDialog(" \t"));
    answers = false;
    EXPECT_FALSE(ShowFilePropertiesDialog("/tmp/a"));
    // Clearing the shower keeps it from outliving the captured locals.
    SetItemPropertiesShower(nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"/tmp/x y.txt", "/tmp/folder", "/", "/tmp/a"}));
}

} // namespace
} // namespace zarnic
