/*
 * Clear resets the result fields and releases the stream. OpenFile and OpenSource clear first only
 * when a file is already open, then keep the stream and mark it opened when it has at least 24
 * bytes. UpdateContentKind derives ContentKind from HasVideo and HasAudio.
 */
#include "fileinfo/QRLMediaInfoBaseClass.h"

#include "base/SmallHelpers.h"
#include "fileinfo/ByteSource.h"

namespace zarnic {

TMediaInfoBaseClass::TMediaInfoBaseClass()
{
    Clear();
}

TMediaInfoBaseClass::~TMediaInfoBaseClass() = default;

void TMediaInfoBaseClass::Clear()
{
    FileName.clear();
    Opened = false;
    ContentKind = 3;
    HasAudio = HasVideo = false;
    Stream.reset();
    Duration = 0;
    DurationExact = 0.0;
    Width = Height = 0;
    AudioChannels = aicUnknown;
    AudioSampleRate = ImageCount = ColorDepth = Bitrate = 0;
    VideoFramesPerSecond = 0.0;
    // ReadMetaData and Tag are not reset here.
    for (std::string *text : {&Artist, &Title, &Album, &Track, &Year, &Genre, &DiscNumber, &Comment})
        text->clear();
}

bool TMediaInfoBaseClass::OpenFile(const std::string &AFileName)
{
    if (Opened)
        Clear();
    if (!IsRegularFilePath(AFileName))
        return false;
    // FileName is kept even when opening then fails.
    FileName = AFileName;
    try {
        Stream = ByteSource::OpenFile(AFileName);
    } catch (const EByteSourceError &) {
        return false;
    }
    // When the size check fails, the stream is still held.
    Opened = Stream->Size() >= 24;
    return Opened;
}

bool TMediaInfoBaseClass::OpenSource(std::unique_ptr<ByteSource> Source)
{
    if (Opened)
        Clear();
    Stream = std::move(Source);
    Opened = Stream != nullptr && Stream->Size() >= 24;
    return Opened;
}

void TMediaInfoBaseClass::UpdateContentKind()
{
    // Video wins: both flags give 0, audio alone 1, neither 3.
    ContentKind = HasVideo ? 0 : HasAudio ? 1 : 3;
}

} // namespace zarnic
