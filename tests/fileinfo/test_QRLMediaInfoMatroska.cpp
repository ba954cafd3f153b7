/*
 * Checks the Matroska reader, TMediaInfoMatroska, and its EBML element header decoder on files
 * built in memory with the EbmlBuilder helpers. segment, info, videoEntry, audioEntry, simpleTag
 * and tag wrap one another as EBML elements under their Matroska IDs. padded appends a Void
 * element so the last real element is not lost to the walk's tail rule. Read feeds the bytes
 * through ReadSource and keeps the result flag beside the reader. The tests cover tracks, duration
 * coding with and without a time-code scale, tags chosen by target type, the size forms, unknown
 * sizes, oversized children, deep nesting and damaged input.
 */
#include "fileinfo/QRLMediaInfoMatroska.h"

#include "fileinfo/ByteSource.h"
#include "EbmlBuilder.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using namespace zarnic::testing;

std::string segment(const std::string &Children)
{
    // The EBML header comes first, and the Segment element holds every child.
    return ebmlHeader() + ebml(0x18538067, Children);
}

std::string info(double RawDuration, uint64_t Scale = 0)
{
    // The scale element is written only when nonzero, so a case can rely on the default scale.
    // Duration is an 8-byte float in units of the scale.
    return ebml(0x1549A966, (Scale != 0 ? ebmlUInt(0x2AD7B1, Scale) : std::string()) +
                                ebmlDouble(0x4489, RawDuration));
}

std::string videoEntry(uint32_t W, uint32_t H)
{
    // TrackEntry with track type 1 and a Video element giving pixel width and height.
    return ebml(0xAE, ebmlUInt(0x83, 1) + ebml(0xE0, ebmlUInt(0xB0, W) + ebmlUInt(0xBA, H)));
}

std::string audioEntry(double Rate, uint32_t Channels)
{
    // Track type 2 with an Audio element holding the rate as a float and the channel count.
    return ebml(0xAE, ebmlUInt(0x83, 2) +
                          ebml(0xE1, ebmlDouble(0xB5, Rate) + ebmlUInt(0x9F, Channels)));
}

std::string simpleTag(const std::string &Name, const std::string &Value)
{
    // A SimpleTag holds its name and string value as two child elements.
    return ebml(0x67C8, ebml(0x45A3, Name) + ebml(0x4487, Value));
}

std::string tag(int TargetType, const std::string &SimpleTags)
{
    // A negative TargetType leaves out Targets, so the Tag carries only simple tags.
    return ebml(0x7373, (TargetType >= 0 ? ebml(0x63C0, ebmlUInt(0x68CA, uint64_t(TargetType)))
                                         : std::string()) +
                            SimpleTags);
}

// Pads so that a walk's "9 bytes must follow" rule never hides the last element.
std::string padded(std::string Bytes)
{
    return Bytes + ebml(0xEC, std::string(16, '\0'));
}

struct Read
{
    TMediaInfoMatroska mkv;
    // ok is kept apart from the reader, so tests can still check fields after a failed read.
    bool ok = false;
    explicit Read(const std::string &Bytes, bool Meta = true)
    {
        mkv.ReadMetaData = Meta;
        ok = mkv.ReadSource(std::make_unique<ByteSource>(Bytes));
    }
};

TEST(MediaInfoMatroska, TracksDurationAndBitRate)
{
    // 1000010 bytes of cluster data over 8 s: 1000010 * 8 / 8 / 1000 rounds to 1000 kbit/s.
    const std::string cluster = ebml(0x1F43B675, std::string(1000010, '\0'));
    // info(8000.0) with no scale is 8000 units at the default scale, giving 8 s.
    Read r(padded(segment(info(8000.0) + ebml(0x1654AE6B, videoEntry(320, 240) +
                                                               audioEntry(48000.0, 6)) +
                          cluster)));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.mkv.Width, 320);
    EXPECT_EQ(r.mkv.Height, 240);
    EXPECT_EQ(r.mkv.AudioSampleRate, 48000);
    EXPECT_EQ(r.mkv.AudioChannels, aicMultiChannel);
    EXPECT_EQ(r.mkv.ContentKind, 0);
    EXPECT_DOUBLE_EQ(r.mkv.DurationExact, 8.0);
    EXPECT_EQ(r.mkv.Bitrate, 1000);

    // There is no Info, so there is no duration and the bit rate stays 0. A channel count of 0
    // gives aicUnknown, and a sound track alone gives kind 1.
    Read audio(padded(segment(ebml(0x1654AE6B, audioEntry(44100.0, 0)))));
    EXPECT_EQ(audio.mkv.ContentKind, 1);
    EXPECT_EQ(audio.mkv.AudioChannels, aicUnknown);
    EXPECT_EQ(audio.mkv.Bitrate, 0);
    // No tracks at all gives ContentKind 3.
    Read none(padded(segment(info(10.0))));
    EXPECT_EQ(none.mkv.ContentKind, 3);
}

TEST(MediaInfoMatroska, DurationCoding)
{
    struct Case
    {
        std::string info;
        double exact;
        int32_t whole;
    } cases[] = {
        {info(5025.0, 1000000), 5.025, 5},
        {info(5025.0), 5.025, 5},
        {info(2500.0, 1000000), 2.5, 2},
        {info(60.0, 1000000000), 60.0, 60},
        {ebml(0x1549A966, ebmlSingle(0x4489, 1500.0f)), 1.5, 2},
        {ebml(0x1549A966, ebml(0x4489, std::string("\x40\x00", 2))), 0.0, 0},
    };
    // 5025 at scale 1000000 is 5.025 s, and leaving the scale out gives the same result. 2500
    // gives 2.5, rounded to even 2. 60 at scale 1e9 is 60 s. A 4-byte float 1500 gives 1.5,
    // rounded to 2. A 2-byte duration reads as 0.
    for (const Case &c : cases) {
        Read r(padded(segment(c.info)));
        EXPECT_TRUE(r.ok);
        EXPECT_NEAR(r.mkv.DurationExact, c.exact, 1e-9);
        EXPECT_EQ(r.mkv.Duration, c.whole);
    }
}

TEST(MediaInfoMatroska, SimpleTagsByTargetType)
{
    // Level 30 fills Title and Track from PART_NUMBER; level 50 fills Album, DiscNumber, Artist
    // and Genre. The same tag names land in different fields by level.
    const std::string tags = ebml(
        0x1254C367, tag(30, simpleTag("TITLE", "Song") + simpleTag("PART_NUMBER", "3")) +
                        tag(50, simpleTag("TITLE", "Record") + simpleTag("PART_NUMBER", "2") +
                                    simpleTag("ARTIST", "Band") + simpleTag("GENRE", "Jazz")) +
                        tag(-1, simpleTag("TITLE", "Ignored") + simpleTag("COMMENT", "Note") +
                                    simpleTag("DATE_RECORDED", "1999")) +
                        tag(30, simpleTag("title", "lower")));
    Read r(padded(segment(tags)));
    // Title stays "Song" although a TITLE without Targets and a lowercase "title" at level 30 come
    // later. COMMENT and DATE_RECORDED from the Tag without Targets are still read.
    EXPECT_EQ(r.mkv.Title, "Song");
    EXPECT_EQ(r.mkv.Track, "3");
    EXPECT_EQ(r.mkv.Album, "Record");
    EXPECT_EQ(r.mkv.DiscNumber, "2");
    EXPECT_EQ(r.mkv.Artist, "Band");
    EXPECT_EQ(r.mkv.Genre, "Jazz");
    EXPECT_EQ(r.mkv.Comment, "Note");
    EXPECT_EQ(r.mkv.Year, "1999");

    // With metadata off, no tag field is set.
    Read off(padded(segment(tags)), false);
    EXPECT_EQ(off.mkv.Title, "");
    EXPECT_EQ(off.mkv.Artist, "");
}

TEST(MediaInfoMatroska, SizeCoding)
{
    struct Case
    {
        std::string bytes;
        uint64_t size;
        int64_t dataStart;
        bool unknown;
    } cases[] = {
        {std::string("\xEC\x01\x00\x00\x00\x00\x00\x01\x00", 9), 256, 9, false},
        {std::string("\xEC\x09\x00\x00\x00\x00", 6), 4294967296, 6, false},
        {std::string("\xEC\x81", 2), 1, 2, false},
        {std::string("\xEC\xFF", 2), 127, 2, true},
        {std::string("\xEC\x00\x00\x00\x00\x00\x00\x00\x00", 9), 0, 9, false},
        {std::string("\x1A\x45\xDF\xA3\x40\x02", 6), 2, 6, false},
    };
    // 0x81 is a one-byte size of 1. 0xFF, with all value bits set, marks an unknown size and reads
    // as 127. 0x09 starts a 5-byte size holding 1 << 32. A first size byte of 0 still takes 8
    // bytes and gives 0. The last row uses a four-byte ID with a 2-byte size of 2.
    for (const Case &c : cases) {
        // Eight zero bytes are appended so the decoder can read ahead past short inputs.
        ByteSource source{c.bytes + std::string(8, '\0')};
        TEbmlElement e;
        ASSERT_TRUE(ReadEbmlElementHeader(source, 0, e));
        EXPECT_EQ(e.Size, c.size);
        EXPECT_EQ(e.DataStart, c.dataStart);
        EXPECT_EQ(e.UnknownSize, c.unknown);
    }
    ByteSource idTooLong{std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x81\x00", 11)};
    TEbmlElement e;
    // A first ID byte of 0 reads as Id 0, and the header still ends at offset 10.
    ASSERT_TRUE(ReadEbmlElementHeader(idTooLong, 0, e));
    EXPECT_EQ(e.Id, 0u);
    EXPECT_EQ(e.DataStart, 10);
    ByteSource cut{std::string("\x1A\x45", 2)};
    // Two bytes are too few for any header, so the decode fails.
    EXPECT_FALSE(ReadEbmlElementHeader(cut, 0, e));
}

// A segment and a cluster may leave their size open; the tags after such a cluster are read
// and the cluster's bytes count for the bit rate.
TEST(MediaInfoMatroska, UnknownSizesWhereAllowed)
{
    // Cluster content: a time code element and a 4000-byte block.
    const std::string clusterData =
        ebmlUInt(0xE7, 0) + ebml(0xA3, std::string(4000, '\x11'));
    const std::string bytes = padded(
        ebmlHeader() +
        ebmlUnknown(0x18538067, info(1000.0, 1000000) +
                                    ebml(0x1654AE6B, videoEntry(64, 48)) +
                                    ebmlUnknown(0x1F43B675, clusterData) +
                                    ebml(0x1254C367, tag(30, simpleTag("TITLE", "Live")))));
    // Segment and Cluster are written with unknown sizes, and the Tags after the cluster must
    // still be found.
    Read r(bytes);
    EXPECT_EQ(r.mkv.Width, 64);
    EXPECT_EQ(r.mkv.Title, "Live");
    // Duration 1000 at scale 1000000 is 1 s, so the bit rate is bytes * 8 / 1000 kbit/s. The
    // counted bytes are the cluster content less 10.
    EXPECT_EQ(r.mkv.Bitrate, RoundEven32(double(clusterData.size() - 10) * 8 / 1000));
}

// An element claiming more than its parent holds ends that level, not the whole walk; an
// unknown size on any other element is no licence to read past the parent.
TEST(MediaInfoMatroska, OversizedChildrenAndDeepNesting)
{
    const std::string tracks = ebml(0x1654AE6B, videoEntry(640, 360));
    // Info's data: the duration, then a child whose size runs past Info's end.
    std::string info2 = ebmlDouble(0x4489, 3000.0) + "\xEC\x90";
    // Info's size covers info2 alone, so the Void's claimed 16 bytes run past Info's end. The
    // duration still gives 3 s, and the Tracks after it still give 640.
    const std::string infoElem = ebmlId(0x1549A966) + ebmlSize(info2.size()) + info2;
    Read r(padded(segment(infoElem + tracks)));
    EXPECT_EQ(r.mkv.Duration, 3);
    EXPECT_EQ(r.mkv.Width, 640);

    // Simple tags nested far deeper than any file needs.
    std::string nested = simpleTag("ARTIST", "Deep");
    // 5000 SimpleTag levels around the ARTIST tag. The read succeeds but the tag is not reached,
    // while one extra level below is.
    for (int i = 0; i < 5000; ++i)
        nested = ebml(0x67C8, nested);
    Read deep(padded(segment(ebml(0x1254C367, ebml(0x7373, nested)))));
    EXPECT_TRUE(deep.ok);
    EXPECT_EQ(deep.mkv.Artist, "");
    Read shallow(padded(segment(ebml(0x1254C367, ebml(0x7373, ebml(0x67C8, simpleTag("ARTIST", "Near")))))));
    EXPECT_EQ(shallow.mkv.Artist, "Near");
}

TEST(MediaInfoMatroska, ForeignShortAndMissingFiles)
{
    // 23 bytes are refused.
    Read shortData(std::string(23, '\x1A'));
    EXPECT_FALSE(shortData.ok);
    // Without the EBML ID the walk starts at offset 4 and finds what matches there.
    Read foreign(padded("RIFF" + ebml(0x1654AE6B, videoEntry(10, 20))));
    EXPECT_TRUE(foreign.ok);
    EXPECT_EQ(foreign.mkv.Width, 10);
    // Cut inside the track list: what came before stays.
    const std::string whole = segment(info(4000.0, 1000000) + ebml(0x1654AE6B, videoEntry(99, 77)));
    // The last 3 bytes are cut from the track list, and the Info before it still gives 4 s.
    Read cut(whole.substr(0, whole.size() - 3));
    EXPECT_TRUE(cut.ok);
    EXPECT_EQ(cut.mkv.Duration, 4);

    TMediaInfoMatroska mkv;
    EXPECT_FALSE(mkv.ReadFile("/nonexistent/file.mkv"));
}

} // namespace
} // namespace zarnic
