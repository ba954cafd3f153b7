/*
 * Reads three independent pieces of an MPEG audio file from a ByteSource. The ID3v1 tag is the
 * fixed 128-byte trailer. The ID3v2 tag is read as a header followed by frames kept raw and
 * decoded on request according to each frame's encoding byte. TMpegInfo scans byte by byte for a
 * frame header that two following frames confirm, and takes the bit rate and duration from a Xing
 * frame count when one is present. Genre numbers from either tag are resolved through the shared
 * ID3Genres table.
 */
#include "fileinfo/QRLAudioInfoMP3.h"
#include "base/QRLBasic.h"

#include "base/Utf8.h"
#include "fileinfo/ByteSource.h"

#include <algorithm>
#include <cmath>

namespace zarnic {

// The table is indexed by the ID3v1 genre byte and by a "(n)" number in ID3v2 genre text. Entry 12
// is empty, so that number yields an empty name.
const std::array<const char *, 126> ID3Genres = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal", "New Age", "Oldies", "", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno",
    "Industrial", "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno",
    "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental",
    "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul",
    "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk",
    "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes",
    "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion",
    "Bebob", "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock",
    "Progessive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus",
    "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music",
    "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
    "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet",
    "Punk Rock", "Drum Solo", "A capella", "Euro-House", "Dance Hall",
};

namespace {

// Frames beyond these are not kept: a tag can announce far more than any file holds.
constexpr size_t kMaxFrames = 4096;
// A frame announcing a body larger than this makes readFrames return id3ReadError.
constexpr int64_t kMaxFrameBody = int64_t(16) * 1024 * 1024;

// Each string packs 23 frame IDs back to back, 3 characters each for version 2 and 4 for versions
// 3 and 4. FrameID slices them by index. Versions 3 and 4 differ only at index 3 (TYER, TDRC) and
// index 20 (TORY, TDOR).
constexpr const char *kFrameIds2 = "TP1TT2TALTYETCOCOMTRKULTPICTCMTOATCRTENTLATSSTMTTLETPBTOFTOLTORTOTTPA";
constexpr const char *kFrameIds3 = "TPE1TIT2TALBTYERTCONCOMMTRCKUSLTAPICTCOMTOPETCOPTENCTLANTSSETMEDTLENTPUBTOFNTOLYTORYTOALTPOS";
constexpr const char *kFrameIds4 = "TPE1TIT2TALBTDRCTCONCOMMTRCKUSLTAPICTCOMTOPETCOPTENCTLANTSSETMEDTLENTPUBTOFNTOLYTDORTOALTPOS";

// ISO-8859-1, or the ANSI code page when a byte lies in 127 to 159.
std::string singleByteToUtf8(std::string_view Bytes)
{
    // A single byte in the C1 control range sends the whole buffer to the code-page conversion
    // instead of the Latin-1 mapping.
    for (unsigned char c : Bytes)
        if (c >= 127 && c <= 159)
            return AnsiToUtf8(Bytes);
    std::string out;
    for (unsigned char c : Bytes) {
        // Zero bytes are kept as NUL characters; every other byte is encoded as the code point of
        // the same value.
        if (c == 0)
            out += '\0';
        else
            utf8::Encode(c, out);
    }
    return out;
}

std::string utf16ToUtf8(std::string_view Bytes, bool BigEndian)
{
    std::u16string units;
    // Pairs are read in the given byte order, and an odd trailing byte is dropped.
    for (size_t i = 0; i + 1 < Bytes.size(); i += 2) {
        const auto a = uint8_t(Bytes[i]), b = uint8_t(Bytes[i + 1]);
        units += char16_t(BigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    return utf8::FromUtf16(units);
}

// Four 7-bit groups, most significant first: bytes 00 00 02 01 give 2 << 7 | 1 = 257.
int32_t syncSafe(const std::string &B, size_t O)
{
    return int32_t((uint32_t(uint8_t(B[O])) << 21) | (uint32_t(uint8_t(B[O + 1])) << 14) |
                   (uint32_t(uint8_t(B[O + 2])) << 7) | uint32_t(uint8_t(B[O + 3])));
}

// Width bytes, most significant first; Width must be at most 4 to fit the result.
uint32_t bigEndian(std::string_view B, size_t O, int Width)
{
    uint32_t v = 0;
    for (int i = 0; i < Width; ++i)
        v = v << 8 | uint8_t(B[O + size_t(i)]);
    return v;
}

} // namespace

void TID3v1Tag::Clear()
{
    // Without a tag the text fields hold 30 NUL bytes each rather than being empty.
    Title = Artist = Album = Comment = Year = std::string(30, '\0');
    Track = Genre = 0;
    Exists = IsVersion11 = false;
}

int32_t TID3v1Tag::ReadFromStream(ByteSource &Stream)
{
    Clear();
    try {
        // The tag occupies the last 128 bytes of the stream.
        const std::string tag = Stream.ReadAt(Stream.Size() - 128, 128);
        if (Stream.Size() < 128 || tag.size() < 128)
            return id3ReadError;
        if (tag.compare(0, 3, "TAG") != 0)
            return id3NoTag;
        // The fields name no code page; Latin-1 is what the tag was made for.
        Title = TagTextToUtf8(tag.substr(3, 30));
        Artist = TagTextToUtf8(tag.substr(33, 30));
        Album = TagTextToUtf8(tag.substr(63, 30));
        std::string year = tag.substr(93, 4);
        // Trailing spaces, NULs and control bytes are stripped from the 4-byte year.
        while (!year.empty() && uint8_t(year.back()) <= 32)
            year.pop_back();
        Year = TagTextToUtf8(year);
        // Version 1.1 marks a track number with a zero at byte 125 and a nonzero byte at 126. The
        // comment then shrinks to 28 bytes and is padded with two NULs.
        IsVersion11 = tag[125] == 0 && tag[126] != 0;
        if (IsVersion11) {
            Comment = TagTextToUtf8(tag.substr(97, 28)) + std::string(2, '\0');
            Track = uint8_t(tag[126]);
        } else {
            Comment = TagTextToUtf8(tag.substr(97, 30));
        }
        Genre = uint8_t(tag[127]);
        Exists = true;
        return id3Ok;
    } catch (const EByteSourceError &) {
        return id3ReadError;
    } catch (...) {
        return id3OtherError;
    }
}

std::string TID3v1Tag::GetGenreText() const
{
    // Genre bytes past the table, such as 255, give an empty string.
    return Genre < ID3Genres.size() ? ID3Genres[Genre] : "";
}

std::string TID3v1Tag::GetTrackText() const
{
    return std::to_string(Track);
}

void TID3v2Tag::Clear()
{
    Frames.clear();
    Exists = false;
    // With no tag the version reads as 3.0.
    VersionMajor = 3;
    VersionRevision = 0;
    Unsynchronisation = ExtendedHeader = Experimental = HasFooter = PaddingFound = false;
    PaddingSize = Size = 0;
}

int32_t TID3v2Tag::ReadFromStream(ByteSource &Stream)
{
    Clear();
    try {
        int64_t position = 0;
        const int32_t code = readHeader(Stream, position);
        // A missing or unsupported header is returned as is; frames are read only after a valid
        // header.
        if (!Exists || code != id3Ok)
            return code;
        return readFrames(Stream, position);
    } catch (const EByteSourceError &) {
        return id3ReadError;
    } catch (...) {
        return id3OtherError;
    }
}

int32_t TID3v2Tag::readHeader(ByteSource &Stream, int64_t &Position)
{
    const std::string head = Stream.ReadExact(0, 10);
    if (head.compare(0, 3, "ID3") != 0)
        return id3NoTag;
    const auto major = uint8_t(head[3]);
    if (major < 2 || major > 4)
        return id3UnsupportedVersion;
    VersionMajor = major;
    VersionRevision = uint8_t(head[4]);
    const auto flags = uint8_t(head[5]);
    // Flag 0x80 is unsynchronisation, 0x40 the extended header and 0x20 experimental (versions 3
    // and 4), and 0x10 the footer (version 4 only).
    Unsynchronisation = flags & 0x80;
    ExtendedHeader = major >= 3 && (flags & 0x40);
    Experimental = major >= 3 && (flags & 0x20);
    HasFooter = major == 4 && (flags & 0x10);
    // Size covers the 10-byte header and any footer, so a body size of 257 without a footer gives
    // 267.
    Size = syncSafe(head, 6) + 10 + (HasFooter ? 10 : 0);
    Exists = true;
    Position = 10;
    // In version 4 the extended-header size is syncsafe and counts itself, so frames start at 10
    // plus that size. In version 3 it excludes its own 4 bytes, hence 14.
    if (ExtendedHeader) {
        const std::string ext = Stream.ReadExact(10, 6);
        if (major == 4)
            Position = 10 + int64_t(uint32_t(syncSafe(ext, 0)));
        else
            Position = 14 + int64_t(bigEndian(ext, 0, 4));
    }
    return id3Ok;
}

int32_t TID3v2Tag::readFrames(ByteSource &Stream, int64_t Position)
{
    // Version 2 headers are a 3-byte ID and a 3-byte size. Later versions use a 4-byte ID, a
    // 4-byte size and 2 flag bytes.
    const int64_t headerLength = VersionMajor == 2 ? 6 : 10;
    const size_t idLength = VersionMajor == 2 ? 3 : 4;
    PaddingFound = false;
    Frames.clear();
    int64_t pos = Position;
    // Scanning stops at the end of the tag less any padding found, at the end of the stream, or
    // after kMaxFrames frames.
    while (pos < int64_t(Size) - PaddingSize && pos < Stream.Size() && Frames.size() < kMaxFrames) {
        TID3v2Frame frame;
        frame.Header = Stream.ReadExact(pos, headerLength);
        pos += headerLength;
        frame.ID = frame.Header.substr(0, idLength);
        // An ID containing a byte outside 0-9 and A-Z, such as zero padding, ends the frames. With
        // Size 1000 and that header at 600, pos is 610 and PaddingSize becomes 1000 + 10 - 610 =
        // 400.
        if (!IsValidFrameID(frame.ID)) {
            PaddingSize = int32_t(Size + headerLength - pos);
            PaddingFound = true;
            break;
        }
        uint32_t size;
        // The size field is 3 bytes big-endian at offset 3 in version 2, syncsafe at offset 4 in
        // version 4, and plain big-endian at offset 4 in version 3.
        if (VersionMajor == 2)
            size = bigEndian(frame.Header, 3, 3);
        else if (VersionMajor == 4)
            size = uint32_t(syncSafe(frame.Header, 4));
        else
            size = bigEndian(frame.Header, 4, 4);
        frame.Size = int32_t(size);
        if (int64_t(size) > kMaxFrameBody)
            return id3ReadError;
        frame.Data = Stream.ReadExact(pos, int64_t(size));
        pos += int64_t(size);
        Frames.push_back(std::move(frame));
    }
    return id3Ok;
}

std::string TID3v2Tag::FrameID(int32_t Index) const
{
    // Only indexes 0 to 22 exist in the ID tables.
    if (Index < 0 || Index > 22)
        return {};
    switch (VersionMajor) {
    case 2: return std::string(kFrameIds2 + Index * 3, 3);
    case 3: return std::string(kFrameIds3 + Index * 4, 4);
    case 4: return std::string(kFrameIds4 + Index * 4, 4);
    default: return {};
    }
}

int32_t TID3v2Tag::FindFrame(int32_t Index) const
{
    const std::string id = FrameID(Index);
    // The search runs from the last frame back, so the latest duplicate is found.
    for (size_t i = Frames.size(); i-- > 0;)
        if (!id.empty() && Frames[i].ID == id)
            return int32_t(i);
    return -1;
}

// Count is a byte count starting at Offset. Encoding 0 is single-byte, 1 is UTF-16 with a
// byte-order mark, 2 is UTF-16 big-endian and 3 is UTF-8. The terminated test looks at the last
// two bytes of the whole buffer, not at the end of the requested range.
std::string TID3v2Tag::DecodeText(const TBuffer &Data, int64_t Offset, int32_t Encoding, int64_t Count)
{
    if (Count <= 0 || Offset < 0 || Offset > int64_t(Data.size()))
        return {};
    const int64_t available = int64_t(Data.size()) - Offset;
    const bool terminated = Data.size() >= 2 && Data[Data.size() - 1] == 0 && Data[Data.size() - 2] == 0;
    std::string text;
    switch (Encoding) {
    case 0:
        text = singleByteToUtf8(std::string_view(Data).substr(size_t(Offset), size_t(std::min(Count, available))));
        break;
    case 1: {
        if (Count <= 2)
            return {};
        if (!terminated)
            Count += 2;
        // One unit is taken for the byte-order mark and one for the terminator. The 2 added above
        // stands in for an absent terminator. For a 9-byte frame with mark, "A\0B\0" and two NULs,
        // Count is 8, so chars = 2 and 4 bytes are decoded.
        const int64_t chars = Count / 2 - 2;
        if (chars <= 0 || available < 2)
            return {};
        // Only the mark FE FF selects big-endian; any other first pair is read as little-endian.
        const bool big = uint8_t(Data[size_t(Offset)]) == 0xFE && uint8_t(Data[size_t(Offset) + 1]) == 0xFF;
        const int64_t bytes = std::min(chars * 2, available - 2);
        text = utf16ToUtf8(std::string_view(Data).substr(size_t(Offset) + 2, size_t(bytes)), big);
        break;
    }
    case 2: {
        if (!terminated)
            Count += 2;
        // There is no byte-order mark here, so only the terminator unit is subtracted.
        const int64_t chars = Count / 2 - 1;
        if (chars <= 0)
            return {};
        const int64_t bytes = std::min(chars * 2, available);
        text = utf16ToUtf8(std::string_view(Data).substr(size_t(Offset), size_t(bytes)), true);
        break;
    }
    case 3:
        // UTF-8 bytes are copied unchanged.
        text = Data.substr(size_t(Offset), size_t(std::min(Count, available)));
        break;
    default:
        return {};
    }
    return TrimControlAndSpace(text);
}

std::string TID3v2Tag::GetFrameText(int32_t Index) const
{
    const int32_t i = FindFrame(Index);
    // The first data byte is the encoding, and the text follows from offset 1.
    if (i < 0 || Frames[size_t(i)].Data.empty())
        return {};
    const TBuffer &data = Frames[size_t(i)].Data;
    return DecodeText(data, 1, uint8_t(data[0]), int64_t(data.size()) - 1);
}

std::string TID3v2Tag::GetGenre() const
{
    // Index 4 is the genre frame, and a "(n)" reference in it is replaced by the table name.
    return ResolveGenre(GetFrameText(4));
}

// The description (WantDescription) or the text of a comment frame.
std::string TID3v2Tag::commentText(const TID3v2Frame &Frame, bool WantDescription) const
{
    // The frame holds an encoding byte, a 3-byte language, a description ending in one NUL (or two
    // for UTF-16), then the text.
    const TBuffer &data = Frame.Data;
    if (data.size() < 4)
        return {};
    const int32_t encoding = uint8_t(data[0]);
    const bool wide = encoding == 1 || encoding == 2;
    size_t end = std::string::npos;
    if (wide) {
        for (size_t i = 4; i + 1 < data.size(); ++i)
            if (data[i] == 0 && data[i + 1] == 0) {
                end = i;
                break;
            }
    } else {
        end = data.find('\0', 4);
    }
    if (end == std::string::npos)
        return {};
    if (WantDescription)
        return DecodeText(data, 4, encoding, int64_t(end) - 4);
    // The text begins after the terminator, which is 2 bytes for UTF-16 and 1 otherwise.
    const size_t start = end + (wide ? 2 : 1);
    return DecodeText(data, int64_t(start), encoding, int64_t(data.size()) - int64_t(start));
}

int32_t TID3v2Tag::FindComment(int32_t Index, std::string_view Language, std::string_view Description) const
{
    const std::string id = FrameID(Index);
    for (size_t i = 0; i < Frames.size(); ++i) {
        const TID3v2Frame &frame = Frames[i];
        if (id.empty() || frame.ID != id)
            continue;
        // An empty or "*" language matches any frame; otherwise data bytes 1 to 3 must equal it.
        if (!Language.empty() && Language != "*" &&
            (frame.Data.size() < 4 || std::string_view(frame.Data).substr(1, 3) != Language))
            continue;
        // A "*" description matches any frame; any other value must equal the decoded description,
        // so an empty value selects frames with an empty description.
        if (Description != "*" && commentText(frame, true) != Description)
            continue;
        return int32_t(i);
    }
    return -1;
}

std::string TID3v2Tag::GetComment() const
{
    // Takes the first comment frame in any language whose description is empty.
    const int32_t i = FindComment(5, "*", "");
    return i < 0 ? std::string() : commentText(Frames[size_t(i)], false);
}

bool IsValidFrameID(std::string_view Text)
{
    // An empty Text passes, since all_of over no characters is true.
    return std::all_of(Text.begin(), Text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    });
}

std::string ResolveGenre(std::string_view Text)
{
    // Only the first '(' and the first ')' count. "(17)Rock" gives "Rock". Text without a pair, or
    // with ')' first, is returned unchanged.
    const size_t p = Text.find('(');
    const size_t q = Text.find(')');
    if (p == std::string_view::npos || q == std::string_view::npos || p >= q)
        return std::string(Text);
    const std::string_view inner = Text.substr(p + 1, q - p - 1);
    uint32_t number = 0;
    // At most 9 digits keep the number below the uint32_t range.
    bool ok = !inner.empty() && inner.size() <= 9;
    for (char c : inner)
        if (c >= '0' && c <= '9')
            number = number * 10 + uint32_t(c - '0');
        else
            ok = false;
    if (!ok)
        number = 255;
    // Non-digit content becomes 255, which lies past the table, so the text is returned unchanged.
    // Numbers wrap at 256, so "(273)" resolves as 17.
    number %= 256;
    if (number < ID3Genres.size())
        return ID3Genres[number];
    return std::string(Text);
}

namespace {

constexpr int16_t kBitRates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};

// Rows follow MpegVersion 1, 2 and 3, where 3 stands for MPEG 2.5.
constexpr int32_t kSampleRates[3][3] = {
    {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

} // namespace

int32_t MpegFrameLength(int32_t Version, int32_t Layer, bool Padding, int32_t SampleRate, int32_t BitRate)
{
    if (SampleRate <= 0)
        return 0;
    if (Layer == 1)
        return int32_t(std::trunc(double(BitRate) * 12000.0 / SampleRate + (Padding ? 4 : 0)));
    // Layer III of MPEG 2 and 2.5 holds half the samples a frame; layer II does not.
    const int64_t factor = Version == 1 || Layer == 2 ? 144000 : 72000;
    // At 128 kbit/s and 44100 Hz in MPEG 1 layer III, 128 * 144000 / 44100 truncates to 417 bytes,
    // or 418 with padding.
    return int32_t(int64_t(BitRate) * factor / SampleRate + (Padding ? 1 : 0));
}

TMpegFrameHeader DecodeFrameHeader(std::string_view Buffer, int64_t Offset)
{
    TMpegFrameHeader h;
    if (Offset < 0 || Offset + 4 > int64_t(Buffer.size()))
        return h;
    const auto *b = reinterpret_cast<const uint8_t *>(Buffer.data()) + Offset;
    // The sync is 0xFF followed by a byte with its top three bits set.
    if (b[0] != 0xFF || b[1] < 0xE0)
        return h;
    // Version bits 00 give 2.5 (stored as 3), 01 is reserved (0), 10 gives 2 and 11 gives 1.
    static constexpr uint8_t versions[4] = {3, 0, 2, 1};
    h.MpegVersion = versions[(b[1] >> 3) & 3];
    // Layer bits 11, 10 and 01 give layers 1, 2 and 3; 00 gives the reserved 4.
    h.Layer = uint8_t(4 - ((b[1] >> 1) & 3));
    // A clear protection bit means a CRC follows the header.
    h.Protected = (b[1] & 1) == 0;
    if (h.MpegVersion == 0 || h.Layer == 4)
        return h;
    const int rateIndex = b[2] >> 4;
    // Bit-rate index 15 is not allowed, and sample index 3 below is reserved; both return the
    // header with Valid false.
    if (rateIndex == 15)
        return h;
    // MPEG 1 takes the row of its layer; MPEG 2 layer III, for example, takes row 4.
    const int row = h.MpegVersion == 1 ? h.Layer - 1 : (h.Layer == 1 ? 3 : 4);
    h.BitRate = kBitRates[row][rateIndex];
    const int sampleIndex = (b[2] >> 2) & 3;
    if (sampleIndex == 3)
        return h;
    h.SampleRate = kSampleRates[h.MpegVersion - 1][sampleIndex];
    h.Padding = b[2] & 2;
    // Channel mode 3 is mono, which GetChannels and ReadXingHeader both test.
    h.MpegChannelMode = b[3] >> 6;
    h.ModeExtension = (b[3] >> 4) & 3;
    h.RightsFlag = b[3] & 8;
    h.IsOriginalMedia = b[3] & 4;
    h.Emphasis = b[3] & 3;
    // The layer II combinations apply to the bit rates of MPEG 1 only.
    if (h.Layer == 2 && h.MpegVersion == 1) {
        const bool mono = h.MpegChannelMode == 3;
        const int r = h.BitRate;
        if (!mono && (r == 32 || r == 48 || r == 56 || r == 80))
            return h;
        if (mono && (r == 224 || r == 256 || r == 320 || r == 384))
            return h;
    }
    h.FrameLength = uint16_t(MpegFrameLength(h.MpegVersion, h.Layer, h.Padding, h.SampleRate, h.BitRate));
    // A free-format bit rate gives length 0, so such headers stay invalid.
    h.Valid = h.FrameLength != 0;
    return h;
}

TXingInfo ReadXingHeader(const TMpegFrameHeader &Header, int64_t Offset, std::string_view Buffer)
{
    TXingInfo x;
    const bool mono = Header.MpegChannelMode == 3;
    // The Xing tag follows the 4-byte header and the side information: 36 or 21 bytes from the
    // frame start for MPEG 1 stereo or mono, and 21 or 13 for MPEG 2 and 2.5. The bound keeps the
    // flags and frame count, up to byte 11, inside Buffer.
    const int64_t side = Header.MpegVersion == 1 ? (mono ? 21 : 36) : (mono ? 13 : 21);
    const int64_t j = Offset + side;
    if (j < 0 || j + 11 >= int64_t(Buffer.size()) || Buffer.substr(size_t(j), 4) != "Xing")
        return x;
    // Flag bit 1 means a frame count follows; without it Frames keeps its default.
    if (uint8_t(Buffer[size_t(j) + 7]) & 1)
        x.Frames = int32_t(bigEndian(Buffer, size_t(j) + 8, 4));
    x.FirstFrameLength = Header.FrameLength;
    x.Found = true;
    return x;
}

int32_t TMpegInfo::ReadFromStream(ByteSource &Stream, int64_t Position)
{
    Valid = false;
    FirstFramePosition = -1;
    FileLength = Stream.Size();
    try {
        const int64_t size = Stream.Size();
        std::string window;
        int64_t windowStart = Position;
        window = Stream.ReadAt(windowStart, 512);
        // The 512-byte window is reread from pos whenever fewer than 4 of its bytes remain ahead.
        for (int64_t pos = std::max<int64_t>(Position, 0); pos + 3 < size; ++pos) {
            if (pos + 4 > windowStart + int64_t(window.size())) {
                windowStart = pos;
                window = Stream.ReadAt(windowStart, 512);
            }
            const int64_t i = pos - windowStart;
            const TMpegFrameHeader h1 = DecodeFrameHeader(window, i);
            if (!h1.Valid)
                continue;
            const int64_t next = pos + h1.FrameLength;
            // The second header must lie wholly inside the file, or the candidate is skipped.
            if (next + 3 >= size)
                continue;
            TMpegFrameHeader h2;
            TXingInfo xing;
            // When the second header lies past the window, the frame plus 4 bytes is read afresh
            // and the Xing tag is looked for there.
            if (next + 4 <= windowStart + int64_t(window.size())) {
                h2 = DecodeFrameHeader(window, i + h1.FrameLength);
                xing = ReadXingHeader(h1, i, window);
            } else {
                const std::string frame = Stream.ReadAt(pos, int64_t(h1.FrameLength) + 4);
                xing = ReadXingHeader(h1, 0, frame);
                h2 = DecodeFrameHeader(frame, h1.FrameLength);
            }
            if (!h2.Valid)
                continue;
            const int64_t third = next + h2.FrameLength;
            if (third + 3 >= size)
                continue;
            // The third frame only has to show the sync bits.
            const std::string sync = Stream.ReadAt(third, 2);
            if (sync.size() < 2 || uint8_t(sync[0]) != 0xFF || uint8_t(sync[1]) < 0xE0)
                continue;
            Version = h1.MpegVersion;
            Layer = h1.Layer;
            Protected = h1.Protected;
            SampleRate = h1.SampleRate;
            ChannelMode = h1.MpegChannelMode;
            ModeExtension = h1.ModeExtension;
            RightsFlag = h1.RightsFlag;
            IsOriginalMedia = h1.IsOriginalMedia;
            Emphasis = h1.Emphasis;
            Duration = 0.0;
            if (xing.Found && xing.Frames > 0) {
                // The VBR rate is sample kHz times audio bytes over frames times bytes per frame.
                // For 44100 Hz layer III, 1000 frames and 417960 bytes, that is 44.1 * 417960 /
                // 144000 = 128 kbit/s, and the duration is 417960 * 8 / 128000 ≈ 26.1 s.
                const double audio = double(size - pos - xing.FirstFrameLength);
                // Bytes per frame per kbit/s at one kHz: a frame's samples divided by 8.
                const double perFrame = Layer == 1 ? 48.0 : (Layer == 3 && Version != 1 ? 72.0 : 144.0);
                const double rate = (SampleRate / 1000.0) * audio / (double(xing.Frames) * perFrame);
                // An unusable rate rejects only this candidate, and the scan goes on.
                if (!std::isfinite(rate) || rate < 0 || rate > 65535)
                    continue;
                BitRate = uint16_t(std::trunc(rate));
                IsVBR = true;
                if (BitRate > 0)
                    Duration = audio * 8.0 / (BitRate * 1000.0);
                Frames = xing.Frames;
            } else {
                // Without a frame count, frames are estimated from the first frame's length. The
                // first frame's bit rate is used when it is a Xing frame; otherwise the second
                // frame's is used.
                Frames = int32_t(std::min<int64_t>((size - pos) / h1.FrameLength, INT32_MAX));
                BitRate = uint16_t(xing.Found && h1.BitRate > 0 ? h1.BitRate : h2.BitRate);
                IsVBR = false;
                if (BitRate > 0)
                    Duration = double(size - pos) * 8.0 / (BitRate * 1000.0);
            }
            Valid = true;
            FirstFramePosition = pos;
            return id3Ok;
        }
    } catch (...) {
        // A read failure ends the search without a frame.
    }
    // This code is returned both when the scan reaches the end and when a read fails.
    return mpegNoFrame;
}

TAudioInfoChannels TMpegInfo::GetChannels() const
{
    // Only mode 3 counts as mono; stereo, joint stereo and dual channel all count as stereo.
    return ChannelMode == 3 ? aicMono : aicStereo;
}

} // namespace zarnic
