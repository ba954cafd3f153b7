/*
 * Reads a RealMedia file from a byte source. It checks the 18-byte header that starts with ".RMF",
 * then walks the chunks that follow and hands PROP, MDPR and CONT chunks to their readers, which
 * write the public fields directly. The owned source sits in m_stream, so every reader works on
 * the same data and can only run after open has stored it. An EByteSourceError or bad_alloc while
 * walking ends the walk, and the values gathered before it stay.
 */
#include "fileinfo/QRLMediaInfoRM.h"

#include "base/SmallHelpers.h"
#include "docs/QRLTextFiles.h"
#include "fileinfo/ByteSource.h"

#include <new>

namespace zarnic {

namespace {

// Caps the chunk walk, so a file of many tiny chunks cannot keep the loop running without end.
constexpr int kMaxChunks = 100000;

std::string windows1252(const std::string &Bytes)
{
    return Windows1252ToUTF8(Bytes, int64_t(Bytes.size()) - 1);
}

} // namespace

TMediaInfoRM::TMediaInfoRM()
{
    // The constructor resets the fields through Clear, so a fresh object and a cleared one look
    // the same.
    Clear();
}

TMediaInfoRM::~TMediaInfoRM() = default;

void TMediaInfoRM::Clear()
{
    // Dropping the source here means a cleared object holds no file open between reads.
    m_stream.reset();
    m_headerFound = false;
    Duration = AudioSampleRate = Width = Height = Bitrate = 0;
    DurationExact = VideoFramesPerSecond = 0.0;
    AudioChannels = aicUnknown;
    for (std::string *text :
         {&Artist, &Title, &Album, &Year, &Genre, &Track, &DiscNumber, &Comment, &Copyright})
        text->clear();
}

bool TMediaInfoRM::ReadFile(const std::string &FileName)
{
    Clear();
    if (!IsRegularFilePath(FileName))
        return false;
    try {
        return ReadSource(ByteSource::OpenFile(FileName));
    } catch (const EByteSourceError &) {
        return false;
    }
}

bool TMediaInfoRM::ReadSource(std::unique_ptr<ByteSource> Source)
{
    Clear();
    // Without the ".RMF" header nothing is read and the result is false; once it is found, the
    // result is true even when a later chunk fails.
    if (!open(std::move(Source)))
        return false;
    try {
        readChunks();
    } catch (const EByteSourceError &) {
        // A damaged chunk: what was read before it stays.
    } catch (const std::bad_alloc &) {
    }
    return true;
}

bool TMediaInfoRM::open(std::unique_ptr<ByteSource> Source)
{
    m_stream = std::move(Source);
    // Eighteen bytes is the file header that readChunks skips before the first chunk.
    m_headerFound = m_stream && m_stream->Size() >= 18 && m_stream->ReadAt(0, 4) == ".RMF";
    return m_headerFound;
}

void TMediaInfoRM::readChunks()
{
    ByteSource &s = *m_stream;
    const int64_t size = s.Size();
    int64_t position = 18;
    // Each chunk starts with a 10-byte header: a 4-byte id, a 4-byte big-endian size at +4 and two
    // more bytes. The size counts the whole chunk, so the size added to the chunk's start gives
    // the next chunk. For example, a chunk at 18 of size 50 leads to 68, and the loop goes on only
    // if 78 <= size.
    for (int count = 0; position + 10 <= size && count < kMaxChunks; ++count) {
        const std::string id = s.ReadExact(position, 4);
        const int64_t chunkSize = s.U32BE(position + 4);
        const int64_t chunkEnd = position + chunkSize;
        if (id == "PROP")
            readPROP(position);
        else if (id == "MDPR")
            readMDPR(position, chunkEnd);
        else if (id == "CONT")
            readCONT(position, chunkEnd);
        // A chunk smaller than its own header cannot lead anywhere.
        if (chunkSize < 10 || chunkEnd + 10 > size)
            break;
        position = chunkEnd;
    }
}

void TMediaInfoRM::readPROP(int64_t Chunk)
{
    ByteSource &s = *m_stream;
    if (Chunk + 50 > s.Size())
        return;
    // The bit rate sits at +14 and the duration in milliseconds at +30. For example, 215500 ms
    // gives DurationExact 215.5, and 128000 becomes Bitrate 128.
    const uint32_t bitRate = s.U32BE(Chunk + 14);
    DurationExact = s.U32BE(Chunk + 30) / 1000.0;
    Duration = RoundEven32(DurationExact);
    Bitrate = RoundEven32(bitRate / 1000.0);
}

void TMediaInfoRM::readMDPR(int64_t Chunk, int64_t ChunkEnd)
{
    ByteSource &s = *m_stream;
    (void)ChunkEnd;
    if (Chunk + 40 > s.Size())
        return;
    // From +40 come a name and then a MIME type, each with a one-byte length before it; the
    // type-specific data follows the MIME type.
    int64_t position = Chunk + 40;
    const int64_t nameLength = s.U8(position);
    position += 1 + nameLength;
    const int64_t mimeLength = s.U8(position);
    const std::string mime = windows1252(s.ReadExact(position + 1, mimeLength));
    position += 1 + mimeLength;
    if (mime == "audio/x-pn-realaudio" || mime == "audio/x-pn-multirate-realaudio")
        readRealAudioHeader(position);
    else if (mime == "video/x-pn-realvideo")
        readRealVideoHeader(position);
}

void TMediaInfoRM::readRealAudioHeader(int64_t Position)
{
    ByteSource &s = *m_stream;
    const std::string head = s.ReadAt(Position, 10);
    // The type-specific data starts with 4 bytes, then the ".ra\xFD" mark at +4 and a big-endian
    // version at +8.
    if (head.size() < 10 || head.compare(4, 4, ".ra\xFD") != 0)
        return;
    const int version = uint8_t(head[8]) << 8 | uint8_t(head[9]);
    int64_t rateAt = 0, channelsAt = 0, length = 0;
    // Versions 4 and 5 place the sample rate and channel count at different offsets in the body
    // after the 10-byte head. For example, bytes 0xAC 0x44 at the rate offset give 44100.
    if (version == 4) {
        length = 50, rateAt = 42, channelsAt = 48;
    } else if (version == 5) {
        length = 56, rateAt = 48, channelsAt = 54;
    } else {
        return;
    }
    const std::string body = s.ReadAt(Position + 10, length);
    if (int64_t(body.size()) < length)
        return;
    auto be16 = [&](int64_t At) {
        return int32_t(uint8_t(body[size_t(At)]) << 8 | uint8_t(body[size_t(At + 1)]));
    };
    AudioSampleRate = be16(rateAt);
    AudioChannels = AudioChannelsFromCount(be16(channelsAt));
}

void TMediaInfoRM::readRealVideoHeader(int64_t Position)
{
    ByteSource &s = *m_stream;
    if (Position + 28 > s.Size())
        return;
    // Width, height and frame rate are big-endian 16-bit values, so the frame rate is always
    // whole.
    Width = s.U16BE(Position + 16);
    Height = s.U16BE(Position + 18);
    VideoFramesPerSecond = s.U16BE(Position + 26);
}

void TMediaInfoRM::readCONT(int64_t Chunk, int64_t ChunkEnd)
{
    ByteSource &s = *m_stream;
    if (!ReadMetaData || ChunkEnd > s.Size())
        return;
    int64_t position = Chunk + 10;
    for (std::string *text : {&Title, &Artist, &Copyright, &Comment}) {
        const int64_t length = s.U16BE(position);
        *text = windows1252(s.ReadExact(position + 2, length));
        position += 2 + length;
    }
}

} // namespace zarnic
