/*
 * Checks the MPEG and E-AC-3 readers against values ffprobe reported for fixture files, kept one
 * row per file in values.txt in the audio fixtures folder. references() parses that file into a
 * map keyed by file name, and each test looks its fixture up there. The MPEG test reads the ID3v2
 * tag first and gives its size to TMpegInfo as the place where frames begin. The E-AC-3 suite runs
 * once per case in kEac3Cases and reads each file through TAudioInfo.
 */
#include "fileinfo/QRLAudioInfo.h"
#include "fileinfo/QRLAudioInfoMP3.h"

#include "../common/RowPrinter.h"
#include "TestFiles.h"
#include "base/QRLBasic.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Values ffprobe reports: duration, channels, sample rate, bit rate, title|artist|album.
struct Reference
{
    double duration = 0;
    int32_t channels = 0, rate = 0, bitRate = 0;
    std::string title, artist, album;
};

const std::string kDir = std::string(ZARNIC_FIXTURES_DIR) + "/audio/";

// Each row is read as name, duration, channels, rate and bit rate, then the rest of the line as
// the tag column. A later row with the same name replaces the earlier one, and a file that cannot
// be opened yields an empty map.
std::map<std::string, Reference> references()
{
    std::map<std::string, Reference> result;
    std::ifstream values(kDir + "values.txt");
    std::string line;
    while (std::getline(values, line)) {
        std::istringstream row(line);
        std::string name, tags;
        Reference r;
        row >> name >> r.duration >> r.channels >> r.rate >> r.bitRate;
        // std::ws skips the blanks after the bit rate; getline then keeps the rest of the row, so
        // tag texts may hold spaces.
        std::getline(row >> std::ws, tags);
        testing::SplitReferenceTags(tags, r.title, r.artist, r.album);
        result[name] = r;
    }
    return result;
}

TEST(AudioFixtures, MpegFilesMatchFfprobe)
{
    const auto refs = references();
    ASSERT_FALSE(refs.empty());
    for (const char *name : {"cbr.mp3", "vbr.mp3", "tone.mp2"}) {
        SCOPED_TRACE(name);
        // at() throws when values.txt lacks the name, so a missing row fails the test instead of
        // comparing against zeros.
        const Reference &r = refs.at(name);
        const auto source = ByteSource::OpenFile(kDir + name);
        TID3v2Tag v2;
        const int32_t code = v2.ReadFromStream(*source);
        TMpegInfo mpeg;
        // The frame search starts behind the ID3v2 tag when there is one, and at byte 0 otherwise.
        ASSERT_EQ(mpeg.ReadFromStream(*source, v2.Exists ? v2.Size : 0), 0);
        EXPECT_EQ(mpeg.SampleRate, r.rate);
        // A reference count of 1 means mono; every other count is expected as stereo.
        EXPECT_EQ(mpeg.GetChannels(), r.channels == 1 ? aicMono : aicStereo);
        EXPECT_NEAR(mpeg.Duration, r.duration, 0.08);
        // A VBR file has no single bit rate to compare. BitRate is in kbit/s and ffprobe's value
        // in bit/s, hence the factor 1000.
        if (!mpeg.IsVBR) {
            EXPECT_EQ(mpeg.BitRate * 1000, r.bitRate);
        }
        // An empty reference title marks a file without an ID3v2 tag; the reader must then return
        // 9 and the tag checks are skipped.
        if (r.title.empty()) {
            EXPECT_EQ(code, 9);
            continue;
        }
        ASSERT_EQ(code, 0);
        // With a tag, the first frame must sit right after it.
        EXPECT_EQ(mpeg.FirstFramePosition, v2.Size);
        EXPECT_EQ(v2.GetTitle(), r.title);
        EXPECT_EQ(v2.GetArtist(), r.artist);
        EXPECT_EQ(v2.GetAlbum(), r.album);
    }
    const auto source = ByteSource::OpenFile(kDir + "cbr.mp3");
    TID3v1Tag v1;
    ASSERT_EQ(v1.ReadFromStream(*source), 0);
    // The fixed-width ID3v1 fields carry padding, so they are trimmed before comparing.
    EXPECT_EQ(TrimControlAndSpace(v1.Title), "Test Tone");
    EXPECT_EQ(TrimControlAndSpace(v1.Artist), "Zarnic Band");
}

// E-AC-3 keeps rate, channel mode and frame length where AC-3 has other fields; a mono or
// stereo stream read the AC-3 way shows as many channels, with no duration or bit rate.
struct Eac3Case
{
    const char *Tag;
    const char *Name;
    TAudioInfoChannels Channels;
};

class AudioFixturesEac3 : public ::testing::TestWithParam<Eac3Case>
{
};

TEST_P(AudioFixturesEac3, MatchesFfprobe)
{
    const Eac3Case &c = GetParam();
    // Each instance reads values.txt again, so a missing row fails only that case.
    const Reference r = references().at(c.Name);
    TAudioInfo info(kDir + c.Name);
    EXPECT_EQ(info.Format, aifAC3);
    EXPECT_EQ(info.Channels, c.Channels);
    EXPECT_EQ(info.SampleRate, r.rate);
    // ffprobe estimates the duration from the first frame's rate; the frames give it exactly.
    EXPECT_NEAR(info.DurationExact, r.duration, 0.002);
    // Only DurationExact carries the length here; Duration is expected to stay 0.
    EXPECT_EQ(info.Duration, 0);
    // BitRate is in kbit/s, so ffprobe's bit/s value is divided by 1000 and may differ by half a
    // unit.
    EXPECT_NEAR(info.BitRate, r.bitRate / 1000.0, 0.5);
}

const Eac3Case kEac3Cases[] = {
    {"Mono", "eac3_mono.eac3", aicMono},
    {"Stereo", "eac3_stereo.ec3", aicStereo},
    {"FivePointOne", "eac3_51.ac3", aicMultiChannel},
};

// The lambda turns each case's Tag into the instance name, such as
// Cases/AudioFixturesEac3.MatchesFfprobe/Mono.
INSTANTIATE_TEST_SUITE_P(Cases, AudioFixturesEac3, ::testing::ValuesIn(kEac3Cases),
                         [](const auto &info) { return std::string(info.param.Tag); });

} // namespace
} // namespace zarnic
