#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zarnic {

class ByteSource;

enum TImageInfoFormat : int32_t {
    iifUnknow,
    iifJPG,
    iifPNG,
    iifBMP,
    iifGIF,
    iifTIFF,
    iifICO,
    iifCUR,
    iifPSD,
    iifTGA,
    iifWEBP,
    iifPBM,
    iifPGM,
    iifPPM,
    iifPAM,
    iifPFM,
    iifICNS,
    iifMNG,
    iifJNG,
    iifJ2K,
    iifJXL,
    iifXPM,
    iifXBM,
    iifAVIF,
    iifHEIC,
    iifHEIF,
    iifCR3
};

// The header of one image file: format, size, colour depth and mode, resolution with unit,
// image count, aspect ratio and a quality figure. No exception leaves ReadFile: a failure is
// kept in Error and the fields read before it stay.
class TImageInfo final
{
public:
    explicit TImageInfo(const std::string &AFileName = {});

    void Clear();
    // True when a reader accepted the file: first by extension, then by the first bytes.
    bool ReadFile(const std::string &AFileName);

    bool ReadJPEG(const std::string &AFileName);
    bool ReadPNG(const std::string &AFileName);
    bool ReadBMP(const std::string &AFileName);
    bool ReadGIF(const std::string &AFileName);
    bool ReadTIFF(const std::string &AFileName);
    bool ReadICO(const std::string &AFileName);
    bool ReadMNG(const std::string &AFileName);
    bool ReadJNG(const std::string &AFileName);
    bool ReadPSD(const std::string &AFileName);
    bool ReadTGA(const std::string &AFileName);
    bool ReadWebP(const std::string &AFileName);
    bool ReadICNS(const std::string &AFileName);
    bool ReadJPEG2000(const std::string &AFileName);
    bool ReadJPEGXL(const std::string &AFileName);
    bool ReadHEIF(const std::string &AFileName);
    bool ReadPNM(const std::string &AFileName);
    bool ReadXBM(const std::string &AFileName);
    bool ReadXPM(const std::string &AFileName);

    // The same readers on bytes already open. They raise what the byte source raises.
    bool ReadJPEGSource(ByteSource &Source);
    bool ReadPNGSource(ByteSource &Source);
    bool ReadBMPSource(ByteSource &Source);
    bool ReadGIFSource(ByteSource &Source);
    bool ReadTIFFSource(ByteSource &Source);
    bool ReadICOSource(ByteSource &Source);
    bool ReadMNGSource(ByteSource &Source);
    bool ReadJNGSource(ByteSource &Source);
    bool ReadPSDSource(ByteSource &Source);
    bool ReadTGASource(ByteSource &Source);
    bool ReadWebPSource(ByteSource &Source);
    bool ReadICNSSource(ByteSource &Source);
    bool ReadJPEG2000Source(ByteSource &Source);
    bool ReadHEIFSource(std::unique_ptr<ByteSource> Source);
    bool ReadPNMSource(ByteSource &Source);
    bool ReadXBMSource(ByteSource &Source);
    bool ReadXPMSource(ByteSource &Source);

    std::string FileName;
    TResolutionUnit ResolutionUnit = resolutionUnitUnknown;
    int32_t Width = 0;
    int32_t Height = 0;
    double AspectRatioFactor = 0.0;
    std::string AspectRatioStr;
    int32_t ColorDepth = 0;
    int32_t ColorMode = 0;
    TImageInfoFormat Format = iifUnknow;
    int32_t ResolutionX = 0;
    int32_t ResolutionY = 0;
    int32_t ImageCount = 0;
    int32_t Quality = 0;
    std::string Error;
    int32_t Tag = 0;

private:
    bool runReader(TImageInfoFormat Kind, const std::string &AFileName);
    struct TiffWalk;
    void readIFD(ByteSource &Source, int64_t Offset, TiffWalk &Walk, int Depth);
    bool readJpeg2000Resolution(ByteSource &Source, int64_t At);
};

// Content sniffing from the first 15 bytes; iifUnknow for a shorter file or no match.
TImageInfoFormat DetectImageFormat(const std::string &FileName);
TImageInfoFormat DetectImageFormatBytes(std::string_view First15);
// "Unknown" for every mode outside 1..18.
std::string ImageColorModeToText(int32_t Mode);

} // namespace zarnic
