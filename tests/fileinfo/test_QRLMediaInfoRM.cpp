/*
 * Checks the RealMedia reader, TMediaInfoRM, on files built in memory, and its use through
 * TVideoInfo. chunk gives each body a 10-byte header. prop, cont and mdpr fill PROP, CONT and MDPR
 * bodies, which rmFile places between an 18-byte .RMF header and a DATA chunk. Read passes the
 * bytes to ReadSource and keeps the result flag. The tests cover the header chunks, RealAudio
 * versions 3 to 5, damaged files and detection by file name or content.
 */
#include "fileinfo/QRLMediaInfoRM.h"
#include "fileinfo/QRLVideoInfo.h"

#include "ByteWriter.h"
#include "TestFiles.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using testing::ByteWriter;

std::string chunk(const std::string &Id, const std::string &Body)
{
    // Id, a size that includes the 10 header bytes, and version 0.
    return ByteWriter().text(Id).u32(uint32_t(10 + Body.size())).u16(0).bytes() + Body;
}

std::string prop(uint32_t BitRate, uint32_t DurationMs)
{
    // The second field holds the bit rate and the sixth the duration in ms. The body is 40 bytes,
    // so the chunk is 50.
    return chunk("PROP", ByteWriter().zeros(4).u32(BitRate).zeros(12).u32(DurationMs).zeros(16));
}

std::string mdpr(const std::string &Mime, const std::string &TypeSpecific)
{
    ByteWriter w;
    // 30 zero bytes, then the stream name and the MIME type, each with a one-byte length.
    w.zeros(30).u8(5).text("Track").u8(uint32_t(Mime.size())).text(Mime);
    w.u32(uint32_t(TypeSpecific.size())).text(TypeSpecific);
    return chunk("MDPR", w);
}

// The type-specific data from its signature on; the length field comes before it.
std::string realAudio(int Version, uint32_t Rate, uint32_t Channels)
{
    ByteWriter w;
    w.text(".ra\xFD").u16(uint32_t(Version));
    // Version 4 puts the rate after 42 bytes and version 5 after 48. Version 3 gets no fields, and
    // the test expects rate 0 with unknown channels.
    if (Version == 4)
        w.zeros(42).u16(Rate).zeros(4).u16(Channels);
    else if (Version == 5)
        w.zeros(48).u16(Rate).zeros(4).u16(Channels);
    return w;
}

std::string realVideo(uint32_t W, uint32_t H, uint32_t Fps1616)
{
    // Width and height, then a 16.16 frame rate.
    return ByteWriter().text("VIDORV40").zeros(4).u16(W).u16(H).zeros(6).u32(Fps1616);
}

std::string cont(const std::string &Title, const std::string &Author)
{
    ByteWriter w;
    for (const std::string &text : {Title, Author, std::string("(c) 2026"), std::string("Note")})
        w.u16(uint32_t(text.size())).text(text);
    return chunk("CONT", w);
}

std::string rmFile(const std::string &Chunks)
{
    // .RMF header of 18 bytes with a header count of 4.
    return ByteWriter().text(".RMF").u32(18).u16(0).u32(0).u32(4).bytes() + Chunks +
           chunk("DATA", std::string(20, '\0'));
}

struct Read
{
    TMediaInfoRM rm;
    bool ok;
    explicit Read(const std::string &Bytes, bool Meta = true)
    {
        rm.ReadMetaData = Meta;
        ok = rm.ReadSource(std::make_unique<ByteSource>(Bytes));
    }
};

TEST(MediaInfoRM, HeaderChunks)
{
    const std::string bytes =
        rmFile(prop(44100, 215400) + cont("Caf\xE9 \x80", "Band") +
               mdpr("audio/x-pn-realaudio", realAudio(5, 44100, 2)) +
               mdpr("video/x-pn-realvideo", realVideo(352, 288, 0x001DF851)));
    Read r(bytes);
    ASSERT_TRUE(r.ok);
    // 215400 ms is 215.4 s, rounded to 215. 44100 bit/s shows as 44 kbit/s.
    EXPECT_DOUBLE_EQ(r.rm.DurationExact, 215.4);
    EXPECT_EQ(r.rm.Duration, 215);
    EXPECT_EQ(r.rm.Bitrate, 44);
    EXPECT_EQ(r.rm.AudioSampleRate, 44100);
    EXPECT_EQ(r.rm.AudioChannels, aicStereo);
    EXPECT_EQ(r.rm.Width, 352);
    EXPECT_EQ(r.rm.Height, 288);
    // 0x001DF851 in 16.16 is 29 plus a fraction, and the fraction is dropped.
    EXPECT_EQ(r.rm.VideoFramesPerSecond, 29.0);
    // The title bytes are recoded to UTF-8, so the two high bytes become multibyte sequences.
    EXPECT_EQ(r.rm.Title, "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(r.rm.Artist, "Band");
    EXPECT_EQ(r.rm.Copyright, "(c) 2026");
    EXPECT_EQ(r.rm.Comment, "Note");

    // Without metadata the title stays empty, but stream fields are still read.
    Read noMeta(bytes, false);
    EXPECT_EQ(noMeta.rm.Title, "");
    EXPECT_EQ(noMeta.rm.Width, 352);
}

TEST(MediaInfoRM, RealAudioVersions)
{
    const struct {
        int version;
        int32_t rate;
        TAudioInfoChannels channels;
    } cases[] = {{3, 0, aicUnknown}, {4, 22050, aicMono}, {5, 44100, aicStereo}};
    for (const auto &c : cases) {
        Read r(rmFile(mdpr("audio/x-pn-multirate-realaudio", realAudio(c.version, c.rate == 0 ? 8000 : uint32_t(c.rate), c.version == 4 ? 1 : 2))));
        EXPECT_EQ(r.rm.AudioSampleRate, c.rate) << c.version;
        EXPECT_EQ(r.rm.AudioChannels, c.channels) << c.version;
    }
}

TEST(MediaInfoRM, DamagedFiles)
{
    // A 14-byte .RMF file and 40 bytes of 'x' are both refused.
    EXPECT_FALSE(Read(std::string(".RMF") + std::string(10, '\0')).ok);
    EXPECT_FALSE(Read(std::string(40, 'x')).ok);
    // A chunk smaller than its header ends the walk instead of looping.
    std::string tiny = rmFile(ByteWriter().text("JUNK").u32(0).u16(0).bytes() + prop(8000, 1000));
    Read r(tiny);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.rm.Duration, 0);
    // Cut inside the content texts: the properties before them stay.
    std::string cut = rmFile(prop(8000, 2000) + cont("Title", "Author"));
    // 18 header bytes, the 50-byte PROP, then 14 bytes of CONT: its 10-byte header, the title
    // length and two of the title's five letters.
    cut.resize(18 + 50 + 14);
    Read c(cut);
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.rm.Duration, 2);
    EXPECT_EQ(c.rm.Title, "");
    TMediaInfoRM missing;
    EXPECT_FALSE(missing.ReadFile("/nonexistent/file.rm"));
}

// The video information takes RealMedia by extension and, under another name, by content.
TEST(MediaInfoRM, ThroughTheVideoInformation)
{
    testing::WrittenFiles files;
    const std::string bytes =
        rmFile(prop(300000, 12500) + cont("Title", "Author") +
               mdpr("video/x-pn-realvideo", realVideo(320, 240, 25 << 16)));
    for (const char *name : {"clip.rmvb", "clip.bin"}) {
        // Both names must be read as RealMedia. 12500 ms is 12.5 s, rounded to 12, and 320 x 240
        // gives "4:3".
        TVideoInfo info(files.write(name, bytes));
        EXPECT_EQ(info.Format, vifRM) << name;
        EXPECT_EQ(info.Width, 320);
        EXPECT_DOUBLE_EQ(info.DurationExact, 12.5);
        EXPECT_EQ(info.Duration, 12);
        EXPECT_DOUBLE_EQ(info.FramesPerSecond, 25.0);
        EXPECT_EQ(info.AspectRatioStr, "4:3");
    }
}

} // namespace
} // namespace zarnic
