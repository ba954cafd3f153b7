#include "fileinfo/QRLAudioInfoConsts.h"

#include "base/QRLBasic.h"

namespace zarnic {

std::string AudioChannelsToText(TAudioInfoChannels Channels)
{
    switch (Channels) {
    case aicMono: return "Mono";
    case aicStereo: return "Stereo";
    case aicMultiChannel: return "MultiChannel";
    case aicUnknown: break;
    }
    return "Unknown";
}

TAudioInfoChannels AudioChannelsFromCount(int32_t Count)
{
    switch (Count) {
    case 0: return aicUnknown;
    case 1: return aicMono;
    case 2: return aicStereo;
    default: return aicMultiChannel;
    }
}

std::string AudioBitRateToText(int32_t BitRate, bool WithUnit)
{
    return std::to_string(BitRate) + (WithUnit ? " kb/s" : "");
}

std::string AudioSampleRateToText(int32_t SampleRate, bool WithUnit)
{
    return std::to_string(SampleRate) + (WithUnit ? " Hz" : "");
}

std::string AudioTrackToText(std::string_view Track, bool OnlyNumber)
{
    return OnlyNumber ? ExtractFirstNumber(Track) : std::string(Track);
}

} // namespace zarnic
