/*
 * Reads image headers in the text-based formats PNM, XBM and XPM. Each reader takes a bounded
 * prefix of the file, splits it into lines or tokens with the small helpers below, and picks size,
 * colour count and depth out of the header text. PNM tokens are read in order or through keywords,
 * XBM reads "#define" lines, and XPM has three header styles, chosen by its first line. The
 * results then fill the public fields of TImageInfo.
 */
#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLImageInfo.h"

#include <algorithm>

namespace zarnic {

namespace {

// This many bytes after the two-byte magic are scanned for the header.
constexpr int64_t kPnmHeaderBytes = 257;
constexpr int64_t kXpmHeadBytes = 7500;
// X bitmaps hold their defines first; the pixel data after them is not needed in full.
constexpr int64_t kXbmTextBytes = 4 * 1024 * 1024;
// A line longer than this cannot be a define and is skipped before it is trimmed.
constexpr size_t kXbmMaxDefineLine = 1024;

bool toInt(std::string_view Token, int32_t &Value)
{
    // An empty token is refused before the library parse.
    return !Token.empty() && TryStrToIntEx(Token, Value);
}

TStrArray lines(std::string_view Text)
{
    TStrArray result;
    ExplodeLines(result, Text);
    return result;
}

TStrArray splitAt(char Delimiter, std::string_view Text)
{
    TStrArray result;
    ExplodeByChar(result, Delimiter, Text);
    return result;
}

bool endsWith(std::string_view Text, std::string_view Suffix)
{
    return Text.size() >= Suffix.size() && Text.substr(Text.size() - Suffix.size()) == Suffix;
}

} // namespace

bool TImageInfo::ReadPNM(const std::string &AFileName)
{
    return ReadPNMSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadXBM(const std::string &AFileName)
{
    return ReadXBMSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadXPM(const std::string &AFileName)
{
    return ReadXPMSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadPNMSource(ByteSource &Source)
{
    // The source needs at least 8 bytes and a 'P' first; the second byte picks the format, and any
    // other byte rejects the file.
    if (Source.Size() < 8 || Source.U8(0) != 'P')
        return false;
    const char kind = char(Source.U8(1));
    Format = iifUnknow;
    switch (kind) {
    case '1':
    case '4':
        Format = iifPBM;
        break;
    case '2':
    case '5':
        Format = iifPGM;
        break;
    case '3':
    case '6':
        Format = iifPPM;
        break;
    case '7':
        Format = iifPAM;
        break;
    case 'F':
    case 'f':
        Format = iifPFM;
        break;
    default:
        return false;
    }
    std::string text = Source.ReadAt(2, kPnmHeaderBytes);
    // Text from the first NUL byte on is dropped.
    text = text.substr(0, text.find('\0'));
    // Comments are cut only when a '#' is present: each line loses everything from its '#', and
    // the lines are joined with single spaces.
    if (text.find('#') != std::string::npos) {
        TStrArray parts = lines(text);
        for (std::string &line : parts) {
            const size_t hash = line.find('#');
            if (hash != std::string::npos)
                line = TrimControlAndSpace(std::string_view(line).substr(0, hash));
        }
        text.clear();
        for (size_t i = 0; i < parts.size(); ++i)
            text += (i == 0 ? "" : " ") + parts[i];
    }
    text = TrimControlAndSpace(text);
    for (char &c : text) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    // This joins the whitespace that the steps above leave behind into single spaces, so that the
    // split below yields one token per value.
    text = ReplaceAll(text, "  ", " ");
    bool wantWidth = false;
    bool wantHeight = false;
    bool wantDepth = false;
    int32_t maxVal = 0;
    // In order, the integers fill Width, Height and then the maximum value; after WIDTH, HEIGHT or
    // DEPTH the next integer sets that field and also takes part in the order. For "640 480 255"
    // in a P6 file, Width is 640, Height 480 and the maximum 255.
    for (const std::string &token : splitAt(' ', text)) {
        int32_t value = 0;
        const bool isInt = toInt(token, value);
        if (wantWidth) {
            if (isInt)
                Width = value;
            wantWidth = false;
        }
        if (wantHeight) {
            if (isInt)
                Height = value;
            wantHeight = false;
        }
        if (wantDepth) {
            if (isInt)
                ColorDepth = value;
            wantDepth = false;
        }
        if (isInt) {
            if (Width == 0)
                Width = value;
            else if (Height == 0)
                Height = value;
            else if (maxVal == 0)
                maxVal = value;
        } else if (token == "WIDTH") {
            wantWidth = true;
        } else if (token == "HEIGHT") {
            wantHeight = true;
        } else if (token == "DEPTH") {
            wantDepth = true;
        }
    }
    // Only when no DEPTH token was seen: a maximum of 255 gives 8 for PGM and 24 for PPM, and
    // 65535 gives 16 and 32.
    if (ColorDepth == 0) {
        switch (Format) {
        case iifPBM:
            ColorDepth = 1;
            break;
        case iifPGM:
            ColorDepth = maxVal < 256 ? 8 : 16;
            break;
        case iifPPM:
            ColorDepth = maxVal < 256 ? 24 : 32;
            break;
        case iifPAM:
            ColorDepth = 32;
            break;
        default:
            // Only PFM gets here, since the switch above rejects every other kind: 'f' gives 1,
            // 'F' gives 24.
            ColorDepth = kind == 'f' ? 1 : 24;
            break;
        }
    }
    switch (Format) {
    case iifPBM:
        ColorMode = 8;
        break;
    case iifPGM:
        ColorMode = 7;
        break;
    case iifPPM:
        ColorMode = 1;
        break;
    case iifPFM:
        ColorMode = kind == 'f' ? 7 : 1;
        break;
    default:
        break;
    }
    ImageCount = 1;
    Quality = 100;
    return true;
}

bool TImageInfo::ReadXBMSource(ByteSource &Source)
{
    // The lines are walked in place: a file of line breaks costs no more than its bytes.
    const std::string text = Source.ReadAt(0, kXbmTextBytes);
    const std::string_view all(text);
    // "\r\n" is chosen over "\n", which is chosen over "\r", so a file with CRLF breaks is split
    // on CRLF.
    const std::string_view breaks = all.find("\r\n") != std::string_view::npos ? "\r\n"
                                    : all.find('\n') != std::string_view::npos ? "\n"
                                                                               : "\r";
    // Counting stops at three lines, so a large file is not scanned in full just for this check.
    size_t lineCount = 1;
    for (size_t at = all.find(breaks); at != std::string_view::npos && lineCount < 3;
         at = all.find(breaks, at + breaks.size()))
        ++lineCount;
    if (lineCount < 3)
        return false;
    // The last piece runs to the end of the text; stepping past the break then puts from beyond
    // the size, which ends the loop.
    for (size_t from = 0; from <= all.size();) {
        const size_t end = std::min(all.find(breaks, from), all.size());
        const std::string_view raw = all.substr(from, end - from);
        from = end + breaks.size();
        if (raw.size() > kXbmMaxDefineLine)
            continue;
        const std::string line = TrimControlAndSpace(raw);
        if (!StartsWith(line, "#define "))
            continue;
        const std::string_view rest = std::string_view(line).substr(8);
        const size_t space = rest.find(' ');
        if (space == std::string_view::npos)
            continue;
        const std::string_view name = rest.substr(0, space);
        int32_t value = 0;
        if (!toInt(rest.substr(space + 1), value))
            continue;
        // Each width define counts as one image, and only the first width and height are kept.
        if (endsWith(name, "width")) {
            if (Width == 0)
                Width = value;
            ++ImageCount;
        } else if (endsWith(name, "height") && Height == 0) {
            Height = value;
        }
    }
    // A file without a width define or with no positive height is rejected.
    if (ImageCount <= 0 || Height <= 0)
        return false;
    ColorDepth = 1;
    ColorMode = 8;
    Quality = 100;
    Format = iifXBM;
    return true;
}

bool TImageInfo::ReadXPMSource(ByteSource &Source)
{
    // Only the first 7500 bytes are read, so a header past them is not seen.
    const std::string text = Source.ReadAt(0, kXpmHeadBytes);
    const TStrArray L = lines(text);
    if (L.size() < 3)
        return false;
    int32_t w = 0;
    int32_t h = 0;
    int32_t colors = 0;
    bool hasHash = false;
    bool hasPercent = false;
    bool hasNone = false;
    const auto setInt = [](std::string_view Token, int32_t &Target) {
        int32_t value = 0;
        if (toInt(Token, value))
            Target = value;
    };
    // In the define form, the XFACE_ names give size and colour count, and a quoted "#" anywhere
    // counts as a hex colour.
    if (StartsWith(L[0], "#define ")) {
        for (const std::string &line : L) {
            if (!StartsWith(line, "#define "))
                continue;
            const size_t v = line.find(' ');
            const std::string_view rest = std::string_view(line).substr(v + 1);
            const size_t q = rest.find(' ');
            if (q == std::string_view::npos)
                continue;
            const std::string name = TrimControlAndSpace(rest.substr(0, q));
            const std::string value = TrimControlAndSpace(rest.substr(q + 1));
            if (name == "XFACE_width")
                setInt(value, w);
            else if (name == "XFACE_height")
                setInt(value, h);
            else if (name == "XFACE_ncolors")
                setInt(value, colors);
        }
        hasHash = text.find("\"#") != std::string::npos;
    }
    if (L[0] == "! XPM2") {
        const TStrArray head = splitAt(' ', L[1]);
        if (head.size() < 4)
            return false;
        setInt(head[0], w);
        setInt(head[1], h);
        setInt(head[2], colors);
        for (int64_t j = 2; j <= int64_t(colors) + 1 && j < int64_t(L.size()); ++j) {
            const TStrArray tokens = splitAt(' ', L[j]);
            if (tokens.size() > 2 && StartsWith(tokens[2], "#"))
                hasHash = true;
        }
    }
    // The first quoted line that splits into more than three tokens, once spaces, quotes and
    // commas are trimmed, gives width, height and colour count; the colour lines start right after
    // it.
    if (L[0] == "/* XPM */") {
        size_t start = 0;
        for (size_t i = 1; i < L.size() && start == 0; ++i) {
            if (!StartsWith(L[i], "\""))
                continue;
            const TStrArray tokens = splitAt(' ', TrimCharSet(L[i], CharSetOf(" \",")));
            if (tokens.size() > 3) {
                setInt(tokens[0], w);
                setInt(tokens[1], h);
                setInt(tokens[2], colors);
                start = i + 1;
            }
        }
        if (start == 0)
            return false;
        int64_t last = int64_t(start) + colors - 1;
        for (int64_t j = int64_t(start); j < int64_t(L.size()) && j <= last; ++j) {
            std::string line = L[size_t(j)];
            if (line.size() <= 2 || line[0] == '/') {
                // Comment lines and short lines do not count as colours, so the range grows by one
                // for each.
                ++last;
                continue;
            }
            // A space used as the pixel key.
            if (line.size() > 2 && line[1] == ' ' && line[2] == ' ')
                line[1] = 'x';
            // From "\"a c #FF0000\"," the tokens are a, c and #FF0000", so the third token marks a
            // hex colour.
            const TStrArray tokens = splitAt(' ', CollapseSpaces(line.substr(1)));
            // The colour scan ends at the first line with too few tokens or a colour token shorter
            // than two characters.
            if (tokens.size() < 3 || tokens[2].size() < 2)
                break;
            if (tokens[2][0] == '#')
                hasHash = true;
            else if (tokens[2][0] == '%')
                hasPercent = true;
            else if (AsciiUpperCase(tokens[2].substr(0, 4)) == "NONE")
                hasNone = true;
        }
    }
    if (w <= 0 || h <= 0)
        return false;
    Width = w;
    Height = h;
    // Percent colours take mode 3 over hex colours with mode 1; with neither the mode is 9 and the
    // depth stays unset. A NONE entry next to them raises the depth from 24 to 32.
    ColorMode = hasPercent ? 3 : hasHash ? 1 : 9;
    if (hasHash || hasPercent)
        ColorDepth = hasNone ? 32 : 24;
    ImageCount = 1;
    Quality = 100;
    Format = iifXPM;
    return true;
}

} // namespace zarnic
