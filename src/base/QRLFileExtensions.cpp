/*
 * Maps file extensions to the numeric file type codes documented with kFileTypeOther, and builds
 * file dialog filter strings from them. FileTypeOfExtension upper-cases its input and
 * binary-searches a sorted table. GroupExtensionsByFileType calls it for each extension to collect
 * groups. FileTypeFilterText then turns one group's extensions into a "caption
 * (patterns)|patterns" entry.
 */
#include "base/QRLFileExtensions.h"

#include <algorithm>
#include <array>

namespace zarnic {

namespace {

// One table row: an upper-case extension without its dot, and its type code.
struct ExtType
{
    std::string_view Ext;
    int32_t Type;
};

// Sorted by extension for a binary search.
constexpr std::array kFileTypes{
    ExtType{"3GP", 3},   ExtType{"AFM", 7},  ExtType{"AVI", 3},  ExtType{"BMP", 1},
    ExtType{"DFONT", 7}, ExtType{"DIVX", 3}, ExtType{"DOC", 4},  ExtType{"DOCX", 4},
    ExtType{"FLAC", 2},  ExtType{"FLV", 3},  ExtType{"FNT", 7},  ExtType{"FON", 7},
    ExtType{"FOT", 7},   ExtType{"GIF", 1},  ExtType{"HTM", 6},  ExtType{"HTML", 6},
    ExtType{"ICNS", 1},  ExtType{"ICO", 1},  ExtType{"JPEG", 1}, ExtType{"JPG", 1},
    ExtType{"M4A", 2},   ExtType{"MKV", 3},  ExtType{"MMM", 7},  ExtType{"MOV", 3},
    ExtType{"MP3", 2},   ExtType{"MP4", 3},  ExtType{"MPEG", 3}, ExtType{"ODS", 5},
    ExtType{"ODT", 4},   ExtType{"OGA", 2},  ExtType{"OGG", 2},  ExtType{"OGV", 3},
    ExtType{"OTF", 7},   ExtType{"PFA", 7},  ExtType{"PFB", 7},  ExtType{"PFM", 7},
    ExtType{"PNG", 1},   ExtType{"PSD", 1},  ExtType{"RA", 2},   ExtType{"RM", 3},
    ExtType{"RMVB", 3},  ExtType{"RTF", 4},  ExtType{"RV", 3},   ExtType{"SVG", 1},
    ExtType{"TIF", 1},   ExtType{"TIFF", 1}, ExtType{"TTC", 7},  ExtType{"TTF", 7},
    ExtType{"TXT", 0},   ExtType{"WAV", 2},  ExtType{"WEBM", 3}, ExtType{"WMA", 2},
    ExtType{"WMV", 3},   ExtType{"XLS", 5},  ExtType{"XLSX", 5},
};

// Joins extensions as lower-case patterns separated by semicolons. For example, {"JPG","Png"}
// gives "*.jpg;*.png", and an empty list gives an empty string.
std::string joinPatterns(const TStrArray &Extensions)
{
    std::string out;
    for (size_t i = 0; i < Extensions.size(); ++i) {
        if (i > 0)
            out += ';';
        out += "*.";
        out += AsciiLowerCase(Extensions[i]);
    }
    return out;
}

} // namespace

int32_t FileTypeOfExtension(std::string_view Ext)
{
    // The table holds upper case, so the key is upper-cased first: "jpg" becomes "JPG" and finds
    // type 1.
    const std::string key = AsciiUpperCase(Ext);
    // lower_bound gives the first row not less than the key, and only an exact match counts. So
    // "JP" lands on "JPEG" and falls through to kFileTypeOther.
    auto it = std::lower_bound(kFileTypes.begin(), kFileTypes.end(), key,
                               [](const ExtType &e, const std::string &k) { return e.Ext < k; });
    if (it != kFileTypes.end() && it->Ext == key)
        return it->Type;
    return kFileTypeOther;
}

TFileExtensionFileTypeRecArr GroupExtensionsByFileType(const TStrArray &Extensions)
{
    TFileExtensionFileTypeRecArr groups;
    for (const std::string &ext : Extensions) {
        const int32_t type = FileTypeOfExtension(ext);
        // Linear search over the groups built so far. For example, {"MP3","PNG","WAV"} gives [2:
        // MP3, WAV] and then [1: PNG].
        auto it =
            std::find_if(groups.begin(), groups.end(),
                         [type](const TFileExtensionFileTypeRec &g) { return g.FileType == type; });
        if (it == groups.end()) {
            groups.push_back({type, {}});
            // Points the iterator at the new group, since push_back may have moved the vector's
            // storage.
            it = groups.end() - 1;
        }
        it->Extensions.push_back(ext);
    }
    return groups;
}

std::string FileTypeFilterText(std::string_view Name, const TStrArray &Extensions)
{
    const std::string patterns = Extensions.empty() ? std::string("*.*") : joinPatterns(Extensions);
    return std::string(Name) + " (" + patterns + ")|" + patterns;
}

std::string FileDialogFilterEntry(std::string_view Name, std::string_view Ext)
{
    // Single-extension form: ("Images", "PNG") gives "Images (*.png)|*.png".
    const std::string pattern = "*." + AsciiLowerCase(Ext);
    return std::string(Name) + " (" + pattern + ")|" + pattern;
}

} // namespace zarnic
