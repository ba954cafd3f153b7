#include "../common/RowPrinter.h"
#include "base/SmallHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

TEST(SmallHelpers, AsciiDigitsAreTheTenDigitsOnly)
{
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        EXPECT_EQ(IsAsciiDigit(c), code >= '0' && code <= '9') << "code " << code;
    }
}

struct PrefixRow
{
    const char *Tag;
    std::string_view Text;
    std::string_view Prefix;
    bool Expected;
};

class StartsWithRows : public ::testing::TestWithParam<PrefixRow>
{
};

TEST_P(StartsWithRows, ComparesTheLeadingBytes)
{
    EXPECT_EQ(StartsWith(GetParam().Text, GetParam().Prefix), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(SmallHelpers, StartsWithRows,
                         ::testing::Values(PrefixRow{"equal", "OggS", "OggS", true},
                                           PrefixRow{"longer_text", "OggS page", "OggS", true},
                                           PrefixRow{"empty_prefix", "abc", "", true},
                                           PrefixRow{"prefix_longer", "Ogg", "OggS", false},
                                           PrefixRow{"case_matters", "oggs", "OggS", false},
                                           PrefixRow{"nul_inside", std::string_view("II*\0x", 5),
                                                     std::string_view("II*\0", 4), true},
                                           PrefixRow{"nul_differs", std::string_view("II*\1", 4),
                                                     std::string_view("II*\0", 4), false}),
                         [](const auto &info) { return std::string(info.param.Tag); });

struct SlashRow
{
    const char *Tag;
    std::string Folder;
    std::string Expected;
};

class TrailingSlashRows : public ::testing::TestWithParam<SlashRow>
{
};

TEST_P(TrailingSlashRows, EndsInOneSlash)
{
    EXPECT_EQ(WithTrailingSlash(GetParam().Folder), GetParam().Expected);
}

class NoTrailingSlashRows : public ::testing::TestWithParam<SlashRow>
{
};

TEST_P(NoTrailingSlashRows, DropsEverySlashAtTheEndButTheRoot)
{
    EXPECT_EQ(WithoutTrailingSlash(GetParam().Folder), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(SmallHelpers, TrailingSlashRows,
                         ::testing::Values(SlashRow{"empty_is_root", "", "/"},
                                           SlashRow{"root", "/", "/"},
                                           SlashRow{"added", "/home/u", "/home/u/"},
                                           SlashRow{"kept", "/home/u/", "/home/u/"},
                                           SlashRow{"relative", "data", "data/"},
                                           SlashRow{"doubled_stays", "/a//", "/a//"}),
                         [](const auto &info) { return std::string(info.param.Tag); });

INSTANTIATE_TEST_SUITE_P(SmallHelpers, NoTrailingSlashRows,
                         ::testing::Values(SlashRow{"empty", "", ""}, SlashRow{"root", "/", "/"},
                                           SlashRow{"slashes_only", "///", "/"},
                                           SlashRow{"one", "/home/u/", "/home/u"},
                                           SlashRow{"several", "/home/u///", "/home/u"},
                                           SlashRow{"none", "/home/u", "/home/u"},
                                           SlashRow{"relative", "data/", "data"}),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(SmallHelpers, RegularFileIsOnlyAnExistingFileOrALinkToOne)
{
    const fs::path dir = fs::temp_directory_path() / ("zarnic_helpers_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "file") << "x";
    fs::create_symlink(dir / "file", dir / "link");
    fs::create_symlink(dir / "gone", dir / "dangling");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

    EXPECT_TRUE(IsRegularFilePath((dir / "file").string()));
    EXPECT_TRUE(IsRegularFilePath((dir / "link").string()));
    EXPECT_FALSE(IsRegularFilePath((dir / "folder").string()));
    EXPECT_FALSE(IsRegularFilePath((dir / "dangling").string()));
    EXPECT_FALSE(IsRegularFilePath((dir / "fifo").string()));
    EXPECT_FALSE(IsRegularFilePath((dir / "missing").string()));
    EXPECT_FALSE(IsRegularFilePath(""));
    fs::remove_all(dir);
}

} // namespace
} // namespace zarnic
