#include "fileinfo/QRLAudioInfoMP3.h"

#include "TestFiles.h"
#include "base/QRLBasic.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace zarnic {
namespace {

// Values ffprobe reports: duration, channels, sample rate, bit rate, title|artist|album.
struct Reference
{
    double duration = 0;
    int32_t channels = 0, rate = 0, bitRate = 0;
    std::string title, artist, album;
};

const std::string kDir = std::string(ZARNIC_FIXTURES_DIR) + "/audio/";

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
        const Reference &r = refs.at(name);
        const auto source = ByteSource::OpenFile(kDir + name);
        TID3v2Tag v2;
        const int32_t code = v2.ReadFromStream(*source);
        TMpegInfo mpeg;
        ASSERT_EQ(mpeg.ReadFromStream(*source, v2.Exists ? v2.Size : 0), 0);
        EXPECT_EQ(mpeg.SampleRate, r.rate);
        EXPECT_EQ(mpeg.GetChannels(), r.channels == 1 ? aicMono : aicStereo);
        EXPECT_NEAR(mpeg.Duration, r.duration, 0.08);
        if (!mpeg.IsVBR) {
            EXPECT_EQ(mpeg.BitRate * 1000, r.bitRate);
        }
        if (r.title.empty()) {
            EXPECT_EQ(code, 9);
            continue;
        }
        ASSERT_EQ(code, 0);
        EXPECT_EQ(mpeg.FirstFramePosition, v2.Size);
        EXPECT_EQ(v2.GetTitle(), r.title);
        EXPECT_EQ(v2.GetArtist(), r.artist);
        EXPECT_EQ(v2.GetAlbum(), r.album);
    }
    const auto source = ByteSource::OpenFile(kDir + "cbr.mp3");
    TID3v1Tag v1;
    ASSERT_EQ(v1.ReadFromStream(*source), 0);
    EXPECT_EQ(TrimControlAndSpace(v1.Title), "Test Tone");
    EXPECT_EQ(TrimControlAndSpace(v1.Artist), "Zarnic Band");
}

} // namespace
} // namespace zarnic
