#pragma once

#include <cstdint>
#include <string>

namespace zarnic {

class ByteSource;

enum TVideoInfoFormat : int32_t {
    vifUnknown,
    vifAVI,
    vifMP4,
    vifFLV,
    vifMKV,
    vifWMV,
    vifOGV,
    vifRM,
    vifMPG
};

// Container sniffing from the first 16 bytes; vifUnknown for files under 20 bytes.
TVideoInfoFormat DetectVideoFormat(const std::string &FileName);
TVideoInfoFormat DetectVideoFormat(ByteSource &Source);

// Container, frame size, duration, frame rate, aspect ratio and bit rate of one video file.
// The reader is chosen by extension, then by content. No exception leaves ReadFile.
class TVideoInfo final
{
public:
    explicit TVideoInfo(const std::string &FileName = {});

    void Clear();
    bool ReadFile(const std::string &FileName);

    bool ReadAVI(const std::string &FileName);
    bool ReadFLV(const std::string &FileName);
    bool ReadMPEG(const std::string &FileName);
    bool ReadMKV(const std::string &FileName);
    bool ReadMP4(const std::string &FileName);
    bool ReadWMV(const std::string &FileName);
    bool ReadOGV(const std::string &FileName);
    bool ReadRM(const std::string &FileName);

    // The same readers on bytes; a damaged source may raise EByteSourceError.
    bool ReadAVI(ByteSource &Source);
    bool ReadFLV(ByteSource &Source);
    bool ReadMPEG(ByteSource &Source);
    bool ReadMKV(ByteSource &Source);

    TVideoInfoFormat Format = vifUnknown;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Duration = 0;
    double DurationExact = 0.0;
    double FramesPerSecond = 0.0;
    int32_t Tag = 0;
    double AspectRatioFactor = 0.0;
    std::string AspectRatioStr;
    // Count the blocks of the video track when its frame rate is not stored.
    bool ReadFramesPerSecondMKV = false;
    // kbit/s with 1 kbit = 1024 bits, from the file size.
    int32_t Bitrate = 0;
    std::string Error;

private:
    bool runReader(TVideoInfoFormat Kind, const std::string &FileName);
    void setDuration(double Seconds);
};

} // namespace zarnic
