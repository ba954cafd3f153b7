/*
 * Reads an APE tag of version 1000 or 2000 from the end of a byte source, found by its 32-byte
 * footer, into frames and the common text fields. ReadSource clears the object, reads the tag,
 * then asks the virtual readAudio of a derived class for the audio properties. readFile opens the
 * file and keeps its name only when both parts succeed.
 */
#include "fileinfo/QRLAudioInfoAPE.h"

#include "base/SmallHelpers.h"
#include "fileinfo/ByteSource.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace zarnic {

namespace {

constexpr uint32_t kMaxItems = 65536;

std::string trimRight(std::string Text)
{
    // Drops every trailing byte up to 32, so spaces, line breaks and NUL padding all go.
    while (!Text.empty() && uint8_t(Text.back()) <= 32)
        Text.pop_back();
    return Text;
}

std::string upper(std::string Text)
{
    for (char &c : Text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return Text;
}

} // namespace

std::string APEBinarySizeText(int64_t Size)
{
    // The unit follows the count of decimal digits: 1500 has 4 digits, giving unit 0 and printing
    // "1.465 KB"; 13 digits or more stay at TB.
    const int digits = int(std::to_string(Size).size());
    char text[64];
    if (digits <= 3)
        std::snprintf(text, sizeof text, "%lld Byte", static_cast<long long>(Size));
    else {
        static const char *const units[] = {"KB", "MB", "GB", "TB"};
        const int unit = std::min((digits - 4) / 3, 3);
        std::snprintf(text, sizeof text, "%.3f %s", double(Size) / std::pow(1024.0, unit + 1), units[unit]);
    }
    return std::string("BINARY ") + text;
}

std::string TAPEv2Frame::GetText() const
{
    // Binary items are never decoded; only their size is shown.
    if (Kind == 2)
        return APEBinarySizeText(int64_t(Data.size()));
    if (Data.empty())
        return {};
    return trimRight(TagTextToUtf8(Data));
}

std::string TAPEv2Frame::GetAnsiText() const
{
    return trimRight(AnsiToUtf8(Data));
}

void TAPEv2Frame::SetText(const std::string &Text)
{
    Data = Text;
    Kind = 1;
}

void TAPEv2Tag::Clear()
{
    Frames.clear();
    FileSize = 0;
    Genre.clear();
    Title.clear();
    Track.clear();
    DiscNumber.clear();
    Year.clear();
    Album.clear();
    Artist.clear();
    Comment.clear();
    Duration = 0.0;
    FileName.clear();
    Exists = false;
    TagVersion = Flags = Size = 0;
    clearAudio();
}

TAPEv2Frame &TAPEv2Tag::AddFrame(const std::string &Name)
{
    TAPEv2Frame frame;
    frame.Name = Name;
    // Index is the frame's place in Frames; the returned reference lasts only until the next
    // AddFrame.
    frame.Index = int32_t(Frames.size());
    Frames.push_back(std::move(frame));
    return Frames.back();
}

int32_t TAPEv2Tag::ReadFromStream(ByteSource &Stream)
{
    int32_t code = apeError;
    Exists = false;
    Frames.clear();
    try {
        FileSize = Stream.Size();
        // With an ID3v1 tag in the last 128 bytes, the APE footer sits 160 bytes from the end;
        // otherwise it sits 32 bytes from the end.
        const bool id3v1 = Stream.ReadAt(FileSize - 128, 3) == "TAG";
        const int64_t footer = FileSize - (id3v1 ? 160 : 32);
        if (footer < 0 || Stream.ReadAt(footer, 8) != "APETAGEX")
            return apeNoFooter;
        const std::string rest = Stream.ReadAt(footer + 8, 24);
        if (rest.size() < 24)
            return apeShortFooter;
        TagVersion = int32_t(Stream.U32LE(footer + 8));
        Size = int32_t(Stream.U32LE(footer + 12));
        const uint32_t count = Stream.U32LE(footer + 16);
        Flags = int32_t(Stream.U32LE(footer + 20));
        if (TagVersion != 1000 && TagVersion != 2000)
            return apeOtherVersion;
        // Size counts the items and the 32-byte footer, so Size 132 puts the first item 100 bytes
        // before the footer.
        int64_t pos = footer + 32 - int64_t(uint32_t(Size));
        for (uint32_t i = 0; i < count && i < kMaxItems; ++i) {
            const uint32_t valueSize = Stream.U32LE(pos);
            const uint32_t itemFlags = Stream.U32LE(pos + 4);
            pos += 8;
            if (valueSize > uint32_t(Size))
                return apeBadItemSize;
            std::string key;
            for (;; ++pos) {
                const uint8_t c = Stream.U8(pos);
                if (c == 0)
                    break;
                key += char(c);
            }
            ++pos;
            if (!IsValidUtf8(key) || key.empty())
                key = AnsiToUtf8(key);
            // Bits 1 and 2 of the item flags: 0 is text and 1 is binary. Other kinds get no frame,
            // though pos still passes their value and Exists is set.
            const uint32_t kind = (itemFlags >> 1) & 3;
            if (kind <= 1) {
                TAPEv2Frame &frame = AddFrame(key);
                frame.Data = Stream.ReadExact(pos, valueSize);
                frame.Kind = int32_t(kind + 1);
            }
            pos += valueSize;
            Exists = true;
        }
        // Version 1 text is single-byte, so text frames are re-read as ANSI.
        if (TagVersion == 1000)
            for (TAPEv2Frame &frame : Frames)
                if (frame.Kind == 1)
                    frame.SetText(frame.GetAnsiText());
        code = apeOk;
        // Keys match regardless of ASCII case; a repeated key leaves the later frame's text.
        for (const TAPEv2Frame &frame : Frames) {
            const std::string name = upper(frame.Name);
            std::string *field = name == "ARTIST"       ? &Artist
                                 : name == "TITLE"      ? &Title
                                 : name == "ALBUM"      ? &Album
                                 : name == "TRACK"      ? &Track
                                 : name == "GENRE"      ? &Genre
                                 : name == "YEAR"       ? &Year
                                 : name == "COMMENT"    ? &Comment
                                 : name == "DISCNUMBER" ? &DiscNumber
                                                        : nullptr;
            if (field)
                *field = frame.GetText();
        }
    } catch (...) {
        // Source read errors, such as a value past the end, land here; frames added so far stay in
        // Frames.
        return apeError;
    }
    return code;
}

bool TAPEv2Tag::ReadSource(ByteSource &Source)
{
    Clear();
    const int32_t code = ReadFromStream(Source);
    bool audio = false;
    try {
        audio = readAudio(Source);
    } catch (const EByteSourceError &) {
        audio = false;
    }
    // An unknown tag version still counts. The base readAudio returns false, so only a derived
    // class can succeed.
    return (code == apeOk || code == apeOtherVersion) && audio;
}

bool TAPEv2Tag::readFile(const std::string &AFileName)
{
    Clear();
    if (!IsRegularFilePath(AFileName))
        return false;
    std::unique_ptr<ByteSource> source;
    try {
        source = ByteSource::OpenFile(AFileName);
    } catch (const EByteSourceError &) {
        return false;
    }
    if (!ReadSource(*source))
        return false;
    FileName = AFileName;
    return true;
}

} // namespace zarnic
