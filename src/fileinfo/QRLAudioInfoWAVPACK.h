#pragma once

#include "fileinfo/QRLAudioInfoAPE.h"

namespace zarnic {

// WavPack: the block header, or the header of old files inside a RIFF WAVE file, and the APE
// tag.
class TWavePackTag final : public TAPEv2Tag
{
public:
    explicit TWavePackTag(const std::string &AFileName = {});
    // False without an APE tag, as for a file that is not WavPack.
    bool ReadFromFile(const std::string &AFileName) { return readFile(AFileName); }

    int32_t FormatTag = 0;
    int32_t Version = 0;
    std::string ChannelMode;
    TAudioInfoChannels Channels = aicUnknown;
    int64_t Samples = 0;
    int64_t BSamples = 0;
    double Ratio = 0.0;
    std::string Encoder;
    int32_t Bits = 0;
    int32_t SampleRate = 0;
    int32_t Bitrate = 0;
    int32_t ChannelCount = 0;
    bool Valid = false;

protected:
    void clearAudio() override;
    bool readAudio(ByteSource &Source) override;

private:
    bool readBlocks(ByteSource &Source);
    bool readRiff(ByteSource &Source);
    void setChannelCount(int32_t Count);
};

} // namespace zarnic
