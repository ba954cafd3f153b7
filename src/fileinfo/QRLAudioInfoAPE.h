#pragma once

#include "fileinfo/QRLAudioInfoConsts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zarnic {

class ByteSource;

// One APE tag item.
struct TAPEv2Frame
{
    std::string Name;
    int32_t Kind = 0; // 0 none, 1 text, 2 binary
    std::string Data;
    int32_t Index = 0;

    std::string GetText() const;
    std::string GetAnsiText() const;
    void SetText(const std::string &Text);
};

// APE reading codes.
enum : int32_t {
    apeOk = 0,
    apeNoFooter = 1,
    apeBadItemSize = 7,
    apeOtherVersion = 8,
    apeShortFooter = 9,
    apeError = 65535,
};

// The APE tag (versions 1 and 2) at the end of a file.
class TAPEv2Tag
{
public:
    TAPEv2Tag() = default;
    virtual ~TAPEv2Tag() = default;
    TAPEv2Tag(const TAPEv2Tag &) = delete;
    TAPEv2Tag &operator=(const TAPEv2Tag &) = delete;

    void Clear();
    // No exception leaves it.
    int32_t ReadFromStream(ByteSource &Stream);
    TAPEv2Frame &AddFrame(const std::string &Name);
    // The tag and the audio properties of the bytes: true when the tag reads (or has another
    // version) and the audio properties do. No exception leaves it.
    bool ReadSource(ByteSource &Source);

    int64_t FileSize = 0;
    std::string Genre, Title, Track, DiscNumber, Year, Album, Artist, Comment;
    double Duration = 0.0;
    std::string FileName;
    bool Exists = false;
    int32_t TagVersion = 0;
    int32_t Flags = 0;
    int32_t Size = 0;
    std::vector<TAPEv2Frame> Frames;

protected:
    virtual void clearAudio() {}
    virtual bool readAudio(ByteSource &) { return false; }
    // The file reading of the derived classes.
    bool readFile(const std::string &AFileName);
};

// "BINARY " and the size in Byte, KB, MB, GB or TB.
std::string APEBinarySizeText(int64_t Size);

} // namespace zarnic
