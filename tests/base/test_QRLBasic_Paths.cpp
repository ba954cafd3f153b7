/*
 * Checks the QRLBasic path and file-name helpers: splitting names at dots and '/', finding folders
 * by position, spotting and replacing invalid characters, directory tests with wildcards, and the
 * program's own folder and command line. Each parameterised suite pairs a row struct with a TEST_P
 * that runs the helpers on the row's input and compares every expected column. The trailing lambda
 * of each instantiation names the case after the row's Tag. TempDir gives each filesystem test its
 * own folder under the system temp directory, created in SetUp and removed in TearDown.
 */
#include "base/QRLBasic.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

// One input path with the expected result of all four name helpers; Tag becomes the gtest case
// suffix, so it must be a valid identifier.
struct NameRow
{
    const char *Tag;
    std::string Path;
    std::string ExtNoDot;
    std::string WithoutExt;
    std::string BeforeFirstDot;
    bool HasNoDot;
};

class FileNameParts : public ::testing::TestWithParam<NameRow>
{
};

// All four helpers see the same path, so one row pins how they agree: "/dir/archive.tar.gz" gives
// extension "gz" but "archive" before the first dot.
TEST_P(FileNameParts, TakesNamesApart)
{
    const NameRow &r = GetParam();
    EXPECT_EQ(ExtractFileExtNoDot(r.Path), r.ExtNoDot);
    EXPECT_EQ(GetFileNameWithoutExt(r.Path), r.WithoutExt);
    EXPECT_EQ(GetFileNameBeforeFirstDot(r.Path), r.BeforeFirstDot);
    EXPECT_EQ(FileNameHasNoDot(r.Path), r.HasNoDot);
}

// The rows show that only '/' ends the folder part: backslash and colon stay in the name, and a
// dot in a folder is ignored. A leading dot makes the whole name the extension with an empty stem.
// A final dot gives an empty extension, yet HasNoDot is still false.
INSTANTIATE_TEST_SUITE_P(
    Paths, FileNameParts,
    ::testing::Values(
        NameRow{"dotted_folder", "/a.b/file.txt", "txt", "file", "file", false},
        NameRow{"dotted_folder_no_ext", "/a.b/file", "", "file", "file", true},
        NameRow{"hidden", "/home/u/.profile", "profile", "", "", false},
        NameRow{"final_dot", "name.", "", "name", "name", false},
        NameRow{"two_exts", "/dir/archive.tar.gz", "gz", "archive.tar", "archive", false},
        NameRow{"backslash_is_a_name_char", "a\\b.c", "c", "a\\b", "a\\b", false},
        NameRow{"colon_is_a_name_char", "c:file.txt", "txt", "c:file", "c:file", false},
        NameRow{"utf8", "/m\xC3\xBCsik/\xC3\xA4.mp3", "mp3", "\xC3\xA4", "\xC3\xA4", false},
        NameRow{"empty", "", "", "", "", true}),
    [](const auto &info) { return std::string(info.param.Tag); });

// Only ASCII letters fold, so "Ä" and "ä" differ. Unlike ExtractFileExtNoDot, which gives
// "profile", a hidden name has no extension here. An empty extension matches a name without one,
// and only the last extension counts.
TEST(Paths, HasFileExtIgnoresDotAndAsciiCase)
{
    EXPECT_TRUE(HasFileExt("report.TXT", "txt"));
    EXPECT_TRUE(HasFileExt("report.TXT", ".txt"));
    EXPECT_TRUE(HasFileExt("report.TXT", "TXT"));
    EXPECT_FALSE(HasFileExt("/home/u/.profile", "profile"));
    EXPECT_TRUE(HasFileExt("readme", ""));
    EXPECT_FALSE(HasFileExt("archive.tar.gz", "tar"));
    EXPECT_FALSE(HasFileExt("x.\xC3\x84", "\xC3\xA4")); // ASCII case only
}

// Index 0 is the part before the first '/', which is empty for an absolute path. Positive indexes
// count folders from the root and negative ones from the file name. Any index past either end
// gives "", and a bare file name has no folder at any index.
TEST(Paths, GetPathFolderByPosition)
{
    const std::string path = "/a/b/file.txt";
    EXPECT_EQ(GetPathFolder(path, 0), ""); // the part before the root
    EXPECT_EQ(GetPathFolder(path, 1), "a");
    EXPECT_EQ(GetPathFolder(path, 2), "b");
    EXPECT_EQ(GetPathFolder(path, 3), "");
    EXPECT_EQ(GetPathFolder(path, -1), "b");
    EXPECT_EQ(GetPathFolder(path, -2), "a");
    EXPECT_EQ(GetPathFolder(path, -3), "");
    EXPECT_EQ(GetPathFolder("/a/b/", -1), "a");
    EXPECT_EQ(GetPathFolder("rel/x/y.txt", 0), "rel");
    for (int i : {-2, -1, 0, 1, 2})
        EXPECT_EQ(GetPathFolder("file.txt", i), "") << i;
    // -2147483647 - 1 spells the lowest int32 without an out-of-range literal; it must be treated
    // as out of range like any other far index.
    EXPECT_EQ(GetPathFolder("/a/b/c", -2147483647 - 1), "");
}

// "/a/b/file.txt" gives 2 and "/" gives 0, and backslashes are not counted as delimiters.
TEST(Paths, GetPathDepthCountsDelimiters)
{
    EXPECT_EQ(GetPathDepth("/a/b/file.txt"), 2);
    EXPECT_EQ(GetPathDepth("/"), 0);
    EXPECT_EQ(GetPathDepth("file"), 0);
    EXPECT_EQ(GetPathDepth("a\\b\\c"), 0);
}

// Expected outputs of SplitFileNameExt (FileExtOk, PathAndName, Ext) and SplitPathNameExt
// (PathNameExtOk, Dir, Name, Ext2) for the same FileName.
struct SplitRow
{
    const char *Tag;
    std::string FileName;
    bool FileExtOk;
    std::string PathAndName;
    std::string Ext;
    bool PathNameExtOk;
    std::string Dir;
    std::string Name;
    std::string Ext2;
};

class SplitNames : public ::testing::TestWithParam<SplitRow>
{
};

TEST_P(SplitNames, SplitsAtDotAndDelimiter)
{
    const SplitRow &r = GetParam();
    // Outputs start as "stale" to prove both splitters overwrite them, even on rows where they
    // return false.
    std::string pathAndName = "stale";
    std::string ext = "stale";
    EXPECT_EQ(SplitFileNameExt(r.FileName, pathAndName, ext), r.FileExtOk);
    EXPECT_EQ(pathAndName, r.PathAndName);
    EXPECT_EQ(ext, r.Ext);
    std::string dir = "stale";
    std::string name = "stale";
    std::string ext2 = "stale";
    EXPECT_EQ(SplitPathNameExt(r.FileName, dir, name, ext2), r.PathNameExtOk);
    EXPECT_EQ(dir, r.Dir);
    EXPECT_EQ(name, r.Name);
    EXPECT_EQ(ext2, r.Ext2);
}

// SplitFileNameExt ignores a dot inside a folder, while SplitPathNameExt splits "/my.dir/readme"
// at its first dot into name "my" and ext "dir/readme". A final dot makes both return false, yet
// the dot is dropped from the name. ".profile" gives ext "profile" from both, but only the first
// reports success.
INSTANTIATE_TEST_SUITE_P(
    Paths, SplitNames,
    ::testing::Values(SplitRow{"plain", "/data/report.txt", true, "/data/report", "txt", true,
                               "/data", "report", "txt"},
                      SplitRow{"dot_in_folder", "/my.dir/readme", false, "/my.dir/readme", "", true,
                               "", "my", "dir/readme"},
                      SplitRow{"hidden", ".profile", true, "", "profile", false, "", "", "profile"},
                      SplitRow{"no_dot", "/a/b", false, "/a/b", "", false, "/a", "b", ""},
                      SplitRow{"bare_name", "name", false, "name", "", false, "", "name", ""},
                      SplitRow{"final_dot", "name.", false, "name", "", false, "", "name", ""}),
    [](const auto &info) { return std::string(info.param.Tag); });

// The text goes in front of the last dot of the file name. The name is left unchanged when it has
// no dot, ends in a dot, or the only dot is in a folder; ".profile" gets the text in front of its
// dot.
TEST(Paths, InsertBeforeExt)
{
    EXPECT_EQ(InsertBeforeExt("/data/keys.ini", "-2024"), "/data/keys-2024.ini");
    EXPECT_EQ(InsertBeforeExt("readme", "_1"), "readme");
    EXPECT_EQ(InsertBeforeExt("name.", "_1"), "name.");
    EXPECT_EQ(InsertBeforeExt(".profile", "_1"), "_1.profile");
    EXPECT_EQ(InsertBeforeExt("/my.dir/readme", "_1"), "/my.dir/readme");
}

TEST(Paths, InvalidFileNameChars)
{
    // The order of the nine characters matters: InvalidFileNameCharsText joins them in this order
    // with the given separator, and the replacement test below depends on it.
    EXPECT_EQ(GetInvalidFileNameChars(),
              (TStrArray{"/", "\\", ":", "*", "?", "\"", ">", "<", "|"}));
    EXPECT_EQ(InvalidFileNameCharsText(" "), "/ \\ : * ? \" > < |");
    EXPECT_EQ(InvalidFileNameCharsText(""), "/\\:*?\"><|");
    EXPECT_TRUE(IsValidFileName("report.txt"));
    EXPECT_TRUE(IsValidFileName(""));
    EXPECT_FALSE(IsValidFileName("a/b"));
    EXPECT_FALSE(IsValidFileName("say \"x\""));
}

// One input for ReplaceInvalidFileNameChars, whether it is a path, and the expected result with
// "_" as the replacement.
struct ReplaceRow
{
    const char *Tag;
    std::string Text;
    bool IsPath;
    std::string Expected;
};

class ReplaceInvalid : public ::testing::TestWithParam<ReplaceRow>
{
};

TEST_P(ReplaceInvalid, MakesUsableNames)
{
    EXPECT_EQ(ReplaceInvalidFileNameChars(GetParam().Text, "_", GetParam().IsPath),
              GetParam().Expected);
}

// In path mode '/' and '\' survive as delimiters, but a colon is replaced even in "C:\". Name mode
// replaces all nine characters. A whitespace run that holds a tab or a line break becomes one
// space, while runs of plain spaces stay, and the ends are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Paths, ReplaceInvalid,
    ::testing::Values(ReplaceRow{"path_keeps_delimiters", "/a:b/c?.txt", true, "/a_b/c_.txt"},
                      ReplaceRow{"path_keeps_backslash", "a\\b|c", true, "a\\b_c"},
                      ReplaceRow{"drive_colon_is_not_special", "C:\\", true, "C_\\"},
                      ReplaceRow{"name_mode", "a/b:c", false, "a_b_c"},
                      ReplaceRow{"name_mode_all", "\"*/:<>?\\|", false, "_________"},
                      ReplaceRow{"line_break_collapses", "a\n  b", false, "a b"},
                      ReplaceRow{"tabs_and_crlf", " x\t\ty\r\nz ", true, "x y z"},
                      ReplaceRow{"double_space_kept", "a  b", false, "a  b"},
                      ReplaceRow{"trimmed", "  name  ", false, "name"}),
    [](const auto &info) { return std::string(info.param.Tag); });

TEST(Paths, ReplacementBroughtInIsReplacedLater)
{
    // ":" comes after "*" in the order, so the ":" that replaced "*" is replaced again.
    EXPECT_EQ(ReplaceInvalidFileNameChars("a*b", ":x", false), "a:xxb");
    // '|' comes after ':' in the order, so the ':' that replaced it is never looked at again.
    EXPECT_EQ(ReplaceInvalidFileNameChars("a|b", ":x", false), "a:xb");
}

// Fixture giving each test an empty scratch folder that exists for the test's whole run.
class TempDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and test name keep concurrent runs and sibling tests apart; remove_all
        // first clears anything left by an earlier run that was killed.
        m_dir = fs::temp_directory_path() /
                ("zarnic_paths_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string dir() const { return m_dir.string(); }

private:
    fs::path m_dir;
};

// A trailing '/' and the root both count as directories, and a file never does. '*' and '?' match
// directory names, including a hidden one. A pattern that matches only a file gives false, and
// "[s]" is taken literally rather than as a character class.
TEST_F(TempDir, IsExistingDirectory)
{
    fs::create_directory(dir() + "/sub");
    fs::create_directory(dir() + "/.hidden");
    std::ofstream(dir() + "/file.txt") << "x";
    EXPECT_TRUE(IsExistingDirectory(dir()));
    EXPECT_TRUE(IsExistingDirectory(dir() + "/"));
    EXPECT_TRUE(IsExistingDirectory(dir() + "/sub"));
    EXPECT_TRUE(IsExistingDirectory(dir() + "/.hidden"));
    EXPECT_FALSE(IsExistingDirectory(dir() + "/file.txt"));
    EXPECT_FALSE(IsExistingDirectory(dir() + "/missing"));
    EXPECT_FALSE(IsExistingDirectory(""));
    EXPECT_TRUE(IsExistingDirectory("/"));
    EXPECT_TRUE(IsExistingDirectory(dir() + "/s*"));
    EXPECT_TRUE(IsExistingDirectory(dir() + "/.hid?en"));
    EXPECT_FALSE(IsExistingDirectory(dir() + "/f*"));
    EXPECT_FALSE(IsExistingDirectory(dir() + "/[s]ub"));
}

TEST(Paths, ProgramDirIsTheExecutablesFolder)
{
    const std::string dir = GetProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // Relies on /proc/self/exe, and the expected folder always ends with '/'.
    EXPECT_EQ(dir, (fs::canonical("/proc/self/exe").parent_path().string() + "/"));
    EXPECT_EQ(GetExeDir(), dir);
    EXPECT_FALSE(IsRunningFromZip());
}

TEST(Paths, CommandLineSwitchesCompareExactly)
{
    // Matching is exact: case and the leading '-' must be the same, and '/' is not accepted as a
    // substitute for '-'.
    const TStrArray params{"-batch", "file.znal", "-Tray"};
    EXPECT_TRUE(HasCommandLineSwitch("-batch", params));
    EXPECT_FALSE(HasCommandLineSwitch("-BATCH", params));
    EXPECT_FALSE(HasCommandLineSwitch("/batch", params));
    EXPECT_FALSE(HasCommandLineSwitch("-tray", params));
    EXPECT_FALSE(HasCommandLineSwitch("-batch", TStrArray{}));
}

TEST(Paths, CommandLineParametersOfThisProcess)
{
    // GetArgvs gives gtest's copy of argv; CommandLineParameters must equal it without argv[0],
    // and the one-argument HasCommandLineSwitch reads those same parameters.
    const std::vector<std::string> argv = ::testing::internal::GetArgvs();
    const TStrArray params = CommandLineParameters();
    ASSERT_EQ(params.size() + 1, argv.size());
    for (size_t i = 0; i < params.size(); ++i)
        EXPECT_EQ(params[i], argv[i + 1]);
    if (!params.empty()) {
        EXPECT_TRUE(HasCommandLineSwitch(params.back()));
    }
    EXPECT_FALSE(HasCommandLineSwitch(argv[0])); // the program is no parameter
}

} // namespace
} // namespace zarnic
