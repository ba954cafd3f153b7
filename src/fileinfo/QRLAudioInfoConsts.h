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
// Single-byte text of the Windows Western code page, which stands for the system ANSI code
// page of tag texts, to UTF-8.
std::string AnsiToUtf8(std::string_view Bytes);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view Bytes);
// A tag text of a format that names no code page: well-formed UTF-8 stays as it is (a
// character cut off at its end dropped), other bytes are read as Latin-1 with the Windows
// printable characters at 0x80 to 0x9F.
std::string TagTextToUtf8(std::string_view Bytes);

} // namespace zarnic
