/*
 * Tests ByteSource, which gives bounds-checked reads of integers and byte ranges from a file or
 * from a string held in memory, along with helpers declared next to it. The same expectations run
 * against a file source and a memory source so that their answers must agree. Further tests cover
 * reads that cross the file buffer, paths OpenFile refuses, and a stop flag that
 * ByteSourceStopScope sets for one thread. Every failure shows as EByteSourceError.
 */
#include "fileinfo/ByteSource.h"

#include "../docs/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <stdexcept>

namespace zarnic {
namespace {

TEST(ByteSource, FileAndMemoryReadTheSameNumbers)
{
    testing::TempFolder folder;
    const std::string bytes("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9);
    testing::writeBytes(folder.path("n.bin"), bytes);
    auto file = ByteSource::OpenFile(folder.path("n.bin"));
    ByteSource memory(bytes);
    // Both sources pass through the same checks, so any difference in how they decode numbers
    // fails here.
    for (ByteSource *src : {file.get(), &memory}) {
        EXPECT_EQ(src->Size(), 9);
        EXPECT_EQ(src->U16LE(0), 0x0201);
        EXPECT_EQ(src->U16BE(0), 0x0102);
        EXPECT_EQ(src->U32LE(1), 0x05040302u);
        EXPECT_EQ(src->U32BE(1), 0x02030405u);
        // U64LE(1) reads bytes 1 to 8, the last eight of nine, so it ends exactly at Size.
        EXPECT_EQ(src->U64LE(1), 0x0908070605040302ull);
        EXPECT_EQ(src->U64BE(0), 0x0102030405060708ull);
        // ReadAt clips at the end: from 7, asking for 10 gives the two bytes left. At the end or
        // before the start it gives an empty string instead of throwing.
        EXPECT_EQ(src->ReadAt(7, 10), std::string("\x08\x09", 2));
        EXPECT_EQ(src->ReadAt(9, 1), "");
        EXPECT_EQ(src->ReadAt(-1, 1), "");
        // Every read that would pass the end fails instead of returning short data.
        EXPECT_THROW(src->U16LE(8), EByteSourceError);
        // U64BE(2) would need bytes 2 to 9, one past the last byte.
        EXPECT_THROW(src->U64BE(2), EByteSourceError);
        EXPECT_THROW(src->ReadExact(5, 5), EByteSourceError);
        // INT64_MAX plus the length would overflow; the read must still throw.
        EXPECT_THROW(src->ReadExact(INT64_MAX, 1), EByteSourceError);
        // ReadAll with 8, one short of the size, throws, while the exact size returns everything.
        EXPECT_THROW(src->ReadAll(8), EByteSourceError);
        EXPECT_EQ(src->ReadAll(9), bytes);
    }
}

TEST(ByteSource, FileReadsAcrossTheBufferAndRefusesFoldersAndMissingFiles)
{
    testing::TempFolder folder;
    // Byte i holds i*7 modulo 256, a pattern that repeats only every 256 bytes, so data from a
    // wrong offset shows up as a mismatch.
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    testing::writeBytes(folder.path("big.bin"), big);
    auto file = ByteSource::OpenFile(folder.path("big.bin"));
    // This read straddles offset 65536, the next spans more than twice that, and the last goes
    // back to the start.
    EXPECT_EQ(file->ReadAt(65530, 20), big.substr(65530, 20));
    EXPECT_EQ(file->ReadAt(10, 150000), big.substr(10, 150000));
    EXPECT_EQ(file->ReadAt(3, 4), big.substr(3, 4));
    // A folder and a missing path both throw instead of giving a source.
    EXPECT_THROW(ByteSource::OpenFile(folder.root()), EByteSourceError);
    EXPECT_THROW(ByteSource::OpenFile(folder.path("missing")), EByteSourceError);
}

TEST(ByteSource, PipesDevicesAndProcFilesAreNotOpened)
{
    testing::TempFolder folder;
    const std::string pipe = folder.path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Waiting for a writer would hang here.
    EXPECT_THROW(ByteSource::OpenFile(pipe), EByteSourceError);
    // /dev/zero never ends; /proc/self/status is only checked where /proc exists.
    EXPECT_THROW(ByteSource::OpenFile("/dev/zero"), EByteSourceError);
    if (std::filesystem::exists("/proc/self/status")) {
        EXPECT_THROW(ByteSource::OpenFile("/proc/self/status"), EByteSourceError);
    }
}

TEST(ByteSource, AStopFlagEndsReadsOnItsThreadOnly)
{
    testing::TempFolder folder;
    testing::writeBytes(folder.path("f.bin"), std::string(300000, 'x'));
    auto file = ByteSource::OpenFile(folder.path("f.bin"));
    ByteSource memory(std::string(100, 'y'));
    std::atomic<bool> stop{false};
    {
        // The scope ties &stop to this thread until the block ends.
        const ByteSourceStopScope scope(&stop);
        EXPECT_EQ(file->ReadAt(0, 4), "xxxx");
        // The flag is set after a good read, so each later read must check it again.
        stop.store(true);
        // Also reads the buffer or the memory could answer.
        EXPECT_THROW(file->ReadAt(0, 4), EByteSourceError);
        EXPECT_THROW(file->U32LE(100), EByteSourceError);
        EXPECT_THROW(memory.ReadAt(0, 4), EByteSourceError);
        std::string other;
        // The new thread has no scope, so the same memory source still answers there.
        std::thread([&] { other = memory.ReadAt(0, 2); }).join();
        EXPECT_EQ(other, "yy") << "another thread is not stopped";
    }
    // Offset 299998 leaves two bytes, so the clipped answer is "xx".
    EXPECT_EQ(file->ReadAt(299998, 4), "xx") << "the scope's end lifts the stop";
}

TEST(ReaderHelpers, ErrorClassNamesAndRounding)
{
    EXPECT_EQ(ExceptionClassName(EByteSourceError("x")), "EByteSourceError");
    EXPECT_EQ(ExceptionClassName(std::out_of_range("x")), "out_of_range");
    // RoundEven32 rounds halves to the even neighbour (0.5 to 0, 2.5 to 2, -2.5 to -2), clamps
    // out-of-range values to the int32 limits and gives 0 for NaN.
    const std::pair<double, int32_t> cases[] = {{0.5, 0},   {1.5, 2},          {2.5, 2},
                                                {-2.5, -2}, {72.009, 72},      {5e9, INT32_MAX},
                                                {-5e9, INT32_MIN}, {std::nan(""), 0}};
    for (const auto &[value, rounded] : cases) {
        EXPECT_EQ(RoundEven32(value), rounded) << value;
    }
}

} // namespace
} // namespace zarnic
