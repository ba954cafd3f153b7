/*
 * Tests TMediaInfoASF on ASF files built in memory. object wraps a payload in a GUID and a 64-bit
 * size, and asf places the objects inside a header object. fileProperties, audioStream,
 * videoStream, content and extended build the payloads the reader takes duration, stream and tag
 * values from. read wraps the bytes in a ByteSource and checks what ReadSource returns. The tests
 * cover tag precedence, stream validity rules, and truncated or foreign input.
 */
#include "fileinfo/QRLMediaInfoASF.h"

#include "ByteWriter.h"
#include "base/Utf8.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using testing::ByteWriter;

// GUIDs as text, turned by ASFGuidBytes into the 16 bytes stored in a file; the first test checks
// the byte order of the header GUID.
const std::string kHeader = ASFGuidBytes("75B22630-668E-11CF-A6D9-00AA0062CE6C");
const std::string kFileProperties = ASFGuidBytes("8CABDCA1-A947-11CF-8EE4-00C00C205365");
const std::string kStreamProperties = ASFGuidBytes("B7DC0791-A9B7-11CF-8EE6-00C00C205365");
const std::string kContent = ASFGuidBytes("75B22633-668E-11CF-A6D9-00AA0062CE6C");
const std::string kExtended = ASFGuidBytes("D2D0A440-E307-11D2-97F0-00A0C95EA850");
const std::string kAudio = ASFGuidBytes("F8699E40-5B4D-11CF-A8FD-00805F5C442B");
const std::string kVideo = ASFGuidBytes("BC19EFC0-5B4D-11CF-A8FD-00805F5C442B");

std::string object(const std::string &Guid, const std::string &Payload)
{
    // The size counts the 16-byte GUID and the 8-byte size field, so an empty payload gives 24.
    return ByteWriter(false).text(Guid).u64(24 + Payload.size()).bytes() + Payload;
}

std::string asf(const std::vector<std::string> &Objects, std::string Trailer = {})
{
    std::string body;
    for (const std::string &o : Objects)
        body += o;
    // Header object: GUID, size of 30 plus the objects, object count, then single bytes 1 and 2,
    // which makes 16+8+4+1+1 = 30 header bytes. Trailer goes after the header object and is not
    // counted in its size.
    return ByteWriter(false)
               .text(kHeader)
               .u64(30 + body.size())
               .u32(uint32_t(Objects.size()))
               .u8(1)
               .u8(2)
               .bytes() +
           body + Trailer;
}

// Writes UTF-16 code units through the false writer, followed by a terminating zero unit.
std::string wide(std::string_view Text)
{
    ByteWriter w(false);
    for (char16_t c : utf8::ToUtf16(Text))
        w.u16(c);
    return w.u16(0).bytes();
}

// Play is in 100-nanosecond units and Preroll in milliseconds: 1200000000 is 120 s, and
// subtracting 3000 ms gives the 117 s the first test expects. Play is written twice to fill the
// next field too, and 128000 is read as a bit rate of 128.
std::string fileProperties(uint64_t Play, uint64_t Preroll)
{
    return object(
        kFileProperties,
        ByteWriter(false).zeros(40).u64(Play).u64(Play).u64(Preroll).zeros(12).u32(128000));
}

// Stream-type GUID, 38 zero bytes, then format tag, channel count, sample rate and byte rate,
// padded with 8 zeros.
std::string audioStream(uint16_t Channels, uint32_t Rate, uint32_t ByteRate)
{
    return object(kStreamProperties, ByteWriter(false)
                                         .text(kAudio)
                                         .zeros(38)
                                         .u16(0x161)
                                         .u16(Channels)
                                         .u32(Rate)
                                         .u32(ByteRate)
                                         .zeros(8));
}

// After the video GUID and 38 zeros come width and height as 32-bit values, then 11 zeros.
std::string videoStream(uint32_t W, uint32_t H)
{
    return object(kStreamProperties,
                  ByteWriter(false).text(kVideo).zeros(38).u32(W).u32(H).zeros(11));
}

std::string content(std::string_view Title, std::string_view Author, std::string_view Comment)
{
    const std::string t = wide(Title), a = wide(Author), c = wide(Comment), r = wide("(c)");
    return object(kContent, ByteWriter(false)
                                .u16(uint32_t(t.size()))
                                .u16(uint32_t(a.size()))
                                .u16(uint32_t(r.size()))
                                .u16(uint32_t(c.size()))
                                .u16(0)
                                .text(t + a + r + c));
}

struct Descriptor
{
    std::string name;
    uint16_t type;
    std::string value; // bytes as stored
};

// A descriptor count, then for each descriptor: name length in bytes, UTF-16 name, value type,
// value length and raw value bytes.
std::string extended(const std::vector<Descriptor> &Items)
{
    ByteWriter w(false);
    w.u16(uint32_t(Items.size()));
    for (const Descriptor &d : Items) {
        const std::string name = wide(d.name);
        w.u16(uint32_t(name.size()))
            .text(name)
            .u16(d.type)
            .u16(uint32_t(d.value.size()))
            .text(d.value);
    }
    return object(kExtended, w);
}

TMediaInfoASF read(const std::string &Bytes, bool ExpectedResult = true)
{
    ByteSource source{std::string(Bytes)};
    TMediaInfoASF info;
    // This is EXPECT and not ASSERT, so on a mismatch the info is still returned for further
    // checks.
    EXPECT_EQ(info.ReadSource(source), ExpectedResult);
    return info;
}

TEST(MediaInfoASF, AudioValuesAndTags)
{
    EXPECT_EQ(kHeader.substr(0, 8), "\x30\x26\xB2\x75\x8E\x66\xCF\x11");
    const TMediaInfoASF info =
        read(asf({fileProperties(1200000000, 3000), audioStream(2, 44100, 16000),
                  content("Old Title", " Band ", "Notes"),
                  extended({{"WM/Title", 0, wide("New Title")},
                            {"WM/AlbumTitle", 0, wide("Record")},
                            {"wm/tracknumber", 3, ByteWriter(false).u32(5)},
                            {"WM/Year", 0, wide("1999")},
                            {"WM/Genre", 6, "\1\2"},
                            {"WM/PartOfSet", 0, wide("1/2")}})}));
    EXPECT_TRUE(info.Valid);
    EXPECT_DOUBLE_EQ(info.Duration, 117.0);
    EXPECT_EQ(info.BitRate, 128);
    EXPECT_EQ(info.SampleRate, 44100);
    EXPECT_EQ(info.GetChannelMode(), aicStereo);
    // The WM/Title descriptor replaces the title from the content object, and " Band " has its
    // spaces trimmed. The lower-case "wm/tracknumber" with a 32-bit value still sets the track,
    // while the type-6 genre leaves Genre empty.
    EXPECT_EQ(info.Title, "New Title");
    EXPECT_EQ(info.Artist, "Band");
    EXPECT_EQ(info.Album, "Record");
    EXPECT_EQ(info.TrackNumber, 5);
    EXPECT_EQ(info.Year, "1999");
    EXPECT_EQ(info.Genre, "");
    EXPECT_EQ(info.Comment, "Notes");
    EXPECT_EQ(info.DiscNumber, "1/2");
}

TEST(MediaInfoASF, TrackFallbackAndLongTitles)
{
    const TMediaInfoASF info = read(asf(
        {fileProperties(10000000, 0), audioStream(6, 48000, 24000),
         extended({{"WM/Track", 0, wide("3")}, {"WM/TITLE", 0, wide(std::string(300, 'x'))}})}));
    EXPECT_TRUE(info.Valid);
    EXPECT_EQ(info.GetChannelMode(), aicMultiChannel);
    // WM/Track supplies the track when there is no track-number descriptor, upper-case WM/TITLE is
    // still matched, and the 300-character title is cut to 250.
    EXPECT_EQ(info.TrackNumber, 3);
    EXPECT_EQ(info.Title, std::string(250, 'x'));
    EXPECT_DOUBLE_EQ(info.Duration, 1.0);
    // A preroll longer than the play duration gives no negative duration.
    EXPECT_EQ(read(asf({fileProperties(10000000, 5000), audioStream(1, 8000, 1000)})).Duration,
              0.0);
}

TEST(MediaInfoASF, ValidityOfStreams)
{
    // Four channels or a rate out of range: no values at all.
    for (const auto &[channels, rate] : {std::pair{4, 44100}, std::pair{2, 4000}}) {
        const TMediaInfoASF odd = read(
            asf({fileProperties(50000000, 0), audioStream(uint16_t(channels), uint32_t(rate), 1000),
                 content("T", "A", "C")}));
        // A rejected stream clears everything, including the tags from the content object.
        EXPECT_FALSE(odd.Valid);
        EXPECT_EQ(odd.Duration, 0.0);
        EXPECT_EQ(odd.Title, "");
    }
    // A video without sound keeps its picture size and duration.
    const TMediaInfoASF silent =
        read(asf({fileProperties(50000000, 0), videoStream(320, 240), content("T", "A", "C")}));
    EXPECT_TRUE(silent.Valid);
    EXPECT_EQ(silent.Width, 320);
    EXPECT_EQ(silent.Height, 240);
    EXPECT_DOUBLE_EQ(silent.Duration, 5.0);
    // Without an audio stream the channel mode stays unknown.
    EXPECT_EQ(silent.GetChannelMode(), aicUnknown);
    const TMediaInfoASF both =
        read(asf({fileProperties(50000000, 0), videoStream(64, 48), audioStream(1, 22050, 4000)}));
    EXPECT_TRUE(both.Valid);
    EXPECT_EQ(both.Width, 64);
    EXPECT_EQ(both.GetChannelMode(), aicMono);
}

TEST(MediaInfoASF, DamagedAndForeignFiles)
{
    // An object of size 0 ends the walk instead of repeating it.
    std::string zero = ByteWriter(false).text(kContent).u64(0).zeros(10);
    const TMediaInfoASF stopped =
        read(asf({audioStream(2, 44100, 16000), zero, fileProperties(90000000, 0)}));
    EXPECT_TRUE(stopped.Valid);
    EXPECT_EQ(stopped.Duration, 0.0);
    // An object that claims more than the header holds ends it too.
    std::string huge = ByteWriter(false).text(kContent).u64(1u << 30).zeros(10);
    EXPECT_TRUE(read(asf({audioStream(2, 44100, 16000), huge})).Valid);
    // A file that ends inside an object it reads, and files that are no ASF files.
    read(asf({audioStream(2, 44100, 16000)}).substr(0, 100), false);
    read(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'), false);
    read("", false);
    TMediaInfoASF missing;
    EXPECT_FALSE(missing.ReadFile("/nonexistent/file.wma"));
}

} // namespace
} // namespace zarnic
