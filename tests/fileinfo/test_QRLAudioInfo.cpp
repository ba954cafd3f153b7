#include "fileinfo/QRLAudioInfo.h"

#include "../common/RowPrinter.h"
#include "ByteWriter.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <map>

namespace zarnic {
namespace {

using testing::ByteWriter;
using zarnic::testing::PrintTo;

const std::string kDir = std::string(ZARNIC_FIXTURES_DIR) + "/audio/";

// Four MPEG-1 layer III frames of 128 kbit/s at 44.1 kHz, without tags.
std::string mpegFrames()
{
    std::string frames;
    for (int i = 0; i < 4; ++i)
        frames += std::string("\xFF\xFB\x90\x00", 4) + std::string(413, '\0');
    return frames;
}

std::string fixture(const std::string &Name)
{
    return testing::readBytes(kDir + Name);
}

TEST(AudioInfo, FixturesByExtensionAndContent)
{
    // ffprobe values of the fixtures (values.txt): duration, channels, sample rate.
    struct Case
    {
        const char *name;
        TAudioInfoFormat format;
        double duration;
        TAudioInfoChannels channels;
        int rate;
    };
    const Case cases[] = {
        {"cbr.mp3", aifMP3, 1.087, aicStereo, 22050},   {"vbr.mp3", aifMP3, 1.071, aicMono, 22050},
        {"tone.flac", aifFLAC, 1.0, aicMono, 22050},    {"tone.oga", aifUnknow, 0, aicUnknown, 0},
        {"tone.wav", aifWAV, 0.5, aicStereo, 8000},     {"tone.wv", aifWV, 1.0, aicStereo, 22050},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TAudioInfo info(kDir + c.name);
        if (c.format == aifUnknow) {
            // Ogg FLAC is read under the FLAC extension only (below).
            EXPECT_EQ(info.Title, "tone");
            continue;
        }
        EXPECT_EQ(info.Format, c.format);
        EXPECT_NEAR(info.DurationExact, c.duration, 0.08);
        EXPECT_EQ(info.Duration, 1 - (c.duration < 0.6));
        EXPECT_EQ(info.Channels, c.channels);
        EXPECT_EQ(info.SampleRate, c.rate);
        EXPECT_GT(info.BitRate, 0);
        EXPECT_EQ(info.Title, "Test Tone");
        EXPECT_EQ(info.Artist, "Zarnic Band");
        EXPECT_EQ(info.Album, "Fixtures");
        EXPECT_TRUE(info.Error.empty());
    }
    // A wrong extension: the reader it names fails and the content decides.
    testing::WrittenFiles files;
    TAudioInfo flac(files.write("Band - Song.mp3", fixture("tone.flac")));
    EXPECT_EQ(flac.Format, aifFLAC);
    EXPECT_EQ(flac.Title, "Test Tone");
    TAudioInfo oggFlac(files.write("tone.flac", fixture("tone.oga")));
    EXPECT_EQ(oggFlac.Format, aifFLAC);
    EXPECT_EQ(oggFlac.Channels, aicStereo);
    EXPECT_EQ(oggFlac.Artist, "Zarnic Band");
    TAudioInfo opus(std::string(ZARNIC_FIXTURES_DIR) + "/streams/tone.opus");
    EXPECT_EQ(opus.Format, aifOGG);
}

TEST(AudioInfo, FileNameFallbackAndDetection)
{
    testing::WrittenFiles files;
    TAudioInfo info;
    EXPECT_FALSE(info.ReadFile(files.write("Band - Song.xyz", std::string(19, 'x'))));
    EXPECT_EQ(info.Artist, "Band");
    EXPECT_EQ(info.Title, "Song");
    EXPECT_EQ(info.Format, aifUnknow);

    const std::string midi = ByteWriter().text("MThd").u32(6).u16(0).u16(1).u16(96).text("MTrk").u32(4).u32(0x00FF2F00).bytes();
    ASSERT_TRUE(info.ReadFile(files.write("Piece.mid", midi)));
    EXPECT_EQ(info.Format, aifMIDI);
    EXPECT_EQ(info.Title, "Piece");

    testing::TempFolder folder;
    EXPECT_FALSE(info.ReadFile(folder.path("missing.mp3")));
    EXPECT_EQ(info.Title, "");
    EXPECT_FALSE(info.ReadFile(folder.path("")));

    // MPEG frames without tags: no title from the file name.
    const std::string frames = mpegFrames();
    ASSERT_TRUE(info.ReadFile(files.write("Some - Name.mp3", frames)));
    EXPECT_EQ(info.Title, "");
    EXPECT_EQ(info.Track, "");
    EXPECT_EQ(info.Genre, "");
    EXPECT_EQ(info.BitRate, 128);
}

TEST(AudioInfo, AacAndAc3Streams)
{
    testing::WrittenFiles files;
    // ADTS: 44100 Hz (index 4), 2 channels, frames of 100 bytes, one block each.
    std::string adts;
    for (int i = 0; i < 43; ++i)
        adts += ByteWriter().u8(0xFF).u8(0xF1).u8(0x50).u8(0x80).u8(100 >> 3).u8((100 & 7) << 5).u8(0).bytes() +
                std::string(93, '\0');
    TAudioInfo aac(files.write("a.aac", adts));
    EXPECT_EQ(aac.Format, aifAAC);
    EXPECT_EQ(aac.SampleRate, 44100);
    EXPECT_EQ(aac.Channels, aicStereo);
    EXPECT_NEAR(aac.DurationExact, 43 * 1024 / 44100.0, 1e-9);
    TAudioInfo noFrames;
    EXPECT_FALSE(noFrames.ReadFile(files.write("Band - Song.aac", std::string(100, 'x'))));
    EXPECT_EQ(noFrames.Title, "");

    // 48000 Hz, code 16 (128 kbit/s), bsid 8, acmod 7 with LFE: 5.1.
    const std::string ac3 = std::string("\x0B\x77\x00\x00\x10\x40\xE1", 7) + std::string(16000 - 7, '\0');
    TAudioInfo dolby(files.write("x.ac3", ac3));
    EXPECT_EQ(dolby.Format, aifAC3);
    EXPECT_EQ(dolby.SampleRate, 48000);
    EXPECT_EQ(dolby.BitRate, 128);
    EXPECT_DOUBLE_EQ(dolby.DurationExact, 1.0);
    EXPECT_EQ(dolby.Channels, aicMultiChannel);
}

// The channel mode and the LFE bit of AC-3 sit in the seventh header byte, the LFE bit behind
// the mixing levels the mode brings along. The sixth byte (bsid 8, bsmod 0) is the same in
// every row and would read as a stereo mode.
struct Ac3ChannelCase
{
    const char *Tag;
    uint8_t ModeByte;
    TAudioInfoChannels Channels;
};

class AudioInfoAc3Channels : public ::testing::TestWithParam<Ac3ChannelCase>
{
};

TEST_P(AudioInfoAc3Channels, ReadsAcmodAndLfe)
{
    const Ac3ChannelCase &c = GetParam();
    testing::WrittenFiles files;
    const std::string header = std::string("\x0B\x77\x00\x00\x10\x40", 6) + char(c.ModeByte);
    TAudioInfo info(files.write("x.ac3", header + std::string(1000, '\0')));
    EXPECT_EQ(info.Format, aifAC3);
    EXPECT_EQ(info.Channels, c.Channels);
}

const Ac3ChannelCase kAc3ChannelCases[] = {
    {"DualMono", 0x00, aicStereo},
    {"DualMonoLfe", 0x10, aicMultiChannel},
    {"Mono", 0x20, aicMono},
    {"MonoLfe", 0x30, aicMultiChannel},
    // Dolby surround mode bits set, LFE off: the bit after acmod is no LFE bit here.
    {"StereoSurroundFlag", 0x58, aicStereo},
    {"StereoLfe", 0x44, aicMultiChannel},
    {"ThreeFront", 0x78, aicMultiChannel},
    {"FivePointOne", 0xE1, aicMultiChannel},
};

INSTANTIATE_TEST_SUITE_P(Cases, AudioInfoAc3Channels, ::testing::ValuesIn(kAc3ChannelCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

// One E-AC-3 frame of Bytes bytes: stream type, substream, rate codes, channel mode and LFE.
std::string eac3Frame(int StreamType, int Substream, int Fscod, int Code2, int Acmod, bool Lfe,
                      int Bytes, int Bsid = 16)
{
    const int words = Bytes / 2 - 1;
    return ByteWriter()
               .u16(0x0B77)
               .u8(uint32_t(StreamType << 6 | Substream << 3 | words >> 8))
               .u8(uint32_t(words))
               .u8(uint32_t(Fscod << 6 | Code2 << 4 | Acmod << 1 | int(Lfe)))
               .u8(uint32_t(Bsid << 3))
               .bytes() +
           std::string(size_t(Bytes - 6), '\0');
}

// Where E-AC-3 frames do not tell a value, it stays empty instead of being guessed.
struct Eac3HeaderCase
{
    const char *Tag;
    std::string Bytes;
    int32_t SampleRate;
    double Seconds;
    int32_t BitRate;
    TAudioInfoChannels Channels;
};

class AudioInfoEac3Headers : public ::testing::TestWithParam<Eac3HeaderCase>
{
};

TEST_P(AudioInfoEac3Headers, ReadsWhatTheFramesTell)
{
    const Eac3HeaderCase &c = GetParam();
    testing::WrittenFiles files;
    TAudioInfo info(files.write("x.ac3", c.Bytes));
    EXPECT_EQ(info.Format, aifAC3);
    EXPECT_EQ(info.SampleRate, c.SampleRate);
    EXPECT_DOUBLE_EQ(info.DurationExact, c.Seconds);
    EXPECT_EQ(info.BitRate, c.BitRate);
    EXPECT_EQ(info.Channels, c.Channels);
}

const Eac3HeaderCase kEac3HeaderCases[] = {
    // Two frames of 256 bytes, six blocks of 256 samples at 48 kHz: 64 ms, 64 kbit/s.
    {"StereoFrames", eac3Frame(0, 0, 0, 3, 2, false, 256) + eac3Frame(0, 0, 0, 3, 2, false, 256),
     48000, 0.064, 64, aicStereo},
    // The reduced rate 24 kHz (rate code 3, second code 0) always has six blocks.
    {"ReducedRateMono", eac3Frame(0, 0, 3, 0, 1, false, 104) + eac3Frame(0, 0, 3, 0, 1, false, 104),
     24000, 0.128, 13, aicMono},
    {"ReservedRate", eac3Frame(0, 0, 3, 3, 2, false, 256), 0, 0.0, 0, aicStereo},
    // A dependent substream widens the stereo core; its bytes count, its blocks do not.
    {"DependentSubstream",
     eac3Frame(0, 0, 0, 3, 2, false, 256) + eac3Frame(1, 0, 0, 3, 2, false, 256), 48000, 0.032,
     128, aicMultiChannel},
    {"CutFirstFrame", eac3Frame(0, 0, 0, 3, 2, false, 512).substr(0, 100), 0, 0.0, 0, aicUnknown},
    {"UnknownStreamId", eac3Frame(0, 0, 0, 3, 2, false, 256, 20), 0, 0.0, 0, aicUnknown},
};

INSTANTIATE_TEST_SUITE_P(Cases, AudioInfoEac3Headers, ::testing::ValuesIn(kEac3HeaderCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

std::string riffChunk(const std::string &Id, const std::string &Body)
{
    std::string c = ByteWriter(false).text(Id).u32(uint32_t(Body.size())).bytes() + Body;
    return Body.size() % 2 ? c + '\0' : c;
}

// A mono 8 kHz WAV file of one second with the given INFO items.
std::string waveWithInfo(const std::string &Items)
{
    const std::string body = "WAVE" +
                             riffChunk("fmt ", ByteWriter(false).u16(1).u16(1).u32(8000).u32(8000).u16(1).u16(8).bytes()) +
                             riffChunk("data", std::string(8000, 'x')) + riffChunk("LIST", "INFO" + Items);
    return ByteWriter(false).text("RIFF").u32(uint32_t(body.size())).bytes() + body;
}

// ID3v1 and WAV INFO texts name no code page: Latin-1 (with the Windows characters at 0x80
// to 0x9F) becomes UTF-8, and text that already is UTF-8 stays.
struct TagTextCase
{
    const char *Tag;
    std::string Bytes;
    std::string Title;
};

class AudioInfoTagTexts : public ::testing::TestWithParam<TagTextCase>
{
};

TEST_P(AudioInfoTagTexts, BecomeUtf8)
{
    const TagTextCase &c = GetParam();
    testing::WrittenFiles files;
    const std::string frames = mpegFrames();
    std::string id3 = "TAG" + c.Bytes;
    id3.resize(128, '\0');
    TAudioInfo mp3(files.write("x.mp3", frames + id3));
    EXPECT_EQ(mp3.Title, c.Title);
    TAudioInfo wav(files.write("x.wav", waveWithInfo(riffChunk("INAM", c.Bytes))));
    EXPECT_EQ(wav.Title, c.Title);
}

const TagTextCase kTagTextCases[] = {
    {"Ascii", "Plain", "Plain"},
    {"Latin1", "Caf\xE9 cr\xE8me", "Caf\xC3\xA9 cr\xC3\xA8me"},
    {"WindowsCharacters", "\x80 5 \x93quoted\x94", "\xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D"},
    {"AlreadyUtf8", "Caf\xC3\xA9", "Caf\xC3\xA9"},
    // Thirty bytes that end inside a character: the cut character goes.
    {"Utf8CutAtFieldEnd", "Caf\xC3\xA9 " + std::string(23, 'x') + "\xC3", "Caf\xC3\xA9 " + std::string(23, 'x')},
    {"Latin1AccentAtEnd", "Caf\xE9", "Caf\xC3\xA9"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AudioInfoTagTexts, ::testing::ValuesIn(kTagTextCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(AudioInfo, LineBreaksTabsAndNuls)
{
    testing::WrittenFiles files;
    const std::string path =
        files.write("x.wav", waveWithInfo(riffChunk("ICMT", "one\r\ntwo") + riffChunk("INAM", "a\tb\t\tc")));
    TAudioInfo keep;
    ASSERT_TRUE(keep.ReadFile(path));
    EXPECT_EQ(keep.Comment, "one\r\ntwo");
    EXPECT_EQ(keep.Title, "a b c");
    TAudioInfo remove;
    remove.RemoveLineBreaks = true;
    ASSERT_TRUE(remove.ReadFile(path));
    EXPECT_EQ(remove.Comment, "one two");
    EXPECT_EQ(remove.BitRate, 62); // 64000 bit/s is 62.5 units of 1024, halves to even
}

} // namespace
} // namespace zarnic
