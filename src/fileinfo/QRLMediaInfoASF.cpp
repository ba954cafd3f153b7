/*
 * Reads ASF header objects from a ByteSource into a FileData record, then copies the values that
 * pass its checks into TMediaInfoASF. ReadSource clears the result and runs ASFReader::Read. Read
 * checks the header GUID and steps through the header objects, handing each to readObject.
 * readObject matches the object GUID and fills durations, stream values and the nine tag texts.
 * After the walk, ReadSource decides from the audio values whether the result is filled, converts
 * units, and takes the tags only when an audio stream was seen; any exception while reading makes
 * ReadSource and ReadFile return false.
 */
#include "fileinfo/QRLMediaInfoASF.h"

#include "base/QRLBasic.h"
#include "base/Utf8.h"
#include "fileinfo/ByteSource.h"

#include <algorithm>

namespace zarnic {

namespace {

// Indices into TagData::Texts follow kTagNames: 0 title, 1 author, 2 album, 3 track, 4 year, 5
// genre, 6 description, 7 part of set, 8 track number.
constexpr int kTagCount = 9;
// fieldString cuts longer UTF-16 fields to this many characters, though the whole field is still
// stepped over.
constexpr int64_t kMaxFieldChars = 250;
// Objects smaller than their own GUID and size fields cannot be stepped over.
constexpr int64_t kMinObjectSize = 24;

struct TagData
{
    std::u16string Texts[kTagCount];
};

// Raw values as read from the header objects; a later object of the same kind overwrites what an
// earlier one stored.
struct FileData
{
    int64_t FileSize = 0;
    int32_t MaxBitRate = 0;
    uint16_t Channels = 0;
    int32_t SampleRate = 0;
    int32_t ByteRate = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint64_t PlayDuration = 0;
    uint64_t SendDuration = 0;
    uint64_t Preroll = 0;
    bool HasAudio = false;
    bool HasVideo = false;
    TagData Tag;
};

const std::string_view kTagNames[kTagCount] = {"WM/TITLE",       "WM/AUTHOR",    "WM/ALBUMTITLE",
                                               "WM/TRACK",       "WM/YEAR",      "WM/GENRE",
                                               "WM/DESCRIPTION", "WM/PARTOFSET", "WM/TRACKNUMBER"};

class ASFReader
{
public:
    ASFReader(ByteSource &Source, FileData &Data) : m_source(Source), m_data(Data) {}

    void Read()
    {
        // The first 16 bytes must equal this GUID; anything else throws NotASF, which ReadSource
        // turns into false.
        static const std::string header = ASFGuidBytes("75B22630-668E-11CF-A6D9-00AA0062CE6C");
        if (m_source.ReadExact(0, 16) != header)
            throw NotASF();
        // Bytes 16 to 23 hold the header size and 24 to 27 the object count; objects begin at 30,
        // after two further bytes.
        const uint64_t headerSize = m_source.U64LE(16);
        const uint32_t count = m_source.U32LE(24);
        // The header size is clamped so that the signed subtractions below cannot overflow.
        const int64_t headerEnd = int64_t(std::min<uint64_t>(headerSize, INT64_MAX));
        int64_t at = 30;
        // The walk stops after count objects or when fewer than 24 bytes remain before headerEnd;
        // e.g. headerSize 5000 with at 4990 leaves 10 bytes, so it stops.
        for (uint32_t i = 0; i < count && headerEnd - at >= kMinObjectSize; ++i) {
            const std::string id = m_source.ReadExact(at, 16);
            const uint64_t size = m_source.U64LE(at + 16);
            // A size that cannot be stepped over or leaves the header ends the walk.
            if (size < uint64_t(kMinObjectSize) || size > uint64_t(headerEnd - at))
                break;
            readObject(id, at);
            at += int64_t(size);
        }
    }

    struct NotASF
    {
    };

private:
    void readObject(const std::string &Id, int64_t At)
    {
        static const std::string fileProperties =
            ASFGuidBytes("8CABDCA1-A947-11CF-8EE4-00C00C205365");
        static const std::string streamProperties =
            ASFGuidBytes("B7DC0791-A9B7-11CF-8EE6-00C00C205365");
        static const std::string contentDescription =
            ASFGuidBytes("75B22633-668E-11CF-A6D9-00AA0062CE6C");
        static const std::string extendedContent =
            ASFGuidBytes("D2D0A440-E307-11D2-97F0-00A0C95EA850");
        static const std::string audioMedia = ASFGuidBytes("F8699E40-5B4D-11CF-A8FD-00805F5C442B");
        static const std::string videoMedia = ASFGuidBytes("BC19EFC0-5B4D-11CF-A8FD-00805F5C442B");
        if (Id == fileProperties) {
            // Offsets count from the object start, past its 24-byte GUID and size: the three
            // durations at 64, 72 and 80, the maximum bit rate at 100.
            m_data.PlayDuration = m_source.U64LE(At + 64);
            m_data.SendDuration = m_source.U64LE(At + 72);
            m_data.Preroll = m_source.U64LE(At + 80);
            m_data.MaxBitRate = int32_t(m_source.U32LE(At + 100));
        } else if (Id == streamProperties) {
            // The stream type GUID follows the object header; type-specific data begins at 78,
            // where audio keeps channels at 80, rate at 82 and bytes per second at 86, and video
            // keeps width at 78 and height at 82.
            const std::string type = m_source.ReadExact(At + 24, 16);
            if (type == audioMedia) {
                m_data.Channels = m_source.U16LE(At + 80);
                m_data.SampleRate = int32_t(m_source.U32LE(At + 82));
                m_data.ByteRate = int32_t(m_source.U32LE(At + 86));
                m_data.HasAudio = true;
            } else if (type == videoMedia) {
                m_data.Width = int32_t(m_source.U32LE(At + 78));
                m_data.Height = int32_t(m_source.U32LE(At + 82));
                m_data.HasVideo = true;
            }
        } else if (Id == contentDescription) {
            int64_t pos = At + 24;
            // Five 16-bit byte lengths come first, then the five strings in the same order, so pos
            // walks through them in turn.
            uint16_t lengths[5];
            for (uint16_t &length : lengths) {
                length = m_source.U16LE(pos);
                pos += 2;
            }
            // Title, author, rights, description, rating; rights and rating are dropped.
            const int tags[5] = {0, 1, -1, 6, -1};
            for (int i = 0; i < 5; ++i) {
                if (lengths[i] == 0)
                    continue;
                // Dropped fields are still read through fieldString, so pos moves past them to the
                // next string.
                std::u16string text = fieldString(pos, lengths[i]);
                if (tags[i] >= 0)
                    m_data.Tag.Texts[tags[i]] = std::move(text);
            }
        } else if (Id == extendedContent) {
            int64_t pos = At + 24;
            // Each descriptor is name length, name, value type, value length and value; pos must
            // pass every part, even for values that are not kept, or the next descriptor is
            // misread.
            const uint16_t count = m_source.U16LE(pos);
            pos += 2;
            for (uint16_t i = 0; i < count; ++i) {
                const uint16_t nameLength = m_source.U16LE(pos);
                pos += 2;
                const std::u16string name = fieldString(pos, nameLength);
                const uint16_t type = m_source.U16LE(pos);
                const uint16_t valueLength = m_source.U16LE(pos + 2);
                pos += 4;
                std::u16string value;
                bool known = true;
                if (type == 0) {
                    value = fieldString(pos, valueLength);
                } else if (type == 3) {
                    // Only a four-byte number becomes decimal text; a type-3 value of any other
                    // length leaves value empty, and that still overwrites a matching tag.
                    if (valueLength == 4)
                        value = utf8::ToUtf16(std::to_string(m_source.U32LE(pos)));
                    pos += valueLength;
                } else {
                    // Other value types leave the tag as it was.
                    known = false;
                    pos += valueLength;
                }
                if (!known)
                    continue;
                // Names are trimmed and uppercased first, so 'wm/Year ' matches WM/YEAR.
                const std::string upper =
                    utf8::UpperCase(TrimControlAndSpace(utf8::FromUtf16(name)));
                for (int t = 0; t < kTagCount; ++t) {
                    if (upper == kTagNames[t])
                        m_data.Tag.Texts[t] = value;
                }
            }
        }
    }

    // A UTF-16 field of Length bytes, of which the first 250 characters are kept.
    std::u16string fieldString(int64_t &Pos, uint16_t Length)
    {
        // Example: Length 601 gives 300 characters, cut to 250, so 500 bytes are read while Pos
        // moves by all 601; an odd last byte is never read.
        const int64_t chars = std::min<int64_t>(Length / 2, kMaxFieldChars);
        const std::string bytes = m_source.ReadExact(Pos, chars * 2);
        Pos += Length;
        std::u16string text;
        for (int64_t i = 0; i < chars; ++i)
            text +=
                char16_t(uint8_t(bytes[size_t(2 * i)]) | uint8_t(bytes[size_t(2 * i + 1)]) << 8);
        return text;
    }

    ByteSource &m_source;
    FileData &m_data;
};

std::string tagText(const FileData &Data, int Index)
{
    // Texts are converted to UTF-8 and trimmed of control characters and spaces before they reach
    // the result.
    return TrimControlAndSpace(utf8::FromUtf16(Data.Tag.Texts[Index]));
}

} // namespace

// Dashes are dropped; the first three groups are stored byte-reversed and the last eight bytes as
// written, so text starting 00112233-4455-6677 gives bytes 33 22 11 00 55 44 77 66 first.
std::string ASFGuidBytes(std::string_view Text)
{
    std::string hex;
    for (char c : Text) {
        if (c != '-')
            hex += c;
    }
    const auto byteAt = [&](size_t I) {
        return char(std::stoi(hex.substr(I * 2, 2), nullptr, 16));
    };
    std::string out;
    for (size_t i : {3, 2, 1, 0, 5, 4, 7, 6})
        out += byteAt(i);
    for (size_t i = 8; i < 16; ++i)
        out += byteAt(i);
    return out;
}

void TMediaInfoASF::Clear()
{
    Valid = false;
    FileSize = 0;
    Duration = 0.0;
    Channels = 0;
    SampleRate = BitRate = Height = Width = TrackNumber = 0;
    Title.clear();
    Artist.clear();
    Album.clear();
    Year.clear();
    Genre.clear();
    Comment.clear();
    DiscNumber.clear();
}

bool TMediaInfoASF::ReadFile(const std::string &FileName)
{
    // ReadSource clears again; the catch here also covers OpenFile failing to open the file.
    Clear();
    try {
        return ReadSource(*ByteSource::OpenFile(FileName));
    } catch (...) {
        return false;
    }
}

bool TMediaInfoASF::ReadSource(ByteSource &Source)
{
    Clear();
    // Valid stays false until the checks below pass, so a throw leaves the cleared state.
    FileData data;
    try {
        data.FileSize = Source.Size();
        ASFReader(Source, data).Read();
    } catch (...) {
        // Also a file that is no ASF file: the caller then tries other readers.
        return false;
    }
    // Audio counts only with 1, 2 or 6 channels and a rate from 8000 to 96000 Hz; e.g. 2 channels
    // at 44100 pass, 4 channels do not.
    const bool audio = data.HasAudio &&
                       (data.Channels == 1 || data.Channels == 2 || data.Channels == 6) &&
                       data.SampleRate >= 8000 && data.SampleRate <= 96000;
    // A video without sound still has its size and duration.
    if (!audio && !(data.HasVideo && !data.HasAudio))
        return true;
    // Reached only for accepted audio or a video-only file; otherwise ReadSource has returned true
    // above with Valid false and every field cleared.
    Valid = true;
    FileSize = data.FileSize;
    Channels = uint8_t(data.Channels);
    SampleRate = data.SampleRate;
    // Bytes per second to kbit/s: 16000 gives 16000 * 8 / 1000 = 128; the 64-bit product cannot
    // overflow.
    BitRate = int32_t(int64_t(data.ByteRate) * 8 / 1000);
    Height = data.Height;
    Width = data.Width;
    // Example: PlayDuration 2,000,000,000 gives 200.0, and Preroll 3000 brings it to 197.0; the
    // result is kept at 0 or above.
    Duration = double(data.PlayDuration) / 10000000.0;
    if (data.Preroll != 0)
        Duration = std::max(0.0, Duration - double(data.Preroll) / 1000.0);
    if (data.HasAudio) {
        Title = tagText(data, 0);
        Artist = tagText(data, 1);
        Album = tagText(data, 2);
        Year = tagText(data, 4);
        Genre = tagText(data, 5);
        Comment = tagText(data, 6);
        DiscNumber = tagText(data, 7);
        // WM/TRACKNUMBER is preferred; WM/TRACK is used only when the first gives 0.
        TrackNumber = StrToIntDefEx(tagText(data, 8), 0);
        if (TrackNumber == 0)
            TrackNumber = StrToIntDefEx(tagText(data, 3), 0);
    }
    return true;
}

TAudioInfoChannels TMediaInfoASF::GetChannelMode() const
{
    // Only the counts accepted by ReadSource's audio check map to a mode; the 0 of a video-only
    // file gives aicUnknown.
    switch (Channels) {
    case 1:
        return aicMono;
    case 2:
        return aicStereo;
    case 6:
        return aicMultiChannel;
    default:
        return aicUnknown;
    }
}

} // namespace zarnic
