/*
 * Builds native and Ogg FLAC streams from metadata blocks and checks what TFlacTag reads: stream
 * values, Vorbis comments, padding, kept blocks and the numeric codes of ReadFromStream.
 * streamInfo, block and comments make the three layers of a stream. A native file is the fLaC
 * marker followed by blocks, the last one flagged. Fixture files then check the same fields on
 * real files.
 */
#include "fileinfo/QRLAudioInfoFLAC.h"

#include "ByteWriter.h"
#include "TestFiles.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using testing::ByteWriter;

// 44100 Hz, 2 channels, 16 bits, the given sample count.
std::string streamInfo(uint32_t Samples)
{
    // 34 bytes, the length of a STREAMINFO body: two block sizes, 6 zero bytes of frame sizes,
    // four packed bytes carrying rate, channels and bits, then the sample count and 16 zero bytes.
    return ByteWriter().u16(4096).u16(4096).zeros(6).u8(0x0A).u8(0xC4).u8(0x42).u8(0xF0).u32(Samples).zeros(16);
}

std::string block(int Type, const std::string &Body, bool Last = false)
{
    const uint32_t size = uint32_t(Body.size());
    // One header byte holds the type, plus 0x80 for the last block. The length follows in three
    // big-endian bytes: the high byte, then a 16-bit rest.
    return ByteWriter().u8(uint32_t(Type) | (Last ? 0x80 : 0)).u8(size >> 16).u16(size).bytes() + Body;
}

std::string comments(const std::vector<std::string> &Items)
{
    // Vorbis comment lengths are little-endian, unlike the block header.
    ByteWriter w(false);
    w.u32(6).text("vendor").u32(uint32_t(Items.size()));
    for (const std::string &item : Items)
        w.u32(uint32_t(item.size())).text(item);
    return w;
}

TEST(FlacTag, NativeBlocksAndComments)
{
    const std::string meta =
        block(0, streamInfo(88200)) + block(6, std::string(300, 'p')) +
        block(4, comments({"artist=First", "ARTIST=Second", "TITLE=Tab\there", "noequals",
                           "tracknumber=7", "Date=2021"})) +
        block(2, "APPLdata") + block(1, std::string(10, '\0')) + block(1, "pp") + block(3, "", true);
    const std::string audio(10000, 'a');
    // The ID3v2 size 0x075E holds 7 bits per byte: 7 * 128 + 94 = 990. That matches the 990 bytes
    // after the 10-byte header, so the fLaC marker sits at offset 1000.
    const std::string id3 = ByteWriter().text("ID3").u8(3).u8(0).u8(0).u32(0x075E).bytes() + std::string(990, '\0');
    const std::string file = id3 + "fLaC" + meta + audio;
    ByteSource source(file);
    TFlacTag tag;
    ASSERT_EQ(tag.ReadFromStream(source), 0);
    EXPECT_EQ(tag.Container, 1);
    EXPECT_TRUE(tag.IsValid());
    EXPECT_EQ(tag.SampleRate, 44100);
    EXPECT_EQ(tag.Channels, 2);
    EXPECT_EQ(tag.GetChannels(), aicStereo);
    EXPECT_EQ(tag.BitsPerSample, 16);
    EXPECT_DOUBLE_EQ(tag.GetDuration(), 2.0);
    EXPECT_EQ(tag.Artist, "First");
    EXPECT_EQ(tag.Title, "Tab here");
    EXPECT_EQ(tag.Track, "7");
    EXPECT_EQ(tag.Year, "2021");
    EXPECT_EQ(tag.Vendor, "vendor");
    // Six comments, five kept. "noequals" has no '=' and is dropped. Of the two artist entries the
    // first wins, and the tab in the title becomes a space.
    EXPECT_EQ(tag.Comments.size(), 5u);
    EXPECT_EQ(tag.VorbisIndex, 2);
    // The first padding block gives index 4 and size 10. The second, "pp", sets ExtraPadding and
    // is kept in MetaBlocks beside the application block.
    EXPECT_EQ(tag.PaddingIndex, 4);
    EXPECT_EQ(tag.PaddingSize, 10);
    EXPECT_TRUE(tag.ExtraPadding);
    EXPECT_TRUE(tag.LastBlockFound);
    ASSERT_EQ(tag.MetaBlocks.size(), 2u);
    EXPECT_EQ(tag.MetaBlocks[0].Data, "APPLdata");
    EXPECT_EQ(tag.MetaBlocks[1].Data, "pp");
    // The 12 and 6 are the application and second padding blocks: 8 and 2 bytes of data, each plus
    // its 4-byte header.
    EXPECT_EQ(tag.MetaSize, 12 + 6 + 4);
    EXPECT_EQ(tag.AudioStart, int64_t(file.size() - audio.size()));
    EXPECT_EQ(tag.BitRate, 40); // 10000 bytes in 2 s

    TFlacTag quiet;
    // With false, the same source is read again without storing comment texts, yet HasComments
    // still records the block.
    ASSERT_EQ(quiet.ReadFromStream(source, false), 0);
    EXPECT_TRUE(quiet.Comments.empty());
    EXPECT_TRUE(quiet.HasComments);
}

TEST(FlacTag, ReadingCodes)
{
    TFlacTag tag;
    ByteSource only("fLaC" + block(0, streamInfo(100), true) + "audio");
    // A stream with nothing but STREAMINFO gives code 1.
    EXPECT_EQ(tag.ReadFromStream(only), 1);
    ByteSource none(std::string(100, 'x'));
    EXPECT_EQ(tag.ReadFromStream(none), 8);
    ByteSource empty("");
    EXPECT_EQ(tag.ReadFromStream(empty), 4);
    // Blocks that end early: what came before stands.
    ByteSource cut("fLaC" + block(0, streamInfo(100)) + block(4, comments({"TITLE=T"})) + "\x01\x00");
    EXPECT_EQ(tag.ReadFromStream(cut), 0);
    EXPECT_EQ(tag.Title, "T");
    ByteSource noSamples("fLaC" + block(0, streamInfo(0)) + block(1, "x", true));
    EXPECT_EQ(tag.ReadFromStream(noSamples), 0);
    // A sample count of 0 leaves the tag invalid and the bit rate at 0.
    EXPECT_FALSE(tag.IsValid());
    EXPECT_EQ(tag.BitRate, 0);
    EXPECT_FALSE(tag.ReadFromFile("/nonexistent.flac"));

    // An Ogg page whose first packet announces mapping version 2.
    const std::string packet = std::string("\x7F" "FLAC\x02\x00\x00\x01", 9) + "fLaC" + block(0, streamInfo(100));
    // An Ogg page: a 27-byte header (marker, 22 zero bytes, one segment) and a single lacing byte.
    // One byte is enough because the packet stays under 255 bytes.
    std::string page = ByteWriter().text("OggS").zeros(22).u8(1).u8(uint32_t(packet.size())).bytes() + packet;
    ByteSource v2(page);
    // Mapping version 2 is refused with code 7.
    EXPECT_EQ(tag.ReadFromStream(v2), 7);
}

TEST(FlacTag, FixturesMatchFfprobe)
{
    const std::string dir = std::string(ZARNIC_FIXTURES_DIR) + "/audio/";
    // ffprobe: 1 s at 22050 Hz; native mono, Ogg stereo (without a sample count in its
    // stream information); the three tags.
    const std::pair<const char *, TAudioInfoChannels> files[] = {{"tone.flac", aicMono}, {"tone.oga", aicStereo}};
    for (const auto &[name, channels] : files) {
        SCOPED_TRACE(name);
        TFlacTag tag;
        ASSERT_TRUE(tag.ReadFromFile(dir + name));
        EXPECT_DOUBLE_EQ(tag.GetDuration(), 1.0);
        EXPECT_EQ(tag.SampleRate, 22050);
        EXPECT_EQ(tag.GetChannels(), channels);
        EXPECT_EQ(tag.Title, "Test Tone");
        EXPECT_EQ(tag.Artist, "Zarnic Band");
        EXPECT_EQ(tag.Album, "Fixtures");
        EXPECT_GT(tag.BitRate, 0);
    }
}

} // namespace
} // namespace zarnic
