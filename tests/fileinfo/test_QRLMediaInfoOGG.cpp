/*
 * Checks the Ogg reader, TMediaInfoOGG, on streams built from pages in memory. page frames a body
 * as one Ogg page with lacing values, and pages spreads one long packet over several pages. The
 * Head helpers write the first packet of Vorbis, Opus, Speex and Theora streams, and comments
 * writes the tag packet that follows. read passes the bytes to ReadFromStream and checks its
 * result code: 0 on success and 65535 on refusal in these tests. The tests cover tags, the
 * duration from the last granule position, nominal and measured bit rates, picture size and frame
 * rate, packets across pages and refused input.
 */
#include "fileinfo/QRLMediaInfoOGG.h"

#include "ByteWriter.h"
#include "base/RegionalSettings.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using testing::ByteWriter;

// One Ogg page holding Body (at most 65024 bytes) with the given granule position.
std::string page(const std::string &Body, int64_t Granule = 0)
{
    ByteWriter w(false);
    const size_t full = Body.size() / 255;
    // Capture pattern, version 0, header type 0, granule, serial 1, sequence 0 and checksum 0,
    // then the lacing count: one per full 255 bytes plus a final one.
    w.text("OggS").u8(0).u8(0).u64(uint64_t(Granule)).u32(1).u32(0).u32(0).u8(uint32_t(full + 1));
    for (size_t i = 0; i < full; ++i)
        w.u8(255);
    // The final lacing value is the remainder, 0 when the body is a multiple of 255. A limit of
    // 255 values caps the body at 254 * 255 + 254 = 65024 bytes.
    w.u8(uint32_t(Body.size() % 255));
    return w.bytes() + Body;
}

// Several pages holding one packet that is longer than a page.
std::string pages(const std::string &Packet, size_t PerPage)
{
    std::string out;
    // Each slice goes to its own page with granule 0; the last slice may be shorter than PerPage.
    for (size_t at = 0; at < Packet.size(); at += PerPage)
        out += page(Packet.substr(at, PerPage));
    return out;
}

std::string comments(std::string_view Prefix, const std::vector<std::string> &Items)
{
    ByteWriter w(false);
    // Prefix, a 7-byte vendor string and the item count, then each item as its length and text.
    // The Speex case passes an empty prefix.
    w.text(Prefix).u32(7).text("hand v1").u32(uint32_t(Items.size()));
    for (const std::string &item : Items)
        w.u32(uint32_t(item.size())).text(item);
    return w.bytes();
}

std::string vorbisHead(uint8_t Channels, uint32_t Rate, int32_t Nominal)
{
    // Vorbis identification: version 0, channels, rate, maximum 0, nominal, minimum 0, a blocksize
    // byte and the framing flag.
    return ByteWriter(false)
        .text("\x01vorbis")
        .u32(0)
        .u8(Channels)
        .u32(Rate)
        .u32(0)
        .u32(uint32_t(Nominal))
        .u32(0)
        .u8(0xB8)
        .u8(1);
}

std::string opusHead(uint8_t Channels)
{
    // Version 1, channels, pre-skip 312, input rate 44100, gain 0 and mapping family 0.
    // GetSampleRate reports this input rate.
    return ByteWriter(false).text("OpusHead").u8(1).u8(Channels).u16(312).u32(44100).u16(0).u8(0);
}

std::string speexHead(uint32_t Rate, uint32_t Channels)
{
    ByteWriter w(false);
    // 8-byte signature, version text padded to 20 bytes, version ID, header size 80, rate, mode,
    // mode version and channels, zero-filled to 80 bytes.
    w.text("Speex   ").text("1.2.1").zeros(15).u32(1).u32(80).u32(Rate).u32(1).u32(4).u32(Channels);
    w.zeros(80 - w.size());
    return w.bytes();
}

std::string theoraHead(uint16_t Mbw, uint16_t Mbh, uint32_t PicW, uint32_t PicH)
{
    ByteWriter w;
    // Theora identification: signature, version 3.2.1 and the frame size in macroblocks.
    w.text("\x80theora").u8(3).u8(2).u8(1).u16(Mbw).u16(Mbh);
    // Picture width and height are 24-bit, written as a high byte and a low 16 bits, followed by
    // two offset bytes.
    w.u8(PicW >> 16).u16(PicW & 0xFFFF).u8(PicH >> 16).u16(PicH & 0xFFFF).u8(0).u8(0);
    // Frame rate 30000/1001, about 29.97; zeros pad the header to 42 bytes.
    w.u32(30000).u32(1001).zeros(42 - 30);
    return w.bytes();
}

TMediaInfoOGG read(const std::string &Bytes, int32_t ExpectedResult = 0)
{
    ByteSource source{std::string(Bytes)};
    TMediaInfoOGG info;
    EXPECT_EQ(info.ReadFromStream(source), ExpectedResult);
    return info;
}

TEST(MediaInfoOGG, VorbisTagsDurationAndNominalBitRate)
{
    const std::string picture(2048, '\x07');
    // "ARTIST" and "artist" are both kept as frames and "no equals sign" is dropped, which gives 5
    // frames. Artist takes the first value, "A".
    const std::string file =
        page(vorbisHead(2, 44100, 128000)) +
        page(comments("\x03vorbis", {"ARTIST=A", "artist=B", "no equals sign", "Title=Song",
                                     "TRACKNUMBER=4/9", "METADATA_BLOCK_PICTURE=" + picture})) +
        page(std::string(3000, 'a'), 220500) + page(std::string(100, 'b'), 441000);
    // An ID3v2 tag in front moves every page but changes nothing read.
    const std::string id3 = std::string("ID3\x03\0\0\0\0\0\x14", 10) + std::string(20, '\0');
    // The picture size text uses the regional decimal separator, so it is set to "," here and
    // restored to "." after the loop.
    RegionalSettings().DecimalSeparator = ",";
    for (const std::string &bytes : {file, id3 + file}) {
        SCOPED_TRACE(bytes.size());
        const TMediaInfoOGG info = read(bytes);
        EXPECT_TRUE(info.Valid);
        EXPECT_EQ(info.StreamKind, TMediaInfoOGG::kindVorbis);
        EXPECT_EQ(info.Artist, "A");
        EXPECT_EQ(info.Title, "Song");
        EXPECT_EQ(info.Track, "4/9");
        EXPECT_EQ(info.Vendor, "hand v1");
        EXPECT_EQ(info.Frames.size(), 5u);
        // 2048 bytes show as 2,00 KB.
        EXPECT_EQ(info.GetFrameText("metadata_block_picture"), "COVER ART BINARY 2,00 KB");
        // Last granule 441000 at 44100 Hz is 10 s, and the nominal 128000 bit/s gives BitRate 128.
        EXPECT_DOUBLE_EQ(info.GetDuration(), 10.0);
        EXPECT_EQ(info.BitRate, 128);
        EXPECT_EQ(info.GetSampleRate(), 44100);
        EXPECT_EQ(info.GetChannelMode(), aicStereo);
    }
    RegionalSettings().DecimalSeparator = ".";
}

TEST(MediaInfoOGG, OpusAndSpeexDurationsAndMeasuredBitRate)
{
    std::string opus = page(opusHead(6)) + page(comments("OpusTags", {"ALBUM=X"}));
    const size_t audioStart = opus.size();
    // One million bytes of audio pages over 62.5 seconds; the last page of 1000 bytes.
    const auto bodyFor = [](size_t PageSize) {
        // Finds the body size whose page, 27 header bytes plus body / 255 + 1 lacing values plus
        // the body, is exactly PageSize; the check fails if no size fits.
        size_t body = 0;
        while (28 + body / 255 + body < PageSize)
            ++body;
        EXPECT_EQ(28 + body / 255 + body, PageSize);
        return std::string(body, 'o');
    };
    // Each full page is 27 + 197 + 50000 = 50224 bytes. Pages are added while there is room left
    // for the 1000-byte last page, and then a filler page brings the audio to 999000 bytes.
    while (opus.size() - audioStart + 50224 < 1000000 - 1000)
        opus += page(std::string(50000, 'o'));
    opus += page(bodyFor(1000000 - 1000 - (opus.size() - audioStart)));
    // Granule 3000000 at Opus's 48 kHz is 62.5 s, with the pre-skip not taken off. 1000000 bytes *
    // 8 / 62.5 s is 128 kbit/s.
    opus += page(bodyFor(1000), 3000000);
    const TMediaInfoOGG o = read(opus);
    EXPECT_EQ(o.StreamKind, TMediaInfoOGG::kindOpus);
    EXPECT_EQ(o.Album, "X");
    EXPECT_DOUBLE_EQ(o.GetDuration(), 62.5);
    EXPECT_EQ(o.BitRate, 128);
    EXPECT_EQ(o.GetSampleRate(), 44100);
    EXPECT_EQ(o.GetChannelMode(), aicMultiChannel);

    // Speex comments carry no prefix, and granule 160000 at 16000 Hz is 10 s.
    const std::string speex = page(speexHead(16000, 1)) + page(comments("", {"GENRE=Talk"})) +
                              page(std::string(700, 's'), 160000);
    const TMediaInfoOGG s = read(speex);
    EXPECT_EQ(s.StreamKind, TMediaInfoOGG::kindSpeex);
    EXPECT_EQ(s.Genre, "Talk");
    EXPECT_DOUBLE_EQ(s.GetDuration(), 10.0);
    EXPECT_EQ(s.GetSampleRate(), 16000);
    EXPECT_EQ(s.GetChannelMode(), aicMono);
}

TEST(MediaInfoOGG, TheoraPictureSizeFrameRateAndNoDuration)
{
    // A picture of 318 x 238 inside frames of 20 x 15 macroblocks.
    const std::string file = page(theoraHead(20, 15, 318, 238)) + page(vorbisHead(2, 48000, 0)) +
                             page("\x81theora rest") + page(std::string(500, 'v'), 12345);
    // Read after a tagged stream: its texts do not carry over.
    TMediaInfoOGG info;
    // The first read fills Title, and the second read on the same object must clear it.
    ByteSource tagged{page(vorbisHead(2, 48000, 0)) + page(comments("\x03vorbis", {"TITLE=Old"}))};
    ASSERT_EQ(info.ReadFromStream(tagged), 0);
    EXPECT_EQ(info.Title, "Old");
    ByteSource theora{std::string(file)};
    ASSERT_EQ(info.ReadFromStream(theora), 0);
    EXPECT_EQ(info.Title, "");
    EXPECT_EQ(info.StreamKind, TMediaInfoOGG::kindTheora);
    // The picture size is reported, not the 320 x 240 macroblock frame.
    EXPECT_EQ(info.GetVideoWidth(), 318);
    EXPECT_EQ(info.GetVideoHeight(), 238);
    EXPECT_NEAR(info.GetFrameRate(), 29.97, 0.001);
    // With Theora, the duration and bit rate stay 0 although a page carries granule 12345.
    EXPECT_EQ(info.GetDuration(), 0.0);
    EXPECT_EQ(info.BitRate, 0);
    EXPECT_EQ(info.GetChannelMode(), aicMultiChannel);
}

TEST(MediaInfoOGG, CommentPacketsAcrossPagesAndShortOnes)
{
    const std::string longTitle = "TITLE=" + std::string(5000, 't');
    // The comment packet is split into 700-byte slices over many pages, and it must be joined to
    // reach ARTIST after the 5006-byte title item.
    const std::string spread = page(vorbisHead(1, 8000, 0)) +
                               pages(comments("\x03vorbis", {longTitle, "ARTIST=Far"}), 700) +
                               page(std::string(10, 'x'), 80000);
    const TMediaInfoOGG info = read(spread);
    EXPECT_EQ(info.Title.size(), 5000u);
    EXPECT_EQ(info.Artist, "Far");
    // 80000 at 8000 Hz gives 10 s.
    EXPECT_DOUBLE_EQ(info.GetDuration(), 10.0);
    // Without a nominal bit rate the audio bytes over the duration give it.
    EXPECT_EQ(info.BitRate, RoundEven32(double(spread.size() - info.AudioStart) / 10.0 / 125));

    // A packet that announces more than the file holds ends with what was there; a zero
    // duration leaves the bit rate at 0 and keeps the tags.
    std::string cut = comments("\x03vorbis", {"ALBUM=Kept", "TITLE=" + std::string(900, 'z')});
    // Removing 300 bytes cuts into the 906-byte TITLE item, whose declared length now runs past
    // the packet.
    cut.resize(cut.size() - 300);
    // A rate of 0 leaves the duration at 0.
    const TMediaInfoOGG shortInfo = read(page(vorbisHead(2, 0, 0)) + page(cut));
    EXPECT_TRUE(shortInfo.Valid);
    EXPECT_EQ(shortInfo.Album, "Kept");
    EXPECT_EQ(shortInfo.Title, "");
    EXPECT_EQ(shortInfo.GetDuration(), 0.0);
    EXPECT_EQ(shortInfo.BitRate, 0);
}

TEST(MediaInfoOGG, RefusedStreams)
{
    // Empty input, a RIFF header and an unknown first packet are each refused with 65535.
    read("", 65535);
    read("RIFF0000WAVEfmt ", 65535);
    read(page("unknown codec") + page("nothing"), 65535);
    // A page whose lacing values run past the end.
    read(std::string("OggS\0\0", 6) + std::string(20, '\0') + "\xff", 65535);
    TMediaInfoOGG missing;
    EXPECT_FALSE(missing.ReadFile("/nonexistent/file.ogg"));
}

} // namespace
} // namespace zarnic
