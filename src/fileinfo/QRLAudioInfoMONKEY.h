#pragma once

#include "fileinfo/QRLAudioInfoAPE.h"

namespace zarnic {

// Monkey's Audio: the old header or the descriptor and header of newer files, and the APE tag.
class TMonkeysAudioTag final : public TAPEv2Tag
{
public:
    explicit TMonkeysAudioTag(const std::string &AFileName = {});
    // False without an APE tag, as for a file that is not Monkey's Audio.
    bool ReadFromFile(const std::string &AFileName) { return readFile(AFileName); }

    int32_t Version = 0;
    std::string VersionStr;
    uint32_t PeakLevel = 0;
    double PeakLevelRatio = 0.0;
    int64_t TotalSamples = 0;
    int32_t CompressionMode = 0;
    std::string CompressionModeStr;
    int32_t FormatFlags = 0;
    bool HasPeakLevel = false;
    bool HasSeekElements = false;
    bool WavNotStored = false;
    int32_t Bits = 0;
    uint32_t SampleRate = 0;
    TAudioInfoChannels Channels = aicUnknown;
    int64_t Bitrate = 0;
    uint16_t ChannelCount = 0;

protected:
    void clearAudio() override;
    bool readAudio(ByteSource &Source) override;
};

} // namespace zarnic
