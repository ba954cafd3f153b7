/*
 * Reads Ogg files carrying Vorbis, Opus, Speex or Theora: the stream kind, the identification
 * header, the comment packet and the granule of the last page. ReadFile opens a file and hands it
 * to ReadFromStream, which resets all results and calls parseStream. parseStream skips a leading
 * ID3v2 tag, reads the first two pages with a TOGGStream, picks the kind from how they start and,
 * for audio, parses the comments with readComments. Each identification header is kept zero-padded
 * to a fixed size, so the getters read fields at fixed offsets. Duration and bit rate come from
 * the last granule, which OggLastGranule reads from the tail of the file.
 */
#include "fileinfo/QRLMediaInfoOGG.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "fileinfo/ByteSource.h"

#include <algorithm>

namespace zarnic {

namespace {

// A comment packet is assembled in memory only up to this size.
constexpr size_t kMaxCommentPacket = 64 * 1024 * 1024;
constexpr size_t kMaxCommentItems = 10000;
constexpr int kTheoraSearchPages = 17;
constexpr int64_t kLastPageSearch = 40964;

// Little-endian value of Width bytes at At. There is no bounds check, so callers pass padded
// headers or make sure the bytes are there first.
uint64_t le(std::string_view B, size_t At, int Width)
{
    uint64_t v = 0;
    for (int i = Width - 1; i >= 0; --i)
        v = v << 8 | uint8_t(B[At + size_t(i)]);
    return v;
}

// Big-endian counterpart, used here for the Theora header fields.
uint64_t be(std::string_view B, size_t At, int Width)
{
    uint64_t v = 0;
    for (int i = 0; i < Width; ++i)
        v = v << 8 | uint8_t(B[At + size_t(i)]);
    return v;
}

// The first Size bytes of Packet, zero-filled when shorter, so later fixed-offset reads stay in
// range and read missing fields as 0.
std::string padded(std::string_view Packet, size_t Size)
{
    std::string result(Packet.substr(0, Size));
    result.resize(Size, '\0');
    return result;
}

} // namespace

int64_t TOggPageHeader::Granule() const
{
    // The granule position is the 8 little-endian bytes at 6..13; a header shorter than 14 bytes
    // gives 0.
    return Bytes.size() >= 14 ? int64_t(le(Bytes, 6, 8)) : 0;
}

int32_t TOggPageHeader::Segments() const
{
    // Byte 26 holds the segment count, and each segment has one lacing byte from offset 27 on.
    return Bytes.size() >= 27 ? uint8_t(Bytes[26]) : 0;
}

int64_t TOggPageHeader::BodySize() const
{
    // The body size is the sum of the lacing bytes present in Bytes: 3 segments of 255, 255 and 10
    // give 520. A truncated header gives a smaller sum.
    int64_t sum = 0;
    const size_t end = std::min(Bytes.size(), size_t(27 + Segments()));
    for (size_t i = 27; i < end; ++i)
        sum += uint8_t(Bytes[i]);
    return sum;
}

int64_t OggPageHeaderSize(const TOggPageHeader &Header)
{
    return Header.HeaderSize();
}

int64_t OggPageBodySize(const TOggPageHeader &Header)
{
    return Header.BodySize();
}

int64_t OggPageSize(const TOggPageHeader &Header)
{
    return Header.HeaderSize() + Header.BodySize();
}

TOGGStream::TOGGStream(ByteSource &AStream, int64_t APosition)
    : Stream(AStream), Position(APosition)
{
    // This header is read once, only so parseStream can check for the capture pattern; it is not
    // refreshed as Position moves.
    Header.Bytes = Stream.ReadAt(Position, OggPageHeaderMax);
}

bool TOGGStream::ReadPage(std::string &Dest)
{
    try {
        TOggPageHeader page;
        // Reads the header, the segment table and the body in that order, and a short read at any
        // step leaves Dest and Position unchanged. The capture pattern is not checked, and the
        // whole body is appended without splitting it at packet boundaries.
        page.Bytes = Stream.ReadExact(Position, 27);
        page.Bytes += Stream.ReadExact(Position + 27, page.Segments());
        const int64_t body = page.BodySize();
        Dest += Stream.ReadExact(Position + page.HeaderSize(), body);
        Position += page.HeaderSize() + body;
        ++PageCount;
        return true;
    } catch (const EByteSourceError &) {
        return false;
    }
}

bool TOGGStream::ReadNextPage(TOggPageHeader &PageHeader, std::string *Dest)
{
    // PageHeader is emptied first, so after a failure it holds no stale page.
    PageHeader.Bytes.clear();
    try {
        TOggPageHeader page;
        page.Bytes = Stream.ReadExact(Position, 27);
        // Unlike ReadPage, this requires the capture pattern and appends the whole page, header
        // included, to Dest.
        if (!StartsWith(page.Bytes, "OggS"))
            return false;
        page.Bytes += Stream.ReadExact(Position + 27, page.Segments());
        const int64_t size = OggPageSize(page);
        if (Dest != nullptr)
            *Dest += Stream.ReadExact(Position, size);
        else if (Position + size > Stream.Size())
            return false;
        PageHeader = std::move(page);
        Position += size;
        ++PageCount;
        return true;
    } catch (const EByteSourceError &) {
        return false;
    }
}

std::string TVorbisTagFrame::GetText() const
{
    switch (Format) {
    case 1:
        return Data;
    case 2:
        // A picture is described only by its byte size, formatted by FormatByteSize.
        return "COVER ART BINARY " +
               FormatByteSize(int64_t(Data.size()), sizeTypeBestUnit, 2, true, false);
    default:
        return {};
    }
}

int64_t GetID3v2TagSize(ByteSource &Stream)
{
    const std::string head = Stream.ReadAt(0, 10);
    if (head.size() < 10 || !StartsWith(head, "ID3"))
        return 0;
    int64_t size = 0;
    // The 4 size bytes at 6..9 carry 7 bits each and exclude the 10-byte header: 00 00 02 01 gives
    // 2*128+1 = 257, plus 10 = 267.
    for (size_t i = 6; i < 10; ++i)
        size = size << 7 | (uint8_t(head[i]) & 0x7F);
    size += 10;
    // A size past the end of the stream counts as no tag.
    return size > Stream.Size() ? 0 : size;
}

void TMediaInfoOGG::Clear()
{
    // Only these fields are reset here; ReadFromStream clears the texts, headers and counters
    // itself.
    Frames.clear();
    FileName.clear();
    Vendor.clear();
    Valid = false;
    LastGranule = 0;
    FileSize = 0;
}

bool TMediaInfoOGG::ReadFile(const std::string &AFileName)
{
    Clear();
    Valid = false;
    StreamKind = kindNone;
    // Paths that are not regular files are rejected before opening.
    if (!IsRegularFilePath(AFileName))
        return false;
    try {
        auto source = ByteSource::OpenFile(AFileName);
        // Any exception from opening or parsing becomes false, and FileName is set only on
        // success.
        if (ReadFromStream(*source) != 0)
            return false;
    } catch (...) {
        return false;
    }
    FileName = AFileName;
    return true;
}

int32_t TMediaInfoOGG::ReadFromStream(ByteSource &Stream)
{
    Valid = false;
    StreamKind = kindNone;
    Clear();
    // Texts of an earlier read would otherwise stay with a stream that has no comments.
    for (std::string *text :
         {&Album, &Artist, &Comment, &Genre, &Title, &Date, &Track, &DiscNumber})
        text->clear();
    VorbisHeader.clear();
    OpusHeader.clear();
    SpeexHeader.clear();
    TheoraHeader.clear();
    CommentCount = 0;
    ID3v2Size = AudioStart = 0;
    Duration = 0.0;
    BitRate = 0;
    try {
        FileSize = Stream.Size();
        // The result is 0 on success and 65535 on any failure; Valid is set only on success.
        if (!parseStream(Stream))
            return 65535;
    } catch (...) {
        return 65535;
    }
    Valid = true;
    return 0;
}

bool TMediaInfoOGG::parseStream(ByteSource &Stream)
{
    ID3v2Size = GetID3v2TagSize(Stream);
    // Pages start right after the ID3v2 tag, or at 0 when there is none.
    TOGGStream pages(Stream, ID3v2Size);
    if (!StartsWith(pages.Header.Bytes, "OggS"))
        return false;
    std::string first;
    if (!pages.ReadPage(first))
        return false;
    // AudioStart first points past the identification page; readComments later moves it past the
    // comment pages.
    AudioStart = pages.Position;
    std::string packet;
    // The result is not checked. With no second page, packet stays empty and only the Speex test
    // on the first page can still match.
    pages.ReadPage(packet);
    // The identification header is the first packet wherever the stream starts, also behind
    // an ID3v2 tag.
    if (StartsWith(packet, "OpusTags")) {
        StreamKind = kindOpus;
        OpusHeader = padded(first, 19);
        // Opus comments start after the packet's 8-byte magic, Vorbis comments after its 7-byte
        // magic, and Speex comments have no magic.
        readComments(pages, std::move(packet), 8);
    } else if (StartsWith(packet, "\x03vorbis")) {
        StreamKind = kindVorbis;
        VorbisHeader = padded(first, 30);
        readComments(pages, std::move(packet), 7);
    } else if (StartsWith(first, "Speex  ")) {
        StreamKind = kindSpeex;
        SpeexHeader = padded(first, 80);
        readComments(pages, std::move(packet), 0);
    } else {
        // Theora is searched from the first page again, looking at each page body on its own. A
        // failed read leaves packet empty, and the last match among the 17 pages wins.
        TOGGStream search(Stream, ID3v2Size);
        for (int i = 0; i < kTheoraSearchPages; ++i) {
            packet.clear();
            search.ReadPage(packet);
            if (StartsWith(packet, "\x80theora")) {
                StreamKind = kindTheora;
                TheoraHeader = padded(packet, 42);
            }
        }
    }
    if (StreamKind == kindNone)
        return false;
    LastGranule = getLastGranule(Stream);
    Duration = GetDuration();
    // Theora gets no bit rate and no comments.
    if (StreamKind == kindTheora)
        return true;
    const int32_t nominal =
        StreamKind == kindVorbis ? int32_t(uint32_t(le(VorbisHeader, 20, 4))) : 0;
    if (nominal > 0)
        BitRate = nominal / 1000;
    else if (Duration > 0)
        BitRate = RoundEven32(double(FileSize - AudioStart) / Duration / 125.0);
    return true;
}

void TMediaInfoOGG::readComments(TOGGStream &Pages, std::string Packet, size_t Pos)
{
    // Appends pages until Count bytes follow Pos; false when the pages run out first.
    const auto need = [&](uint64_t Count) {
        while (Packet.size() - Pos < Count) {
            // The packet is not grown past kMaxCommentPacket, so an oversized declared length ends
            // the read instead of loading the file.
            if (Packet.size() > kMaxCommentPacket || !Pages.ReadPage(Packet))
                return false;
        }
        return true;
    };
    const auto take = [&](size_t Count) {
        std::string bytes = Packet.substr(Pos, Count);
        Pos += Count;
        return bytes;
    };
    if (need(4)) {
        // Layout: a 32-bit little-endian vendor length and the vendor string, a 32-bit item count,
        // then that many length-prefixed NAME=value items.
        const uint32_t vendorLength = uint32_t(le(Packet, Pos, 4));
        Pos += 4;
        if (need(vendorLength)) {
            Vendor = take(vendorLength);
            if (need(4)) {
                CommentCount = uint32_t(le(Packet, Pos, 4));
                Pos += 4;
                // CommentCount keeps the declared count even when fewer items are read. Reading
                // stops at kMaxCommentItems frames, or at the first item whose bytes run out.
                for (uint32_t i = 0; i < CommentCount && Frames.size() < kMaxCommentItems; ++i) {
                    if (!need(4))
                        break;
                    const uint32_t length = uint32_t(le(Packet, Pos, 4));
                    Pos += 4;
                    if (!need(length))
                        break;
                    addCommentItem(take(length));
                }
            }
        }
    }
    // However far the read got, AudioStart moves past the pages consumed and the named fields are
    // refilled from the frames.
    AudioStart = Pages.Position;
    // Each field takes the first frame with that name; a missing name gives an empty string.
    Album = GetFrameText("ALBUM");
    Artist = GetFrameText("ARTIST");
    Comment = GetFrameText("COMMENT");
    Genre = GetFrameText("GENRE");
    Title = GetFrameText("TITLE");
    Date = GetFrameText("DATE");
    Track = GetFrameText("TRACKNUMBER");
    DiscNumber = GetFrameText("DISCNUMBER");
}

void TMediaInfoOGG::addCommentItem(std::string_view Item)
{
    const size_t equals = Item.find('=');
    if (equals == std::string_view::npos)
        return;
    TVorbisTagFrame frame;
    // Names are uppercased so lookups ignore case. The value is everything after the first '=', so
    // A=b=c gives b=c. Items without '=' are dropped.
    frame.Name = AsciiUpperCase(Item.substr(0, equals));
    frame.Data = std::string(Item.substr(equals + 1));
    frame.Format = frame.Name == "METADATA_BLOCK_PICTURE" ? 2 : 1;
    // Index is the frame's position in Frames.
    frame.Index = int32_t(Frames.size());
    Frames.push_back(std::move(frame));
}

int64_t TMediaInfoOGG::getLastGranule(ByteSource &Stream) const
{
    return OggLastGranule(Stream);
}

int64_t OggLastGranule(ByteSource &Stream)
{
    // Only the last kLastPageSearch bytes, or the whole file when it is smaller, are searched. The
    // last OggS found there is taken as the last page, and finding none gives 0.
    const int64_t size = Stream.Size();
    const int64_t from = std::max<int64_t>(0, size - kLastPageSearch);
    const std::string tail = Stream.ReadAt(from, size - from);
    const size_t hit = tail.rfind("OggS");
    if (hit == std::string::npos)
        return 0;
    TOggPageHeader page;
    page.Bytes = Stream.ReadAt(from + int64_t(hit), OggPageHeaderMax);
    return page.Granule();
}

double TMediaInfoOGG::GetDuration() const
{
    switch (StreamKind) {
    case kindVorbis: {
        const uint32_t rate = uint32_t(le(VorbisHeader, 12, 4));
        // The granule counts samples, so the duration is the granule divided by the rate at byte
        // 12.
        if (LastGranule > 0)
            return rate > 0 ? double(LastGranule) / rate : 0.0;
        // Without a last page the nominal bit rate tells the length.
        const int32_t nominal = int32_t(uint32_t(le(VorbisHeader, 20, 4)));
        // Without a last granule, the length is the data size over the nominal bit rate: 4000000
        // bytes at 128000 bit/s give 32000000 / 128000 = 250 s.
        return nominal > 0 ? double(FileSize - ID3v2Size) * 8.0 / nominal : 0.0;
    }
    case kindOpus:
        // Opus granules always count at 48 kHz, whatever rate the header stores.
        return LastGranule > 0 ? double(LastGranule) / 48000.0 : 0.0;
    case kindSpeex: {
        const int32_t rate = int32_t(uint32_t(le(SpeexHeader, 36, 4)));
        return LastGranule > 0 && rate > 0 ? double(LastGranule) / rate : 0.0;
    }
    default:
        return 0.0;
    }
}

int32_t TMediaInfoOGG::GetSampleRate() const
{
    switch (StreamKind) {
    case kindVorbis:
        return int32_t(uint32_t(le(VorbisHeader, 12, 4)));
    case kindOpus:
        // For Opus this is the rate stored in the header, not the 48 kHz that the granules count
        // in.
        return int32_t(uint32_t(le(OpusHeader, 12, 4)));
    case kindSpeex:
        return int32_t(uint32_t(le(SpeexHeader, 36, 4)));
    default:
        return 0;
    }
}

TAudioInfoChannels TMediaInfoOGG::GetChannelMode() const
{
    switch (StreamKind) {
    case kindVorbis:
        // The headers are padded, so these bytes exist whenever the kind matches.
        return AudioChannelsFromCount(uint8_t(VorbisHeader[11]));
    case kindOpus:
        return AudioChannelsFromCount(uint8_t(OpusHeader[9]));
    case kindSpeex:
        return AudioChannelsFromCount(uint8_t(SpeexHeader[48]));
    case kindTheora:
        // Theora is reported as aicMultiChannel without reading any header.
        return aicMultiChannel;
    default:
        return aicUnknown;
    }
}

// The picture size, not the size of the coded frame in whole macroblocks.
int32_t TMediaInfoOGG::GetVideoWidth() const
{
    return StreamKind == kindTheora ? int32_t(be(TheoraHeader, 14, 3)) : 0;
}

int32_t TMediaInfoOGG::GetVideoHeight() const
{
    return StreamKind == kindTheora ? int32_t(be(TheoraHeader, 17, 3)) : 0;
}

double TMediaInfoOGG::GetFrameRate() const
{
    if (StreamKind != kindTheora)
        return 0.0;
    // Both are 32-bit big-endian fields, so 30000/1001 gives about 29.97. A zero in either one
    // gives 0.
    const uint64_t numerator = be(TheoraHeader, 22, 4);
    const uint64_t denominator = be(TheoraHeader, 26, 4);
    return numerator != 0 && denominator != 0 ? double(numerator) / double(denominator) : 0.0;
}

std::string TMediaInfoOGG::GetFrameText(std::string_view Name) const
{
    // Only the wanted name needs uppercasing, since addCommentItem already uppercased the stored
    // names; the first match wins.
    const std::string wanted = AsciiUpperCase(Name);
    for (const TVorbisTagFrame &frame : Frames) {
        if (frame.Name == wanted)
            return frame.GetText();
    }
    return {};
}

} // namespace zarnic
