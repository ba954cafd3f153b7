/*
 * Reads the metadata of a FLAC stream, either native after an optional ID3v2 tag or wrapped in Ogg
 * pages. ReadFromStream decodes STREAMINFO from a fixed-size header, then walkBlocks goes through
 * the following blocks with a BlockReader that reads the file directly or gathers Ogg page
 * payloads. readComments fills Comments and the named fields. Once IsValid holds, the audio start,
 * audio size and bit rate follow from where the walk stopped.
 */
#include "fileinfo/QRLAudioInfoFLAC.h"

#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLMediaInfoOGG.h"

#include <algorithm>

namespace zarnic {

namespace {

// Caps on blocks walked and comments read, whatever the headers claim.
constexpr int kMaxBlocks = 4096;
constexpr uint32_t kMaxComments = 65536;
// Ogg pages are gathered for the metadata only up to this many bytes.
constexpr int64_t kMaxOggMetadata = int64_t(64) * 1024 * 1024;

uint32_t le32(std::string_view B)
{
    return uint32_t(uint8_t(B[0])) | uint32_t(uint8_t(B[1])) << 8 | uint32_t(uint8_t(B[2])) << 16 |
           uint32_t(uint8_t(B[3])) << 24;
}

} // namespace

// Sequential reads from the file, or from the payloads of the Ogg pages as far as needed.
class TFlacTag::BlockReader
{
public:
    BlockReader(ByteSource &Source, int64_t Position) : m_source(Source), m_pos(Position) {}
    BlockReader(ByteSource &Source, TOGGStream &Pages) : m_source(Source), m_pages(&Pages) {}

    std::string read(int64_t Count)
    {
        if (!m_pages) {
            std::string bytes = m_source.ReadExact(m_pos, Count);
            m_pos += Count;
            return bytes;
        }
        fill(Count);
        std::string bytes = m_memory.substr(size_t(m_pos), size_t(Count));
        m_pos += Count;
        return bytes;
    }
    void skip(int64_t Count)
    {
        // In Ogg mode the skipped bytes must still be gathered, since later data lies beyond them
        // in the payloads.
        if (m_pages)
            fill(Count);
        m_pos += Count;
    }
    // The file position reached.
    int64_t filePosition() const;
    int64_t position() const { return m_pos; }

private:
    void fill(int64_t Count)
    {
        // Reads whole pages until Count bytes lie past m_pos. Passing kMaxOggMetadata or running
        // out of pages throws, which walkBlocks treats as the end of the metadata.
        while (int64_t(m_memory.size()) - m_pos < Count) {
            if (int64_t(m_memory.size()) > kMaxOggMetadata || !m_pages->ReadPage(m_memory))
                throw EByteSourceError("Ogg FLAC metadata ends early");
        }
    }

    ByteSource &m_source;
    TOGGStream *m_pages = nullptr;
    // A file offset when reading directly; when reading Ogg pages, an offset into m_memory, which
    // holds the payloads gathered so far.
    int64_t m_pos = 0;
    std::string m_memory;
};

int64_t TFlacTag::BlockReader::filePosition() const
{
    return m_pages ? m_pages->Position : m_pos;
}

void TFlacTag::Clear()
{
    clearStreamValues();
    Album.clear();
    Artist.clear();
    Comment.clear();
    Genre.clear();
    Title.clear();
    Year.clear();
    Track.clear();
    DiscNumber.clear();
}

void TFlacTag::clearStreamValues()
{
    Header.clear();
    OggHeader.clear();
    PaddingIndex = VorbisIndex = PaddingSize = 0;
    PaddingIsLast = ExtraPadding = HasComments = LastBlockFound = false;
    VorbisPosition = AudioStart = AudioSize = FileSize = Samples = VorbisSize = 0;
    Channels = SampleRate = BitsPerSample = BitRate = MetaSize = 0;
    Comments.clear();
    Vendor.clear();
    MetaBlocks.clear();
    Container = 0;
}

bool TFlacTag::ReadFromFile(const std::string &FileName)
{
    Clear();
    if (!IsRegularFilePath(FileName))
        return false;
    std::unique_ptr<ByteSource> source;
    try {
        source = ByteSource::OpenFile(FileName);
    } catch (const EByteSourceError &) {
        return false;
    }
    return ReadFromStream(*source, true) == flacOk;
}

void TFlacTag::decodeStreamInfo(std::string_view Info)
{
    // Info starts at the STREAMINFO body. Bytes 10 to 13 of 0A C4 42 F0 give 0xA000 + 0xC40 + 4 =
    // 44100 Hz, ((0x42 >> 1) & 7) + 1 = 2 channels and 15 + 1 = 16 bits.
    const auto b = [&](size_t I) { return uint32_t(uint8_t(Info[I])); };
    SampleRate = int32_t(b(10) << 12 | b(11) << 4 | b(12) >> 4);
    Channels = int32_t(((b(12) >> 1) & 7) + 1);
    BitsPerSample = int32_t((((b(12) & 1) << 4) | (b(13) >> 4)) + 1);
    // Only the low 32 bits of the sample count are read, from bytes 14 to 17.
    Samples = int64_t(b(14) << 24 | b(15) << 16 | b(16) << 8 | b(17));
}

int32_t TFlacTag::ReadFromStream(ByteSource &Stream, bool ReadContents)
{
    int32_t code = flacNotSet;
    clearStreamValues();
    if (Stream.Size() == 0)
        return flacNoFile;
    FileSize = Stream.Size();
    const int64_t start = GetID3v2TagSize(Stream);
    int64_t audioStart = start;
    // The 42 bytes hold the marker, the first block header and the 34-byte STREAMINFO.
    Header = Stream.ReadAt(start, 42);
    if (Header.size() == 42 && Header.compare(0, 4, "fLaC") == 0) {
        Container = 1;
        decodeStreamInfo(std::string_view(Header).substr(8));
        audioStart = start + 42;
        // The last-block flag on STREAMINFO means no further metadata, so the walk runs only
        // without it.
        if (uint8_t(Header[4]) & 0x80) {
            code = flacOnlyStreamInfo;
        } else {
            BlockReader reader(Stream, start + 42);
            code = walkBlocks(reader, ReadContents);
            audioStart = reader.filePosition();
        }
    } else {
        Header.resize(42, '\0');
        const std::string page = Stream.ReadAt(start, 282);
        if (page.compare(0, 4, "OggS") != 0)
            return flacNotFlac;
        // Assumes a first page with one segment, putting the packet at byte 28: the mapping
        // version is at 5, the marker at 9, the block header at 13 and STREAMINFO from 17.
        OggHeader = Stream.ReadAt(start + 28, 51);
        OggHeader.resize(51, '\0');
        // A version byte other than 1 reports flacOggVersion; with version 1, any other mismatch
        // is flacNotFlac.
        if (OggHeader.compare(0, 5, "\x7F" "FLAC") != 0 || OggHeader[5] != 1 ||
            OggHeader.compare(9, 4, "fLaC") != 0)
            return OggHeader[5] == 1 ? flacNotFlac : flacOggVersion;
        Container = 2;
        decodeStreamInfo(std::string_view(OggHeader).substr(17));
        // A stream written without knowing its length leaves the sample count 0; the last
        // page's granule position counts the samples then.
        if (Samples == 0)
            Samples = std::max<int64_t>(0, OggLastGranule(Stream));
        if (uint8_t(OggHeader[13]) & 0x80) {
            code = flacOnlyStreamInfo;
        } else {
            TOGGStream pages(Stream, start);
            std::string first;
            // The first page holds the already decoded STREAMINFO packet, so blocks are read from
            // the second page on.
            pages.ReadPage(first);
            BlockReader reader(Stream, pages);
            code = walkBlocks(reader, ReadContents);
            audioStart = reader.filePosition();
        }
    }
    // IsValid requires SampleRate and Samples above 0, so the duration is positive. For the bit
    // rate in kb/s, 30,000,000 bytes over 240 s give 30,000,000 / 1000 * 8 / 240 = 1000.
    if (IsValid()) {
        AudioStart = audioStart;
        AudioSize = FileSize - AudioStart;
        BitRate = RoundEven32(double(FileSize - AudioStart) / 1000.0 * 8.0 / GetDuration());
    } else if (code == flacNotSet) {
        code = flacNotFlac;
    }
    return code;
}

int32_t TFlacTag::walkBlocks(BlockReader &Reader, bool ReadContents)
{
    bool paddingSeen = false;
    try {
        // Block 1 is the first block after STREAMINFO. The header has the last-block flag in bit
        // 7, the type in the low 7 bits and a 24-bit big-endian length.
        for (int32_t block = 1; block <= kMaxBlocks; ++block) {
            const std::string h = Reader.read(4);
            const int64_t length = int64_t(uint8_t(h[1])) << 16 | int64_t(uint8_t(h[2])) << 8 | uint8_t(h[3]);
            const int type = uint8_t(h[0]) & 0x7F;
            if (length == 0) {
                MetaSize += 4;
            } else if (type == 4) {
                VorbisPosition = Reader.filePosition();
                VorbisSize = length;
                VorbisIndex = block;
                const int64_t end = Reader.position() + length;
                readComments(Reader, ReadContents);
                // Moves to the block's end whatever readComments consumed; if it read past the
                // end, nothing is skipped.
                Reader.skip(std::max<int64_t>(0, end - Reader.position()));
            } else if (type == 1 && !paddingSeen) {
                paddingSeen = true;
                PaddingSize = int32_t(length);
                PaddingIsLast = uint8_t(h[0]) & 0x80;
                PaddingIndex = block;
                Reader.skip(length);
            } else {
                if (type > 6)
                    return flacOk;
                if (type == 1)
                    ExtraPadding = true;
                // PICTURE blocks are skipped and appear in neither MetaBlocks nor MetaSize; the
                // Vorbis block and the first padding block are also left out of MetaSize.
                if (type == 6) {
                    Reader.skip(length);
                } else {
                    MetaBlocks.push_back({h, Reader.read(length), type});
                    MetaSize += int32_t(length + 4);
                }
            }
            if (uint8_t(h[0]) & 0x80) {
                LastBlockFound = true;
                return flacOk;
            }
        }
    } catch (const EByteSourceError &) {
        // The data ends before the last block: what was read stands.
    }
    // A truncated stream also returns flacOk, with LastBlockFound still false.
    return flacOk;
}

void TFlacTag::readComments(BlockReader &Reader, bool ReadContents)
{
    const uint32_t vendorLength = le32(Reader.read(4));
    if (vendorLength > 0)
        Vendor = Reader.read(vendorLength);
    const uint32_t count = le32(Reader.read(4));
    // Set from the declared count, even when no item is kept.
    HasComments = count > 0;
    for (uint32_t i = 0; i < std::min(count, kMaxComments); ++i) {
        const uint32_t length = le32(Reader.read(4));
        if (length == 0)
            continue;
        if (!ReadContents) {
            Reader.skip(length);
            continue;
        }
        const std::string item = Reader.read(length);
        // Items without '=' are dropped; names are upper-cased so lookups ignore case.
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        TVorbisComment comment;
        comment.Name = utf8::UpperCase(item.substr(0, eq));
        comment.Kind = 1;
        comment.Data = item.substr(eq + 1);
        comment.Index = int32_t(Comments.size());
        Comments.push_back(std::move(comment));
    }
    // Without ReadContents, Comments stays empty and so do these fields; DATE fills Year.
    Album = GetValue("ALBUM");
    Artist = GetValue("ARTIST");
    Comment = GetValue("COMMENT");
    Genre = GetValue("GENRE");
    Title = GetValue("TITLE");
    Year = GetValue("DATE");
    Track = GetValue("TRACKNUMBER");
    DiscNumber = GetValue("DISCNUMBER");
}

std::string TFlacTag::GetValue(std::string_view Name) const
{
    const std::string wanted = utf8::UpperCase(Name);
    for (const TVorbisComment &c : Comments) {
        if (c.Name != wanted)
            continue;
        if (c.Kind != 1)
            return {};
        std::string value = c.Data;
        // The first matching comment wins; control bytes other than line breaks, tabs included,
        // become spaces.
        for (char &ch : value)
            if (uint8_t(ch) < 32 && ch != '\n' && ch != '\r')
                ch = ' ';
        return value;
    }
    return {};
}

bool TFlacTag::IsValid() const
{
    const bool marker = Container == 1   ? Header.compare(0, 4, "fLaC") == 0
                        : Container == 2 ? OggHeader.size() >= 13 && OggHeader.compare(9, 4, "fLaC") == 0
                                         : false;
    return marker && Channels != 0 && SampleRate > 0 && BitsPerSample != 0 && Samples > 0;
}

double TFlacTag::GetDuration() const
{
    // Example: 10,584,000 samples at 44100 Hz give 240 s.
    return IsValid() && SampleRate > 0 ? double(Samples) / SampleRate : 0.0;
}

TAudioInfoChannels TFlacTag::GetChannels() const
{
    return IsValid() ? AudioChannelsFromCount(Channels) : aicUnknown;
}

} // namespace zarnic
