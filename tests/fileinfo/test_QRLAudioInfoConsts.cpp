/*
 * Checks how channel counts map to TAudioInfoChannels, and the helpers that turn channel,
 * bit-rate, sample-rate and track values into display text.
 */
#include "fileinfo/QRLAudioInfoConsts.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

// Counts above two and negative counts both map to aicMultiChannel, while 0 gives aicUnknown.
TEST(AudioInfoConsts, ChannelCountsAndTexts)
{
    const struct {
        int32_t count;
        TAudioInfoChannels channels;
        const char *text;
    } cases[] = {{0, aicUnknown, "Unknown"},     {1, aicMono, "Mono"},
                 {2, aicStereo, "Stereo"},       {6, aicMultiChannel, "MultiChannel"},
                 {-1, aicMultiChannel, "MultiChannel"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(AudioChannelsFromCount(c.count), c.channels);
        EXPECT_EQ(AudioChannelsToText(c.channels), c.text);
    }
}

TEST(AudioInfoConsts, ValueTexts)
{
    // The bool adds the unit. For tracks, true keeps the digits before a slash, leading zero
    // included, and gives empty text for "Side A" or an empty input.
    EXPECT_EQ(AudioBitRateToText(128, true), "128 kb/s");
    EXPECT_EQ(AudioBitRateToText(0, false), "0");
    EXPECT_EQ(AudioBitRateToText(0, true), "0 kb/s");
    EXPECT_EQ(AudioSampleRateToText(44100, true), "44100 Hz");
    EXPECT_EQ(AudioSampleRateToText(44100, false), "44100");
    EXPECT_EQ(AudioTrackToText("3/12", true), "3");
    EXPECT_EQ(AudioTrackToText("07", true), "07");
    EXPECT_EQ(AudioTrackToText("3/12", false), "3/12");
    EXPECT_EQ(AudioTrackToText("Side A", true), "");
    EXPECT_EQ(AudioTrackToText("", true), "");
}

} // namespace
} // namespace zarnic
