#pragma once

#include "fileinfo/QRLAudioInfoConsts.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic {

class ByteSource;

// Artist and title from a file name "Artist - Title.ext"; without " - " the artist is empty and
// the title is the name without path and extension.
void ArtistTitleFromFileName(const std::string &FileName, std::string &Artist, std::string &Title);

// RIFF WAVE: format, data length and the INFO texts. Artist and title start from the file
// name ("Artist - Title") and INFO texts replace them.
class TWAVTag
{
public:
    void Clear();
    // False for a missing, short or non-WAVE file and one without format or data chunk. Read
    // errors raise EByteSourceError.
    bool ReadFromFile(const std::string &FileName);
    // The same on bytes; FileName only supplies the artist and title.
    bool ReadSource(ByteSource &Source, const std::string &FileName);
    bool SetInfo(std::string_view ID, const std::string &Text);

    TAudioInfoChannels Channels = aicUnknown;
    uint16_t ChannelCount = 0;
    int32_t SampleRate = 0;
    double Duration = 0.0;
    int32_t BitRate = 0;
    std::string Title, Artist, Album, Track, Year, Genre, Comment;

private:
    void readInfo(ByteSource &Source, int64_t Position, int64_t End);
};

} // namespace zarnic
