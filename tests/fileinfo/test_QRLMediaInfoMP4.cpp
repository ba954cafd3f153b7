/*
 * Checks the MP4 reader, TMediaInfoMP4, in two ways: against fixture files listed in values.txt,
 * and against ISO base media files assembled byte by byte in memory. The helpers nest. box wraps
 * content in a size-and-type header, and the other helpers pass their output into one another to
 * build ftyp, moov, trak, mdia, minf, stbl, stsd and udta/meta trees, so each test writes only the
 * boxes that matter to it. readBytes feeds bytes through ReadSource with a ByteSource and expects
 * success, while the fixture tests go through ReadFile. The expectations cover duration rounding,
 * size and rotation, frame and bit rates, content kinds chosen by brand, sound settings,
 * iTunes-style tags, HEIF and CR3 images, and bounds on malformed sizes.
 */
#include "fileinfo/QRLMediaInfoMP4.h"

#include "ByteWriter.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace zarnic {
namespace {

using testing::ByteWriter;

// ZARNIC_FIXTURES_DIR must be defined when this file is compiled; every fixture is looked up in
// its media folder.
const std::string kMedia = std::string(ZARNIC_FIXTURES_DIR) + "/media/";

std::string box(std::string_view Type, const std::string &Content)
{
    // The size field counts the 8 header bytes too, so a box with 4 bytes of content declares 12.
    return ByteWriter().u32(uint32_t(Content.size() + 8)).text(Type).text(Content);
}

std::string ftyp(std::string_view Brand)
{
    // The minor version and compatible brands are the same for every call, so tests that vary the
    // brand vary only the major brand.
    return box("ftyp", ByteWriter().text(Brand).u32(0).text("isom").text("mp41"));
}

std::string mvhd(uint32_t Timescale, uint32_t Duration, bool Turned = false)
{
    ByteWriter out;
    // Version 0 layout: version/flags, creation and modification times, time scale, duration, then
    // rate and volume of 1.0 in fixed point and 10 reserved bytes. Seconds are Duration /
    // Timescale, so mvhd(1000, 60000) is 60 s.
    out.u32(0).u32(0).u32(0).u32(Timescale).u32(Duration).u32(0x10000).u16(0x100).zeros(10);
    // Matrix a b u c d v x y w; a quarter turn has b = 1 and c = -1.
    out.u32(Turned ? 0 : 0x10000).u32(Turned ? 0x10000 : 0).u32(0);
    out.u32(Turned ? 0xFFFF0000 : 0).u32(Turned ? 0 : 0x10000).u32(0).u32(0).u32(0).u32(0x40000000);
    // After the matrix come 24 bytes of pre-defined fields and the next track ID.
    out.zeros(24).u32(2);
    return box("mvhd", out);
}

std::string tkhd(uint16_t Width, uint16_t Height, uint16_t Volume, bool Turned = false)
{
    ByteWriter out;
    // Version 0 with flags 7, then creation, modification, track ID 1, a reserved word, duration
    // 0, 8 reserved bytes, layer, alternate group, volume and a reserved half-word. Sound tracks
    // in these tests pass volume 0x100 and a size of 0.
    out.u32(7).u32(0).u32(0).u32(1).u32(0).u32(0).zeros(8).u16(0).u16(0).u16(Volume).u16(0);
    out.u32(Turned ? 0 : 0x10000).u32(Turned ? 0x10000 : 0).u32(0);
    out.u32(Turned ? 0xFFFF0000 : 0).u32(Turned ? 0 : 0x10000).u32(0).u32(0).u32(0).u32(0x40000000);
    // Width and height are 16.16 fixed point, so 1920 is written as 1920 << 16. Turned writes the
    // same quarter-turn matrix as mvhd.
    out.u32(uint32_t(Width) << 16).u32(uint32_t(Height) << 16);
    return box("tkhd", out);
}

std::string audioEntry(uint16_t Channels, uint16_t Rate)
{
    ByteWriter entry;
    // Sound sample entry: 6 reserved bytes, data reference index 1, 8 bytes of version, revision
    // and vendor, channel count, sample size 16, two zero fields, then the rate as 16.16 with Rate
    // as its integer half. A Rate of 0 leaves the rate to the media header.
    entry.zeros(6).u16(1).zeros(8).u16(Channels).u16(16).u16(0).u16(0).u16(Rate).u16(0);
    // stsd carries version/flags and an entry count of 1 before its single mp4a entry.
    return box("stsd", ByteWriter().u32(0).u32(1).text(box("mp4a", entry)));
}

std::string stsz(uint32_t Count)
{
    // Version/flags, a uniform sample size of 0 and the sample count; no per-sample table follows.
    return box("stsz", ByteWriter().u32(0).u32(0).u32(Count));
}

std::string track(const std::string &Header, const std::string &Samples,
                  const std::string &MediaHeader = {})
{
    // No handler box is written. The optional media header goes first in mdia, and the sample
    // boxes sit in stbl.
    return box("trak", Header + box("mdia", MediaHeader + box("minf", box("stbl", Samples))));
}

std::string mdhd(uint32_t Timescale, bool Version1 = false)
{
    ByteWriter out;
    // Version 1 widens creation, modification and duration to 64 bits each, which moves the time
    // scale from the fourth word to the sixth. Both forms give a duration of 1000 units.
    if (Version1)
        out.u32(0x01000000).u32(0).u32(0).u32(0).u32(0).u32(Timescale).u32(0).u32(1000).u32(0);
    else
        out.u32(0).u32(0).u32(0).u32(Timescale).u32(1000).u32(0);
    return box("mdhd", out);
}

std::string ilstItem(std::string_view Type, uint32_t Indicator, const std::string &Payload)
{
    // The data box holds a type indicator, a 4-byte locale of 0 and the raw payload. The tests
    // pass 1 for text items and 0 for binary ones.
    const std::string data = ByteWriter().u32(Indicator).u32(0).text(Payload);
    return box(Type, box("data", data));
}

std::string metadata(const std::string &Items)
{
    // The handler declares the mdir type, followed by 13 zero bytes.
    const std::string handler = box("hdlr", ByteWriter().u32(0).u32(0).text("mdir").zeros(13));
    // meta has its own version/flags word before the handler and the ilst.
    return box("udta", box("meta", ByteWriter().u32(0).text(handler).text(box("ilst", Items))));
}

TMediaInfoMP4 readBytes(const std::string &Bytes, bool Metadata = true)
{
    TMediaInfoMP4 info;
    // Metadata=false lets a test compare against a read that skips tags.
    info.ReadMetaData = Metadata;
    // EXPECT rather than ASSERT, so a failed read still returns the info for the caller's checks.
    EXPECT_TRUE(info.ReadSource(std::make_unique<ByteSource>(Bytes)));
    return info;
}

TEST(MediaInfoMP4, FixturesMatchTheReferenceTools)
{
    // Each row holds name, duration, width, height, frames per second, channel count and sample
    // rate, then the tags.
    std::ifstream values(kMedia + "values.txt");
    std::string line;
    int files = 0;
    while (std::getline(values, line)) {
        std::istringstream row(line);
        std::string name, tags;
        double duration = 0, fps = 0;
        int32_t width, height, channels, rate;
        row >> name >> duration >> width >> height >> fps >> channels >> rate;
        // The rest of the row, after leading blanks, is the tag list in the order
        // Title|Artist|Album|Track|Year|Genre.
        std::getline(row >> std::ws, tags);
        SCOPED_TRACE(name);
        TMediaInfoMP4 info;
        ASSERT_TRUE(info.ReadFile(kMedia + name));
        // Duration may differ by 0.05 s and frame rate by 0.01, so small rounding differences
        // pass.
        EXPECT_NEAR(info.DurationExact, duration, 0.05);
        EXPECT_EQ(info.Width, width);
        EXPECT_EQ(info.Height, height);
        EXPECT_NEAR(info.VideoFramesPerSecond, fps, 0.01);
        // The plain channel count in the row is mapped through AudioChannelsFromCount before
        // comparing.
        EXPECT_EQ(info.AudioChannels, AudioChannelsFromCount(channels));
        EXPECT_EQ(info.AudioSampleRate, rate);
        const std::string read = info.Title + "|" + info.Artist + "|" + info.Album + "|" +
                                 info.Track + "|" + info.Year + "|" + info.Genre;
        // "-" stands for a tag the file does not have.
        std::string expected;
        std::istringstream fields(tags);
        int index = 0;
        for (std::string field; std::getline(fields, field, '|'); ++index)
            expected += (index ? "|" : "") + (field == "-" ? std::string() : field);
        EXPECT_EQ(read, expected);
        ++files;
    }
    // Five rows are expected. A missing values.txt leaves files at 0 and fails here.
    EXPECT_EQ(files, 5);
}

TEST(MediaInfoMP4, KindsOfFixtures)
{
    const struct {
        const char *name;
        const char *brand;
        int32_t kind;
        int32_t images;
    } cases[] = {{"video.mp4", "isom", 0, 0},
                 {"upright.mov", "qt  ", 0, 0},
                 {"tone.m4a", "M4A ", 1, 0},
                 {"voice.3gp", "3gp4", 1, 0},
                 {"still.heic", "heic", 2, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TMediaInfoMP4 info;
        ASSERT_TRUE(info.ReadFile(kMedia + c.name));
        EXPECT_EQ(info.MajorBrand, c.brand);
        EXPECT_EQ(info.ContentKind, c.kind);
        EXPECT_EQ(info.ImageCount, c.images);
        // Sound and video fixtures need a positive bit rate; the image passes with 0 or more.
        EXPECT_GT(info.Bitrate, c.kind == 2 ? -1 : 0);
    }
}

TEST(MediaInfoMP4, DurationsRoundHalvesToEven)
{
    const struct {
        uint32_t duration;
        double exact;
        int32_t rounded;
    } cases[] = {{61500, 61.5, 62}, {60500, 60.5, 60}, {999, 0.999, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.duration);
        const TMediaInfoMP4 info = readBytes(ftyp("mp42") + box("moov", mvhd(1000, c.duration)));
        EXPECT_DOUBLE_EQ(info.DurationExact, c.exact);
        EXPECT_EQ(info.Duration, c.rounded);
    }
}

TEST(MediaInfoMP4, VideoTrackSizeRotationRateAndBitrate)
{
    const std::string moov =
        box("moov", mvhd(1000, 60000) + track(tkhd(1920, 1080, 0, true), stsz(1500)));
    // Only the box header of the media data is present: its size still counts.
    const std::string mdat = ByteWriter().u32(7500008).text("mdat").zeros(16);
    const TMediaInfoMP4 info = readBytes(ftyp("isom") + moov + mdat);
    // The track header says 1920 x 1080 with the quarter-turn matrix, so the reported sizes come
    // out swapped.
    EXPECT_EQ(info.Width, 1080);
    EXPECT_EQ(info.Height, 1920);
    // 1500 samples over 60000/1000 = 60 s gives 25 frames per second.
    EXPECT_DOUBLE_EQ(info.VideoFramesPerSecond, 25.0);
    EXPECT_EQ(info.Bitrate, 1000);
    EXPECT_EQ(info.ContentKind, 0);
}

TEST(MediaInfoMP4, MediaDataSizes)
{
    const std::string moov = box("moov", mvhd(1, 8));
    // Size 0: the media data run to the end of the file (8000 bytes in 8 s: 8 kbit/s).
    const std::string toEnd = ByteWriter().u32(0).text("mdat").zeros(8000);
    EXPECT_EQ(readBytes(ftyp("isom") + moov + toEnd).Bitrate, 8);
    // A size below a box header ends the walk and adds nothing.
    const std::string tiny = ByteWriter().u32(4).text("mdat").zeros(40);
    TMediaInfoMP4 info = readBytes(ftyp("isom") + moov + tiny);
    // The too-small mdat leaves the bit rate at 0, while the duration from mvhd(1, 8) is still 8
    // s.
    EXPECT_EQ(info.Bitrate, 0);
    EXPECT_EQ(info.Duration, 8);
}

TEST(MediaInfoMP4, BrandsChooseTheContentKind)
{
    const struct {
        const char *brand;
        bool accepted;
        int32_t kind;
    } cases[] = {{"M4A ", true, 1}, {"isom", true, 0}, {"3gp5", true, 0}, {"dash", true, 1},
                 {"mif1", true, 2}, {"avif", true, 2}, {"abcd", false, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.brand);
        TMediaInfoMP4 info;
        // The file holds only ftyp and a free box, so the brand alone sets the kind here.
        EXPECT_EQ(info.ReadSource(std::make_unique<ByteSource>(ftyp(c.brand) + box("free", "1234"))),
                  c.accepted);
        EXPECT_EQ(info.ContentKind, c.kind);
        EXPECT_EQ(info.MajorBrand, c.brand);
    }
    TMediaInfoMP4 notIso;
    // A file starting with moov instead of ftyp is refused.
    EXPECT_FALSE(notIso.ReadSource(std::make_unique<ByteSource>(box("moov", std::string(40, 'x')))));
    EXPECT_FALSE(notIso.ReadFile(kMedia + "missing.mp4"));
}

TEST(MediaInfoMP4, SoundOnlyFilesAndChannels)
{
    // 48000 fits in 16 bits, so the mask keeps it whole. Six channels map to aicMultiChannel.
    const std::string sound = track(tkhd(0, 0, 0x100), audioEntry(6, 48000 & 0xFFFF));
    // With only a sound track, brand "qt  " gives kind 1, while the upright.mov fixture with the
    // same brand gives 0.
    const TMediaInfoMP4 info = readBytes(ftyp("qt  ") + box("moov", mvhd(600, 1200) + sound));
    EXPECT_EQ(info.ContentKind, 1);
    EXPECT_EQ(info.AudioChannels, aicMultiChannel);
    EXPECT_EQ(info.AudioSampleRate, 48000);
}

// The sample entry's 16.16 rate cannot hold 96 kHz and more; writers leave it 0 and the
// track's media header time scale gives the rate.
TEST(MediaInfoMP4, SampleRatesAboveTheEntryFieldComeFromTheMediaHeader)
{
    struct Row
    {
        const char *Tag;
        std::string Tracks;
        int32_t Rate;
    };
    const std::string sound = tkhd(0, 0, 0x100);
    const std::string video = tkhd(640, 480, 0);
    // A nonzero entry rate wins over the media header's 88200. With neither source the rate stays
    // 0, and a version 1 header is read at its shifted offset.
    const Row rows[] = {
        {"Rate96k", track(sound, audioEntry(2, 0), mdhd(96000)), 96000},
        {"Rate192kVersion1", track(sound, audioEntry(2, 0), mdhd(192000, true)), 192000},
        {"EntryRateWins", track(sound, audioEntry(2, 44100), mdhd(88200)), 44100},
        {"NoMediaHeader", track(sound, audioEntry(2, 0)), 0},
        // A video track's time scale does not pass to the sound track after it.
        {"OwnTrackOnly", track(video, stsz(1), mdhd(90000)) + track(sound, audioEntry(2, 0)), 0},
    };
    for (const Row &row : rows) {
        const TMediaInfoMP4 info =
            readBytes(ftyp("M4A ") + box("moov", mvhd(600, 1200) + row.Tracks));
        // The row tag names the failing case in the message.
        EXPECT_EQ(info.AudioSampleRate, row.Rate) << row.Tag;
    }
}

TEST(MediaInfoMP4, MetadataItems)
{
    // trkn is a zero half-word, track 3, total 12 and a zero pad, read as "3/12". disk has disc 1
    // and total 0, read as "1" with no total. gnre 18 reads as "Rock".
    const std::string items =
        ilstItem("\xA9nam", 1, "Song") + ilstItem("\xA9" "ART", 1, "Singer") +
        ilstItem("trkn", 0, ByteWriter().u16(0).u16(3).u16(12).u16(0)) +
        ilstItem("disk", 0, ByteWriter().u16(0).u16(1).u16(0)) + ilstItem("gnre", 0, ByteWriter().u16(18));
    const std::string file = ftyp("M4A ") + box("moov", mvhd(1000, 5000) + metadata(items));
    const TMediaInfoMP4 info = readBytes(file);
    EXPECT_EQ(info.Title, "Song");
    EXPECT_EQ(info.Artist, "Singer");
    EXPECT_EQ(info.Track, "3/12");
    EXPECT_EQ(info.DiscNumber, "1");
    EXPECT_EQ(info.Genre, "Rock");
    // The same bytes with ReadMetaData off leave Title empty.
    EXPECT_EQ(readBytes(file, false).Title, "");
    // 0 and 81 give empty text and 80 gives a name, pinning both ends of the range.
    EXPECT_EQ(GenreIndexToText(0), "");
    EXPECT_EQ(GenreIndexToText(80), "Hard Rock");
    EXPECT_EQ(GenreIndexToText(81), "");

    // An item of size 0 ends the list instead of being read again and again.
    const std::string stuck = ByteWriter().u32(0).text("\xA9" "alb").zeros(40);
    const TMediaInfoMP4 ended =
        readBytes(ftyp("M4A ") + box("moov", metadata(ilstItem("\xA9nam", 1, "First") + stuck)));
    EXPECT_EQ(ended.Title, "First");
}

TEST(MediaInfoMP4, HeifAndCanonRawImages)
{
    const auto ispe = [](uint32_t W, uint32_t H) {
        // ispe carries version/flags, then width and height.
        return box("ispe", ByteWriter().u32(0).u32(W).u32(H));
    };
    // pixi: version/flags, 3 channels and 8 bits each. The expected ColorDepth of 24 is their sum.
    const std::string pixi = box("pixi", ByteWriter().u32(0).u8(3).u8(8).u8(8).u8(8));
    const std::string meta = box(
        "meta", ByteWriter().u32(0).text(box("iprp", box("ipco", ispe(4032, 3024) + ispe(320, 240) + pixi))));
    // The meta box sits at top level, not inside moov, with the image properties in iprp/ipco.
    const TMediaInfoMP4 heic = readBytes(ftyp("heic") + meta + box("mdat", "12345678"));
    // The first ispe, 4032 x 3024, gives the size, and the two ispe boxes give ImageCount 2.
    EXPECT_EQ(heic.Width, 4032);
    EXPECT_EQ(heic.Height, 3024);
    EXPECT_EQ(heic.ImageCount, 2);
    EXPECT_EQ(heic.ColorDepth, 24);

    ByteWriter craw;
    // CRAW entry laid out like a visual sample entry: reserved bytes, data reference 1, 16
    // pre-defined bytes, width 6000, height 4000, resolutions 72 in 16.16, data size 0 and frame
    // count 1.
    craw.zeros(6).u16(1).zeros(16).u16(6000).u16(4000).u32(72 << 16).u32(72 << 16).u32(0).u16(1);
    // 32 bytes of compressor name, then depth 14, which becomes ColorDepth, and a pre-defined -1.
    craw.zeros(32).u16(14).u16(0xFFFF);
    const std::string stsd = box("stsd", ByteWriter().u32(0).u32(1).text(box("CRAW", craw)));
    // Three image tracks of falling size give ImageCount 3.
    const std::string tracks = track(tkhd(6000, 4000, 0), stsd + stsz(1)) +
                               track(tkhd(1620, 1080, 0), stsz(1)) + track(tkhd(160, 120, 0), stsz(1));
    const TMediaInfoMP4 cr3 = readBytes(ftyp("crx ") + box("moov", mvhd(1, 1) + tracks));
    EXPECT_EQ(cr3.ImageCount, 3);
    EXPECT_EQ(cr3.ResolutionX, 72);
    EXPECT_EQ(cr3.ResolutionY, 72);
    EXPECT_EQ(cr3.ColorDepth, 14);
}

TEST(MediaInfoMP4, ManyTracksReadInLinearTime)
{
    std::string tracks;
    // 20000 tracks of 16 x 16 with one sample each. Width and VideoSampleCount stay those of a
    // single track rather than sums.
    for (int i = 0; i < 20000; ++i)
        tracks += track(tkhd(16, 16, 0), stsz(1));
    const TMediaInfoMP4 info = readBytes(ftyp("isom") + box("moov", mvhd(1, 10) + tracks));
    EXPECT_EQ(info.Width, 16);
    EXPECT_EQ(info.VideoSampleCount, 1u);
}

} // namespace
} // namespace zarnic
