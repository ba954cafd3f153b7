/*
 * Compares the ASF and Ogg readers with ffprobe values for the files in the streams fixtures
 * folder. references() reads values.txt in line order into a vector. Names containing ".w" go to
 * TMediaInfoASF, the rest to TMediaInfoOGG. Ogg files are split further by StreamKind: Theora is
 * checked for picture size, zero duration and frame rate, and the audio kinds for duration,
 * channel mode, bit rate and sample rate.
 */
#include "fileinfo/QRLMediaInfoASF.h"
#include "fileinfo/QRLMediaInfoOGG.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zarnic {
namespace {

// Values ffprobe reports: duration, width, height, channels, sample rate, title|artist|album.
struct Reference
{
    std::string name;
    double duration = 0;
    int32_t width = 0, height = 0, channels = 0, rate = 0;
    std::string title, artist, album;
};

std::vector<Reference> references(const std::string &Dir)
{
    std::vector<Reference> result;
    std::ifstream values(Dir + "values.txt");
    std::string line;
    while (std::getline(values, line)) {
        std::istringstream row(line);
        Reference r;
        std::string tags;
        // Fields come in the order the Reference members list them; the tag column is the rest of
        // the row.
        row >> r.name >> r.duration >> r.width >> r.height >> r.channels >> r.rate;
        std::getline(row >> std::ws, tags);
        testing::SplitReferenceTags(tags, r.title, r.artist, r.album);
        result.push_back(r);
    }
    return result;
}

TEST(OggAsfFixtures, ValuesMatchFfprobe)
{
    const std::string dir = std::string(ZARNIC_FIXTURES_DIR) + "/streams/";
    const std::vector<Reference> refs = references(dir);
    // Seven rows are expected, so a lost or added line in values.txt shows here.
    EXPECT_EQ(refs.size(), 7u);
    for (const Reference &r : refs) {
        SCOPED_TRACE(r.name);
        const std::string path = dir + r.name;
        // Any name containing ".w", such as a .wma or .wmv file, is read as ASF.
        if (r.name.find(".w") != std::string::npos) {
            TMediaInfoASF asf;
            EXPECT_TRUE(asf.ReadFile(path));
            EXPECT_TRUE(asf.Valid);
            // The play duration less the preroll; ffprobe also counts the last packet.
            EXPECT_NEAR(asf.Duration, r.duration, 0.1);
            EXPECT_EQ(asf.Width, r.width);
            EXPECT_EQ(asf.Height, r.height);
            EXPECT_EQ(asf.Channels, r.channels);
            EXPECT_EQ(asf.SampleRate, r.rate);
            EXPECT_EQ(asf.Title, r.title);
            EXPECT_EQ(asf.Artist, r.artist);
            EXPECT_EQ(asf.Album, r.album);
            continue;
        }
        TMediaInfoOGG ogg;
        EXPECT_TRUE(ogg.ReadFile(path));
        EXPECT_EQ(ogg.FileName, path);
        EXPECT_EQ(ogg.GetVideoWidth(), r.width);
        EXPECT_EQ(ogg.GetVideoHeight(), r.height);
        EXPECT_EQ(ogg.Title, r.title);
        EXPECT_EQ(ogg.Artist, r.artist);
        EXPECT_EQ(ogg.Album, r.album);
        if (ogg.StreamKind == TMediaInfoOGG::kindTheora) {
            // The Theora reader gives no duration; only the 25 frames per second are checked.
            EXPECT_EQ(ogg.GetDuration(), 0.0);
            EXPECT_DOUBLE_EQ(ogg.GetFrameRate(), 25.0);
            continue;
        }
        EXPECT_NEAR(ogg.GetDuration(), r.duration, 0.02);
        // AudioChannelsFromCount turns ffprobe's count into the channel-mode enum, so both sides
        // compare as enum values.
        EXPECT_EQ(ogg.GetChannelMode(), AudioChannelsFromCount(r.channels));
        EXPECT_GT(ogg.BitRate, 0);
        // Opus decodes at 48 kHz; the header keeps the rate of the encoder's input.
        EXPECT_EQ(ogg.GetSampleRate(), ogg.StreamKind == TMediaInfoOGG::kindOpus ? 24000 : r.rate);
    }
}

} // namespace
} // namespace zarnic
