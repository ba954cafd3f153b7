#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic {

// '0' to '9', whatever the locale (std::isdigit depends on it and refuses negative chars).
constexpr bool IsAsciiDigit(char C)
{
    return C >= '0' && C <= '9';
}

constexpr bool StartsWith(std::string_view Text, std::string_view Prefix)
{
    return Text.starts_with(Prefix);
}

// True when Path names an existing regular file, links followed.
bool IsRegularFilePath(const std::string &Path);

// Folder with one "/" added unless it already ends in one. The empty text gives "/", as a
// folder joined with a name would.
std::string WithTrailingSlash(std::string_view Folder);

// Path without the slashes at its end; the root "/" stays.
std::string WithoutTrailingSlash(std::string_view Path);

// Path with links, "." and ".." resolved as far as it exists, so two names of one file compare
// equal; Path as given when that fails (a link loop, no access).
std::string ResolvedPathOrAsGiven(const std::string &Path);

// Reads Count bytes into Into, from Offset or, when Offset is negative, from where the file
// stands; an interrupted or short read is read on. Fewer bytes only where the file ends; -1 with
// errno set when a read fails.
int64_t ReadFully(int Fd, char *Into, size_t Count, int64_t Offset = -1);

} // namespace zarnic
