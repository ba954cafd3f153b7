/*
 * Reads ISO base media files. openSource checks the ftyp box and classifies the major brand;
 * ParseFile then walks the boxes to fill duration, picture size, audio values, image counts and
 * tags. walkBoxes builds a path such as 'file > moov > trak' for each box and looks it up in
 * actionOfPath, which either recurses or hands the box content to one reader. The readers share
 * state through fields: readTrackHeader sets TrackKind and readMediaHeader the track time scale,
 * and readSampleDescription and readSampleSizes then use both for the same track. After the walk,
 * ParseFile derives frame rate, bit rate and the final width, height and content kind.
 */
#include "fileinfo/QRLMediaInfoMP4.h"

#include "base/SmallHelpers.h"
#include "fileinfo/ByteSource.h"

#include <algorithm>
#include <array>

namespace zarnic {

namespace {

// Real files nest six boxes deep along the paths read here.
constexpr int kMaxDepth = 8;
// Caps the boxes visited in one ParseFile across all depths, counted in m_boxCount.
constexpr int64_t kMaxBoxes = 1000000;
// Limits on metadata items per list and on bytes read from one text item.
constexpr int64_t kMaxItems = 10000;
constexpr int64_t kMaxItemText = 64 * 1024;

// Indexed from 1 by GenreIndexToText for the gnre item.
const char *const kGenres[80] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno",
    "Industrial", "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno",
    "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental",
    "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk",
    "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle",
    "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer",
    "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll",
    "Hard Rock"};

// Exact brands are checked first, then prefixes, giving 0 video, 1 audio, 2 image or 3 unknown.
// Example: 'isom' is in no list but starts with 'iso', so it gives 0; 'M4B ' matches nothing and
// gives 3, which openSource rejects.
int32_t contentKindOfBrand(const std::string &Brand)
{
    static const std::array<const char *, 5> kVideo = {"qt  ", "mp4v", "mp42", "MSNV", "M4V "};
    static const std::array<const char *, 2> kAudio = {"dash", "M4A "};
    static const std::array<const char *, 12> kImage = {"msf1", "mif1", "hevx", "hevs",
                                                        "hevm", "hevc", "heix", "heis",
                                                        "heim", "heic", "crx ", "avif"};
    const auto in = [&](const auto &List) {
        return std::find(List.begin(), List.end(), Brand) != List.end();
    };
    if (in(kVideo))
        return 0;
    if (in(kAudio))
        return 1;
    if (in(kImage))
        return 2;
    const std::string three = Brand.substr(0, 3);
    if (three == "mp4" || three == "iso" || three == "M4V")
        return 0;
    if (three == "M4A")
        return 1;
    const std::string two = Brand.substr(0, 2);
    if (two == "qt" || two == "3g" || two == "3G")
        return 0;
    return 3;
}

enum class BoxAction {
    None,
    WalkInside,
    WalkInsideFullBox,
    MovieHeader,
    TrackHeader,
    MediaHeader,
    SampleDescription,
    SampleSizes,
    MetadataItems,
    ImageExtents,
    PixelInformation,
    MediaData
};

// Paths must match exactly, so a box is read only at the nesting listed; a 'trak' under 'udta',
// for one, gives None and is skipped.
BoxAction actionOfPath(const std::string &Path)
{
    static const std::pair<const char *, BoxAction> kPaths[] = {
        {"file > moov", BoxAction::WalkInside},
        {"file > moov > mvhd", BoxAction::MovieHeader},
        {"file > moov > trak", BoxAction::WalkInside},
        {"file > moov > trak > tkhd", BoxAction::TrackHeader},
        {"file > moov > trak > mdia", BoxAction::WalkInside},
        {"file > moov > trak > mdia > mdhd", BoxAction::MediaHeader},
        {"file > moov > trak > mdia > minf", BoxAction::WalkInside},
        {"file > moov > trak > mdia > minf > stbl", BoxAction::WalkInside},
        {"file > moov > trak > mdia > minf > stbl > stsd", BoxAction::SampleDescription},
        {"file > moov > trak > mdia > minf > stbl > stsz", BoxAction::SampleSizes},
        {"file > moov > trak > mdia > minf > stbl > stz2", BoxAction::SampleSizes},
        {"file > moov > udta", BoxAction::WalkInside},
        {"file > moov > udta > meta", BoxAction::MetadataItems},
        {"file > meta", BoxAction::WalkInsideFullBox},
        {"file > meta > iprp", BoxAction::WalkInside},
        {"file > meta > iprp > ipco", BoxAction::WalkInside},
        {"file > meta > iprp > ipco > ispe", BoxAction::ImageExtents},
        {"file > meta > iprp > ipco > pixi", BoxAction::PixelInformation},
        {"file > mdat", BoxAction::MediaData}};
    for (const auto &[path, action] : kPaths) {
        if (Path == path)
            return action;
    }
    return BoxAction::None;
}

} // namespace

// 1 gives Blues and 80 the last entry; 0, negatives and values above 80 give empty text.
std::string GenreIndexToText(int32_t N)
{
    return N >= 1 && N <= 80 ? kGenres[N - 1] : "";
}

TMediaInfoMP4::TMediaInfoMP4()
{
    Clear();
}

TMediaInfoMP4::~TMediaInfoMP4() = default;
TMediaInfoMP4::TMediaInfoMP4(TMediaInfoMP4 &&) noexcept = default;
TMediaInfoMP4 &TMediaInfoMP4::operator=(TMediaInfoMP4 &&) noexcept = default;

void TMediaInfoMP4::Clear()
{
    Opened = false;
    ContentKind = 3;
    for (std::string *text :
         {&MajorBrand, &Artist, &Title, &Album, &Track, &Year, &Genre, &DiscNumber, &Comment})
        text->clear();
    m_stream.reset();
    Duration = Width = Height = AudioSampleRate = ImageCount = Bitrate = 0;
    ColorDepth = ResolutionX = ResolutionY = 0;
    DurationExact = VideoFramesPerSecond = 0.0;
    VideoSampleCount = 0;
    MediaDataSize = 0;
    SwapWidthHeight = false;
    AudioChannels = aicUnknown;
    TrackKind = 3;
}

bool TMediaInfoMP4::ReadFile(const std::string &FileName)
{
    Clear();
    const bool result = OpenFile(FileName);
    if (result)
        ParseFile();
    return result;
}

bool TMediaInfoMP4::ReadSource(std::unique_ptr<ByteSource> Source)
{
    Clear();
    m_stream = std::move(Source);
    const bool result = openSource();
    if (result)
        ParseFile();
    return result;
}

bool TMediaInfoMP4::OpenFile(const std::string &FileName)
{
    if (Opened)
        Clear();
    if (!IsRegularFilePath(FileName))
        return false;
    try {
        m_stream = ByteSource::OpenFile(FileName);
        return openSource();
    } catch (const EByteSourceError &) {
        return false;
    }
}

bool TMediaInfoMP4::openSource()
{
    // At least 24 bytes are needed; the first 12 hold the ftyp box size, its type and the major
    // brand.
    if (!m_stream || m_stream->Size() <= 23)
        return false;
    const std::string head = m_stream->ReadExact(0, 12);
    if (head.compare(4, 4, "ftyp") != 0)
        return false;
    MajorBrand = head.substr(8, 4);
    ContentKind = contentKindOfBrand(MajorBrand);
    // Only a known brand opens the file, so ReadFile and ReadSource parse only those.
    Opened = ContentKind != 3;
    return Opened;
}

bool TMediaInfoMP4::ParseFile()
{
    if (!m_stream)
        return true;
    // Per-parse counters are reset so a second ParseFile starts its limits afresh.
    m_boxCount = 0;
    m_trackTimeScale = 0;
    try {
        walkBoxes(0, "file", 0, m_stream->Size());
    } catch (const EByteSourceError &) {
        // A read error ends the walk; what was read so far stays.
    }
    if (VideoSampleCount > 0 && DurationExact > 0)
        VideoFramesPerSecond = VideoSampleCount / DurationExact;
    if (SwapWidthHeight)
        std::swap(Width, Height);
    if (MediaDataSize > 0 && DurationExact > 0) {
        // Bytes per second divided by 125 is kbit/s, plus 0.5 to round; 1,250,000 bytes over 10 s
        // give 1000.
        const double rate = double(MediaDataSize) / DurationExact / 125.0 + 0.5;
        Bitrate = rate >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(rate);
    }
    // A video brand with a duration but no picture size is treated as audio only.
    if (ContentKind == 0 && Duration >= 1 && Width == 0 && Height == 0)
        ContentKind = 1;
    return true;
}

void TMediaInfoMP4::walkBoxes(int Depth, const std::string &ParentPath, int64_t Start, int64_t End)
{
    ByteSource &in = *m_stream;
    const int64_t size = in.Size();
    int64_t pos = Start;
    // An inner walk ends with its parent box, so that every box is visited once.
    while (size - pos >= 24 && pos < End && ++m_boxCount <= kMaxBoxes) {
        // The loop also needs 24 bytes left in the file, so a box starting in the last 23 bytes is
        // never read.
        const int64_t box = pos;
        const int64_t content = box + 8;
        uint64_t boxSize = in.U32BE(box);
        // The path is the parent path plus the four-character type, the key for actionOfPath.
        const std::string path = ParentPath + " > " + in.ReadExact(box + 4, 4);
        // A size of 1 means a 64-bit size follows the type.
        if (boxSize == 1)
            boxSize = in.U64BE(box + 8);
        // Sizes below a box header cannot be walked.
        if (boxSize != 0 && boxSize < 8)
            return;
        // A size of 0, or one reaching past the file, makes the box run to the end of the file.
        const bool toEnd = boxSize == 0 || boxSize > uint64_t(size - box);
        const int64_t boxEnd = toEnd ? size : box + int64_t(boxSize);
        const BoxAction action = actionOfPath(path);
        switch (action) {
        case BoxAction::WalkInside:
        case BoxAction::WalkInsideFullBox:
            // Past kMaxDepth the box is stepped over but not entered; a full box such as the
            // top-level meta has 4 bytes of version and flags to skip before its children.
            if (Depth < kMaxDepth)
                walkBoxes(Depth + 1, path, content + (action == BoxAction::WalkInside ? 0 : 4),
                          boxEnd);
            break;
        case BoxAction::MovieHeader: readMovieHeader(content); break;
        case BoxAction::TrackHeader: readTrackHeader(content); break;
        case BoxAction::MediaHeader: readMediaHeader(content); break;
        case BoxAction::SampleDescription: readSampleDescription(content); break;
        case BoxAction::SampleSizes: readSampleSizes(content); break;
        case BoxAction::MetadataItems:
            if (ReadMetaData)
                readMetadataItems(content);
            break;
        case BoxAction::ImageExtents: readImageExtents(content); break;
        case BoxAction::PixelInformation: readPixelInformation(content); break;
        case BoxAction::MediaData:
            // A size of 0 means the media data run to the end of the file.
            MediaDataSize += boxSize == 0 ? uint64_t(size - content) : boxSize - 8;
            break;
        case BoxAction::None: break;
        }
        // No box can follow one that runs to the end of the file, so this level ends.
        if (boxSize == 0 || boxSize > uint64_t(size - box))
            return;
        pos = box + int64_t(boxSize);
    }
}

void TMediaInfoMP4::readMovieHeader(int64_t At)
{
    ByteSource &in = *m_stream;
    // 84 bytes cover the largest offset read for version 1; a version other than 0 or 1 leaves
    // timescale and duration 0, so nothing is set.
    if (in.Size() - At < 84)
        return;
    const uint8_t version = in.U8(At);
    const int64_t data = At + 4;
    uint32_t timescale = 0;
    uint64_t duration = 0;
    uint8_t rotation = 0;
    // Version 1 uses 64-bit times, which moves the timescale from 8 to 16 and the duration from 12
    // to 20 after the flags.
    if (version == 1) {
        timescale = in.U32BE(data + 16);
        duration = in.U64BE(data + 20);
        rotation = in.U8(data + 57);
    } else if (version == 0) {
        timescale = in.U32BE(data + 8);
        duration = in.U32BE(data + 12);
        rotation = in.U8(data + 45);
    }
    if (timescale != 0 && duration != 0) {
        // Example: duration 90000 at timescale 1000 gives 90.0 s.
        DurationExact = double(duration) / double(timescale);
        Duration = RoundEven32(DurationExact);
    }
    // A nonzero byte at this matrix position counts as a rotation; ParseFile swaps width and
    // height once.
    if (rotation != 0)
        SwapWidthHeight = true;
}

void TMediaInfoMP4::readTrackHeader(int64_t At)
{
    ByteSource &in = *m_stream;
    // Cleared first so that a time scale from an earlier track's mdhd cannot reach this track's
    // sample description.
    m_trackTimeScale = 0;
    if (in.Size() - At < 96)
        return;
    const uint8_t version = in.U8(At);
    const int64_t data = At + 4;
    int32_t w = 0;
    int32_t h = 0;
    uint16_t volume = 0;
    uint8_t rotation = 0;
    if (version == 1) {
        // Width and height are the 16-bit integer parts of 16.16 fixed-point values.
        w = in.U16BE(data + 84);
        h = in.U16BE(data + 88);
        volume = in.U16BE(data + 44);
        rotation = in.U8(data + 61);
    } else if (version == 0) {
        w = in.U16BE(data + 72);
        h = in.U16BE(data + 76);
        volume = in.U16BE(data + 32);
        rotation = in.U8(data + 49);
    }
    // Zero sizes, as audio tracks have, keep the values from earlier tracks.
    if (w > 0)
        Width = w;
    if (h > 0)
        Height = h;
    // For the crx brand each track with a picture size counts as one image.
    if (ContentKind == 2 && MajorBrand == "crx " && w > 0 && h > 0)
        ++ImageCount;
    if (w > 0 && h > 0 && rotation != 0)
        SwapWidthHeight = true;
    // A picture size makes a video track, else a nonzero volume an audio track, else 3, which the
    // sample description may still change.
    TrackKind = w > 0 && h > 0 ? 0 : volume != 0 ? 1 : 3;
}

// Audio tracks count time in samples, so the time scale is the sample rate; it serves where
// the sample entry's 16.16 field cannot hold the rate (above 65,535 Hz) and holds 0.
void TMediaInfoMP4::readMediaHeader(int64_t At)
{
    ByteSource &in = *m_stream;
    if (in.Size() - At < 24)
        return;
    const uint8_t version = in.U8(At);
    // Version 1's 64-bit times move the time scale from offset 8 to 16 after version and flags.
    if (version == 1)
        m_trackTimeScale = in.U32BE(At + 4 + 16);
    else if (version == 0)
        m_trackTimeScale = in.U32BE(At + 4 + 8);
}

void TMediaInfoMP4::readSampleDescription(int64_t At)
{
    ByteSource &in = *m_stream;
    const int64_t size = in.Size();
    if (size - At < 42)
        return;
    // The format is the first entry's four-character type, after version, flags, entry count and
    // entry size; pos then points at the entry body.
    const std::string format = in.ReadExact(At + 12, 4);
    int64_t pos = At + 16;
    // A track of unknown kind whose entry is mp4a is read as audio and then marked as audio.
    if (TrackKind == 1 || (TrackKind == 3 && format == "mp4a")) {
        if (size - pos < 26)
            return;
        const uint16_t channels = in.U16BE(pos + 16);
        const uint16_t sampleSize = in.U16BE(pos + 18);
        const uint16_t rate = in.U16BE(pos + 24);
        pos += 26;
        // The rate is the integer part of a 16.16 value; when it is 0, the clamped mdhd time scale
        // stands in. A sample size of 0 leaves the rate unchanged.
        if (sampleSize != 0)
            AudioSampleRate = rate != 0 ? rate
                                        : static_cast<int32_t>(std::min<uint32_t>(m_trackTimeScale, INT32_MAX));
        if (channels != 0)
            AudioChannels = AudioChannelsFromCount(channels);
        if (TrackKind == 3)
            TrackKind = 1;
    }
    // For the crx brand sizes come from the track header, so this entry block is skipped.
    if (TrackKind == 0 && MajorBrand != "crx ") {
        if (size - pos < 36)
            return;
        const uint16_t w = in.U16BE(pos + 24);
        const uint16_t h = in.U16BE(pos + 26);
        pos += 36;
        if (w != 0 && h != 0) {
            Width = w;
            Height = h;
        }
    }
    // pos has moved past the audio or video fields read above, if any, so these offsets count from
    // there.
    if (format == "CRAW") {
        if (size - pos < 82)
            return;
        ResolutionX = in.U16BE(pos + 28);
        ResolutionY = in.U16BE(pos + 32);
        ColorDepth = in.U16BE(pos + 74);
    }
}

void TMediaInfoMP4::readSampleSizes(int64_t At)
{
    ByteSource &in = *m_stream;
    if (in.Size() - At < 12)
        return;
    // stsz and stz2 both keep the sample count 8 bytes into the content, after version, flags and
    // a 4-byte field.
    const uint32_t count = in.U32BE(At + 8);
    if (TrackKind == 0)
        VideoSampleCount = count;
    // For image brands other than crx the sample count becomes the image count, clamped to the
    // int32 range.
    if (ContentKind == 2 && MajorBrand != "crx ")
        ImageCount = static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
}

void TMediaInfoMP4::readImageExtents(int64_t At)
{
    ByteSource &in = *m_stream;
    if (in.Size() - At < 12)
        return;
    const auto w = static_cast<int32_t>(std::min<uint32_t>(in.U32BE(At + 4), INT32_MAX));
    const auto h = static_cast<int32_t>(std::min<uint32_t>(in.U32BE(At + 8), INT32_MAX));
    // A new extent replaces the stored size when either side is larger; every ispe adds one image.
    if (Width < w || Height < h) {
        Width = w;
        Height = h;
    }
    if (ImageCount < INT32_MAX)
        ++ImageCount;
}

void TMediaInfoMP4::readPixelInformation(int64_t At)
{
    ByteSource &in = *m_stream;
    if (in.Size() - At < 5)
        return;
    const uint8_t channels = in.U8(At + 4);
    if (in.Size() - (At + 5) < channels)
        return;
    // Bits per channel are summed: three channels of 8 give a depth of 24; channel bytes past the
    // file end keep the old depth.
    ColorDepth = 0;
    for (int i = 0; i < channels; ++i)
        ColorDepth += in.U8(At + 5 + i);
}

void TMediaInfoMP4::readMetadataItems(int64_t At)
{
    ByteSource &in = *m_stream;
    const int64_t size = in.Size();
    if (size - At < 24)
        return;
    // The meta content starts with version and flags; the hdlr box follows at At+4, and its size
    // leads to the next box, which must be ilst.
    const int64_t handler = in.U32BE(At + 4);
    if (At + handler + 12 > size)
        return;
    const int64_t list = At + handler + 4;
    if (size - list < 8 || in.ReadExact(list + 4, 4) != "ilst")
        return;
    const int64_t listEnd = list + int64_t(in.U32BE(list));
    int64_t item = list + 8;
    // Each item is size and name, then a data box whose type indicator sits at item+16 and payload
    // at item+24; at most kMaxItems are read.
    for (int64_t n = 0; n < kMaxItems && size - item >= 24; ++n) {
        const int64_t itemSize = in.U32BE(item);
        // An item of size 0 would be read again without end.
        if (itemSize == 0)
            return;
        const int64_t payload = itemSize - 24;
        // An item whose payload runs past the file stops the list.
        if (item + 24 + std::max<int64_t>(payload, 0) > size)
            return;
        if (payload > 0) {
            std::string name = in.ReadExact(item + 4, 4);
            // A first byte of 0xA9 is rewritten as its two-byte UTF-8 form so the name matches the
            // kTexts keys.
            if (static_cast<uint8_t>(name[0]) == 0xA9)
                name = "\xC2\xA9" + name.substr(1);
            readItem(item + 24, name, in.U32BE(item + 16), payload);
        }
        // The list ends at the ilst size or at the file end, whichever comes first.
        if (item + itemSize >= listEnd || item + itemSize >= size)
            return;
        item += itemSize;
    }
}

void TMediaInfoMP4::readItem(int64_t At, const std::string &Name, uint32_t Indicator,
                             int64_t Payload)
{
    ByteSource &in = *m_stream;
    // Indicator 1 holds text, kept up to kMaxItemText bytes; indicator 0 holds the binary values
    // below.
    if (Indicator == 1) {
        const std::string text = in.ReadExact(At, std::min(Payload, kMaxItemText));
        static const std::pair<const char *, std::string TMediaInfoMP4::*> kTexts[] = {
            {"\xC2\xA9nam", &TMediaInfoMP4::Title},   {"\xC2\xA9" "ART", &TMediaInfoMP4::Artist},
            {"\xC2\xA9" "alb", &TMediaInfoMP4::Album}, {"\xC2\xA9" "day", &TMediaInfoMP4::Year},
            {"\xC2\xA9gen", &TMediaInfoMP4::Genre},   {"\xC2\xA9" "cmt", &TMediaInfoMP4::Comment}};
        for (const auto &[name, field] : kTexts) {
            if (Name == name)
                this->*field = text;
        }
    } else if (Indicator == 0) {
        // The payload holds two reserved bytes, the number and the total; number 3 of 12 gives
        // '3/12', and a total of 0 gives just '3'.
        if (Name == "trkn" || Name == "disk") {
            if (in.Size() - At < 6)
                return;
            const uint16_t number = in.U16BE(At + 2);
            const uint16_t total = in.U16BE(At + 4);
            std::string text = std::to_string(number);
            if (total != 0)
                text += "/" + std::to_string(total);
            (Name == "trkn" ? Track : DiscNumber) = text;
        } else if (Name == "gnre") {
            if (in.Size() - At < 2)
                return;
            // gnre holds a 1-based index into kGenres.
            Genre = GenreIndexToText(in.U16BE(At));
        }
    }
}

} // namespace zarnic
