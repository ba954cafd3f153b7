#pragma once

#include "fileinfo/QRLAudioInfoConsts.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic {

class ByteSource;

// The 16 file bytes of a GUID given in its text form (without braces).
std::string ASFGuidBytes(std::string_view Text);

// Reads the header objects of Advanced Systems Format files (WMA, WMV): duration, audio and
// picture values and the tags. No exception leaves ReadFile or ReadSource.
class TMediaInfoASF final
{
public:
    TMediaInfoASF() { Clear(); }

    void Clear();
    // False when the file cannot be read, is no ASF file or its header is damaged; Valid
    // tells whether the values are filled.
    bool ReadFile(const std::string &FileName);
    bool ReadSource(ByteSource &Source);
    TAudioInfoChannels GetChannelMode() const;

    bool Valid = false;
    int64_t FileSize = 0;
    double Duration = 0.0;
    uint8_t Channels = 0;
    int32_t SampleRate = 0;
    int32_t BitRate = 0;
    int32_t Height = 0;
    int32_t Width = 0;
    std::string Title;
    std::string Artist;
    std::string Album;
    int32_t TrackNumber = 0;
    std::string Year;
    std::string Genre;
    std::string Comment;
    std::string DiscNumber;
};

} // namespace zarnic
