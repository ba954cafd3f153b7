/*
 * Builds APEv2 tags, WavPack-style blocks and Monkey's Audio-style headers byte by byte with
 * ByteWriter, wraps them in a ByteSource and checks what TAPEv2Tag, TWavePackTag and
 * TMonkeysAudioTag read from them. apeTag is the shared builder. Every block or header stream here
 * ends in one of its tags, so tag fields such as Title appear next to the audio fields.
 * TAPEv2Tag::ReadFromStream returns a numeric code, 0 on success, while the other two readers
 * return a bool. Several tests reuse one reader object across sources and expect the newest
 * source's values.
 */
#include "fileinfo/QRLAudioInfoMONKEY.h"
#include "fileinfo/QRLAudioInfoWAVPACK.h"

#include "ByteWriter.h"
#include "TestFiles.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using testing::ByteWriter;

// One APE item for apeTag. kind is shifted left one bit into the item flags, so 1 and 2 land on
// the type bits of the APEv2 item flags.
struct Item
{
    std::string key, value;
    uint32_t kind = 0; // 0 text, 1 binary, 2 locator
};

// Returns the items followed by a 32-byte footer and no header. The footer's size field counts the
// items plus the footer itself. For {"Title", "T"} the item takes 4 + 4 + 5 + 1 + 1 = 15 bytes, so
// the size is 47. The flags word and 8 zero bytes fill the footer out to 32 bytes.
std::string apeTag(const std::vector<Item> &Items, uint32_t Version = 2000)
{
    ByteWriter items(false);
    for (const Item &item : Items)
        items.u32(uint32_t(item.value.size())).u32(item.kind << 1).text(item.key).u8(0).text(item.value);
    ByteWriter footer(false);
    footer.text("APETAGEX").u32(Version).u32(uint32_t(items.size() + 32)).u32(uint32_t(Items.size())).u32(0).zeros(8);
    return items.bytes() + footer.bytes();
}

// A 128-byte ID3v1 block with only its TAG marker set, so the APE footer no longer sits at the
// very end of the source.
std::string id3v1()
{
    return "TAG" + std::string(125, '\0');
}

TEST(APEv2Tag, ItemsAndTexts)
{
    const std::string tag = apeTag({{"Artist", "First"},
                                    {"ARTIST", "Second  "},
                                    {"Title", "Caf\xC3\xA9"},
                                    {"Comment", std::string(2048, 'b'), 1},
                                    {"Cover Art (Link)", "http://x", 2},
                                    {"Year", "2021"}});
    // Behind an ID3v1 tag the footer lies 160 bytes before the end.
    ByteSource source("audio bytes" + tag + id3v1());
    TAPEv2Tag ape;
    ASSERT_EQ(ape.ReadFromStream(source), 0);
    EXPECT_TRUE(ape.Exists);
    EXPECT_EQ(ape.TagVersion, 2000);
    // Six items give five frames: "Artist" and "ARTIST" count as one key. The later value wins and
    // its trailing spaces are trimmed, as the Artist check shows.
    EXPECT_EQ(ape.Frames.size(), 5u);
    EXPECT_EQ(ape.Artist, "Second");
    EXPECT_EQ(ape.Title, "Caf\xC3\xA9");
    // A binary item shows no text, only its size: 2048 bytes give "BINARY 2.000 KB".
    EXPECT_EQ(ape.Comment, "BINARY 2.000 KB");
    EXPECT_EQ(ape.Year, "2021");

    // Version 1 texts are in the ANSI code page.
    ByteSource v1("x" + apeTag({{"Album", "Caf\xE9 \x80"}}, 1000));
    ASSERT_EQ(ape.ReadFromStream(v1), 0);
    // The single bytes 0xE9 and 0x80 come back as their UTF-8 forms, two and three bytes long.
    EXPECT_EQ(ape.Album, "Caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(APEv2Tag, ReadingCodes)
{
    TAPEv2Tag ape;
    ByteSource none(std::string(300, 'x'));
    // Code 1 covers both a source without the marker and one too short for the 32-byte footer, as
    // the "tiny" case below shows.
    EXPECT_EQ(ape.ReadFromStream(none), 1);
    std::string other = apeTag({{"Title", "T"}});
    // The version starts 8 bytes into the 32-byte footer, so size() - 24 is its low byte.
    // Overwriting it gives a version the reader turns away with code 8.
    other[other.size() - 24] = 1; // version 1001
    ByteSource otherVersion(other);
    EXPECT_EQ(ape.ReadFromStream(otherVersion), 8);
    std::string big = apeTag({{"Title", "T"}});
    // The value size is little-endian, so this sets it to 127 bytes. That is beyond the tag size
    // of 47 the footer announces, and code 7 reports it.
    big[0] = '\x7F'; // value size beyond the tag size
    ByteSource badSize(big);
    EXPECT_EQ(ape.ReadFromStream(badSize), 7);
    ByteSource tiny("APETAGEX");
    EXPECT_EQ(ape.ReadFromStream(tiny), 1);

    // Sizes below 1024 are shown in bytes; larger ones in KB or MB with three decimals.
    const std::pair<int64_t, const char *> sizes[] = {
        {999, "BINARY 999 Byte"}, {1024, "BINARY 1.000 KB"}, {3 * 1048576, "BINARY 3.000 MB"}};
    for (const auto &[size, text] : sizes)
        EXPECT_EQ(APEBinarySizeText(size), text);
}

// Builds one block: a 32-byte header, then the body. The header's size field counts everything
// after its first 8 bytes, hence Body.size() + 24.
std::string wvBlock(uint32_t Total, uint32_t BlockSamples, uint32_t Flags, const std::string &Body)
{
    return ByteWriter(false).text("wvpk").u32(uint32_t(Body.size() + 24)).u16(0x410).u16(0)
               .u32(Total).u32(0).u32(BlockSamples).u32(Flags).u32(0).bytes() + Body;
}

TEST(WavePackTag, BlocksOldLayoutAndFixture)
{
    // Mono, 16 bits, 44100 Hz, total unknown: the block samples are summed.
    const uint32_t flags = 4 | 1 | (9u << 23);
    const std::string body = std::string("\x65\x02\x08", 3) + std::string(97, 'z');
    ByteSource blocks(wvBlock(0xFFFFFFFF, 22050, flags, body) + wvBlock(0xFFFFFFFF, 22050, flags, body) +
                      apeTag({{"Title", "T"}}));
    TWavePackTag wv;
    ASSERT_TRUE(wv.ReadSource(blocks));
    EXPECT_EQ(wv.Channels, aicMono);
    EXPECT_EQ(wv.Bits, 16);
    EXPECT_EQ(wv.SampleRate, 44100);
    EXPECT_EQ(wv.Version, 4);
    // Two blocks of 22050 samples make 44100 samples, which is one second at 44100 Hz.
    EXPECT_DOUBLE_EQ(wv.Duration, 1.0);
    EXPECT_EQ(wv.Encoder, "lossless (high)");
    EXPECT_EQ(wv.Title, "T");

    ByteSource untagged(wvBlock(100, 100, flags, body));
    // A single block with no APE tag behind it makes ReadSource report false.
    EXPECT_FALSE(wv.ReadSource(untagged));

    // An older version 3 header placed after a RIFF fmt chunk with 2 channels at 44100 Hz; 88200 /
    // 44100 gives the 2.0 s checked below.
    const std::string old = ByteWriter(false).text("wvpk").u32(36).u16(3).u16(5).u16(0x400 | 0x80).u16(0)
                                .u32(88200).zeros(16).bytes();
    const std::string fmt = ByteWriter(false).u16(1).u16(2).u32(44100).u32(176400).u16(4).u16(16).bytes();
    const std::string riff = ByteWriter(false).text("RIFF").u32(0).text("WAVE").text("fmt ").u32(16).bytes() + fmt +
                             ByteWriter(false).text("data").u32(1000).bytes() + old + apeTag({{"Artist", "A"}});
    ByteSource oldFile(riff);
    ASSERT_TRUE(wv.ReadSource(oldFile));
    EXPECT_EQ(wv.Version, 3);
    EXPECT_EQ(wv.Encoder, "hybrid lossless");
    EXPECT_DOUBLE_EQ(wv.Duration, 2.0);
    EXPECT_EQ(wv.Channels, aicStereo);
    EXPECT_EQ(wv.Artist, "A");

    // ffprobe: 1 s, 2 channels, 22050 Hz, the three tags.
    TWavePackTag file(std::string(ZARNIC_FIXTURES_DIR) + "/audio/tone.wv");
    EXPECT_FALSE(file.FileName.empty());
    EXPECT_NEAR(file.Duration, 1.0, 1e-9);
    EXPECT_EQ(file.Channels, aicStereo);
    EXPECT_EQ(file.SampleRate, 22050);
    EXPECT_EQ(file.Title, "Test Tone");
    EXPECT_EQ(file.Artist, "Zarnic Band");
    EXPECT_EQ(file.Album, "Fixtures");
}

TEST(MonkeysAudioTag, DescriptorAndOldHeader)
{
    // Writes a 52-byte descriptor (version 3990, descriptor and header sizes, zero fill), then a
    // 24-byte header. The header holds the level, 73728 blocks per frame, 1000 blocks in the final
    // frame, 3 frames, 16 bits, the channel count and 44100 Hz.
    const auto modern = [](uint32_t Level, uint32_t Channels) {
        ByteWriter w(false);
        w.text("MAC ").u16(3990).u16(0).u32(52).u32(24).zeros(52 - 16);
        w.u16(Level).u16(0).u32(73728).u32(1000).u32(3).u16(16).u16(Channels).u32(44100);
        return w.bytes() + std::string(100, 'a') + apeTag({{"Title", "Monkey"}});
    };
    TMonkeysAudioTag ape;
    ByteSource normal(modern(2000, 2));
    ASSERT_TRUE(ape.ReadSource(normal));
    EXPECT_EQ(ape.VersionStr, "3.99");
    EXPECT_EQ(ape.CompressionModeStr, "Normal");
    // Three frames: two full ones of 73728 blocks plus 1000 in the last.
    EXPECT_EQ(ape.TotalSamples, 2 * 73728 + 1000);
    EXPECT_EQ(ape.Channels, aicStereo);
    EXPECT_DOUBLE_EQ(ape.Duration, (2 * 73728 + 1000) / 44100.0);
    EXPECT_EQ(ape.Title, "Monkey");
    ByteSource six(modern(2500, 6));
    ASSERT_TRUE(ape.ReadSource(six));
    // A level without a name is shown as its number.
    EXPECT_EQ(ape.CompressionModeStr, "2500");
    EXPECT_EQ(ape.Channels, aicMultiChannel);

    ByteWriter old(false);
    old.text("MAC ").u16(3950).u16(3000).u16(0x20 | 8).u16(1).u32(22050).u32(0).u32(0).u32(2).u32(500).u32(1u << 22);
    ByteSource oldFile(old.bytes() + apeTag({{"Title", "Old"}}));
    ASSERT_TRUE(ape.ReadSource(oldFile));
    EXPECT_EQ(ape.Bits, 24);
    // Two frames: one full frame of 294912 blocks for this older header, plus 500 in the last.
    EXPECT_EQ(ape.TotalSamples, 294912 + 500);
    EXPECT_EQ(ape.CompressionModeStr, "High");
    EXPECT_TRUE(ape.HasPeakLevel);
    EXPECT_DOUBLE_EQ(ape.PeakLevelRatio, 12.5);
    EXPECT_EQ(ape.Channels, aicMono);

    // Without the space after MAC the marker does not match, so ReadSource fails.
    ByteSource notMonkey("MAC" + std::string(100, 'x'));
    EXPECT_FALSE(ape.ReadSource(notMonkey));
}

// The sample count is (totalFrames - 1) * blocksPerFrame + finalBlocks. A count beyond INT64_MAX
// makes the read fail and leaves TotalSamples at 0.
TEST(MonkeysAudioTag, FrameCountsOfAnyWidth)
{
    struct Case
    {
        // Worked case: 0x80000000 * 0xFFFFFFFE = 2^63 - 2^32, and adding 0xFFFFFFFF gives 2^63 -
        // 1, exactly INT64_MAX, so it still reads. By contrast 0x80000002 * 0xFFFFFFFE = 2^63 +
        // 2^32 - 4 already goes over.
        uint32_t blocksPerFrame, totalFrames, finalBlocks;
        int64_t samples; // 0: the header is damaged, the file does not read
    } const cases[] = {
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0},
        {0x80000002u, 0xFFFFFFFFu, 0, 0},
        {0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, INT64_MAX},
        {0x7FFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, int64_t(0xFFFFFFFEu) * 0x7FFFFFFF + 0xFFFFFFFFu},
        {73728, 1, 1000, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.totalFrames);
        ByteWriter w(false);
        w.text("MAC ").u16(3990).u16(0).u32(52).u32(24).zeros(52 - 16);
        w.u16(2000).u16(0).u32(c.blocksPerFrame).u32(c.finalBlocks).u32(c.totalFrames).u16(16).u16(2).u32(44100);
        ByteSource source(w.bytes() + apeTag({{"Title", "Monkey"}}));
        TMonkeysAudioTag ape;
        // A read succeeds exactly when the expected count is positive.
        EXPECT_EQ(ape.ReadSource(source), c.samples > 0);
        EXPECT_EQ(ape.TotalSamples, c.samples);
    }
}

} // namespace
} // namespace zarnic
