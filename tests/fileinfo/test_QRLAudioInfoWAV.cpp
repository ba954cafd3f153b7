/*
 * Builds RIFF WAVE files from chunks and checks what TWAVTag reads: format values from fmt, the
 * duration, and title, artist and year from a LIST INFO chunk or else from the file name. Chunks
 * come in any order, odd-sized bodies are padded, and LIST chunks of other types are passed over.
 */
#include "fileinfo/QRLAudioInfoWAV.h"

#include "ByteWriter.h"
#include "TestFiles.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using testing::ByteWriter;

std::string chunk(const std::string &Id, const std::string &Body)
{
    std::string c = ByteWriter(false).text(Id).u32(uint32_t(Body.size())).bytes() + Body;
    // RIFF bodies are padded to an even length, while the size field still gives the unpadded
    // length.
    if (Body.size() % 2)
        c += '\0';
    return c;
}

std::string fmt(uint32_t Channels, uint32_t Rate, uint32_t BytesPerSecond)
{
    // A 16-byte PCM fmt body: format 1, channels, rate, bytes per second, block align 4 and 16
    // bits.
    return chunk("fmt ", ByteWriter(false).u16(1).u16(Channels).u32(Rate).u32(BytesPerSecond).u16(4).u16(16));
}

std::string info(const std::string &Items)
{
    return chunk("LIST", "INFO" + Items);
}

std::string wave(const std::string &Chunks)
{
    // The RIFF size counts the chunks plus the 4-byte WAVE form type.
    return ByteWriter(false).text("RIFF").u32(uint32_t(Chunks.size() + 4)).text("WAVE").bytes() + Chunks;
}

TEST(WAVTag, ChunksInAnyOrderWithInfoTexts)
{
    // Data first and odd-sized, then INFO with a 0-terminated title and a short last item.
    const std::string file = wave(chunk("data", std::string(44101, 'a')) +
                                  info(chunk("INAM", std::string("Word\0", 5)) + chunk("IART", "Band") +
                                       chunk("ICRD", "2021x")) +
                                  chunk("LIST", "adtlxxxx") + fmt(2, 11025, 44100));
    ByteSource source(file);
    TWAVTag tag;
    ASSERT_TRUE(tag.ReadSource(source, "/music/Someone - Something.wav"));
    EXPECT_EQ(tag.Title, "Word");
    EXPECT_EQ(tag.Artist, "Band");
    EXPECT_EQ(tag.Year, "2021x");
    EXPECT_EQ(tag.Channels, aicStereo);
    EXPECT_EQ(tag.SampleRate, 11025);
    // BitRate is fmt's 44100 bytes per second times 8, not derived from the 11025 Hz rate.
    EXPECT_EQ(tag.BitRate, 352800);
    EXPECT_DOUBLE_EQ(tag.Duration, 1.0);
}

TEST(WAVTag, NamesFromFileAndFailures)
{
    TWAVTag tag;
    ByteSource plain(wave(fmt(1, 8000, 8000) + chunk("LIST", "exif1234") + chunk("data", std::string(12000, 'x'))));
    // Without INFO texts, the name "Artist - Title" is split at the dash and both parts are
    // trimmed.
    ASSERT_TRUE(tag.ReadSource(plain, "dir/ Artist  -  Title .wav"));
    EXPECT_EQ(tag.Artist, "Artist");
    EXPECT_EQ(tag.Title, "Title");
    EXPECT_EQ(tag.Channels, aicMono);
    // 12000 bytes at 8000 bytes per second.
    EXPECT_DOUBLE_EQ(tag.Duration, 1.5);

    ByteSource empty(wave(fmt(6, 48000, 576000) + chunk("data", "") + std::string(20, '\0')));
    ASSERT_TRUE(tag.ReadSource(empty, "x.wav"));
    EXPECT_EQ(tag.Channels, aicMultiChannel);
    EXPECT_EQ(tag.Duration, 0.0);

    ByteSource noData(wave(fmt(2, 8000, 32000) + chunk("junk", std::string(30, 'j'))));
    EXPECT_FALSE(tag.ReadSource(noData, "Name.wav"));
    // A failed read still fills the title from the file name.
    EXPECT_EQ(tag.Title, "Name");
    ByteSource notWave(std::string("RIFF\0\0\0\0AVI ", 12) + std::string(40, 'x'));
    EXPECT_FALSE(tag.ReadSource(notWave, "a.wav"));
    EXPECT_FALSE(tag.ReadFromFile("/nonexistent/A - B.wav"));
    // A file that cannot be opened leaves the artist empty.
    EXPECT_EQ(tag.Artist, "");
}

TEST(WAVTag, FixtureMatchesFfprobe)
{
    TWAVTag tag;
    ASSERT_TRUE(tag.ReadFromFile(std::string(ZARNIC_FIXTURES_DIR) + "/audio/tone.wav"));
    // ffprobe: 0.5 s, 2 channels, 8000 Hz, 256000 bit/s, the three tags.
    EXPECT_DOUBLE_EQ(tag.Duration, 0.5);
    EXPECT_EQ(tag.Channels, aicStereo);
    EXPECT_EQ(tag.SampleRate, 8000);
    EXPECT_EQ(tag.BitRate, 256000);
    EXPECT_EQ(tag.Title, "Test Tone");
    EXPECT_EQ(tag.Artist, "Zarnic Band");
    EXPECT_EQ(tag.Album, "Fixtures");
}

} // namespace
} // namespace zarnic
