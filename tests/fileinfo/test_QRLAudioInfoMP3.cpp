/*
 * Tests the MP3 readers: TID3v1Tag on the 128-byte trailer, TID3v2Tag on frames of versions 2 to
 * 4, ResolveGenre, DecodeFrameHeader on single headers and TMpegInfo on whole streams. Helper
 * functions build each layout byte by byte. frame2, frame3 and frame4 differ only in ID length and
 * how the size is written, and tagOf wraps frames in a 10-byte header. ReadFromStream returns 0 on
 * success and numbered codes for a missing tag, a short source or an unknown version.
 */
#include "fileinfo/QRLAudioInfoMP3.h"

#include "ByteWriter.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using testing::ByteWriter;

// Fills the 128 bytes: 3 marker, 30 title, 30 artist, 30 album, 4 year, 28 comment, then bytes 125
// and 126 and the genre. A zero at byte 125 with a track at 126 makes a version 1.1 tag.
std::string id3v1(uint8_t Byte125, uint8_t Byte126, uint8_t Genre)
{
    std::string tag = "TAG";
    tag += std::string("Song").append(26, '\0');
    tag += std::string("Singer").append(24, '\0');
    tag += std::string("Record").append(24, '\0');
    tag += "99  ";
    tag += std::string(28, 'c');
    tag += char(Byte125);
    tag += char(Byte126);
    tag += char(Genre);
    return tag;
}

TEST(ID3v1Tag, VersionsTrackCommentAndGenre)
{
    ByteSource v11(std::string(50, 'x') + id3v1(0, 5, 17));
    TID3v1Tag tag;
    ASSERT_EQ(tag.ReadFromStream(v11), 0);
    EXPECT_TRUE(tag.Exists);
    EXPECT_TRUE(tag.IsVersion11);
    EXPECT_EQ(tag.Track, 5);
    EXPECT_EQ(tag.GetTrackText(), "5");
    // The comment keeps its full 30-byte width, with the track byte showing as a zero.
    EXPECT_EQ(tag.Comment, std::string(28, 'c') + std::string(2, '\0'));
    // The year field "99  " is trimmed, while the title keeps its zero fill up to 30 bytes.
    EXPECT_EQ(tag.Year, "99");
    EXPECT_EQ(tag.Title.size(), 30u);
    EXPECT_EQ(tag.GetGenreText(), "Rock");

    ByteSource v10(id3v1('d', 'e', 200));
    ASSERT_EQ(tag.ReadFromStream(v10), 0);
    EXPECT_FALSE(tag.IsVersion11);
    EXPECT_EQ(tag.Track, 0);
    EXPECT_EQ(tag.Comment, std::string(28, 'c') + "de");
    // Genre 200 gives empty text.
    EXPECT_EQ(tag.GetGenreText(), "");

    ByteSource none(std::string(200, 'x'));
    EXPECT_EQ(tag.ReadFromStream(none), 9);
    EXPECT_FALSE(tag.Exists);
    ByteSource shortFile("TAG");
    // A bare "TAG" shorter than 128 bytes gives code 6, not 9.
    EXPECT_EQ(tag.ReadFromStream(shortFile), 6);
}

// Seven bits per byte, high bits first. For example 201 = 1 * 128 + 73 becomes the bytes 00 00 01
// 49.
std::string syncSafe(uint32_t V)
{
    return ByteWriter().u8(V >> 21 & 0x7f).u8(V >> 14 & 0x7f).u8(V >> 7 & 0x7f).u8(V & 0x7f);
}

// Version 3 frame: a 4-byte ID, a plain 32-bit size and 2 flag bytes.
std::string frame3(const std::string &Id, const std::string &Body)
{
    return ByteWriter().text(Id).u32(uint32_t(Body.size())).u16(0).bytes() + Body;
}

std::string frame4(const std::string &Id, const std::string &Body)
{
    return ByteWriter().text(Id).text(syncSafe(uint32_t(Body.size()))).u16(0).bytes() + Body;
}

// Version 2 frame: a 3-byte ID and a 3-byte size, with no flags.
std::string frame2(const std::string &Id, const std::string &Body)
{
    return ByteWriter().text(Id).u8(uint32_t(Body.size()) >> 16).u16(uint32_t(Body.size())).bytes() + Body;
}

// The header is "ID3", the major version, revision 0, the flags, and the sync-safe size of frames
// plus padding.
std::string tagOf(int Major, const std::string &Frames, size_t Padding, uint8_t Flags = 0)
{
    return ByteWriter().text("ID3").u8(uint32_t(Major)).u8(0).u8(Flags).text(
               syncSafe(uint32_t(Frames.size() + Padding))).bytes() +
           Frames + std::string(Padding, '\0');
}

// Prefixes text encoding byte 0 for a single-byte text.
std::string text0(const std::string &Text) { return std::string(1, '\0') + Text; }

TEST(ID3v2Tag, FramesTextsAndPadding)
{
    const std::string utf16be = std::string("\x01\xFE\xFF\x00H\x00\xE9\x00!", 9); // no terminator
    const std::string frames =
        frame3("TIT2", text0("First")) + frame3("TIT2", text0("Second")) +
        frame3("TPE1", utf16be) +
        frame3("TALB", std::string("\x03 Caf\xC3\xA9 ", 8)) +
        frame3("TCON", text0("(12)")) + frame3("TRCK", text0("3/12")) +
        frame3("COMM", std::string("\x00" "engdesc\x00" "not this", 17)) +
        frame3("COMM", std::string("\x00" "eng\x00" "the comment", 16)) +
        frame3("TPOS", std::string("\x00" "1\x80", 3)) + frame3("TYER", std::string());
    ByteSource source(tagOf(3, frames, 20) + std::string(100, 'a'));
    TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromStream(source), 0);
    EXPECT_TRUE(tag.Exists);
    EXPECT_EQ(tag.VersionMajor, 3);
    // The size is the frames plus the 10-byte header and 20 bytes of padding.
    EXPECT_EQ(tag.Size, int32_t(frames.size() + 30));
    EXPECT_TRUE(tag.PaddingFound);
    EXPECT_EQ(tag.PaddingSize, 20);
    EXPECT_EQ(tag.Frames.size(), 10u);
    // Of the two TIT2 frames, the later one wins.
    EXPECT_EQ(tag.GetTitle(), "Second");
    // The UTF-16 text with its byte-order mark reads correctly without a terminator.
    EXPECT_EQ(tag.GetArtist(), "H\xC3\xA9!");
    // Encoding 3 is UTF-8, and the surrounding spaces are trimmed.
    EXPECT_EQ(tag.GetAlbum(), "Caf\xC3\xA9");
    EXPECT_EQ(tag.GetGenre(), "");
    EXPECT_EQ(tag.GetTrack(), "3/12");
    // The first COMM frame has the description "desc"; GetComment takes the one with an empty
    // description.
    EXPECT_EQ(tag.GetComment(), "the comment");
    EXPECT_EQ(tag.GetDiscNumber(), "1\xE2\x82\xAC"); // a byte in 127..159: Windows code page
    EXPECT_EQ(tag.GetYear(), "");
    // Searching from frame 5 finds the first COMM frame at index 6; a language with no matching
    // frame gives -1.
    EXPECT_EQ(tag.FindComment(5, "eng", "desc"), 6);
    EXPECT_EQ(tag.FindComment(5, "deu", "*"), -1);
}

TEST(ID3v2Tag, OlderAndNewerVersions)
{
    TID3v2Tag tag;
    ByteSource v2(tagOf(2, frame2("TT2", text0("Old")) + frame2("TCO", text0("(17)Rock")), 6));
    ASSERT_EQ(tag.ReadFromStream(v2), 0);
    EXPECT_EQ(tag.GetTitle(), "Old");
    EXPECT_EQ(tag.GetGenre(), "Rock");

    const std::string big(200, 'z'); // needs a 7-bit size of two bytes
    ByteSource v4(tagOf(4, frame4("TIT2", text0(big)) + frame4("TDRC", text0("2021")), 0));
    ASSERT_EQ(tag.ReadFromStream(v4), 0);
    EXPECT_EQ(tag.GetTitle(), big);
    EXPECT_EQ(tag.GetYear(), "2021");
    EXPECT_FALSE(tag.PaddingFound);

    ByteSource v5(tagOf(5, "", 10));
    // Major version 5 gives code 10.
    EXPECT_EQ(tag.ReadFromStream(v5), 10);
    ByteSource none(std::string(20, 'x'));
    EXPECT_EQ(tag.ReadFromStream(none), 9);
    // A frame announcing more than the file holds.
    ByteSource cut(tagOf(3, ByteWriter().text("TIT2").u32(5000).u16(0).bytes() + "abc", 0));
    // A frame size of 5000, beyond the end of the source, gives code 6.
    EXPECT_EQ(tag.ReadFromStream(cut), 6);
}

TEST(ID3v2Tag, GenreResolution)
{
    // A bracketed number is looked up, and text after it gives the same name. Brackets around
    // something that is not a number are kept as written.
    const std::pair<const char *, const char *> cases[] = {
        {"(17)", "Rock"}, {"(17)Rock", "Rock"}, {"Rock", "Rock"}, {"(300)", "Space"},
        {"(12)", ""},     {"(abc)", "(abc)"},   {")17(", ")17("},   {"(125)", "Dance Hall"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(ResolveGenre(in), out) << in;
}

// MPEG 1 layer III, 128 kbit/s, 44100 Hz, with the given channel byte: 417 bytes a frame.
std::string mpegFrame(uint8_t Mode = 0x00, const std::string &Payload = "")
{
    // 417 bytes is 144 * 128000 / 44100 = 417.96, rounded down. The payload is cut or zero-filled
    // to that length.
    std::string f = std::string("\xFF\xFB\x90", 3) + char(Mode) + Payload;
    f.resize(417, '\0');
    return f;
}

TEST(MpegInfo, FrameHeaders)
{
    struct Case
    {
        const char *bytes;
        bool valid;
        int version, layer, bitRate, sampleRate, length;
    };
    // Layer III lengths are 144 * bit rate / sample rate for MPEG 1 and 72 * bit rate / sample
    // rate for MPEG 2 and 2.5. For example 72 * 40000 / 24000 = 120 and 72 * 40000 / 12000 = 240.
    // Invalid rows check only Valid.
    const Case cases[] = {
        {"\xFF\xFB\x90\x00", true, 1, 3, 128, 44100, 417},
        {"\xFF\xFB\x92\x00", true, 1, 3, 128, 44100, 418},   // padding
        {"\xFF\xF3\x54\xC0", true, 2, 3, 40, 24000, 120},    // MPEG 2
        {"\xFF\xE3\x54\xC0", true, 3, 3, 40, 12000, 240},    // MPEG 2.5
        {"\xFF\xFF\x90\x00", true, 1, 1, 288, 44100, 78},    // layer I
        {"\xFF\xF5\x80\xC4", true, 2, 2, 64, 22050, 417},   // MPEG 2 layer II: 1152 samples
        {"\xFF\xF5\x40\x00", true, 2, 2, 32, 22050, 208},   // its stereo 32 kbit/s is allowed
        {"\xFF\xFB\x9C\x00", false, 1, 3, 128, 0, 0},        // sample-rate index 3
        {"\xFF\xFB\xF0\x00", false, 1, 3, 0, 0, 0},          // bit-rate index 15
        {"\xFF\xEB\x90\x00", false, 0, 3, 0, 0, 0},          // reserved version
        {"\xFF\xF9\x90\x00", false, 1, 4, 0, 0, 0},          // reserved layer
        {"\xFF\xFD\x10\x00", false, 1, 2, 32, 44100, 0},     // layer II 32 kbit/s stereo
        {"\xFF\xFD\xB0\xC0", false, 1, 2, 224, 44100, 0},    // layer II 224 kbit/s mono
        {"\xFF\xFB\x00\x00", false, 1, 3, 0, 44100, 0},      // free format
    };
    for (const Case &c : cases) {
        const TMpegFrameHeader h = DecodeFrameHeader(std::string_view(c.bytes, 4), 0);
        EXPECT_EQ(h.Valid, c.valid) << int(uint8_t(c.bytes[1])) << " " << int(uint8_t(c.bytes[2]));
        if (c.valid) {
            EXPECT_EQ(h.MpegVersion, c.version);
            EXPECT_EQ(h.Layer, c.layer);
            EXPECT_EQ(h.BitRate, c.bitRate);
            EXPECT_EQ(h.SampleRate, c.sampleRate);
            EXPECT_EQ(h.FrameLength, c.length);
        }
    }
    // Two bytes are too few for a header.
    EXPECT_FALSE(DecodeFrameHeader("\xFF\xFB", 0).Valid);
}

TEST(MpegInfo, ConstantBitRateAfterTagAndGarbage)
{
    // A lone header followed by garbage comes first; the search must go on past it.
    const std::string lead = std::string("\xFF\xFB\x90\x00", 4) + std::string(600, 'g');
    const std::string audio = mpegFrame(0xC4) + mpegFrame(0xC4) + mpegFrame(0xC4) + mpegFrame(0xC4);
    const std::string file = lead + audio;
    ByteSource source(file);
    TMpegInfo info;
    // FirstFramePosition is 604: the lone 4-byte header plus 600 bytes of garbage.
    ASSERT_EQ(info.ReadFromStream(source, 0), 0);
    EXPECT_TRUE(info.Valid);
    EXPECT_EQ(info.FirstFramePosition, int64_t(lead.size()));
    EXPECT_EQ(info.Version, 1);
    EXPECT_EQ(info.Layer, 3);
    EXPECT_EQ(info.BitRate, 128);
    EXPECT_EQ(info.SampleRate, 44100);
    // 0xC4 as the fourth header byte makes these frames mono and original.
    EXPECT_EQ(info.GetChannels(), aicMono);
    EXPECT_EQ(info.IsOriginalMedia, 1);
    EXPECT_EQ(info.Frames, 4);
    EXPECT_FALSE(info.IsVBR);
    // Four frames of 417 bytes make 1668 bytes, and 1668 * 8 / 128000 = 0.10425 s.
    EXPECT_DOUBLE_EQ(info.Duration, audio.size() * 8.0 / 128000.0);

    ByteSource noise(std::string(3000, '\xFF'));
    // Bytes of all 0xFF carry bit-rate index 15, so no header in them is valid and the code is 12.
    EXPECT_EQ(info.ReadFromStream(noise, 0), 12);
    EXPECT_EQ(info.FirstFramePosition, -1);
    ByteSource tiny("\xFF\xFB");
    EXPECT_EQ(info.ReadFromStream(tiny, 0), 12);
}

TEST(MpegInfo, XingHeader)
{
    // Stereo MPEG 1: the marker follows 4 header bytes and 32 bytes of side information.
    const auto xingFrame = [](uint32_t Frames) {
        // Xing flags 1 mean only the frame count follows.
        std::string payload = std::string(32, '\0') + "Xing" + ByteWriter().u32(1).u32(Frames).bytes();
        return mpegFrame(0x00, payload);
    };
    std::string file = xingFrame(100);
    for (int i = 0; i < 5; ++i)
        file += mpegFrame();
    ByteSource vbr(file);
    TMpegInfo info;
    ASSERT_EQ(info.ReadFromStream(vbr, 0), 0);
    EXPECT_TRUE(info.IsVBR);
    EXPECT_EQ(info.Frames, 100);
    const double audio = double(file.size() - 417);
    // The bit rate comes from the Xing count: 44.1 * 2085 audio bytes / (100 frames * 144) = 6.39,
    // truncated to 6 kbit/s. The duration is then 2085 * 8 / 6000 s.
    const int rate = int(44.1 * audio / (100 * 144));
    EXPECT_EQ(info.BitRate, rate);
    EXPECT_DOUBLE_EQ(info.Duration, audio * 8 / (rate * 1000.0));
    EXPECT_EQ(info.GetChannels(), aicStereo);

    // A Xing header with 0 frames is ignored, so the six real frames are counted at the header's
    // 128 kbit/s.
    file.replace(0, 417, xingFrame(0));
    ByteSource zero(file);
    ASSERT_EQ(info.ReadFromStream(zero, 0), 0);
    EXPECT_FALSE(info.IsVBR);
    EXPECT_EQ(info.BitRate, 128);
    EXPECT_EQ(info.Frames, 6);
}

} // namespace
} // namespace zarnic
