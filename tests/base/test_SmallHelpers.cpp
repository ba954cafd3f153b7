/*
 * Checks a set of small helpers: the ASCII digit test over all byte values, StartsWith on raw
 * bytes, adding and dropping trailing slashes, and which paths count as regular files. It also
 * covers path resolution that falls back to the given text, and ReadFully on files, packet sockets
 * and a folder. The file-system tests work in a temp folder named after the process id and remove
 * it at the end.
 */
#include "../common/RowPrinter.h"
#include "base/SmallHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

TEST(SmallHelpers, AsciiDigitsAreTheTenDigitsOnly)
{
    for (int code = 0; code < 256; ++code) {
        // Codes from 128 up become negative where char is signed, and IsAsciiDigit must still
        // answer false for them.
        const char c = static_cast<char>(code);
        EXPECT_EQ(IsAsciiDigit(c), code >= '0' && code <= '9') << "code " << code;
    }
}

struct PrefixRow
{
    const char *Tag;
    // string_view rows with explicit lengths can hold a NUL byte and what follows it.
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
    // The process id in the name keeps test runs in separate processes apart.
    const fs::path dir = fs::temp_directory_path() / ("zarnic_helpers_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "file") << "x";
    fs::create_symlink(dir / "file", dir / "link");
    fs::create_symlink(dir / "gone", dir / "dangling");
    // A fifo exists but is not a regular file.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

    EXPECT_TRUE(IsRegularFilePath((dir / "file").string()));
    EXPECT_TRUE(IsRegularFilePath((dir / "link").string()));
    EXPECT_FALSE(IsRegularFilePath((dir / "folder").string()));
    // A link to a missing file does not count, and neither does the fifo, though it exists.
    EXPECT_FALSE(IsRegularFilePath((dir / "dangling").string()));
    EXPECT_FALSE(IsRegularFilePath((dir / "fifo").string()));
    EXPECT_FALSE(IsRegularFilePath((dir / "missing").string()));
    EXPECT_FALSE(IsRegularFilePath(""));
    fs::remove_all(dir);
}

TEST(SmallHelpers, ResolvedPathFollowsLinksAndKeepsWhatItCannotResolve)
{
    const fs::path dir =
        fs::temp_directory_path() / ("zarnic_resolved_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "real");
    fs::create_directory_symlink(dir / "real", dir / "link");
    // A link that points to itself can never be resolved.
    fs::create_symlink(dir / "loop", dir / "loop");
    // Expected values use the canonical path, since the temp directory may itself sit behind a
    // link.
    const std::string real = fs::canonical(dir / "real").string();

    EXPECT_EQ(ResolvedPathOrAsGiven((dir / "link" / "a.hk").string()), real + "/a.hk");
    // The ".." is applied and the link followed, giving the real folder.
    EXPECT_EQ(ResolvedPathOrAsGiven((dir / "real" / ".." / "link").string()), real);
    // Components that do not exist are appended unchanged after the resolved part.
    EXPECT_EQ(ResolvedPathOrAsGiven((dir / "link" / "gone" / "a.hk").string()),
              real + "/gone/a.hk");
    const std::string looped = (dir / "loop" / "a.hk").string();
    // When resolving fails, the text comes back exactly as given.
    EXPECT_EQ(ResolvedPathOrAsGiven(looped), looped);
    fs::remove_all(dir);
}

struct ReadRow
{
    const char *Tag;
    int64_t Offset; // -1: from where the file stands
    size_t Count;
    std::string Expected;
};

class ReadFullyRows : public ::testing::TestWithParam<ReadRow>
{
};

TEST_P(ReadFullyRows, ReadsTheBytesThereAre)
{
    const fs::path file =
        fs::temp_directory_path() / ("zarnic_readfully_" + std::to_string(getpid()));
    std::ofstream(file, std::ios::binary) << "0123456789";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The file position starts at 2, so a read from the position begins at the character '2'.
    ASSERT_EQ(::lseek(fd, 2, SEEK_SET), 2);
    std::string into(GetParam().Count, '\0');
    const int64_t got = ReadFully(fd, into.data(), into.size(), GetParam().Offset);
    // A read at an offset leaves the file where it stood.
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    ::close(fd);
    fs::remove(file);
    ASSERT_GE(got, 0);
    EXPECT_EQ(into.substr(0, static_cast<size_t>(got)), GetParam().Expected);
    // A read from the position moves it by the bytes read: from_the_position reads 3 bytes and
    // leaves it at 5.
    EXPECT_EQ(position, GetParam().Offset < 0 ? 2 + got : 2);
}

INSTANTIATE_TEST_SUITE_P(SmallHelpers, ReadFullyRows,
                         ::testing::Values(ReadRow{"at_offset", 3, 4, "3456"},
                                           ReadRow{"past_the_end", 6, 20, "6789"},
                                           ReadRow{"offset_at_the_end", 10, 5, ""},
                                           ReadRow{"from_the_position", -1, 3, "234"},
                                           ReadRow{"position_to_the_end", -1, 20, "23456789"},
                                           ReadRow{"nothing_asked", 0, 0, ""}),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(SmallHelpers, ReadFullyReadsOnAfterShortReadsAndReportsAFailedRead)
{
    // Each read of a packet socket gives one packet at most.
    int pair[2];
    // A packet socket makes ReadFully read several times to gather the 8 bytes.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair), 0);
    for (const std::string packet : {"abc", "defg", "h"})
        ASSERT_EQ(::write(pair[1], packet.data(), packet.size()),
                  static_cast<ssize_t>(packet.size()));
    ::shutdown(pair[1], SHUT_WR);
    std::string into(20, '\0');
    const int64_t got = ReadFully(pair[0], into.data(), into.size());
    ::close(pair[0]);
    ::close(pair[1]);
    ASSERT_EQ(got, 8);
    EXPECT_EQ(into.substr(0, 8), "abcdefgh");

    // Reading a directory fails with EISDIR. ReadFully returns -1 and leaves errno as the failed
    // read set it.
    const int folder = ::open(fs::temp_directory_path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    errno = 0;
    EXPECT_EQ(ReadFully(folder, into.data(), into.size()), -1);
    EXPECT_EQ(errno, EISDIR);
    ::close(folder);
}

} // namespace
} // namespace zarnic
