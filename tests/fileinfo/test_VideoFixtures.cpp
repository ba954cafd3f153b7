#include "fileinfo/QRLMediaInfoMatroska.h"
#include "fileinfo/QRLVideoInfo.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zarnic {
namespace {

// Values ffprobe reports: duration, width, height, frame rate, channels, sample rate,
// title|artist|album.
struct Reference
{
    std::string name;
    double duration = 0, fps = 0;
    int32_t width = 0, height = 0, channels = 0, rate = 0;
    std::string title, artist, album;
};

std::string fixtureDir()
{
    return std::string(ZARNIC_FIXTURES_DIR) + "/videos/";
}

std::vector<Reference> references()
{
    std::vector<Reference> result;
    std::ifstream values(fixtureDir() + "values.txt");
    std::string line;
    while (std::getline(values, line)) {
        std::istringstream row(line);
        Reference r;
        std::string tags;
        row >> r.name >> r.duration >> r.width >> r.height >> r.fps >> r.channels >> r.rate;
        std::getline(row >> std::ws, tags);
        testing::SplitReferenceTags(tags, r.title, r.artist, r.album);
        result.push_back(r);
    }
    return result;
}

bool isMatroska(const std::string &Name)
{
    for (const char *ext : {".mkv", ".mka", ".webm"}) {
        if (Name.ends_with(ext))
            return true;
    }
    return false;
}

TEST(VideoFixtures, MatroskaValuesMatchFfprobe)
{
    int read = 0;
    for (const Reference &r : references()) {
        if (!isMatroska(r.name))
            continue;
        SCOPED_TRACE(r.name);
        TMediaInfoMatroska mkv;
        ASSERT_TRUE(mkv.ReadFile(fixtureDir() + r.name));
        ++read;
        EXPECT_NEAR(mkv.DurationExact, r.duration, 0.01);
        EXPECT_EQ(mkv.Width, r.width);
        EXPECT_EQ(mkv.Height, r.height);
        EXPECT_EQ(mkv.AudioSampleRate, r.rate);
        EXPECT_EQ(mkv.AudioChannels, AudioChannelsFromCount(r.channels));
        EXPECT_EQ(mkv.ContentKind, r.width > 0 ? 0 : 1);
        // ffmpeg stores the artist as a simple tag without a target type; the title goes to
        // the segment information, which holds no simple tag.
        EXPECT_EQ(mkv.Artist, r.artist);
        if (r.duration > 0) {
            EXPECT_GT(mkv.Bitrate, 0);
        }
    }
    EXPECT_EQ(read, 4);
}

// Frame size to the pixel, duration to 10 ms, frame rate to 0.01 where the container stores
// one. MPEG streams carry no duration and ASF no frame rate; a live WebM has no duration.
TEST(VideoFixtures, VideoInfoMatchesFfprobe)
{
    struct Expect
    {
        const char *name;
        TVideoInfoFormat format;
        bool hasDuration, hasRate;
    } expects[] = {
        {"clip.avi", vifAVI, true, true},   {"clip.flv", vifFLV, true, true},
        {"clip.mkv", vifMKV, true, true},   {"clip.mp4", vifMP4, true, true},
        {"clip.mpg", vifMPG, false, true},  {"clip.webm", vifMKV, true, true},
        {"live.webm", vifMKV, false, true},
    };
    const std::vector<Reference> refs = references();
    for (const Expect &x : expects) {
        SCOPED_TRACE(x.name);
        const Reference *r = nullptr;
        for (const Reference &each : refs) {
            if (each.name == x.name)
                r = &each;
        }
        ASSERT_NE(r, nullptr);
        TVideoInfo info;
        info.ReadFramesPerSecondMKV = true;
        ASSERT_TRUE(info.ReadFile(fixtureDir() + x.name));
        EXPECT_EQ(info.Format, x.format);
        EXPECT_EQ(info.Error, "");
        EXPECT_EQ(info.Width, r->width);
        EXPECT_EQ(info.Height, r->height);
        if (x.hasDuration) {
            EXPECT_NEAR(info.DurationExact, r->duration, 0.01);
            EXPECT_GT(info.Bitrate, 0);
        } else {
            EXPECT_EQ(info.DurationExact, 0.0);
        }
        if (x.hasRate) {
            EXPECT_NEAR(info.FramesPerSecond, r->fps, 0.01);
        }
    }
    // The Ogg and ASF clips through the facade.
    const std::string streams = std::string(ZARNIC_FIXTURES_DIR) + "/streams/";
    TVideoInfo ogv(streams + "clip.ogv");
    EXPECT_EQ(ogv.Format, vifOGV);
    EXPECT_EQ(ogv.Width, 62);
    EXPECT_NEAR(ogv.FramesPerSecond, 25.0, 0.01);
    TVideoInfo wmv(streams + "clip.wmv");
    EXPECT_EQ(wmv.Format, vifWMV);
    EXPECT_EQ(wmv.AspectRatioStr, "4:3");
}

} // namespace
} // namespace zarnic
