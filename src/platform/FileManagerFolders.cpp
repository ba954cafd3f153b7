/*
 * Turns the addresses that a TFileManagerFolders source reports into local folder paths.
 * FileUrlToPath accepts only local "file:" addresses, cuts off the query and fragment,
 * percent-decodes, and gives true only for a folder that exists; both collectors run each location
 * through it on a copy. The foreground lookup matches window ids as numbers and takes the first
 * usable location of the focused window.
 */
#include "platform/FileManagerFolders.h"

namespace zarnic {

namespace {

std::string percentDecoded(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' needs two hex digits after it: "a%20b" gives "a b", while "%4" or "%zz" stay as
        // they are.
        if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
            HexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The id as a number, decimal or "0x" hexadecimal, so that "0x1c00007" and "29360135" match.
bool sameWindow(const std::string &a, const std::string &b)
{
    // The whole text must parse: "12ab" fails because stoull stops after "12".
    const auto number = [](const std::string &text, unsigned long long &value) {
        if (text.empty())
            return false;
        try {
            size_t used = 0;
            const bool hex =
                text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
            value = std::stoull(text, &used, hex ? 16 : 10);
            return used == text.size();
        } catch (...) {
            return false;
        }
    };
    unsigned long long x = 0, y = 0;
    if (number(a, x) && number(b, y))
        return x == y;
    // Falls back to comparing the texts when either is no number; two empty ids never match.
    return !a.empty() && a == b;
}

} // namespace

bool FileUrlToPath(std::string &URL)
{
    if (URL.rfind("file", 0) != 0)
        return false;
    std::string rest;
    if (URL.rfind("file://", 0) == 0) {
        rest = URL.substr(7);
        if (rest.rfind("localhost/", 0) == 0)
            rest = rest.substr(9);
    } else if (URL.rfind("file:/", 0) == 0) {
        rest = URL.substr(5);
    } else {
        return false;
    }
    // Another host, or a relative address, names no local folder.
    if (rest.empty() || rest[0] != '/')
        return false;
    const size_t query = rest.find_first_of("?#");
    if (query != std::string::npos)
        rest.resize(query);
    std::string path = percentDecoded(rest);
    if (path.find('\0') != std::string::npos)
        return false;
    // "/home/" becomes "/home"; the root "/" is kept.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // From here URL holds the decoded path even when the folder check fails.
    URL = path;
    return IsExistingDirectory(URL);
}

void GetExplorerFolders(TFileManagerFolders &Source, TStrArray &Folders)
{
    Folders.clear();
    for (const TFileManagerWindow &window : Source.OpenWindows())
        for (std::string location : window.Locations)
            if (FileUrlToPath(location))
                Folders.push_back(location);
}

void GetForegroundExplorerFolder(TFileManagerFolders &Source, std::string &Folder)
{
    Folder.clear();
    const std::string foreground = Source.ForegroundWindowID();
    if (foreground.empty())
        return;
    for (const TFileManagerWindow &window : Source.OpenWindows()) {
        if (!sameWindow(window.WindowID, foreground))
            continue;
        for (std::string location : window.Locations)
            if (FileUrlToPath(location)) {
                Folder = location;
                return;
            }
    }
}

} // namespace zarnic
