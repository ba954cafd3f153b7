/*
 * Tests for TVideoInfo build small containers in memory with ByteWriter and the EBML helpers.
 * These are fed either to a per-format reader through a ByteSource or, written as files, to the
 * path constructor and ReadFile. DetectVideoFormat picks the container from the first bytes. The
 * readers fill Width, Height, FramesPerSecond, DurationExact and a rounded Duration, while reads
 * through a file add Bitrate and the aspect ratio. A reused record is reset with Clear before the
 * next read.
 */
#include "fileinfo/QRLVideoInfo.h"

#include "ByteWriter.h"
#include "EbmlBuilder.h"
#include "TestFiles.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zarnic {
namespace {

using namespace zarnic::testing;

// Builds a RIFF LIST chunk whose size counts the 4-byte type and the payload. An odd payload gets
// a zero pad byte outside that size, so a 1-byte payload gives size 5 and 14 bytes in all.
std::string riffList(const std::string &Type, const std::string &Payload)
{
    std::string bytes = ByteWriter(false).text("LIST").u32(uint32_t(4 + Payload.size())).text(Type);
    bytes += Payload;
    if (Payload.size() % 2 == 1)
        bytes += '\0';
    return bytes;
}

// Builds a minimal AVI: a RIFF header with size 0, one hdrl list holding a 56-byte avih chunk plus
// any extra Lists, then 64 zero bytes. The avih payload follows the standard layout,
// 4+12+4+12+4+4+16 bytes.
std::string avi(int32_t UsPerFrame, uint32_t Frames, uint32_t W, uint32_t H,
                const std::string &Lists = {})
{
    ByteWriter avih(false);
    avih.text("avih").u32(56).u32(uint32_t(UsPerFrame)).zeros(12).u32(Frames).zeros(12);
    avih.u32(W).u32(H).zeros(16);
    const std::string hdrl = std::string("hdrl") + avih.bytes() + Lists;
    std::string bytes = ByteWriter(false).text("RIFF").u32(0).text("AVI ").text("LIST");
    bytes += ByteWriter(false).u32(uint32_t(hdrl.size())).bytes() + hdrl;
    return bytes + std::string(64, '\0');
}

// An odml list holding a 248-byte dmlh chunk whose first field is the total frame count.
std::string odml(uint32_t Frames)
{
    return riffList("odml", ByteWriter(false).text("dmlh").u32(248).u32(Frames).zeros(244));
}

// Builds an FLV file: a 9-byte header with the given flags, a zero previous-tag size, then one
// script tag. The script tag has a 24-bit size split into a high byte and a 16-bit low part,
// followed by 7 zero bytes for timestamp and stream id.
std::string flv(const std::string &Script, uint8_t Flags = 5)
{
    ByteWriter w;
    w.text("FLV").u8(1).u8(Flags).u32(9).u32(0).u8(0x12);
    w.u8(uint32_t(Script.size()) >> 16).u16(uint32_t(Script.size()) & 0xFFFF).zeros(7);
    return w.bytes() + Script + std::string(80, '\0');
}

// One AMF number property: name length, name, type marker 0, and the double's bits copied
// unchanged into 64 bits.
std::string flvNumber(const std::string &Name, double Value)
{
    ByteWriter w;
    uint64_t bits;
    std::memcpy(&bits, &Value, sizeof bits);
    w.u16(uint32_t(Name.size())).text(Name).u8(0).u64(bits);
    return w;
}

using VideoFiles = WrittenFiles;

TEST(VideoInfo, DetectsContainersByTheirFirstBytes)
{
    // Recognised heads are padded to 28 bytes or more; the last case has a valid EBML start but
    // only 19 bytes and is not recognised. A RIFF of another type and an ftyp brand such as M4A
    // are not taken as video.
    const std::string pad(24, '\0');
    const struct {
        std::string head;
        TVideoInfoFormat format;
    } cases[] = {
        {"RIFF\x10\x20\x30\x40" "AVI " + pad, vifAVI},
        {"RIFF\x10\x20\x30\x40WAVE" + pad, vifUnknown},
        {"\x1A\x45\xDF\xA3" + pad, vifMKV},
        {".RMF" + pad, vifRM},
        {"FLV\x01" + pad, vifFLV},
        {"OggS" + pad, vifOGV},
        {std::string("\x00\x00\x00\x20" "ftypM4A ", 12) + pad, vifUnknown},
        {std::string("\x00\x00\x00\x20" "ftypmp42", 12) + pad, vifMP4},
        {std::string("\x00\x00\x00\x14" "ftypqt  ", 12) + pad, vifMP4},
        {std::string("\x00\x00\x01\xBA", 4) + pad, vifMPG},
        {std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16) + pad,
         vifWMV},
        {"\x1A\x45\xDF\xA3" + std::string(15, 'x'), vifUnknown}, // 19 bytes
    };
    for (const auto &c : cases) {
        ByteSource source{c.head};
        EXPECT_EQ(DetectVideoFormat(source), c.format) << c.head.substr(0, 8);
    }
}

TEST(VideoInfo, AviHeaders)
{
    TVideoInfo info;
    // 40000 microseconds per frame give 25 fps, and 250 frames at that rate give 10 s.
    ByteSource plain{avi(40000, 250, 320, 240)};
    ASSERT_TRUE(info.ReadAVI(plain));
    EXPECT_DOUBLE_EQ(info.FramesPerSecond, 25.0);
    EXPECT_DOUBLE_EQ(info.DurationExact, 10.0);
    EXPECT_EQ(info.Width, 320);

    // A stream list of odd size is padded; the OpenDML total behind it wins.
    ByteSource padded{avi(40000, 250, 320, 240, riffList("strl", "x") + odml(1000))};
    // 1000 frames at 25 fps give the 40 s expected.
    info.Clear();
    ASSERT_TRUE(info.ReadAVI(padded));
    EXPECT_DOUBLE_EQ(info.DurationExact, 40.0);

    // A frame time of 0 leaves both rate and duration at 0, while the frame size is still read.
    ByteSource noRate{avi(0, 250, 640, 480)};
    info.Clear();
    ASSERT_TRUE(info.ReadAVI(noRate));
    EXPECT_EQ(info.FramesPerSecond, 0.0);
    EXPECT_EQ(info.DurationExact, 0.0);
    EXPECT_EQ(info.Height, 480);

    ByteSource wave{"RIFF\0\0\0\0WAVE" + std::string(100, '\0')};
    EXPECT_FALSE(info.ReadAVI(wave));
}

TEST(VideoInfo, FlvScriptValues)
{
    // The explicit length of 14 keeps the zero byte inside the literal.
    const std::string script = std::string("\x02\x00\x0AonMetaData\x08", 14) +
                               flvNumber("duration", 12.5) + flvNumber("width", 640.0) +
                               flvNumber("height", 360.0) + flvNumber("framerate", 29.97);
    TVideoInfo info;
    ByteSource source{flv(script)};
    ASSERT_TRUE(info.ReadFLV(source));
    EXPECT_DOUBLE_EQ(info.DurationExact, 12.5);
    // Duration is DurationExact rounded: 12.5 gives 12 and, below, 13.5 gives 14, so a half goes
    // to the even neighbour.
    EXPECT_EQ(info.Duration, 12);
    EXPECT_EQ(info.Width, 640);
    EXPECT_EQ(info.Height, 360);
    EXPECT_NEAR(info.FramesPerSecond, 29.97, 1e-9);

    ByteSource thirteen{flv(flvNumber("duration", 13.5))};
    info.Clear();
    ASSERT_TRUE(info.ReadFLV(thirteen));
    EXPECT_EQ(info.Duration, 14);
    // With flags 0 the header names neither audio nor video, and ReadFLV refuses it.
    ByteSource noFlags{flv(script, 0)};
    EXPECT_FALSE(info.ReadFLV(noFlags));
}

TEST(VideoInfo, MpegStreamsNeedAHeader)
{
    const struct {
        std::string bytes;
        bool ok;
        int32_t w, h;
        double fps;
    } cases[] = {
        {std::string("\x00\x00\x01\xB3\x2D\x01\xE0\x13\xFF\xFF\x00\x00\x01\xB8", 14), true, 720, 480, 25},
        {std::string("\x00\x00\x01\xB3\x35\x61\xE0\x14\xFF\xFF", 10), true, 854, 480, 29.97003},
        {std::string("\x00\x00\x01\xBA", 4) + std::string(12, '\0'), true, 0, 0, 0},
        // Anything else would pass for an MPEG stream.
        {"plain text, not a stream", false, 0, 0, 0},
        {std::string("\x00\x00\x01\xE0", 4) + std::string(20, '\0'), false, 0, 0, 0},
        {std::string("\x00\x00\x01\xB3\x2D\x01", 6), false, 0, 0, 0},
    };
    // Each case starts from a fresh record, so a refused stream must leave size and rate at 0. A
    // pack header alone is accepted with no values.
    for (const auto &c : cases) {
        TVideoInfo info;
        ByteSource source{c.bytes};
        EXPECT_EQ(info.ReadMPEG(source), c.ok) << c.bytes.size();
        EXPECT_EQ(info.Width, c.w);
        EXPECT_EQ(info.Height, c.h);
        EXPECT_NEAR(info.FramesPerSecond, c.fps, 1e-6);
    }
}

// AspectRatioFactor is the longer side over the shorter, so 1080x1920 still gives 16/9.
// AspectRatioStr is the reduced width:height, with 1366:768 divided by 2 giving 683:384. A zero
// side gives 0 and an empty text.
TEST(VideoInfo, AspectRatioAndBitRate)
{
    VideoFiles files;
    const struct {
        uint32_t w, h;
        double factor;
        const char *text;
    } cases[] = {
        {1920, 1080, 16.0 / 9, "16:9"}, {1080, 1920, 16.0 / 9, "9:16"}, {720, 720, 1, "1:1"},
        {1366, 768, 1366.0 / 768, "683:384"}, {0, 480, 0, ""},
    };
    for (const auto &c : cases) {
        TVideoInfo info(files.write("clip.avi", avi(40000, 250, c.w, c.h)));
        EXPECT_EQ(info.Format, vifAVI);
        EXPECT_NEAR(info.AspectRatioFactor, c.factor, 1e-9);
        EXPECT_EQ(info.AspectRatioStr, c.text);
    }
    // 2000 frames at 25 fps give 80 s, and 10,485,760 bytes over 80 s are 1,048,576 bits a second,
    // expected as 1024. The .divx name shows that content, not extension, picks AVI.
    std::string big = avi(40000, 2000, 64, 48);
    big.resize(10485760, '\0');
    TVideoInfo info(files.write("big.divx", big));
    EXPECT_EQ(info.Format, vifAVI);
    EXPECT_DOUBLE_EQ(info.DurationExact, 80.0);
    EXPECT_EQ(info.Bitrate, 1024);

    // A text file named .mpg is not taken as MPEG, and a 5-byte cut-off sequence header makes
    // ReadFile fail. A missing path gives false, an unknown format and no Error text.
    TVideoInfo text(files.write("notes.mpg", "plain text, not an MPEG stream at all"));
    EXPECT_EQ(text.Format, vifUnknown);
    EXPECT_FALSE(text.ReadFile(files.write("short.mpg", std::string("\x00\x00\x01\xB3\x2D", 5))));
    EXPECT_FALSE(info.ReadFile("/nonexistent/missing.avi"));
    EXPECT_EQ(info.Format, vifUnknown);
    EXPECT_EQ(info.Error, "");
}

// Wraps segment data in an EBML header and a Segment element.
std::string mkv(const std::string &SegmentData)
{
    return ebmlHeader() + ebml(0x18538067, SegmentData);
}

// A TrackEntry with track number, track type (1 for video and 2 for audio in these tests) and any
// further elements.
std::string trackEntry(int Number, int Type, const std::string &Extra)
{
    return ebml(0xAE, ebmlUInt(0xD7, uint64_t(Number)) + ebmlUInt(0x83, uint64_t(Type)) + Extra);
}

std::string videoSize(uint32_t W, uint32_t H)
{
    return ebml(0xE0, ebmlUInt(0xB0, W) + ebmlUInt(0xBA, H));
}

// A SimpleBlock whose first byte is the track number as a one-byte EBML number with the high bit
// set, followed by three zero bytes.
std::string simpleBlock(int Track)
{
    return ebml(0xA3, std::string(1, char(0x80 | Track)) + std::string(3, '\0'));
}

TEST(VideoInfo, MatroskaHeaderElements)
{
    // With a timecode scale of 1,000,000 ns, a duration of 125500.0 is 125.5 s, rounded to 126.
    // The video track's default duration of 40,000,000 ns gives 25 fps.
    const std::string info = ebml(0x1549A966, ebmlUInt(0x2AD7B1, 1000000) +
                                                  ebmlDouble(0x4489, 125500.0));
    // The first track is audio: the frame size and rate come from the video track.
    const std::string tracks = ebml(
        0x1654AE6B, trackEntry(1, 2, ebml(0xE1, ebmlDouble(0xB5, 48000.0))) +
                        trackEntry(2, 1, ebmlUInt(0x23E383, 40000000) + videoSize(1280, 720)));
    TVideoInfo v;
    ByteSource source{mkv(info + tracks) + std::string(16, '\0')};
    ASSERT_TRUE(v.ReadMKV(source));
    EXPECT_EQ(v.Format, vifMKV);
    EXPECT_DOUBLE_EQ(v.DurationExact, 125.5);
    EXPECT_EQ(v.Duration, 126);
    EXPECT_EQ(v.Width, 1280);
    EXPECT_EQ(v.Height, 720);
    EXPECT_DOUBLE_EQ(v.FramesPerSecond, 25.0);

    // Without a timecode scale the value counts as milliseconds, so 4000.0 gives 4 s.
    const std::string noScale = ebml(0x1549A966, ebmlDouble(0x4489, 4000.0));
    TVideoInfo ms;
    ByteSource msSource{mkv(noScale + tracks) + std::string(16, '\0')};
    ASSERT_TRUE(ms.ReadMKV(msSource));
    EXPECT_DOUBLE_EQ(ms.DurationExact, 4.0);

    // Bytes that are not EBML and an EBML header with no Segment are both refused, leaving Format
    // unknown.
    TVideoInfo bad;
    ByteSource notEbml{std::string(64, 'x')};
    EXPECT_FALSE(bad.ReadMKV(notEbml));
    ByteSource noSegment{ebmlHeader() + ebml(0x1549A966, std::string(40, '\0'))};
    EXPECT_FALSE(bad.ReadMKV(noSegment));
    EXPECT_EQ(bad.Format, vifUnknown);
}

// Only the video track's blocks count: 250 video and 430 audio blocks in 10 s are 25 frames
// per second.
TEST(VideoInfo, MatroskaFrameRateFromVideoBlocks)
{
    // Duration 10000 is 10 s. Counted video blocks: 200 SimpleBlocks, 50 BlockGroups whose block
    // byte 0x81 names track 1, and one more in the cluster of unknown size. That makes 251, or
    // 25.1 fps.
    const std::string info = ebml(0x1549A966, ebmlDouble(0x4489, 10000.0));
    const std::string tracks = ebml(0x1654AE6B, trackEntry(1, 1, videoSize(320, 240)) +
                                                    trackEntry(2, 2, std::string()));
    std::string cluster = ebmlUInt(0xE7, 0);
    for (int i = 0; i < 430; ++i)
        cluster += simpleBlock(2);
    for (int i = 0; i < 200; ++i)
        cluster += simpleBlock(1);
    for (int i = 0; i < 50; ++i)
        cluster += ebml(0xA0, ebml(0xA1, std::string("\x81\0\0\0", 4)));
    const std::string bytes = mkv(info + tracks + ebml(0x1F43B675, cluster) +
                                  ebmlUnknown(0x1F43B675, simpleBlock(1))) +
                              std::string(16, '\0');
    TVideoInfo v;
    // Blocks are only counted with this flag; without it, and with no default duration in the
    // track, the rate stays 0.
    v.ReadFramesPerSecondMKV = true;
    ByteSource source{bytes};
    ASSERT_TRUE(v.ReadMKV(source));
    EXPECT_DOUBLE_EQ(v.FramesPerSecond, 25.1);

    TVideoInfo off;
    ByteSource again{bytes};
    ASSERT_TRUE(off.ReadMKV(again));
    EXPECT_EQ(off.FramesPerSecond, 0.0);
    EXPECT_EQ(off.Width, 320);
}

// Info and Tracks behind an element that ends the walk are found through the seek head, whose
// positions count from the segment's data start even when the seek head is not first.
TEST(VideoInfo, MatroskaSeekHeadAtTheEnd)
{
    const std::string info = ebml(0x1549A966, ebmlDouble(0x4489, 3000.0));
    const std::string tracks = ebml(0x1654AE6B, trackEntry(1, 1, videoSize(160, 90)));
    const std::string lead = ebml(0xEC, std::string(6, '\0'));
    // The position is written with a fixed width of 4 bytes, so the seek head has the same size
    // whatever offsets it holds.
    auto seek = [](uint32_t Id, uint64_t Position) {
        return ebml(0x4DBB, ebmlUInt(0x53AB, Id) + ebmlUInt(0x53AC, Position, 4));
    };
    // The size is measured with zero positions first because the offsets depend on it; the ASSERT
    // below confirms the real seek head matches.
    const size_t seekHeadSize = ebml(0x114D9B74, seek(0x1549A966, 0) + seek(0x1654AE6B, 0)).size();
    // A void element claiming more than the segment holds, then Info and Tracks.
    const std::string blocker = ebmlId(0xEC) + ebmlSize(1 << 20);
    // Info starts after the lead element, the seek head and the blocker, counted from the
    // segment's data start; Tracks follows Info directly.
    const uint64_t infoAt = lead.size() + seekHeadSize + blocker.size();
    const std::string seekHead =
        ebml(0x114D9B74, seek(0x1549A966, infoAt) + seek(0x1654AE6B, infoAt + info.size()));
    ASSERT_EQ(seekHead.size(), seekHeadSize);
    // A wrong order of SeekPosition and SeekID makes the entry unusable.
    TVideoInfo v;
    ByteSource source{mkv(lead + seekHead + blocker + info + tracks) + std::string(16, '\0')};
    ASSERT_TRUE(v.ReadMKV(source));
    EXPECT_EQ(v.Width, 160);
    EXPECT_DOUBLE_EQ(v.DurationExact, 3.0);

    // With SeekPosition before SeekID the Info entry is ignored and the duration stays 0, while
    // the intact Tracks entry still gives the width.
    const std::string swapped = ebml(
        0x114D9B74, ebml(0x4DBB, ebmlUInt(0x53AC, infoAt, 4) + ebmlUInt(0x53AB, 0x1549A966)) +
                        seek(0x1654AE6B, infoAt + info.size()));
    TVideoInfo w;
    ByteSource swappedSource{mkv(lead + swapped + blocker + info + tracks) +
                             std::string(16, '\0')};
    ASSERT_TRUE(w.ReadMKV(swappedSource));
    EXPECT_EQ(w.Width, 160);
    EXPECT_EQ(w.DurationExact, 0.0);
}

} // namespace
} // namespace zarnic
