/*
 * Fills TAudioInfo with the tags and stream properties of one audio file, choosing the reader by
 * extension first and by content second. ReadFile looks the upper-case extension up in
 * kExtensions. An unknown extension, or a reader that fails, leads to DetectAudioFormat's guess
 * from the first 16 bytes. Each format reader copies the fields of its own parser and ends in
 * finish, which trims texts, may fill the title from the file name, and sets durations and format.
 * AAC, AC-3, E-AC-3 and MIDI are read here from raw headers. Exceptions become an error text shown
 * as artist, title and album.
 */
#include "fileinfo/QRLAudioInfo.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLAudioInfoFLAC.h"
#include "fileinfo/QRLAudioInfoMONKEY.h"
#include "fileinfo/QRLAudioInfoMP3.h"
#include "fileinfo/QRLAudioInfoWAV.h"
#include "fileinfo/QRLAudioInfoWAVPACK.h"
#include "fileinfo/QRLMediaInfoASF.h"
#include "fileinfo/QRLMediaInfoMP4.h"
#include "fileinfo/QRLMediaInfoMatroska.h"
#include "fileinfo/QRLMediaInfoOGG.h"
#include "fileinfo/QRLMediaInfoRM.h"

#include <cstring>
#include <filesystem>

namespace zarnic {

namespace {

// Maps upper-case extension text to a reader kind. The comparison is exact, so ReadFile
// upper-cases before it looks anything up.
struct ExtensionEntry
{
    const char *ext;
    TAudioInfoFormat kind;
};

// In the order they are compared; MIDI and Matroska audio are found by content only.
constexpr ExtensionEntry kExtensions[] = {
    {"WV", aifWV},   {"WMA", aifWMA},  {"WAVE", aifWAV}, {"WAV", aifWAV}, {"SPX", aifOGG},
    {"RA", aifRM},   {"OPUS", aifOGG}, {"OGG", aifOGG},  {"MP3", aifMP3}, {"MP2", aifMP3},
    {"MP1", aifMP3}, {"M4B", aifM4A},  {"M4A", aifM4A},  {"FLAC", aifFLAC}, {"BWF", aifWAV},
    {"APE", aifAPE}, {"AC3", aifAC3},  {"AAC", aifAAC},
};

// An open failure throws EByteSourceError, which reaches ReadFile's catch.
std::unique_ptr<ByteSource> open(const std::string &FileName)
{
    return ByteSource::OpenFile(FileName);
}

// Full-bandwidth channels per AC-3 channel mode (acmod); dual mono counts as two.
constexpr int32_t kAc3ChannelCounts[8] = {2, 1, 2, 3, 3, 4, 4, 5};

// What the frames of the first independent substream of an E-AC-3 stream tell. Zero rates and
// seconds stand for "not readable".
struct Eac3Frames
{
    bool Found = false;
    int32_t SampleRate = 0;
    // The channel mode of the first independent frame found, used as an index into
    // kAc3ChannelCounts.
    int Acmod = 0;
    bool Lfe = false;
    // A dependent substream adds channels to the program beyond its core layout.
    bool Dependent = false;
    // The summed duration of first-program frames. It is zeroed when their rates differ or are
    // unknown.
    double Seconds = 0.0;
    // Counts every frame walked, including dependent substreams and other programs.
    int64_t Bytes = 0;
};

// bsid values 11 to 16 are taken as E-AC-3. Values of 10 and below are plain AC-3 and handled by
// ReadAC3.
bool isEac3Bsid(int Bsid)
{
    return Bsid > 10 && Bsid <= 16;
}

// Walks whole E-AC-3 frames from the start of the file until the first one that is not.
Eac3Frames readEac3Frames(ByteSource &Source)
{
    static constexpr int32_t sampleRates[3] = {48000, 44100, 32000};
    static constexpr int32_t reducedRates[4] = {24000, 22050, 16000, 0};
    static constexpr int blocksPerFrame[4] = {1, 2, 3, 6};
    Eac3Frames frames;
    bool inFirstProgram = false;
    bool rateKnown = true;
    const int64_t size = Source.Size();
    // Each step needs six header bytes, and the walk stops when fewer remain.
    for (int64_t pos = 0; size - pos >= 6;) {
        const std::string h = Source.ReadExact(pos, 6);
        const auto b = [&](size_t I) { return uint32_t(uint8_t(h[I])); };
        const uint32_t strmtyp = b(2) >> 6;
        // The size field holds 16-bit words minus one. For example, b(2)&7 = 1 and b(3) = 0xFF
        // give (256+255+1)*2 = 1024 bytes.
        const int64_t frameBytes = ((int64_t(b(2) & 7) << 8 | b(3)) + 1) * 2;
        // The walk stops at a bad sync word, a bsid outside E-AC-3, the reserved stream type 3, or
        // a frame too short to hold its header or not fitting in the file.
        if (b(0) != 0x0B || b(1) != 0x77 || !isEac3Bsid(int(b(5) >> 3)) || strmtyp == 3 ||
            frameBytes < 6 || frameBytes > size - pos)
            break;
        const uint32_t fscod = b(4) >> 6;
        const uint32_t code2 = (b(4) >> 4) & 3;
        // The reduced rates take the place of the block count, which then is six.
        const int32_t rate = fscod == 3 ? reducedRates[code2] : sampleRates[fscod];
        const int blocks = fscod == 3 ? 6 : blocksPerFrame[code2];
        if (strmtyp == 1) {
            // A dependent frame counts only when it follows a frame of the first program.
            frames.Dependent = frames.Dependent || inFirstProgram;
        } else {
            // Substream id 0 marks the first program. Only its frames set the layout and add to
            // Seconds.
            inFirstProgram = ((b(2) >> 3) & 7) == 0;
            if (inFirstProgram) {
                if (!frames.Found) {
                    frames.SampleRate = rate;
                    frames.Acmod = int((b(4) >> 1) & 7);
                    frames.Lfe = (b(4) & 1) != 0;
                    frames.Found = true;
                }
                // Once a rate differs from the first one or is zero, rateKnown stays false for the
                // rest of the walk.
                rateKnown = rateKnown && rate == frames.SampleRate && rate > 0;
                frames.Seconds += rateKnown ? blocks * 256.0 / rate : 0.0;
            }
        }
        frames.Bytes += frameBytes;
        pos += frameBytes;
    }
    // Frames of changing or unknown rate give no duration that could be trusted.
    if (!rateKnown)
        frames.Seconds = 0.0;
    return frames;
}

} // namespace

TAudioInfoFormat DetectAudioFormat(const std::string &FileName)
{
    // A path that is not a regular file is unknown without being opened.
    if (!IsRegularFilePath(FileName))
        return aifUnknow;
    const auto source = open(FileName);
    // Files under 20 bytes are unknown. Any larger file has its first 16 bytes read.
    if (source->Size() < 20)
        return aifUnknow;
    const std::string h = source->ReadExact(0, 16);
    const auto starts = [&](const char *Text, size_t At = 0) { return h.compare(At, std::strlen(Text), Text) == 0; };
    const auto b = [&](size_t I) { return uint8_t(h[I]); };
    // An ID3 tag or an MPEG frame header starting with FF FB.
    if (starts("ID3") || (b(0) == 0xFF && b(1) == 0xFB))
        return aifMP3;
    // An ADTS sync word, accepted only with these second bytes.
    if (b(0) == 0xFF && (b(1) == 0xF0 || b(1) == 0xF1 || b(1) == 0xF8 || b(1) == 0xF9))
        return aifAAC;
    if (starts("fLaC"))
        return aifFLAC;
    if (starts("OggS"))
        return aifOGG;
    // The whole 16-byte head must equal the fixed identifier that opens WMA files.
    if (h == std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16))
        return aifWMA;
    if (starts(".RMF"))
        return aifRM;
    if (starts("wvpk"))
        return aifWV;
    if (starts("MAC "))
        return aifAPE;
    if (starts("RIFF") && starts("WAVE", 8))
        return aifWAV;
    // The same sync word that ReadAC3 checks.
    if (b(0) == 0x0B && b(1) == 0x77)
        return aifAC3;
    if (starts("MThd"))
        return aifMIDI;
    if (starts("\x1A\x45\xDF\xA3"))
        return aifMKA;
    // A box size whose first byte is zero, followed by "ftyp" with one of three brand prefixes.
    if (b(0) == 0 && (starts("ftypM4A", 4) || starts("ftypiso", 4) || starts("ftypdash", 4)))
        return aifM4A;
    return aifUnknow;
}

TAudioInfo::TAudioInfo(const std::string &AFileName)
{
    Clear();
    if (!AFileName.empty())
        ReadFile(AFileName);
}

void TAudioInfo::Clear()
{
    FileName.clear();
    Format = aifUnknow;
    Artist.clear();
    Title.clear();
    Album.clear();
    Year.clear();
    Genre.clear();
    Track.clear();
    DiscNumber.clear();
    Comment.clear();
    Duration = 0;
    DurationExact = 0.0;
    BitRate = 0;
    Channels = aicUnknown;
    Codec = "Unknown";
    SampleRate = 0;
    Error.clear();
}

bool TAudioInfo::ReadFile(const std::string &AFileName)
{
    bool result = false;
    Clear();
    if (!IsRegularFilePath(AFileName))
        return false;
    FileName = AFileName;
    const std::string ext = utf8::UpperCase(ExtractFileExtNoDot(AFileName));
    try {
        TAudioInfoFormat kind = aifUnknow;
        for (const ExtensionEntry &entry : kExtensions)
            if (ext == entry.ext) {
                kind = entry.kind;
                break;
            }
        // A known extension goes straight to its reader. An unknown one only splits the file name,
        // which always yields false, so detection runs next. For "song.xyz" the artist and title
        // come from the name unless a detected reader replaces them.
        result = kind != aifUnknow ? readFormat(kind, AFileName) : ReadFromFileName(AFileName);
        if (!result) {
            // This also runs when the extension's reader failed, so a file with the wrong
            // extension can still be read by content.
            const TAudioInfoFormat detected = DetectAudioFormat(AFileName);
            if (detected != aifUnknow)
                result = readFormat(detected, AFileName);
        }
        // This runs after every attempt, failed ones included, so texts taken from the file name
        // are cleaned too.
        CleanTexts(true, RemoveLineBreaks, true);
    } catch (const std::exception &e) {
        // The error text replaces artist, title and album so that lists show it. result keeps
        // whatever value it had before the exception.
        Error = "Error [" + ExceptionClassName(e) + "]: " + e.what();
        Artist = Title = Album = Error;
    }
    return result;
}

// Each kind maps to one reader. aifUnknow and any other value give false.
bool TAudioInfo::readFormat(TAudioInfoFormat Kind, const std::string &AFileName)
{
    switch (Kind) {
    case aifMP3: return ReadMP3(AFileName);
    case aifFLAC: return ReadFLAC(AFileName);
    case aifOGG: return ReadOGG(AFileName);
    case aifWMA: return ReadASF(AFileName);
    case aifWAV: return ReadWAV(AFileName);
    case aifAPE: return ReadMonkeysAudio(AFileName);
    case aifWV: return ReadWavPack(AFileName);
    case aifMIDI: return ReadMIDI(AFileName);
    case aifMKA: return ReadMatroska(AFileName);
    case aifM4A: return ReadMP4(AFileName);
    case aifAAC: return ReadAAC(AFileName);
    case aifRM: return ReadRealMedia(AFileName);
    case aifAC3: return ReadAC3(AFileName);
    default: return false;
    }
}

void TAudioInfo::finish(TAudioInfoFormat Kind, double Seconds, bool TitleFromName)
{
    for (std::string *text : {&Artist, &Title, &Album, &Year, &Genre, &Track, &DiscNumber, &Comment})
        *text = TrimControlAndSpace(*text);
    if (TitleFromName) {
        // For example, "/music/Intro.flac" with no stored title gets "Intro".
        if (Title.empty())
            Title = std::filesystem::path(FileName).stem().string();
        // A track stored as "0" means none.
        if (Track == "0")
            Track.clear();
    }
    DurationExact = Seconds;
    // Halves round to even, so 2.5 s gives 2.
    Duration = RoundEven32(Seconds);
    Format = Kind;
}

bool TAudioInfo::ReadFromFileName(const std::string &AFileName)
{
    ArtistTitleFromFileName(AFileName, Artist, Title);
    // Always false, so ReadFile goes on to detection. The artist and title set here remain unless
    // a later reader overwrites them.
    return false;
}

bool TAudioInfo::ReadMP3(const std::string &AFileName)
{
    const auto source = open(AFileName);
    TID3v1Tag v1;
    v1.ReadFromStream(*source);
    TID3v2Tag v2;
    v2.ReadFromStream(*source);
    TMpegInfo mpeg;
    // MPEG frames are searched after the ID3v2 tag. Without a frame, only the file name is used,
    // and false sends ReadFile to detection.
    mpeg.ReadFromStream(*source, v2.Exists ? v2.Size : 0);
    if (mpeg.FirstFramePosition < 0)
        return ReadFromFileName(AFileName);
    // The ID3v2 value wins. The ID3v1 value is used only when the trimmed ID3v2 value is empty.
    const auto pick = [](const std::string &First, const std::string &Second) {
        const std::string text = TrimControlAndSpace(First);
        return text.empty() ? TrimControlAndSpace(Second) : text;
    };
    const bool hasV1 = v1.Exists;
    Artist = pick(v2.GetArtist(), hasV1 ? v1.Artist : "");
    Title = pick(v2.GetTitle(), hasV1 ? v1.Title : "");
    Album = pick(v2.GetAlbum(), hasV1 ? v1.Album : "");
    Year = pick(v2.GetYear(), hasV1 ? v1.Year : "");
    Genre = pick(v2.GetGenre(), hasV1 ? v1.GetGenreText() : "");
    // An ID3v1 track number exists only in version 1.1 tags.
    Track = pick(v2.GetTrack(), hasV1 && v1.IsVersion11 ? v1.GetTrackText() : "");
    Comment = pick(v2.GetComment(), hasV1 ? v1.Comment : "");
    DiscNumber = pick(v2.GetDiscNumber(), "");
    SampleRate = mpeg.SampleRate;
    BitRate = mpeg.BitRate;
    Channels = mpeg.GetChannels();
    // For MP3, false means the title is never filled from the file name.
    finish(aifMP3, mpeg.Duration, false);
    return true;
}

bool TAudioInfo::ReadFLAC(const std::string &AFileName)
{
    TFlacTag flac;
    if (!flac.ReadFromFile(AFileName))
        return ReadFromFileName(AFileName);
    Album = flac.Album;
    Artist = flac.Artist;
    Comment = flac.Comment;
    Genre = flac.Genre;
    Title = flac.Title;
    Year = flac.Year;
    Track = flac.Track;
    DiscNumber = flac.DiscNumber;
    SampleRate = flac.SampleRate;
    BitRate = flac.BitRate;
    Channels = flac.GetChannels();
    finish(aifFLAC, flac.GetDuration(), true);
    return true;
}

bool TAudioInfo::ReadOGG(const std::string &AFileName)
{
    TMediaInfoOGG ogg;
    if (!ogg.ReadFile(AFileName))
        return ReadFromFileName(AFileName);
    Artist = ogg.Artist;
    Title = ogg.Title;
    Album = ogg.Album;
    Year = ogg.Date;
    Genre = ogg.Genre;
    Track = ogg.Track;
    Comment = ogg.Comment;
    DiscNumber = ogg.DiscNumber;
    SampleRate = ogg.GetSampleRate();
    BitRate = ogg.BitRate;
    Channels = ogg.GetChannelMode();
    finish(aifOGG, ogg.GetDuration(), true);
    return true;
}

bool TAudioInfo::ReadASF(const std::string &AFileName)
{
    TMediaInfoASF asf;
    if (!asf.ReadFile(AFileName))
        return ReadFromFileName(AFileName);
    Artist = asf.Artist;
    Album = asf.Album;
    Year = asf.Year;
    Genre = asf.Genre;
    Comment = asf.Comment;
    DiscNumber = asf.DiscNumber;
    // TrackNumber 0 becomes "0", which finish then clears.
    Track = std::to_string(asf.TrackNumber);
    SampleRate = asf.SampleRate;
    BitRate = asf.BitRate;
    Channels = asf.GetChannelMode();
    finish(aifWMA, asf.Duration, true);
    // After finish, a stored title replaces the trimmed or file-name title untrimmed. An empty
    // stored title leaves finish's value in place.
    Title = asf.Title.empty() ? Title : asf.Title; // kept as stored
    return true;
}

bool TAudioInfo::ReadWavPack(const std::string &AFileName)
{
    TWavePackTag wv;
    if (!wv.ReadFromFile(AFileName))
        return ReadFromFileName(AFileName);
    Artist = wv.Artist;
    Title = wv.Title;
    Album = wv.Album;
    Year = wv.Year;
    Genre = wv.Genre;
    Track = wv.Track;
    Comment = wv.Comment;
    DiscNumber = wv.DiscNumber;
    SampleRate = wv.SampleRate;
    // The parser's bit rate is divided by 1024 and rounded half to even.
    BitRate = RoundEven32(wv.Bitrate / 1024.0);
    Channels = wv.Channels;
    finish(aifWV, wv.Duration, true);
    return true;
}

bool TAudioInfo::ReadMonkeysAudio(const std::string &AFileName)
{
    TMonkeysAudioTag ape;
    if (!ape.ReadFromFile(AFileName))
        return ReadFromFileName(AFileName);
    Artist = ape.Artist;
    Title = ape.Title;
    Album = ape.Album;
    Year = ape.Year;
    Genre = ape.Genre;
    Track = ape.Track;
    Comment = ape.Comment;
    DiscNumber = ape.DiscNumber;
    SampleRate = int32_t(ape.SampleRate);
    BitRate = RoundEven32(double(ape.Bitrate) / 1024.0);
    Channels = ape.Channels;
    finish(aifAPE, ape.Duration, true);
    return true;
}

bool TAudioInfo::ReadWAV(const std::string &AFileName)
{
    TWAVTag wav;
    if (!wav.ReadFromFile(AFileName))
        return ReadFromFileName(AFileName);
    Artist = wav.Artist;
    Title = wav.Title;
    Album = wav.Album;
    Year = wav.Year;
    Genre = wav.Genre;
    Track = wav.Track;
    Comment = wav.Comment;
    SampleRate = wav.SampleRate;
    BitRate = RoundEven32(wav.BitRate / 1024.0);
    Channels = wav.Channels;
    finish(aifWAV, wav.Duration, true);
    return true;
}

bool TAudioInfo::ReadMatroska(const std::string &AFileName)
{
    TMediaInfoMatroska mkv;
    if (!mkv.ReadFile(AFileName))
        return ReadFromFileName(AFileName);
    Artist = mkv.Artist;
    Title = mkv.Title;
    Album = mkv.Album;
    Year = mkv.Year;
    Genre = mkv.Genre;
    Track = mkv.Track;
    Comment = mkv.Comment;
    DiscNumber = mkv.DiscNumber;
    SampleRate = mkv.AudioSampleRate;
    BitRate = mkv.Bitrate;
    Channels = mkv.AudioChannels;
    finish(aifMKA, mkv.DurationExact, true);
    return true;
}

bool TAudioInfo::ReadMP4(const std::string &AFileName)
{
    TMediaInfoMP4 mp4;
    if (!mp4.ReadFile(AFileName))
        return ReadFromFileName(AFileName);
    Artist = mp4.Artist;
    Title = mp4.Title;
    Album = mp4.Album;
    Year = mp4.Year;
    Genre = mp4.Genre;
    Track = mp4.Track;
    Comment = mp4.Comment;
    DiscNumber = mp4.DiscNumber;
    SampleRate = mp4.AudioSampleRate;
    BitRate = mp4.Bitrate;
    Channels = mp4.AudioChannels;
    finish(aifM4A, mp4.DurationExact, true);
    return true;
}

bool TAudioInfo::ReadRealMedia(const std::string &AFileName)
{
    TMediaInfoRM rm;
    if (!rm.ReadFile(AFileName))
        return ReadFromFileName(AFileName);
    Artist = rm.Artist;
    Title = rm.Title;
    Album = rm.Album;
    Year = rm.Year;
    Genre = rm.Genre;
    Track = rm.Track;
    Comment = rm.Comment;
    DiscNumber = rm.DiscNumber;
    SampleRate = rm.AudioSampleRate;
    BitRate = rm.Bitrate;
    Channels = rm.AudioChannels;
    finish(aifRM, rm.DurationExact, true);
    return true;
}

bool TAudioInfo::ReadMIDI(const std::string &AFileName)
{
    const auto source = open(AFileName);
    // 22 bytes cover the 14-byte header plus one 8-byte track chunk header.
    if (source->Size() < 22 || source->ReadAt(0, 4) != "MThd")
        return false;
    // The track chunks are walked as far as they are whole; nothing is taken from them.
    for (int64_t pos = 14; pos + 8 <= source->Size();) {
        if (source->ReadAt(pos, 4) != "MTrk")
            break;
        // The chunk length after "MTrk" is a big-endian 32-bit value that excludes the 8-byte
        // chunk header.
        const int64_t end = pos + 8 + int64_t(source->U32BE(pos + 4));
        if (end > source->Size())
            break;
        pos = end;
    }
    // For MIDI only the format is set; no tags, duration or channels are read.
    Format = aifMIDI;
    return true;
}

bool TAudioInfo::ReadAAC(const std::string &AFileName)
{
    static constexpr int32_t rates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                          22050, 16000, 12000, 11025, 8000,  7350};
    const auto source = open(AFileName);
    const int64_t size = source->Size();
    int64_t totalBytes = 0;
    int32_t rate = 0;
    uint32_t config = 0;
    double seconds = 0.0;
    for (int64_t pos = 0; size - pos >= 7;) {
        const std::string h = source->ReadExact(pos, 7);
        const auto b = [&](size_t I) { return uint32_t(uint8_t(h[I])); };
        // Each frame must start with the 12-bit sync, and its two layer bits must be zero.
        if (b(0) != 0xFF || b(1) < 0xF0 || (b(1) & 6) != 0)
            break;
        const uint32_t index = (b(2) >> 2) & 15;
        // Sampling indexes 13 to 15 leave the rate of the previous frame in place.
        if (index < 13)
            rate = rates[index];
        // The 3-bit channel configuration has one bit in byte 2 and two in byte 3. It is passed on
        // as a channel count.
        config = ((b(2) & 1) << 2) | (b(3) >> 6);
        // The 13-bit frame length includes the 7-byte header.
        const int64_t frameLength = int64_t(((b(3) & 3) << 11) | (b(4) << 3) | (b(5) >> 5));
        // Each raw data block holds 1024 samples. One block at 44100 Hz adds 1024/44100, about
        // 0.0232 s.
        const int blocks = int(b(6) & 3) + 1;
        if (rate > 0)
            seconds += blocks * 1024.0 / rate;
        // Only payload bytes are summed, so the bit rate leaves headers out.
        totalBytes += frameLength - 7;
        // A frame shorter than its header would not move the walk on.
        if (frameLength < 7 || size < pos + frameLength + 7)
            break;
        pos += frameLength;
    }
    // When no frame had a known rate, the read fails and ReadFile tries detection.
    if (seconds <= 0)
        return false;
    DurationExact = seconds;
    Duration = RoundEven32(seconds);
    // The result is kbit/s: 100000 payload bytes over 5 s give 800000 bits / 5000 = 160.
    BitRate = RoundEven32(double(totalBytes) * 8.0 / (seconds * 1000.0));
    SampleRate = rate;
    Channels = AudioChannelsFromCount(int32_t(config));
    Format = aifAAC;
    return true;
}

bool TAudioInfo::ReadAC3(const std::string &AFileName)
{
    static constexpr int32_t rates[19] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                          192, 224, 256, 320, 384, 448, 512, 576, 640};
    const auto source = open(AFileName);
    if (source->Size() < 7)
        return false;
    const std::string h = source->ReadExact(0, 7);
    if (uint8_t(h[0]) != 0x0B || uint8_t(h[1]) != 0x77)
        return false;
    Format = aifAC3;
    // bsid is the top five bits of byte 5.
    const int bsid = uint8_t(h[5]) >> 3;
    // E-AC-3 (and anything newer) keeps rate and channel mode in other places; values that
    // cannot be read stay empty.
    if (bsid > 10) {
        if (isEac3Bsid(bsid))
            readEac3(*source);
        return true;
    }
    static constexpr int32_t sampleRates[4] = {48000, 44100, 32000, 0};
    // fscod is the top two bits of byte 4. Code 3 gives rate 0.
    SampleRate = sampleRates[uint8_t(h[4]) >> 6];
    const int code = uint8_t(h[4]) & 63;
    // Two size codes share each nominal rate, and codes 38 and up are invalid. For example, code
    // 28 gives rates[14] = 384 kbit/s.
    const int32_t r = code < 38 ? rates[code / 2] : 0;
    if (r > 0) {
        // The duration assumes a constant rate over the whole file: 1920000 bytes at 384 kbit/s
        // give 15360000 / 384000 = 40 s.
        DurationExact = double(source->Size()) * 8.0 / (r * 1000.0);
        Duration = RoundEven32(DurationExact);
        BitRate = r;
    }
    // h[5] holds bsid and bsmod; acmod opens h[6], and lfeon follows the mixing levels that
    // the channel mode brings along (centre with three fronts, surround, Dolby surround).
    const int acmod = uint8_t(h[6]) >> 5;
    // lfeon starts at bit 4, right after acmod's three bits. Each 2-bit mix level the mode carries
    // pushes it two bits lower. Stereo (acmod 2) puts it at bit 2; acmod 7 puts it at bit 0.
    int lfeBit = 4;
    if ((acmod & 1) != 0 && acmod != 1)
        lfeBit -= 2;
    if ((acmod & 4) != 0)
        lfeBit -= 2;
    if (acmod == 2)
        lfeBit -= 2;
    const bool lfe = (uint8_t(h[6]) >> lfeBit & 1) != 0;
    // A low-frequency channel never leaves a mono or stereo layout.
    Channels = lfe ? aicMultiChannel : AudioChannelsFromCount(kAc3ChannelCounts[acmod]);
    return true;
}

void TAudioInfo::readEac3(ByteSource &Source)
{
    const Eac3Frames frames = readEac3Frames(Source);
    if (!frames.Found)
        return;
    SampleRate = frames.SampleRate;
    // A low-frequency channel or a dependent substream makes the layout multichannel.
    Channels = frames.Lfe || frames.Dependent
                   ? aicMultiChannel
                   : AudioChannelsFromCount(kAc3ChannelCounts[frames.Acmod]);
    // Zero seconds leave duration and bit rate unset. The bit rate counts every byte walked, other
    // programs included.
    if (frames.Seconds > 0) {
        DurationExact = frames.Seconds;
        Duration = RoundEven32(frames.Seconds);
        BitRate = RoundEven32(double(frames.Bytes) * 8.0 / (frames.Seconds * 1000.0));
    }
}

void TAudioInfo::CleanTexts(bool ReplaceNul, bool ReplaceLineBreaks, bool ReplaceTabs)
{
    // Each text listed here gets NUL, tab or line-break characters turned into spaces, as the
    // flags ask.
    for (std::string *text : {&Artist, &Title, &Album, &Year, &Genre, &Track, &Comment, &Codec}) {
        if (text->empty())
            continue;
        for (char &c : *text)
            if ((ReplaceNul && c == 0) || (ReplaceTabs && c == '\t') ||
                (ReplaceLineBreaks && (c == '\n' || c == '\r')))
                c = ' ';
        // Replacing characters can leave runs of spaces, such as a tab next to a space, and these
        // are collapsed.
        if (text->find("  ") != std::string::npos)
            *text = CollapseSpaces(*text);
    }
}

} // namespace zarnic
