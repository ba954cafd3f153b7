/*
 * Reads a RIFF WAVE file's format figures, data length and LIST INFO texts into TWAVTag.
 * ReadSource first fills Artist and Title from the file name, then walks the chunks from byte 12
 * on. During the walk it keeps the 16 format bytes and the data size, and readInfo passes any INFO
 * entries to SetInfo, so they replace the name-based values. Channels, sample rate, bit rate and
 * duration are computed from the format bytes only after the walk, and only when both a format
 * chunk and a data chunk were seen.
 */
#include "fileinfo/QRLAudioInfoWAV.h"
#include "base/QRLBasic.h"

#include "base/SmallHelpers.h"
#include "fileinfo/ByteSource.h"

#include <filesystem>

namespace zarnic {

namespace {

// A text chunk beyond this size is not a tag text; it is skipped.
constexpr int64_t kMaxInfoText = int64_t(1) * 1024 * 1024;
// Caps the number of entries read from one INFO list, however small each entry is.
constexpr int kMaxInfoItems = 4096;

} // namespace

void TWAVTag::Clear()
{
    Channels = aicUnknown;
    ChannelCount = 0;
    SampleRate = 0;
    Duration = 0.0;
    BitRate = 0;
    Title.clear();
    Artist.clear();
    Album.clear();
    Track.clear();
    Year.clear();
    Genre.clear();
    Comment.clear();
}

// Maps the four-character INFO IDs onto fields exactly as written here, IPRT to Track and IPRD to
// Album. An unknown ID returns false and changes nothing, while a known field is overwritten even
// by empty text.
bool TWAVTag::SetInfo(std::string_view ID, const std::string &Text)
{
    std::string *field = ID == "IPRT"   ? &Track
                         : ID == "IPRD" ? &Album
                         : ID == "INAM" ? &Title
                         : ID == "IGNR" ? &Genre
                         : ID == "ICRD" ? &Year
                         : ID == "ICMT" ? &Comment
                         : ID == "IART" ? &Artist
                                        : nullptr;
    if (!field)
        return false;
    *field = Text;
    return true;
}

void ArtistTitleFromFileName(const std::string &FileName, std::string &Artist, std::string &Title)
{
    // stem drops the directory and the last extension. Only the first " - " splits, so "A - B -
    // C.wav" gives artist "A" and title "B - C".
    const std::string name = std::filesystem::path(FileName).stem().string();
    const size_t dash = name.find(" - ");
    if (dash == std::string::npos) {
        Artist.clear();
        Title = name;
    } else {
        Artist = TrimControlAndSpace(std::string_view(name).substr(0, dash));
        Title = TrimControlAndSpace(std::string_view(name).substr(dash + 3));
    }
}

bool TWAVTag::ReadFromFile(const std::string &FileName)
{
    // A path that is not a regular file returns false before anything is opened, and the fields
    // keep their old values.
    if (!IsRegularFilePath(FileName)) {
        return false;
    }
    const auto source = ByteSource::OpenFile(FileName);
    return ReadSource(*source, FileName);
}

void TWAVTag::readInfo(ByteSource &Source, int64_t Position, int64_t End)
{
    int64_t pos = Position;
    // Each entry is a 4-byte ID followed by a 4-byte little-endian size. The walk stops when fewer
    // than 8 bytes remain before End or before the end of the source.
    for (int items = 0; items < kMaxInfoItems && End - pos >= 8 && pos + 8 <= Source.Size(); ++items) {
        const std::string id = Source.ReadExact(pos, 4);
        const int64_t size = Source.U32LE(pos + 4);
        pos += 8;
        // An oversized text is not read, but its length is still stepped over.
        if (size <= kMaxInfoText)
            SetInfo(id, TrimControlAndSpace(TagTextToUtf8(Source.ReadAt(pos, size))));
        // Entries are padded to an even length, so a size of 5 moves the position on by 6 bytes.
        pos += size + (size & 1);
    }
}

bool TWAVTag::ReadSource(ByteSource &Source, const std::string &FileName)
{
    // The file-name values are set before any INFO text is read, so that INFO entries replace
    // them.
    Clear();
    ArtistTitleFromFileName(FileName, Artist, Title);
    const int64_t fileSize = Source.Size();
    // A file under 36 bytes is refused with only Artist and Title set.
    if (fileSize < 36)
        return false;
    const std::string head = Source.ReadExact(0, 12);
    if (head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0)
        return false;
    bool fmtFound = false, dataFound = false;
    int32_t dataSize = 0;
    std::string format;
    int64_t pos = 12;
    while (fileSize - pos >= 8) {
        const int64_t chunkPos = pos;
        const std::string id = Source.ReadExact(chunkPos, 4);
        // A chunk ID that begins with a zero byte ends the walk.
        if (id[0] == 0)
            break;
        const int64_t size = Source.U32LE(chunkPos + 4);
        if (id == "fmt ") {
            format = Source.ReadExact(chunkPos + 8, 16);
            fmtFound = true;
        } else if (id == "data") {
            // The size is kept as a signed 32-bit value, so a size of 2 GiB or more turns negative
            // and Duration stays 0.
            dataSize = int32_t(uint32_t(size));
            dataFound = true;
        } else if (id == "LIST" && Source.ReadAt(chunkPos + 8, 4) == "INFO") {
            // The INFO entries run from just behind the "INFO" word to the chunk's declared end.
            readInfo(Source, chunkPos + 12, chunkPos + 8 + size);
        }
        // A chunk whose size runs past the file still counts; the walk only stops after it.
        if (size == 0 || chunkPos + 8 + size > fileSize)
            break;
        pos = chunkPos + 8 + size + (size & 1);
    }
    if (!fmtFound || !dataFound)
        return false;
    // Little-endian readers over the 16 format bytes: offset 2 holds the channel count, 4 the
    // sample rate and 8 the bytes per second.
    const auto u16 = [&](size_t O) { return uint32_t(uint8_t(format[O])) | uint32_t(uint8_t(format[O + 1])) << 8; };
    const auto u32 = [&](size_t O) { return u16(O) | u16(O + 2) << 16; };
    ChannelCount = uint16_t(u16(2));
    Channels = AudioChannelsFromCount(ChannelCount);
    SampleRate = int32_t(u32(4));
    const int64_t bytesPerSecond = int64_t(int32_t(u32(8)));
    BitRate = int32_t(uint32_t(bytesPerSecond) * 8u);
    if (dataSize > 0 && bytesPerSecond > 0)
        Duration = double(int64_t(dataSize) * 1000 / bytesPerSecond) / 1000.0;
    return true;
}

} // namespace zarnic
