/*
 * Checks how the program finds its folders: the home folder from HOME or the password entry, the
 * XDG config and data homes, and whether a folder counts as portable. A fixture sets environment
 * variables, and TearDown puts back each one's first-seen value. This keeps each test's
 * environment changes to its own run.
 */
#include "../common/RowPrinter.h"
#include "base/ProgramFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

// Value is the XDG variable's text, Home is the home folder, and Expected is the folder that
// should come back; an empty Expected means none could be found.
struct BaseRow
{
    const char *Tag;
    std::string Value;
    std::string Home;
    std::string Expected;
};

class XdgBaseRows : public ::testing::TestWithParam<BaseRow>
{
};

TEST_P(XdgBaseRows, TakesAnAbsoluteValueElseTheHomeFallback)
{
    const BaseRow &r = GetParam();
    // For a relative or empty value the result is Home joined with ".local/share"; a Home of
    // "/home/u/" gives no doubled slash.
    EXPECT_EQ(XdgBaseFolderFor(r.Value, r.Home, ".local/share"), r.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramFolders, XdgBaseRows,
    ::testing::Values(BaseRow{"absolute", "/x/data", "/home/u", "/x/data"},
                      BaseRow{"unset", "", "/home/u", "/home/u/.local/share"},
                      BaseRow{"relative_ignored", "rel/data", "/home/u/", "/home/u/.local/share"},
                      BaseRow{"no_home", "", "", ""},
                      BaseRow{"absolute_without_home", "/x/data", "", "/x/data"}),
    [](const auto &info) { return std::string(info.param.Tag); });

// HOME and the XDG variables as a test sets them, put back afterwards.
class ProgramFoldersEnv : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (const auto &[name, value] : m_saved)
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
    }

    // Records a variable's value only on its first change, so later calls in the same test cannot
    // overwrite what TearDown restores; a null value unsets the variable.
    void set(const char *AName, const char *AValue)
    {
        if (m_saved.find(AName) == m_saved.end()) {
            const char *old = std::getenv(AName);
            m_saved[AName] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (AValue)
            setenv(AName, AValue, 1);
        else
            unsetenv(AName);
    }

private:
    // nullopt marks a variable that was unset before the test, so TearDown unsets it again.
    std::map<const char *, std::optional<std::string>> m_saved;
};

TEST_F(ProgramFoldersEnv, HomeComesFromTheVariableElseThePasswordEntry)
{
    set("HOME", "/home/someone");
    EXPECT_EQ(UserHomeFolder(), "/home/someone");
    const passwd *entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    set("HOME", "");
    EXPECT_EQ(UserHomeFolder(), entry->pw_dir);
    set("HOME", nullptr);
    EXPECT_EQ(UserHomeFolder(), entry->pw_dir);
}

TEST_F(ProgramFoldersEnv, ConfigAndDataHomesFollowTheXdgRules)
{
    set("HOME", "/home/someone");
    set("XDG_CONFIG_HOME", "/x/config");
    set("XDG_DATA_HOME", "relative");
    EXPECT_EQ(UserConfigHome(), "/x/config");
    EXPECT_EQ(UserDataHome(), "/home/someone/.local/share");
    set("XDG_CONFIG_HOME", nullptr);
    set("XDG_DATA_HOME", "/x/data");
    EXPECT_EQ(UserConfigHome(), "/home/someone/.config");
    EXPECT_EQ(UserDataHome(), "/x/data");
}

TEST(ProgramFolders, PortableOnlyInAWritableFolderHoldingTheFile)
{
    // The process id keeps the folder apart from other runs of the test.
    const fs::path dir =
        fs::temp_directory_path() / ("zarnic_portable_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / kStartSettingsFileName);
    fs::create_directories(dir / "other");
    const std::string folder = dir.string();
    // A folder with the settings file's name is not the settings file.
    EXPECT_FALSE(IsPortableFolder(folder, kStartSettingsFileName));
    fs::remove(dir / kStartSettingsFileName);
    std::ofstream(dir / kStartSettingsFileName) << "";
    EXPECT_TRUE(IsPortableFolder(folder, kStartSettingsFileName));
    EXPECT_TRUE(IsPortableFolder(folder + "/", kStartSettingsFileName));
    EXPECT_FALSE(IsPortableFolder((dir / "other").string(), kStartSettingsFileName));
    EXPECT_FALSE(IsPortableFolder("", kStartSettingsFileName));
    EXPECT_FALSE(IsPortableFolder(folder, ""));
    // Root ignores permission bits, so the read-only check runs only for other users; it shows a
    // folder without write access is not portable.
    if (geteuid() != 0) {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(IsPortableFolder(folder, kStartSettingsFileName));
        fs::permissions(dir, fs::perms::owner_all);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace zarnic
