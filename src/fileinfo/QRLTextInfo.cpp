#include "fileinfo/QRLTextInfo.h"

#include "base/QRLBasic.h"
#include "base/Utf8.h"
#include "docs/QRLTextFiles.h"
#include "fileinfo/ByteSource.h"

#include <sys/stat.h>

namespace zarnic {

namespace {

struct LineBreakName
{
    uint32_t Id;
    const char *Text;
    const char *Iso;
};

constexpr LineBreakName kLineBreakNames[] = {
    {1, "AUTO", "auto"},
    {2, "KEEP", "keep"},
    {3, "SYSTEM", "system"},
    {4, "BINARY", "binary"},
    {6, "RNL - EBCDIC Require New Line (U+0006)", "rnl"},
    {7, "NO LINEBREAK", "nochar"},
    {9, "TAB - Horizontal Tab (U+0009)", "tab"},
    {10, "LF - Unix, Linux, macOS, Mac OS X, Android, AmigaOS, BSD (U+000A)", "lf"},
    {11, "VT - Vertical Tab (U+000B)", "vt"},
    {12, "FF - Unicode Form Feed (U+000C)", "ff"},
    {13, "CR - Classic Mac OS, Apple II, Commodore C64, OS-9 (U+000D)", "cr"},
    {21, "NL - EBCDIC New Line - IBM Mainframe Systems (U+0015)", "nl"},
    {29, "GS - Group Separator (U+001D)", "gs"},
    {30, "RS - Record Separator (U+001E)", "rs"},
    {31, "US - Unit Separator (U+001F)", "us"},
    {37, "LF - EBCDIC Line Feed (U+0025)", "lf_ebcdic"},
    {85, "NEL - Unicode Next Line (U+0085)", "nel"},
    {155, "EOL - ATASCII End Of Line (U+009B)", "eol"},
    {1310, "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (U+000D + U+000A)", "crlf"},
    {2028, "LS - Unicode Line Separator (U+2028)", "ls"},
    {2029, "PS - Unicode Paragraph Separator (U+2029)", "ps"},
};

const LineBreakName *findLineBreak(uint32_t Id)
{
    for (const LineBreakName &name : kLineBreakNames)
        if (name.Id == Id)
            return &name;
    return nullptr;
}

constexpr size_t kFirstCharsCount = 150;

} // namespace

TTextInfo::TTextInfo(const std::string &AFileName)
{
    Clear();
    if (!AFileName.empty())
        ReadFile(AFileName);
}

void TTextInfo::Clear()
{
    FileName.clear();
    Encoding = 0;
    LineBreak = 0;
    Lines = 0;
    Chars = 0;
    Words = 0;
    BOM = false;
}

bool TTextInfo::ReadFile(const std::string &AFileName)
{
    struct stat st {};
    if (::stat(AFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    Clear();
    FileName = AFileName;
    try {
        auto source = ByteSource::OpenFile(AFileName);
        return ReadSource(*source);
    } catch (const std::exception &) {
        // The reader runs in worker threads: an unreadable file is a cleared record.
        Clear();
        FileName = AFileName;
        return false;
    }
}

bool TTextInfo::ReadSource(ByteSource &Source)
{
    int32_t codePage = 0;
    bool hasBOM = false;
    const std::string text = DecodeTextBytes(Source.ReadAll(kMaxWholeFileRead), codePage, hasBOM);
    Encoding = static_cast<uint32_t>(codePage);
    BOM = hasBOM;
    if (ContainsBinaryChars(text)) {
        Encoding = 5;
        LineBreak = 4;
        return false;
    }
    return AnalyzeText(text);
}

bool TTextInfo::AnalyzeText(std::string_view Text)
{
    int32_t count = 0;
    size_t firstEnd = 0;
    for (size_t pos = 0; pos < Text.size();) {
        pos += static_cast<size_t>(utf8::Decode(Text, pos).Length);
        if (++count == static_cast<int32_t>(kFirstCharsCount))
            firstEnd = pos;
    }
    if (count < static_cast<int32_t>(kFirstCharsCount))
        firstEnd = Text.size();
    Chars = count;
    Words = CountWords(Text);
    LineBreak = static_cast<uint32_t>(DetectLineBreak(Text));
    Lines = Text.empty() ? 0 : CountLineBreaks(Text, static_cast<int32_t>(LineBreak)) + 1;
    FirstChars = TrimControlAndSpace(Text.substr(0, firstEnd));
    return true;
}

std::string TTextInfo::EncodingAsStr() const
{
    return CodePageToText(static_cast<int32_t>(Encoding), false);
}

std::string TTextInfo::LineBreakAsStr() const
{
    const LineBreakName *name = findLineBreak(LineBreak);
    return name ? name->Text : "UNKOWN";
}

std::string TTextInfo::LineBreakAsISOStr() const
{
    const LineBreakName *name = findLineBreak(LineBreak);
    return name ? name->Iso : "unknown";
}

} // namespace zarnic
