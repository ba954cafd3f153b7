/*
 * Tests the per-user and program-folder configuration helpers against a throwaway home. Each
 * ConfigHome test points XDG_CONFIG_HOME and HOME into a fresh temporary folder, plants or breaks
 * files there with the byte helpers, then calls the functions under test and checks both their
 * results and the bytes left on disk. The parameterised suites reuse the fixture to run one check
 * over tables of refused names and key lookups. The test program's own folder outlives the
 * temporary root, so files put there are recorded and deleted in TearDown, and they use
 * per-process names or stay within a single test.
 */
#include "framework/QRLConfig.h"

#include "../common/RowPrinter.h"
#include "base/QRLBasic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

void writeBytes(const std::string &APath, const std::string &ABytes)
{
    // Parent folders are created first so a test can plant a file deep in the per-user tree before
    // the code under test has made any of it.
    fs::create_directories(fs::path(APath).parent_path());
    // The unnamed stream is flushed and closed at the end of this statement, so a read that
    // follows sees every byte; binary mode keeps "\r\n" as written.
    std::ofstream(APath, std::ios::binary) << ABytes;
}

std::string readBytes(const std::string &APath)
{
    std::ifstream in(APath, std::ios::binary);
    // A missing or unreadable file gives an empty string, because the stream fails at once and the
    // iterator range is empty.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A temporary home: XDG_CONFIG_HOME and HOME point into a fresh folder for each test.
class ConfigHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array;
        // it returns null on failure, and the assertion then ends SetUp.
        char pattern[] = "/tmp/zarnic-config-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        m_root = pattern;
        // The caller's values are saved before they are overwritten, so TearDown can put them
        // back, including the case where a variable was unset.
        remember("XDG_CONFIG_HOME", m_savedXdg);
        remember("HOME", m_savedHome);
        setenv("XDG_CONFIG_HOME", (m_root + "/xdg").c_str(), 1);
        setenv("HOME", (m_root + "/home").c_str(), 1);
        // This is the expected per-user folder: the maker's folder and then the program's folder
        // under XDG_CONFIG_HOME, ending in a slash because the tests compare whole strings.
        m_userDir = m_root + "/xdg/Morvane/Zarnic/";
    }

    void TearDown() override
    {
        restore("XDG_CONFIG_HOME", m_savedXdg);
        restore("HOME", m_savedHome);
        // Program-folder files lie outside m_root, so remove_all below would not reach them.
        for (const std::string &file : m_appFiles)
            fs::remove(GetAppDir() + file);
        std::error_code error;
        // Owner rights on the root are added back before it is removed; the error_code overloads
        // keep a failure here from throwing out of TearDown.
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(m_root, error);
    }

    // A file in the program folder (the test program's own), removed after the test.
    void writeAppFile(const std::string &AName, const std::string &ABytes)
    {
        m_appFiles.push_back(AName);
        writeBytes(GetAppDir() + AName, ABytes);
    }
    // Use this for a file the code under test creates by itself; registering the name up front
    // still gets the file deleted if an assertion stops the test early.
    void forgetAppFileLater(const std::string &AName) { m_appFiles.push_back(AName); }

    static void remember(const char *AName, std::optional<std::string> &ASaved)
    {
        // A null from getenv means the variable was unset; ASaved then stays empty and restore
        // unsets it again.
        if (const char *value = std::getenv(AName))
            ASaved = value;
    }
    static void restore(const char *AName, const std::optional<std::string> &ASaved)
    {
        if (ASaved)
            setenv(AName, ASaved->c_str(), 1);
        else
            unsetenv(AName);
    }

    std::string m_root;
    std::string m_userDir;
    std::vector<std::string> m_appFiles;
    // An empty optional means the variable was unset when the test began.
    std::optional<std::string> m_savedXdg, m_savedHome;
};

TEST_F(ConfigHome, PerUserFolderFollowsXdgConfigHomeThenHome)
{
    EXPECT_EQ(GetUserConfigDir("Zarnic"), m_userDir);
    // With an empty program name only the maker's folder is expected, still ending in a slash.
    EXPECT_EQ(GetUserConfigDir(""), m_root + "/xdg/Morvane/");
    // A relative XDG_CONFIG_HOME is expected to be ignored, giving the same HOME/.config fallback
    // as an unset variable.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(GetUserConfigDir("Zarnic"), m_root + "/home/.config/Morvane/Zarnic/");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(GetUserConfigDir("Zarnic"), m_root + "/home/.config/Morvane/Zarnic/");
    // Working out the folder must not create it.
    EXPECT_FALSE(fs::exists(m_root + "/home/.config"));
}

// One program/file name pair that every config function must turn away; tag becomes the test
// name's suffix.
struct RefusedName
{
    const char *tag;
    std::string progName;
    std::string fileName;
};

class RefusedNames : public ConfigHome, public ::testing::WithParamInterface<RefusedName>
{
};

TEST_P(RefusedNames, AreRefusedByEveryFunction)
{
    const RefusedName &c = GetParam();
    // Something of the maker's and of the user's that must survive.
    writeBytes(m_root + "/xdg/Morvane/Other/start.zns", "[x]\r\na=1\r\n");
    // These files stand where a refused name could resolve to if it were followed, and each must
    // come through unchanged.
    writeBytes(m_root + "/xdg/keep.txt", "keep");
    writeBytes(m_userDir + "lang.cfg", "lang=de\r\n");

    // Writers are expected to return false and readers an empty string, and none may touch the
    // disk.
    EXPECT_FALSE(WriteConfigDirTextFile(c.progName, c.fileName, "lang=fr"));
    EXPECT_EQ(ReadConfigDirTextFile(c.progName, c.fileName), "");
    EXPECT_EQ(ReadConfigDirKeyValue(c.progName, c.fileName, "lang"), "");
    EXPECT_EQ(ReadKeyValueWithPreference(c.progName, c.fileName, "lang", false), "");
    TConfigSaver document;
    document.WriteString("x", "a", "2");
    EXPECT_FALSE(document.SaveToConfigDir(c.progName, c.fileName));
    EXPECT_FALSE(document.LoadFromConfigDir(c.progName, c.fileName));
    EXPECT_FALSE(document.LoadWithPreference(c.progName, c.fileName, false));
    // DeleteUserConfigDir takes only the program name, so it is called just for rows whose file
    // name is valid; a row with a bad file name but a valid program would otherwise delete the
    // real per-user folder.
    if (c.fileName == "lang.cfg") {
        EXPECT_FALSE(DeleteUserConfigDir(c.progName));
    }
    EXPECT_EQ(readBytes(m_root + "/xdg/Morvane/Other/start.zns"), "[x]\r\na=1\r\n");
    EXPECT_EQ(readBytes(m_root + "/xdg/keep.txt"), "keep");
    EXPECT_EQ(readBytes(m_userDir + "lang.cfg"), "lang=de\r\n");
    // With ".." as the program name, the path xdg/<maker>/../lang.cfg would land here, so this
    // file must not appear.
    EXPECT_FALSE(fs::exists(m_root + "/xdg/lang.cfg"));
}

// "pathProg" would resolve back into the maker's folder, and "pathFile" would reach the other
// program's start.zns planted above.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedNames,
                         ::testing::Values(RefusedName{"emptyProg", "", "lang.cfg"},
                                           RefusedName{"dotProg", ".", "lang.cfg"},
                                           RefusedName{"dotDotProg", "..", "lang.cfg"},
                                           RefusedName{"pathProg", "../Morvane", "lang.cfg"},
                                           RefusedName{"emptyFile", "Zarnic", ""},
                                           RefusedName{"dotDotFile", "Zarnic", ".."},
                                           RefusedName{"pathFile", "Zarnic", "../Other/start.zns"}),
                         [](const auto &info) { return std::string(info.param.tag); });

TEST_F(ConfigHome, TextFilesAreWrittenAsAsciiIntoANewFolder)
{
    // The two bytes of the UTF-8 é are expected to come out as a single "?", and the per-user
    // folder must be created on the way.
    EXPECT_TRUE(WriteConfigDirTextFile("Zarnic", "lang.cfg", "lang=ptbr\r\nnote=caf\xC3\xA9"));
    EXPECT_EQ(readBytes(m_userDir + "lang.cfg"), "lang=ptbr\r\nnote=caf?");
    EXPECT_EQ(ReadConfigDirTextFile("Zarnic", "lang.cfg"), "lang=ptbr\r\nnote=caf?");
    EXPECT_EQ(ReadConfigDirKeyValue("Zarnic", "lang.cfg", "lang"), "ptbr");
    EXPECT_EQ(ReadConfigDirTextFile("Zarnic", "missing.cfg"), "");
}

struct KeyCase
{
    const char *tag;
    std::string text;
    std::string expected;
};

class KeyLookup : public ConfigHome, public ::testing::WithParamInterface<KeyCase>
{
};

// Expected rules: the key must start its line and match exactly, with no blank before "=" and case
// kept; the first match wins; the value runs to the line's end, and lines may end in CRLF, LF or a
// lone CR.
TEST_P(KeyLookup, TakesTheFirstExactLine)
{
    writeBytes(m_userDir + "lang.cfg", GetParam().text);
    EXPECT_EQ(ReadConfigDirKeyValue("Zarnic", "lang.cfg", "lang"), GetParam().expected);
}

// For example, "lang=a=b\r" splits at the first "=" and stops at the CR, giving "a=b"; in
// "afterLoneCr" the lone CR ends "b=2", so "lang=fr" starts its own line.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyLookup,
    ::testing::Values(KeyCase{"firstWins", "lang=fr\r\nlang=de\r\n", "fr"},
                      KeyCase{"blankBefore", " lang=de\r\n", ""},
                      KeyCase{"blankBeforeEquals", "lang =de\n", ""},
                      KeyCase{"laterLine", "# mine\nlanguage=x\nlang=it\n", "it"},
                      KeyCase{"valueWithEquals", "lang=a=b\r", "a=b"},
                      KeyCase{"caseSensitive", "LANG=de\r\n", ""},
                      KeyCase{"appendedLf", "# mine\r\nlang=de\nx=1\r\n", "de"},
                      KeyCase{"afterLoneCr", "a=1\r\nb=2\rlang=fr\r\n", "fr"}),
    [](const auto &info) { return std::string(info.param.tag); });

// Everything that puts "lang.cfg" into the program folder stays in this one test, so that
// parallel test processes never see each other's file.
TEST_F(ConfigHome, ProgramFolderLanguageFileWinsUnlessItsValueIsEmpty)
{
    // GetAppDir is the test program's folder, which parallel test processes share.
    ASSERT_FALSE(GetAppDir().empty());
    // A leftover file would change every preference result below.
    ASSERT_FALSE(fs::exists(GetAppDir() + "lang.cfg")) << "left over from another run";
    writeBytes(m_userDir + "lang.cfg", "lang=de\r\n");
    // When the program folder has no file, a preference for it falls back to the per-user file.
    EXPECT_EQ(ReadKeyValueWithPreference("Zarnic", "lang.cfg", "lang", true), "de");

    // The name is registered before the write, so the file is removed even if a later assertion
    // fails.
    forgetAppFileLater("lang.cfg");
    EXPECT_TRUE(WriteAppDirTextFile("lang.cfg", "lang=fr"));
    EXPECT_EQ(ReadAppDirKeyValue("lang.cfg", "lang"), "fr");
    // Both files exist: true prefers the program folder and false prefers the per-user folder.
    EXPECT_EQ(ReadKeyValueWithPreference("Zarnic", "lang.cfg", "lang", true), "fr");
    EXPECT_EQ(ReadKeyValueWithPreference("Zarnic", "lang.cfg", "lang", false), "de");
    // A language file in the program folder is expected to count as portable use.
    EXPECT_TRUE(IsPortableUse("lang.cfg"));

    EXPECT_TRUE(WriteAppDirTextFile("lang.cfg", "lang=\r\n"));
    // An empty value in the program folder is passed over, and the per-user "de" is read instead.
    EXPECT_EQ(ReadKeyValueWithPreference("Zarnic", "lang.cfg", "lang", true), "de");
}

TEST_F(ConfigHome, SettingsFileIsLoadedFromThePreferredPlaceFirst)
{
    // The process id keeps parallel runs from sharing one file in the common program folder.
    const std::string name = "start-" + std::to_string(getpid()) + ".zns";
    TConfigSaver user;
    user.WriteString("settings", "where", "user");
    ASSERT_TRUE(user.SaveToConfigDir("Zarnic", name));
    EXPECT_TRUE(fs::is_regular_file(m_userDir + name));
    // A per-user copy alone is not portable use.
    EXPECT_FALSE(IsPortableUse(name));

    TConfigSaver portable;
    portable.WriteString("settings", "where", "program");
    forgetAppFileLater(name);
    ASSERT_TRUE(portable.SaveToAppDir(name));
    EXPECT_TRUE(IsPortableUse(name));

    TConfigSaver loaded;
    EXPECT_TRUE(loaded.LoadWithPreference("Zarnic", name, true));
    EXPECT_EQ(loaded.ReadString("settings", "where", ""), "program");
    TConfigSaver loadedUserFirst;
    EXPECT_TRUE(loadedUserFirst.LoadWithPreference("Zarnic", name, false));
    EXPECT_EQ(loadedUserFirst.ReadString("settings", "where", ""), "user");

    fs::remove(m_userDir + name);
    TConfigSaver fallback;
    // With the per-user copy gone, a preference for it still falls back to the program-folder
    // copy.
    EXPECT_TRUE(fallback.LoadWithPreference("Zarnic", name, false));
    EXPECT_EQ(fallback.ReadString("settings", "where", ""), "program");
}

TEST_F(ConfigHome, NoSettingsFileAnywhereLeavesTheDocumentEmpty)
{
    TConfigSaver document;
    EXPECT_FALSE(document.LoadWithPreference("Zarnic", "start.none.zns", true));
    // A failed load must leave the document equal to a freshly constructed one.
    EXPECT_EQ(document.GetText(), TConfigSaver().GetText());
    EXPECT_FALSE(document.LoadFromConfigDir("Zarnic", "start.none.zns"));
}

TEST_F(ConfigHome, AFailedSaveIsReportedAndKeepsWhatWasThere)
{
    // A folder where the settings file should go cannot be replaced by a file.
    fs::create_directories(m_userDir + "start.zns");
    TConfigSaver document;
    document.WriteString("settings", "a", "1");
    // A folder standing at the file's path makes the save fail, and the folder must survive.
    EXPECT_FALSE(document.SaveToConfigDir("Zarnic", "start.zns"));
    EXPECT_TRUE(fs::is_directory(m_userDir + "start.zns"));

    // A file where the maker's folder should be: nothing can be created below it.
    fs::remove_all(m_root + "/xdg/Morvane");
    // create_directories cannot pass through a plain file, so both savers must fail and leave its
    // bytes alone.
    writeBytes(m_root + "/xdg/Morvane", "not a folder");
    EXPECT_FALSE(document.SaveToConfigDir("Zarnic", "other.zns"));
    EXPECT_FALSE(WriteConfigDirTextFile("Zarnic", "lang.cfg", "lang=de"));
    EXPECT_EQ(readBytes(m_root + "/xdg/Morvane"), "not a folder");

    // Nothing but the finished file is left in the folder.
    fs::remove(m_root + "/xdg/Morvane");
    // The maker's folder was removed with everything in it, so this save has to recreate the path;
    // exactly one entry may then be found.
    ASSERT_TRUE(document.SaveToConfigDir("Zarnic", "start2.zns"));
    int entries = 0;
    for (const auto &entry : fs::directory_iterator(m_userDir)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

size_t occurrences(const std::string &AText, const std::string &APart)
{
    size_t count = 0;
    // Searching resumes one character after each hit, so overlapping matches count: "aaa" holds
    // "aa" twice. An empty APart matches at every position, giving size plus one.
    for (size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1))
        ++count;
    return count;
}

// Something that is there but is no readable file is named once and never replaced.
TEST_F(ConfigHome, AFileThatCannotBeReadIsNamedOnceAndNeverSavedOver)
{
    const std::string settings = m_userDir + "start.zns";
    const std::string language = m_userDir + "lang.cfg";
    // A folder and a FIFO both exist at the file paths, but neither is a regular file.
    fs::create_directories(settings);
    ASSERT_EQ(mkfifo(language.c_str(), 0600), 0);

    ::testing::internal::CaptureStderr();
    // Two rounds of the same loads check that each path is reported once, not once per attempt.
    for (int round = 0; round < 2; ++round) {
        TConfigSaver document;
        EXPECT_FALSE(document.LoadFromConfigDir("Zarnic", "start.zns"));
        EXPECT_FALSE(LoadSettingsDocument(document, settings));
        EXPECT_EQ(ReadKeyValueWithPreference("Zarnic", "lang.cfg", "lang", false), "");
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(said, "cannot be read: " + settings + "\n"), 1u) << said;
    EXPECT_EQ(occurrences(said, "cannot be read: " + language + "\n"), 1u) << said;
    // Both paths are expected in the list of files that could not be read.
    const TStrArray unread = UnreadConfigFiles();
    EXPECT_NE(std::find(unread.begin(), unread.end(), settings), unread.end());
    EXPECT_NE(std::find(unread.begin(), unread.end(), language), unread.end());

    // Saving defaults must not put a fresh file in their place.
    TConfigSaver defaults;
    defaults.WriteString("settings", "a", "1");
    // After a failed read, saves to those paths must be refused, and the folder and FIFO must
    // stay.
    EXPECT_FALSE(defaults.SaveToConfigDir("Zarnic", "start.zns"));
    EXPECT_FALSE(WriteConfigDirTextFile("Zarnic", "lang.cfg", "lang=en"));
    EXPECT_TRUE(fs::is_directory(settings));
    EXPECT_TRUE(fs::is_fifo(language));

    // A missing file is no fault and says nothing.
    ::testing::internal::CaptureStderr();
    TConfigSaver missing;
    EXPECT_FALSE(missing.LoadFromConfigDir("Zarnic", "other.zns"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(ConfigHome, DeletingTheSettingsFolderRemovesEverythingInIt)
{
    writeBytes(m_userDir + "start.zns", "[s]\r\n");
    writeBytes(m_userDir + "profiles/evening.zns", "[s]\r\n");
    writeBytes(m_root + "/xdg/Morvane/Other/start.zns", "[s]\r\n");
    fs::create_directories(m_root + "/outside");
    // The symlink points outside the per-user folder; deleting must remove the link without
    // emptying its target.
    fs::create_symlink(m_root + "/outside", m_userDir + "link");
    writeBytes(m_root + "/outside/precious.txt", "keep");

    EXPECT_TRUE(DeleteUserConfigDir("Zarnic"));
    EXPECT_FALSE(fs::exists(m_userDir));
    EXPECT_TRUE(fs::exists(m_root + "/xdg/Morvane/Other/start.zns"));
    EXPECT_EQ(readBytes(m_root + "/outside/precious.txt"), "keep");
    // A second delete finds the folder gone and still reports success.
    EXPECT_TRUE(DeleteUserConfigDir("Zarnic"));
}

// Runs ACheck as an unprivileged user where the test runs as root, so that permissions bite.
int runWithoutPrivileges(const std::function<bool()> &ACheck)
{
    // The child reports through its exit code: 1 when ACheck held, 0 when it did not, 3 when
    // privileges could not be dropped; -1 means it did not exit normally.
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, because once a process is no longer root it can no longer change
        // its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        // _exit skips atexit handlers and test framework teardown in the child, so only the parent
        // reports results.
        _exit(ACheck() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ConfigHome, DeletingReportsFailureWhenSomethingRemains)
{
    writeBytes(m_userDir + "start.zns", "[s]\r\n");
    writeBytes(m_userDir + "locked/inner.zns", "[s]\r\n");
    // As root, the whole tree is handed to the id the child will run under, so that the owner-only
    // rights set below apply to it; the recursive iterator skips the root itself, hence the chown
    // after it.
    if (geteuid() == 0) {
        for (const auto &entry : fs::recursive_directory_iterator(m_root))
            ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(m_root.c_str(), 65534, 65534), 0);
    }
    // Without write permission on locked, inner.zns cannot be unlinked, so the delete cannot
    // finish.
    fs::permissions(m_userDir + "locked", fs::perms::owner_read | fs::perms::owner_exec);

    // 0 means the delete returned false in the child.
    EXPECT_EQ(runWithoutPrivileges([] { return DeleteUserConfigDir("Zarnic"); }), 0);
    EXPECT_TRUE(fs::exists(m_userDir + "locked/inner.zns"));
    // Write permission comes back so TearDown can remove the folder.
    fs::permissions(m_userDir + "locked", fs::perms::owner_all);
}

} // namespace
} // namespace zarnic
