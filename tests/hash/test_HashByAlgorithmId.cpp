/*
 * Tests hashing by numeric algorithm id, with the digest rendered as text in a chosen number base,
 * for strings, streams and files. The string cases pin known digests, show that unknown ids give
 * empty text, and show that bases other than 16 equal the hex digest run through
 * ConvertNumberBase. The file tests run in a fresh mkdtemp folder. They cover missing paths,
 * folders, pipes, sockets, unreadable files, a stop flag and parallel callers. The last suite
 * compares file digests with the system's checksum tools, including a sparse file over 4 GiB kept
 * in /dev/shm when that folder exists.
 */
#include "hash/HashByAlgorithmId.h"

#include "base/QRLNumbers.h"
#include "hash/QRLHash64Funcs.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

// One case: tag names the generated test, id picks the algorithm, base picks the number base of
// the digest text.
struct StringCase
{
    const char *tag;
    std::string text;
    int32_t id;
    int32_t base;
    std::string expected;
};

class HashStringTest : public ::testing::TestWithParam<StringCase>
{
};

TEST_P(HashStringTest, GivesDigestText)
{
    const StringCase &c = GetParam();
    EXPECT_EQ(HashStringByAlgorithm(c.text, c.id, c.base), c.expected);
}

// In hex, leading zero digits are kept (empty input with id 1000 gives "00000001"); in decimal
// they are dropped ("1"). An unknown id gives empty text in every base, and base 99 falls back to
// hex.
INSTANTIATE_TEST_SUITE_P(
    HashByAlgorithmId, HashStringTest,
    ::testing::Values(
        StringCase{"crc32", "123456789", 2002, 16, "CBF43926"},
        StringCase{"crc32_reversed", "123456789", 2003, 16, "2639F4CB"},
        StringCase{"bzip2_reversed", "123456789", 2001, 16, "181989FC"},
        StringCase{"adler32", "123456789", 1000, 16, "091E01DE"},
        StringCase{"md5_empty", "", 5003, 16, "D41D8CD98F00B204E9800998ECF8427E"},
        StringCase{"leading_zero_digits_kept", "", 1000, 16, "00000001"},
        StringCase{"decimal_drops_leading_zeros", "", 1000, 10, "1"},
        StringCase{"crc32_decimal", "123456789", 2002, 10, "3421780262"},
        StringCase{"crc32_binary", "123456789", 2002, 2, "11001011111101000011100100100110"},
        StringCase{"unknown_4000", "abc", 4000, 16, ""}, StringCase{"unknown_0", "abc", 0, 16, ""},
        StringCase{"unknown_7010", "abc", 7010, 16, ""},
        StringCase{"unknown_in_base_10", "abc", 4000, 10, ""},
        StringCase{"unknown_in_base_62", "abc", 7010, 62, ""},
        StringCase{"base_outside_range_keeps_hex", "123456789", 2002, 99, "CBF43926"},
        StringCase{"utf8_text", "\xC3\xA4", 5003, 16, "8419B71C87A225A2C70B50486FBEE545"}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST(HashByAlgorithmId, OtherBasesConvertTheHexDigest)
{
    const std::string hex = HashStringByAlgorithm("abc", 7003, 16);
    EXPECT_EQ(HashStringByAlgorithm("abc", 7003, 10), ConvertNumberBase(hex, 16, 10));
    EXPECT_EQ(HashStringByAlgorithm("abc", 7003, 62), ConvertNumberBase(hex, 16, 62));
    // For this digest the conversion is reversible: going from base 36 back to 16 reproduces the
    // hex text exactly.
    EXPECT_EQ(ConvertNumberBase(HashStringByAlgorithm("abc", 7003, 36), 36, 16), hex);
}

TEST(HashByAlgorithmId, StreamHashesFromItsPosition)
{
    std::istringstream stream("xyz123456789");
    // Skipping "xyz" shows that hashing starts at the stream's current position and covers only
    // "123456789", which gives the same value as the string case.
    stream.seekg(3);
    EXPECT_EQ(HashStreamByAlgorithm(stream, 2002, 16), "CBF43926");
    // With an unknown id the result is empty, even on a stream that has already been read to its
    // end.
    EXPECT_EQ(HashStreamByAlgorithm(stream, 7010, 10), "");
}

class HashFileTest : public ::testing::Test
{
protected:
    // Sparse files read fastest from memory: the holes of a tmpfs file cost no disk reads.
    virtual fs::path parentFolder() const { return fs::temp_directory_path(); }

    void SetUp() override
    {
        // mkdtemp fills in the XXXXXX in place, which is why the code uses a writable std::string
        // buffer.
        std::string pattern = (parentFolder() / "zarnic_hash_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        // Owner permissions are restored first so that remove_all can delete a file chmod'd to 0;
        // the error_code overloads keep teardown from throwing.
        fs::permissions(m_dir, fs::perms::owner_all, ec);
        fs::remove_all(m_dir, ec);
    }
    std::string write(const std::string &name, const std::string &content)
    {
        const std::string path = (m_dir / name).string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    fs::path m_dir;
};

TEST_F(HashFileTest, MissingFileOrFolderGivesEmptyTextWithoutError)
{
    for (const int32_t base : {16, 10}) {
        const THashFileResult missing =
            HashFileByAlgorithm((m_dir / "missing.bin").string(), 5003, base);
        EXPECT_EQ(missing.Digest, "");
        // A missing path or a folder gives empty text without being reported as failed, unlike a
        // pipe, a socket or a locked file.
        EXPECT_FALSE(missing.Failed());
        const THashFileResult folder = HashFileByAlgorithm(m_dir.string(), 5003, base);
        EXPECT_EQ(folder.Digest, "");
        EXPECT_FALSE(folder.Failed());
    }
}

TEST_F(HashFileTest, HashesWholeFileFromFirstByte)
{
    const std::string empty = write("empty.bin", "");
    EXPECT_EQ(HashFileByAlgorithm(empty, 5003, 16).Digest, "D41D8CD98F00B204E9800998ECF8427E");
    const std::string small = write("small.txt", "123456789");
    EXPECT_EQ(HashFileByAlgorithm(small, 2002, 16).Digest, "CBF43926");
    EXPECT_EQ(HashFileByAlgorithm(small, 2002, 10).Digest, "3421780262");
    EXPECT_EQ(HashFileByAlgorithm(small, 4000, 16).Digest, "");
    EXPECT_EQ(HashFileByAlgorithm(small, 4000, 10).Digest, "");
}

TEST_F(HashFileTest, StopFlagEndsHashingWithAnError)
{
    const std::string path = write("big.bin", std::string(300000, 'x'));
    std::atomic<bool> stop{false};
    EXPECT_EQ(HashFileByAlgorithm(path, 5003, 16, &stop).Digest,
              HashStringByAlgorithm(std::string(300000, 'x'), 5003, 16));
    // The first call shows that an unset flag gives the same digest as hashing the bytes as a
    // string; with the flag already set, the digest is empty and the result is marked failed.
    stop = true;
    const THashFileResult stopped = HashFileByAlgorithm(path, 5003, 16, &stop);
    EXPECT_EQ(stopped.Digest, "");
    EXPECT_TRUE(stopped.Failed());
}

TEST_F(HashFileTest, FileOpenForWritingElsewhereIsHashed)
{
    const std::string path = (m_dir / "open.log").string();
    std::ofstream writer(path, std::ios::binary);
    // The writer stays open and only flushes, so the file is hashed while another stream still
    // holds it for writing.
    writer << "123456789" << std::flush;
    EXPECT_EQ(HashFileByAlgorithm(path, 2002, 16).Digest, "CBF43926");
}

TEST_F(HashFileTest, PipeGivesErrorInsteadOfWaitingForWriter)
{
    const std::string path = (m_dir / "pipe").string();
    // The FIFO has no writer; the hash must report failure rather than block while opening or
    // reading it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const THashFileResult result = HashFileByAlgorithm(path, 5003, 16);
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(result.Digest, "");
}

TEST_F(HashFileTest, UnreadableFileGivesErrorInsteadOfThrowing)
{
    // A socket exists as a name but cannot be read as a file, whoever the user is.
    const std::string path = (m_dir / "socket").string();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Checking that the path fits leaves room for the terminating zero, which the zero-initialised
    // address already supplies.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    // bind creates the socket's name in the folder, so the path exists but has no readable file
    // contents.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    THashFileResult result;
    EXPECT_NO_THROW(result = HashFileByAlgorithm(path, 7003, 16));
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(result.Digest, "");
    ::close(fd);

    // Root bypasses mode 0, so the locked-file case only runs for other users.
    if (::geteuid() != 0) {
        const std::string locked = write("locked.bin", "secret");
        ::chmod(locked.c_str(), 0);
        EXPECT_NO_THROW(result = HashFileByAlgorithm(locked, 7003, 16));
        EXPECT_TRUE(result.Failed());
    }
}

TEST_F(HashFileTest, WorkerThreadsHashAtTheSameTime)
{
    std::string content(300000, '\0');
    // Each byte is i*7 truncated to a char, so the content is not one repeated value.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    const std::string path = write("shared.bin", content);
    const int32_t ids[] = {1001, 2002, 3001, 5003, 6002, 7001, 7003, 7005, 7007};
    std::vector<std::string> expected;
    for (int32_t id : ids)
        expected.push_back(CreateHashByAlgorithmId(id)
                               ->ComputeBytes(TBytes(content.begin(), content.end()))
                               ->ToString());
    std::vector<std::future<bool>> workers;
    for (int t = 0; t < 8; ++t)
        workers.push_back(std::async(std::launch::async, [&] {
            bool same = true;
            for (size_t i = 0; i < std::size(ids); ++i)
                same = same && HashFileByAlgorithm(path, ids[i], 16).Digest == expected[i];
            return same;
        }));
    for (auto &w : workers)
        EXPECT_TRUE(w.get());
}

// ---- Agreement with the system's checksum tools ----

struct ToolCase
{
    const char *tool;
    int32_t id;
};

// Makes failure messages name the tool instead of printing raw struct bytes.
void PrintTo(const ToolCase &c, std::ostream *os)
{
    *os << "tool \"" << c.tool << "\"";
}

class ChecksumToolTest : public HashFileTest, public ::testing::WithParamInterface<ToolCase>
{
protected:
    fs::path parentFolder() const override
    {
        std::error_code ec;
        // /dev/shm keeps the large sparse file in memory when it exists; otherwise the temp folder
        // is used.
        return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                : HashFileTest::parentFolder();
    }

    std::string toolDigest(const std::string &path)
    {
        // popen runs this through the shell, so the path is wrapped in single quotes.
        const std::string command = std::string(GetParam().tool) + " '" + path + "'";
        FILE *pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return "(no tool)";
        char line[256] = {};
        const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
        ::pclose(pipe);
        // Keeps the first field, the digest, and uppercases it to match our text. The placeholder
        // strings can never equal a digest, so a missing tool fails the test.
        std::string digest = read ? std::string(line, std::strcspn(line, " \n")) : "(no output)";
        std::transform(digest.begin(), digest.end(), digest.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return digest;
    }

    void expectAgreement(const std::string &path)
    {
        // The tool runs on another thread, so its read of the file overlaps with ours.
        auto tool = std::async(std::launch::async, [&] { return toolDigest(path); });
        const THashFileResult ours = HashFileByAlgorithm(path, GetParam().id, 16);
        EXPECT_FALSE(ours.Failed()) << ours.Error;
        EXPECT_EQ(ours.Digest, tool.get()) << path;
    }
};

TEST_P(ChecksumToolTest, EmptyAndSmallFiles)
{
    expectAgreement(write("empty.bin", ""));
    std::string small;
    for (int i = 0; i < 1000; ++i)
        small += static_cast<char>(i * 31 + 7);
    expectAgreement(write("small.bin", small));
}

TEST_P(ChecksumToolTest, FileThatReportsNoSizeIsReadToItsEnd)
{
    if (!fs::exists("/proc/version"))
        GTEST_SKIP() << "no /proc";
    // /proc files report a size of zero, so the hash must keep reading until end of file rather
    // than stop at the reported size.
    expectAgreement("/proc/version");
}

// True under AddressSanitizer, detected through the GCC macro or, with Clang, through
// __has_feature.
bool sanitizerBuild()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

TEST_P(ChecksumToolTest, SparseFileOverFourGiB)
{
    if (sanitizerBuild())
        GTEST_SKIP() << "too slow with the sanitizers";
    const std::string path = (m_dir / "large.bin").string();
    // 4 GiB plus 4097 bytes, that is 4294971393 bytes.
    const uint64_t size = (uint64_t(4) << 30) + 4097;
    {
        std::ofstream create(path, std::ios::binary);
    }
    // Extending with resize_file leaves holes, so no data is written to reach the size.
    fs::resize_file(path, size);
    // A few marks where 32-bit counters would wrap and at both ends.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // At offset 2^32-3 the five-byte "MARKS" spans bytes 4294967293 to 4294967297 and crosses
    // 2^32; at size-5 it ends on the last byte.
    for (const uint64_t at : {uint64_t(0), (uint64_t(1) << 32) - 3, size - 5}) {
        file.seekp(static_cast<std::streamoff>(at));
        file << "MARKS";
    }
    file.close();
    ASSERT_EQ(fs::file_size(path), size);
    expectAgreement(path);
}

// Each tool is paired with the id whose digest must equal that tool's output.
INSTANTIATE_TEST_SUITE_P(HashByAlgorithmId, ChecksumToolTest,
                         ::testing::Values(ToolCase{"md5sum", 5003}, ToolCase{"sha1sum", 7001},
                                           ToolCase{"sha256sum", 7003},
                                           ToolCase{"sha512sum", 7005}),
                         [](const auto &info) { return std::string(info.param.tool); });

} // namespace
} // namespace zarnic
