// The texts of the files the program keeps for itself, taken apart without Qt, so that the
// fuzz target reads them as a start does.
#include "engine/KeptText.h"

#include "docs/QRLDocINI.h"
#include "docs/TextLineReader.h"
#include "engine/HotKeyFileSections.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace zarnic::QRLHotKeyActions {

namespace {

// The seal is this fixed first section and key, then 16 hex digits of the sum and a CRLF.
// UnsealKeptText checks these exact bytes, so changing them here makes texts sealed before the
// change fail to unseal.
constexpr std::string_view kSealHeader = "[kept]\r\ncheck=";

// Sixteen lowercase hex digits of TBytesHash over the text, zero-padded by the format, so the sum
// always fills the 16 bytes UnsealKeptText cuts off.
std::string sumOf(std::string_view text)
{
    TBytesHash hash;
    hash.add(text);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash.value()));
    return hex;
}

} // namespace

std::string SealKeptText(std::string_view Text)
{
    std::string sealed;
    // The 18 leaves room for the 16 digits and the CRLF behind them.
    sealed.reserve(kSealHeader.size() + 18 + Text.size());
    sealed.append(kSealHeader).append(sumOf(Text)).append("\r\n").append(Text);
    return sealed;
}

bool UnsealKeptText(std::string_view Sealed, std::string &Text)
{
    if (!Sealed.starts_with(kSealHeader))
        return false;
    Sealed.remove_prefix(kSealHeader.size());
    // substr keeps fewer than 16 bytes when the text ends early; such a short sum then fails the
    // CRLF check.
    const std::string_view sum = Sealed.substr(0, 16);
    Sealed.remove_prefix(sum.size());
    if (!Sealed.starts_with("\r\n"))
        return false;
    Sealed.remove_prefix(2);
    // The sum covers every byte after the CRLF. It is compared as text, so a sum written with
    // uppercase digits does not match.
    if (sum != sumOf(Sealed))
        return false;
    Text.assign(Sealed);
    return true;
}

std::string KeptChangeFileOf(std::string_view Text)
{
    TTextLineReader lines(Text);
    std::string_view line;
    // Only a text whose first line is exactly "[held]" names a file. The search stops at the next
    // line that starts with "[", so a file= key in a later section is never taken, and the first
    // file= key wins.
    if (!lines.Next(line) || line != "[held]")
        return {};
    while (lines.Next(line) && !line.starts_with("["))
        if (line.starts_with("file="))
            return TDocINI::UnescapeValue(line.substr(5));
    return {};
}

bool ParseHolderLine(std::string_view Line, THolderLine &Holder)
{
    const size_t tab = Line.find('\t');
    if (tab == std::string_view::npos)
        return false;
    // from_chars must consume every byte up to the tab, so an empty combination, or one like
    // "12x", fails.
    const auto [at, error] = std::from_chars(Line.data(), Line.data() + tab, Holder.Combination);
    if (error != std::errc() || at != Line.data() + tab)
        return false;
    Line.remove_prefix(tab + 1);
    const size_t second = Line.find('\t');
    // A second tab marks the relative form unless the rest starts with '/': "5\tsub\tname" gives
    // Folder "sub" and Name "name". "5\t/a/b" splits at its last slash into "/a" and "b", "5\t/b"
    // into "/" and "b", and a rest with no slash gets the folder ".".
    Holder.Relative = second != std::string_view::npos && !Line.starts_with('/');
    if (Holder.Relative) {
        Holder.Folder = Line.substr(0, second);
        Holder.Name = Line.substr(second + 1);
        return true;
    }
    const size_t slash = Line.rfind('/');
    Holder.Folder = slash == std::string_view::npos ? std::string(".")
                    : slash == 0                   ? std::string("/")
                                                   : std::string(Line.substr(0, slash));
    Holder.Name = slash == std::string_view::npos ? Line : Line.substr(slash + 1);
    return true;
}

} // namespace zarnic::QRLHotKeyActions
