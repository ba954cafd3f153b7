/*
 * Text forms of the audio properties and conversions of tag bytes to UTF-8. AnsiToUtf8 reads each
 * byte as one character, IsValidUtf8 checks byte sequences, and TagTextToUtf8 chooses between the
 * two.
 */
#include "fileinfo/QRLAudioInfoConsts.h"

#include "base/QRLBasic.h"
#include "base/Utf8.h"

#include <algorithm>

namespace zarnic {

std::string AudioChannelsToText(TAudioInfoChannels Channels)
{
    switch (Channels) {
    case aicMono: return "Mono";
    case aicStereo: return "Stereo";
    case aicMultiChannel: return "MultiChannel";
    case aicUnknown: break;
    }
    // Any value outside the enum also gives "Unknown".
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

namespace {

// Code points of the bytes 0x80 to 0x9F; the five the code page leaves free keep their value.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};

} // namespace

std::string AnsiToUtf8(std::string_view Bytes)
{
    std::string out;
    for (unsigned char c : Bytes) {
        // A NUL byte is kept as one NUL. Other bytes are encoded as their own code point, except
        // 0x80 to 0x9F, which take the table's.
        if (c == 0)
            out += '\0';
        else
            utf8::Encode(c >= 0x80 && c <= 0x9F ? kCp1252High[c - 0x80] : c, out);
    }
    return out;
}

bool IsValidUtf8(std::string_view Bytes)
{
    for (size_t i = 0; i < Bytes.size();) {
        const utf8::DecodedChar c = utf8::Decode(Bytes, i);
        // Rejects failed decodes, a single byte at or above 0x80 taken as one character, and a
        // zero code point from a non-NUL byte; empty input is valid.
        if (c.Length <= 0 || (c.Length == 1 && uint8_t(Bytes[i]) >= 0x80) ||
            (c.CodePoint == 0 && Bytes[i] != 0))
            return false;
        i += size_t(c.Length);
    }
    return true;
}

std::string TagTextToUtf8(std::string_view Bytes)
{
    if (IsValidUtf8(Bytes))
        return std::string(Bytes);
    // A fixed-size field may cut UTF-8 text inside its last character; the characters before
    // the cut are UTF-8 when at least one of them is beyond ASCII.
    for (size_t cut = Bytes.size(); cut > 0 && cut + 3 >= Bytes.size(); --cut) {
        if (uint8_t(Bytes[cut - 1]) < 0xC0)
            continue;
        const std::string_view head = Bytes.substr(0, cut - 1);
        const bool beyondAscii =
            std::any_of(head.begin(), head.end(), [](char c) { return uint8_t(c) >= 0x80; });
        if (beyondAscii && IsValidUtf8(head))
            return std::string(head);
        break;
    }
    return AnsiToUtf8(Bytes);
}

} // namespace zarnic
