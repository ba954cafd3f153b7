#pragma once

#include "fileinfo/QRLAudioInfoConsts.h"

#include <cstdint>
#include <string>

namespace zarnic {

class ByteSource;

enum TAudioInfoFormat : int32_t {
    aifUnknow,
    aifMP3,
    aifFLAC,
    aifOGG,
    aifOPUS,
    aifSPX,
    aifWMA,
    aifWAV,
    aifAPE,
    aifWV,
    aifMIDI,
    aifMKA,
    aifM4A,
    aifAAC,
    aifRM,
    aifAC3
};

// Container sniffing from the first 16 bytes; aifUnknow for files under 20 bytes.
TAudioInfoFormat DetectAudioFormat(const std::string &FileName);

// Format, duration, rates, channels and tag texts of one audio file. The reader is chosen by
// extension, then by content; artist and title come from the file name when none reads it.
class TAudioInfo final
{
public:
    explicit TAudioInfo(const std::string &AFileName = {});

    void Clear();
    // True when a reader recognised the file. Read errors go to Error; none escapes.
    bool ReadFile(const std::string &AFileName);
    void CleanTexts(bool ReplaceNul, bool ReplaceLineBreaks, bool ReplaceTabs);
    std::string GetTrackNumber() const { return AudioTrackToText(Track, true); }

    std::string FileName;
    TAudioInfoFormat Format = aifUnknow;
    std::string Artist;
    bool RemoveLineBreaks = false;
    std::string Title, Album, Year, Genre, Track, DiscNumber, Comment;
    int32_t Duration = 0;
    double DurationExact = 0.0;
    int32_t BitRate = 0;
    TAudioInfoChannels Channels = aicUnknown;
    std::string Codec = "Unknown";
    int32_t SampleRate = 0;
    int32_t Tag = 0;
    std::string Error;

private:
    bool readFormat(TAudioInfoFormat Kind, const std::string &AFileName);
    bool ReadMP3(const std::string &AFileName);
    bool ReadFLAC(const std::string &AFileName);
    bool ReadOGG(const std::string &AFileName);
    bool ReadASF(const std::string &AFileName);
    bool ReadWavPack(const std::string &AFileName);
    bool ReadMonkeysAudio(const std::string &AFileName);
    bool ReadWAV(const std::string &AFileName);
    bool ReadMIDI(const std::string &AFileName);
    bool ReadMatroska(const std::string &AFileName);
    bool ReadAAC(const std::string &AFileName);
    bool ReadAC3(const std::string &AFileName);
    void readEac3(ByteSource &Source);
    bool ReadMP4(const std::string &AFileName);
    bool ReadRealMedia(const std::string &AFileName);
    bool ReadFromFileName(const std::string &AFileName);
    // The common copy rules of the tag and container readers.
    void finish(TAudioInfoFormat Kind, double Seconds, bool TitleFromName);
};

} // namespace zarnic
