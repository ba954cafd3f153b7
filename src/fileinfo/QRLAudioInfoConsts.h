#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic {

enum TAudioInfoChannels : int32_t { aicMono, aicStereo, aicMultiChannel, aicUnknown };

std::string AudioChannelsToText(TAudioInfoChannels Channels);
// 0 is unknown; every count other than 1 and 2, negative ones too, is multi-channel.
TAudioInfoChannels AudioChannelsFromCount(int32_t Count);
std::string AudioBitRateToText(int32_t BitRate, bool WithUnit);
std::string AudioSampleRateToText(int32_t SampleRate, bool WithUnit);
// With OnlyNumber the first run of digits: "3/12" gives "3", "07" stays "07".
std::string AudioTrackToText(std::string_view Track, bool OnlyNumber);

} // namespace zarnic
