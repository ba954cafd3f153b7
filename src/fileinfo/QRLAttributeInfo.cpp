/*
 * Reads the one attribute worth showing for a file: where a symbolic link or shortcut points, or
 * the star rating stored in its metadata. ReadFile sorts the path by lstat and then by extension.
 * ".url" files go to an INI reader, ".lnk" files to the shell-link parser, and all other regular
 * files to the rating readers. The rating readers search the first megabyte (for XMP formats also
 * the last) for an XMP rating, an ID3v2 popularimeter frame or an ASF shared user rating. A
 * process-wide function pointer, installed from outside, opens documents with their associated
 * program.
 */
#include "fileinfo/QRLAttributeInfo.h"

#include "base/Utf8.h"
#include "docs/QRLDocINI.h"
#include "docs/QRLTextFiles.h"
#include "fileinfo/ByteSource.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace zarnic {

namespace {

// Atomic so that installing and calling may happen on different threads. It stays null until
// SetOpenWithAssociatedProgram is called.
std::atomic<TOpenDocumentFunction> g_openDocument{nullptr};

// Ratings sit in headers near the start of a file (or, for some writers, near its end), so
// only that much of a large media file is searched.
constexpr int64_t kRatingScanSize = 1024 * 1024;
// Shell links and internet shortcuts larger than this are never parsed.
constexpr int64_t kMaxShortcutSize = 1024 * 1024;

int32_t xmpRating(std::string_view Bytes)
{
    // The attribute form with double or single quotes and the element form are tried in this
    // order. The first key found decides, even when no digits follow it.
    for (std::string_view key : {std::string_view("xmp:Rating=\""), std::string_view("xmp:Rating='"),
                                 std::string_view("<xmp:Rating>")}) {
        const size_t pos = Bytes.find(key);
        if (pos == std::string_view::npos)
            continue;
        size_t i = pos + key.size();
        bool negative = false;
        if (i < Bytes.size() && Bytes[i] == '-') {
            negative = true;
            ++i;
        }
        int32_t value = 0;
        size_t digits = 0;
        // At most three digits are taken, so a stored 12345 reads as 123 and is then capped at 5.
        while (i < Bytes.size() && Bytes[i] >= '0' && Bytes[i] <= '9' && digits < 3) {
            value = value * 10 + (Bytes[i++] - '0');
            ++digits;
        }
        // -1 marks a rejected picture: no stars.
        if (digits == 0 || negative)
            return 0;
        return std::min(value, 5);
    }
    return 0;
}

int32_t popularimeterRating(std::string_view Bytes)
{
    // ID3v2.3/2.4 frame: "POPM", size, flags, e-mail text, NUL, one rating byte.
    const size_t pos = Bytes.find("POPM");
    if (pos == std::string_view::npos)
        return 0;
    // Starting at pos + 10 skips the 4-byte frame id, 4-byte size and 2 flag bytes, so the first
    // NUL found ends the e-mail text. Only the first "POPM" in the scanned bytes counts.
    const size_t nul = Bytes.find('\0', pos + 10);
    if (nul == std::string_view::npos || nul + 1 >= Bytes.size())
        return 0;
    // The byte is mapped to stars in bands: 1 to 31 gives 1, 128 gives 3, 224 to 255 gives 5.
    const int value = static_cast<uint8_t>(Bytes[nul + 1]);
    if (value == 0)
        return 0;
    if (value < 32)
        return 1;
    if (value < 96)
        return 2;
    if (value < 160)
        return 3;
    if (value < 224)
        return 4;
    return 5;
}

int32_t asfRating(std::string_view Bytes)
{
    // Extended content descriptor: UTF-16 name with its NUL, value type, value length, value.
    std::string name;
    // The name is built in UTF-16LE: each ASCII character is followed by a zero byte, and two more
    // zero bytes form the terminator.
    for (char c : std::string_view("WM/SharedUserRating"))
        name += std::string{c, '\0'};
    name += std::string(2, '\0');
    const size_t pos = Bytes.find(name);
    // Eight bytes must follow the name: the 16-bit type, the 16-bit length and the 32-bit value.
    if (pos == std::string_view::npos || pos + name.size() + 8 > Bytes.size())
        return 0;
    const auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(Bytes[at]) |
                                     (static_cast<uint8_t>(Bytes[at + 1]) << 8));
    };
    const size_t at = pos + name.size();
    // Only a value of type 3 with length 4 is accepted. It is read as two little-endian 16-bit
    // halves.
    if (u16(at) != 3 || u16(at + 2) != 4)
        return 0;
    const uint32_t value = static_cast<uint32_t>(u16(at + 4)) | (static_cast<uint32_t>(u16(at + 6)) << 16);
    // Values above 99 are capped at 99 before the star mapping, so they give 5 stars. A stored 50
    // gives 3.
    return RatingPercentToStars(static_cast<int32_t>(std::min<uint32_t>(value, 99)));
}

} // namespace

TAttributeInfo::TAttributeInfo(const std::string &AFileName)
{
    Clear();
    if (!AFileName.empty())
        ReadFile(AFileName);
}

void TAttributeInfo::Clear()
{
    FileName.clear();
    Link.clear();
    Rating = 0;
}

bool TAttributeInfo::ReadFile(const std::string &AFileName)
{
    Clear();
    FileName = AFileName;
    struct stat st {};
    // lstat examines a symbolic link itself rather than its target. FileName is kept even when the
    // path does not exist, and an empty name returns false.
    if (AFileName.empty() || ::lstat(AFileName.c_str(), &st) != 0)
        return false;
    try {
        if (S_ISLNK(st.st_mode)) {
            // Only the link itself is read: its target is shown, never opened.
            std::error_code ec;
            const std::filesystem::path link(AFileName);
            std::filesystem::path target = std::filesystem::read_symlink(link, ec);
            if (!ec) {
                // A relative target is resolved against the folder that holds the link. For
                // example, "/a/b/lnk" pointing at "../c" becomes "/a/c" after lexically_normal.
                if (target.is_relative())
                    target = std::filesystem::absolute(link, ec).parent_path() / target;
                target = target.lexically_normal();
                struct stat tst {};
                // Link is set only when the target exists. A dangling link still returns true,
                // with Link empty.
                if (::lstat(target.c_str(), &tst) == 0)
                    Link = target.string();
            }
            return true;
        }
        // Pipes, sockets and devices return false. A folder returns true with nothing read.
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            return false;
        if (!S_ISREG(st.st_mode))
            return true;
        const std::string ext = UpperExtension(AFileName);
        if (ext == "URL")
            ReadInternetShortcut();
        else if (ext == "LNK")
            ReadShortcut();
        else
            ReadRating();
    } catch (const std::exception &) {
        // Any exception ends with no link and no rating, and the call still returns true because
        // the path exists.
        Link.clear();
        Rating = 0;
    }
    return true;
}

void TAttributeInfo::ReadRating()
{
    Rating = GetShellRating(FileName);
}

void TAttributeInfo::ReadInternetShortcut()
{
    Link = GetInternetShortcutUrl(FileName);
}

void TAttributeInfo::ReadShortcut()
{
    Link = GetShortcutTarget(FileName);
}

int32_t RatingPercentToStars(int32_t Value)
{
    // Zero and negatives pass through unchanged. Examples: 12 gives 2, 50 gives 3, 99 gives 5.
    if (Value <= 0)
        return Value;
    if (Value <= 11)
        return 1;
    if (Value <= 35)
        return 2;
    if (Value <= 66)
        return 3;
    if (Value <= 85)
        return 4;
    return 5;
}

int32_t ReadRatingFromSource(ByteSource &Source, std::string_view Ext)
{
    // Files with these extensions are searched for XMP rating text.
    static const std::string_view kXmp[] = {"TIFF", "TIF", "MP4", "MOV", "M4B", "M4A",
                                            "JPG",  "JFIF", "AVI"};
    const bool xmp = std::find(std::begin(kXmp), std::end(kXmp), Ext) != std::end(kXmp);
    const bool asf = Ext == "WMV" || Ext == "WMA";
    const bool mp3 = Ext == "MP3";
    if (!xmp && !asf && !mp3)
        return 0;
    // One read from the start serves all three formats. A file smaller than kRatingScanSize is
    // read whole.
    const std::string head = Source.ReadAt(0, kRatingScanSize);
    if (mp3)
        return popularimeterRating(head);
    if (asf)
        return asfRating(head);
    int32_t rating = xmpRating(head);
    // The tail is searched only for XMP formats and only when the file is larger than one scan.
    // The max keeps the tail from overlapping the head: a 1.5 MiB file is read from 1 MiB to its
    // end.
    if (rating == 0 && Source.Size() > kRatingScanSize)
        rating = xmpRating(Source.ReadAt(std::max(kRatingScanSize, Source.Size() - kRatingScanSize),
                                         kRatingScanSize));
    return rating;
}

int32_t GetShellRating(const std::string &FileName)
{
    try {
        auto source = ByteSource::OpenFile(FileName);
        return ReadRatingFromSource(*source, UpperExtension(FileName));
    } catch (const std::exception &) {
        return 0;
    }
}

std::string ReadShortcutTarget(ByteSource &Source)
{
    // Shell link layout: a 76-byte header with the shell link class id, the flags at 20,
    // then the optional item id list, link info and string data.
    static const std::string kClassId("\x01\x14\x02\x00\x00\x00\x00\x00\xc0\x00\x00\x00\x00\x00\x00\x46", 16);
    // The size test comes first so the field reads below cannot run past the data. The header must
    // declare its own size as 76 and carry the fixed class id.
    if (Source.Size() < 76 || Source.U32LE(0) != 76 || Source.ReadExact(4, 16) != kClassId)
        return {};
    const uint32_t flags = Source.U32LE(20);
    // With flag 0x80 the string data holds UTF-16 counts and text; without it the text is
    // single-byte.
    const bool unicode = (flags & 0x80) != 0;
    int64_t pos = 76;
    // Flag 0x01 means an item id list follows. Its 16-bit size prefix lets it be skipped whole.
    if (flags & 0x01)
        pos += 2 + Source.U16LE(pos);
    const auto cString = [&](int64_t at, int64_t end) {
        std::string bytes = Source.ReadAt(at, end - at);
        // The text is cut at the first NUL. When there is none, find gives npos and min keeps the
        // whole string.
        bytes.resize(std::min(bytes.size(), bytes.find('\0')));
        return Windows1252ToUTF8(bytes, static_cast<int64_t>(bytes.size()) - 1);
    };
    const auto wideString = [&](int64_t at, int64_t end) {
        std::u16string text;
        // Reading stops at a NUL unit or at end; an odd trailing byte is ignored.
        for (int64_t i = at; i + 1 < end; i += 2) {
            const char16_t unit = Source.U16LE(i);
            if (unit == 0)
                break;
            text += unit;
        }
        return utf8::FromUtf16(text);
    };
    if (flags & 0x02) {
        const int64_t info = pos;
        const int64_t infoSize = Source.U32LE(info);
        const int64_t infoEnd = info + infoSize;
        // Fewer than 28 bytes cannot hold the fields read below. An info block reaching past the
        // end of the file gives no target at all.
        if (infoSize < 28 || infoEnd > Source.Size())
            return {};
        const uint32_t headerSize = Source.U32LE(info + 4);
        const uint32_t infoFlags = Source.U32LE(info + 8);
        const uint32_t suffixOffset = Source.U32LE(info + 24);
        // A link-info header of 36 bytes or more carries offsets to UTF-16 copies of the local
        // base path (field 28) and the suffix (field 32). These are preferred when they are
        // nonzero and inside the block.
        const bool wide = headerSize >= 36;
        const auto part = [&](uint32_t ansiAt, int64_t wideField) {
            if (wide) {
                const uint32_t at = Source.U32LE(info + wideField);
                if (at != 0 && at < infoSize)
                    return wideString(info + at, infoEnd);
            }
            return ansiAt != 0 && ansiAt < infoSize ? cString(info + ansiAt, infoEnd) : std::string();
        };
        std::string base;
        // Bit 0x01 means a local base path. Bit 0x02 means a network part, whose name offset sits
        // 8 bytes into it and counts from that part's start.
        if (infoFlags & 0x01) {
            base = part(Source.U32LE(info + 16), 28);
        } else if (infoFlags & 0x02) {
            const uint32_t netAt = Source.U32LE(info + 20);
            if (netAt != 0 && netAt + 12 <= infoSize) {
                const uint32_t nameAt = Source.U32LE(info + netAt + 8);
                if (nameAt != 0 && netAt + nameAt < infoSize)
                    base = cString(info + netAt + nameAt, infoEnd);
            }
        }
        std::string suffix = part(suffixOffset, 32);
        // A backslash is added only when missing: "C:\Docs" and "a.txt" give "C:\Docs\a.txt".
        if (!base.empty() && !suffix.empty() && base.back() != '\\')
            base += '\\';
        if (!base.empty())
            return base + suffix;
        // Without a base path, parsing moves on to the string data that follows the link info.
        pos = infoEnd;
    }
    // Without link info, the relative path of the string data is what the link stores.
    const auto skipString = [&](bool wanted) {
        const int64_t count = Source.U16LE(pos);
        const int64_t bytes = count * (unicode ? 2 : 1);
        std::string text;
        if (wanted)
            text = unicode ? wideString(pos + 2, pos + 2 + bytes)
                           : cString(pos + 2, pos + 2 + bytes);
        pos += 2 + bytes;
        return text;
    };
    // Flag 0x04 means a name string, which is skipped only to reach the relative path that flag
    // 0x08 marks.
    if (flags & 0x04)
        skipString(false);
    if (flags & 0x08)
        return skipString(true);
    return {};
}

std::string GetShortcutTarget(const std::string &FileName)
{
    try {
        auto source = ByteSource::OpenFile(FileName);
        // A file above the size cap gives an empty target without being parsed.
        if (source->Size() > kMaxShortcutSize)
            return {};
        return ReadShortcutTarget(*source);
    } catch (const std::exception &) {
        return {};
    }
}

std::string GetInternetShortcutUrl(const std::string &FileName)
{
    try {
        auto source = ByteSource::OpenFile(FileName);
        int32_t codePage = 0;
        bool bom = false;
        TDocINI ini;
        // ReadAll throws above kMaxShortcutSize, and the catch turns that into an empty URL. The
        // text is decoded as a text file is loaded, then parsed as INI.
        ini.ParseText(DecodeTextBytes(source->ReadAll(kMaxShortcutSize), codePage, bom));
        return ini.ReadString("InternetShortcut", "URL", "");
    } catch (const std::exception &) {
        return {};
    }
}

std::string GetLongPath(const std::string &Path)
{
    // With a null buffer, realpath allocates the result, which is copied and then released with
    // free.
    char *resolved = ::realpath(Path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string out(resolved);
    std::free(resolved);
    return out;
}

void SetOpenWithAssociatedProgram(TOpenDocumentFunction Function)
{
    g_openDocument.store(Function);
}

bool OpenWithAssociatedProgram(const std::string &Path)
{
    const TOpenDocumentFunction function = g_openDocument.load();
    // Without an installed function, nothing is opened and the result is false.
    return function ? function(Path) : false;
}

} // namespace zarnic
