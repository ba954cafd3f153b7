/*
 * Maps file extensions to category numbers, and category numbers to setting ids, English names and
 * names in the current language. CategoryOfExtension upper-cases the extension and binary-searches
 * kCategories; the name functions index kNames by category number after validCategory has checked
 * it. Names in the current language come from a reader function held in g_textReader; with no
 * reader installed, or for a row without entry numbers, the English fallback texts of kNames are
 * returned.
 */
#include "base/FileCategories.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace zarnic {

namespace {

// One extension row. Ext is upper case so it can equal the key CategoryOfExtension builds; rows
// must keep byte order, digits before letters and a prefix before its longer forms ("JPG" before
// "JPG2"), or std::lower_bound misses them.
struct ExtCat
{
    std::string_view Ext;
    int32_t Category;
};

// Sorted by extension for a binary search.
constexpr std::array kCategories{
    ExtCat{"3G2", 4},   ExtCat{"3GP", 4},  ExtCat{"3GPP", 4},  ExtCat{"7Z", 10},
    ExtCat{"AAC", 3},   ExtCat{"AC3", 3},  ExtCat{"ACE", 10},  ExtCat{"AFM", 8},
    ExtCat{"AIFF", 3},  ExtCat{"AMR", 3},  ExtCat{"APE", 3},   ExtCat{"APK", 9},
    ExtCat{"APP", 9},   ExtCat{"ARC", 10}, ExtCat{"ARW", 2},   ExtCat{"ASF", 4},
    ExtCat{"ASX", 11},  ExtCat{"AU", 3},   ExtCat{"AVI", 4},   ExtCat{"AVIF", 2},
    ExtCat{"AZW3", 5},  ExtCat{"BAT", 9},  ExtCat{"BMP", 2},   ExtCat{"BWF", 3},
    ExtCat{"C", 12},    ExtCat{"CAB", 10}, ExtCat{"CMD", 9},   ExtCat{"COMMAND", 9},
    ExtCat{"CPP", 12},  ExtCat{"CR2", 2},  ExtCat{"CR3", 2},   ExtCat{"CS", 12},
    ExtCat{"CSV", 6},   ExtCat{"CUR", 2},  ExtCat{"DEB", 10},  ExtCat{"DFF", 3},
    ExtCat{"DFONT", 8}, ExtCat{"DIB", 2},  ExtCat{"DIVX", 4},  ExtCat{"DLL", 9},
    ExtCat{"DMG", 10},  ExtCat{"DNG", 2},  ExtCat{"DOC", 5},   ExtCat{"DOCX", 5},
    ExtCat{"DPR", 12},  ExtCat{"DSD", 3},  ExtCat{"DSF", 3},   ExtCat{"DTS", 3},
    ExtCat{"EMP", 11},  ExtCat{"EPUB", 5}, ExtCat{"EXE", 9},   ExtCat{"F4V", 4},
    ExtCat{"FLAC", 3},  ExtCat{"FLV", 4},  ExtCat{"FNT", 8},   ExtCat{"FON", 8},
    ExtCat{"FOT", 8},   ExtCat{"GIF", 2},  ExtCat{"GO", 12},   ExtCat{"GZ", 10},
    ExtCat{"HEIC", 2},  ExtCat{"HEIF", 2}, ExtCat{"HTM", 7},   ExtCat{"HTML", 7},
    ExtCat{"ICNS", 2},  ExtCat{"ICO", 2},  ExtCat{"ISO", 10},  ExtCat{"J2C", 2},
    ExtCat{"J2K", 2},   ExtCat{"JAR", 9},  ExtCat{"JAVA", 12}, ExtCat{"JFIF", 2},
    ExtCat{"JIF", 2},   ExtCat{"JNG", 2},  ExtCat{"JP2", 2},   ExtCat{"JPC", 2},
    ExtCat{"JPE", 2},   ExtCat{"JPEG", 2}, ExtCat{"JPF", 2},   ExtCat{"JPG", 2},
    ExtCat{"JPG2", 2},  ExtCat{"JPM", 2},  ExtCat{"JPX", 2},   ExtCat{"JS", 12},
    ExtCat{"JXL", 2},   ExtCat{"LFM", 12}, ExtCat{"LHA", 10},  ExtCat{"LPI", 12},
    ExtCat{"LPR", 12},  ExtCat{"LZH", 10}, ExtCat{"M2TS", 4},  ExtCat{"M3U", 11},
    ExtCat{"M3U8", 11}, ExtCat{"M4A", 3},  ExtCat{"M4B", 3},   ExtCat{"M4V", 4},
    ExtCat{"MID", 3},   ExtCat{"MKA", 3},  ExtCat{"MKV", 4},   ExtCat{"MMM", 8},
    ExtCat{"MNG", 2},   ExtCat{"MOV", 4},  ExtCat{"MP2", 3},   ExtCat{"MP3", 3},
    ExtCat{"MP4", 4},   ExtCat{"MP4V", 4}, ExtCat{"MPEG", 4},  ExtCat{"MPG", 4},
    ExtCat{"NEF", 2},   ExtCat{"ODP", 5},  ExtCat{"ODS", 6},   ExtCat{"ODT", 5},
    ExtCat{"OGA", 3},   ExtCat{"OGG", 3},  ExtCat{"OGV", 4},   ExtCat{"OPUS", 3},
    ExtCat{"OTF", 8},   ExtCat{"PAM", 2},  ExtCat{"PAS", 12},  ExtCat{"PBM", 2},
    ExtCat{"PDD", 2},   ExtCat{"PDF", 5},  ExtCat{"PFA", 8},   ExtCat{"PFB", 8},
    ExtCat{"PFM", 8},   ExtCat{"PGM", 2},  ExtCat{"PHP", 12},  ExtCat{"PHP4", 12},
    ExtCat{"PHP5", 12}, ExtCat{"PL", 12},  ExtCat{"PLS", 11},  ExtCat{"PNG", 2},
    ExtCat{"PNM", 2},   ExtCat{"PPM", 2},  ExtCat{"PPT", 5},   ExtCat{"PPTX", 5},
    ExtCat{"PSD", 2},   ExtCat{"PY", 12},  ExtCat{"QT", 4},    ExtCat{"R", 12},
    ExtCat{"RA", 3},    ExtCat{"RAR", 10}, ExtCat{"RB", 12},   ExtCat{"RM", 4},
    ExtCat{"RMVB", 4},  ExtCat{"RPM", 10}, ExtCat{"RTF", 5},   ExtCat{"RV", 4},
    ExtCat{"SH", 9},    ExtCat{"SND", 3},  ExtCat{"SPEEX", 3}, ExtCat{"SPX", 3},
    ExtCat{"SR2", 2},   ExtCat{"SRF", 2},  ExtCat{"SVG", 2},   ExtCat{"SWIFT", 12},
    ExtCat{"TAR", 10},  ExtCat{"TGA", 2},  ExtCat{"TIF", 2},   ExtCat{"TIFF", 2},
    ExtCat{"TS", 4},    ExtCat{"TTC", 8},  ExtCat{"TTF", 8},   ExtCat{"TXT", 1},
    ExtCat{"VBS", 9},   ExtCat{"VOB", 4},  ExtCat{"VOC", 3},   ExtCat{"WAV", 3},
    ExtCat{"WAVE", 3},  ExtCat{"WEBM", 4}, ExtCat{"WEBP", 2},  ExtCat{"WMA", 3},
    ExtCat{"WMV", 4},   ExtCat{"WOFF", 8}, ExtCat{"WPL", 11},  ExtCat{"WV", 3},
    ExtCat{"XBM", 2},   ExtCat{"XCF", 2},  ExtCat{"XLS", 6},   ExtCat{"XLSM", 6},
    ExtCat{"XLSX", 6},  ExtCat{"XPM", 2},  ExtCat{"XSPF", 11}, ExtCat{"ZIP", 10},
};

// The row at position i describes category number i, so rows must stay in the order of the enum in
// FileCategories.h.
struct CategoryNames
{
    std::string_view Id;
    std::string_view Singular;
    std::string_view Plural;
    // Entries of the global text table; -1 where the name is the same fixed word everywhere.
    int32_t TextSingular;
    int32_t TextPlural;
    // The English texts of those entries, used when no reader is installed.
    std::string_view LocalSingular;
    std::string_view LocalPlural;
};

// Fourteen rows, kCategoryFolder to kCategoryOther. Fallbacks differ from display names in two
// rows: website falls back to "Web Page"/"Web Pages", and other to "Others" even in the singular.
constexpr std::array<CategoryNames, 14> kNames{{
    {"folder", "Folder", "Folders", 263, 265, "Folder", "Folders"},
    {"text", "Text", "Text Files", 593, 595, "Text", "Text Files"},
    {"image", "Image", "Images", 614, 615, "Image", "Images"},
    {"audio", "Audio", "Audio Files", 752, 753, "Audio", "Audio Files"},
    {"video", "Video", "Videos", 769, 770, "Video", "Videos"},
    {"document", "Document", "Documents", 608, 609, "Document", "Documents"},
    {"spreadsheet", "Spreadsheet", "Spreadsheets", 610, 611, "Spreadsheet", "Spreadsheets"},
    {"website", "Website", "Websites", 603, 600, "Web Page", "Web Pages"},
    {"font", "Font", "Fonts", 619, 620, "Font", "Fonts"},
    {"executable", "Executable", "Executables", 365, 366, "Executable", "Executables"},
    {"archive", "Archive", "Archives", 612, 613, "Archive", "Archives"},
    {"playlist", "Playlist", "Playlists", -1, -1, "Playlist", "Playlists"},
    {"sourcecode", "Source Code", "Source Codes", -1, -1, "Source Code", "Source Codes"},
    {"other", "Other", "Others", 691, 691, "Others", "Others"},
}};

// Null until SetCategoryTextReader stores one; atomic so a reader stored on one thread can be read
// on another without a lock.
std::atomic<TCategoryTextReader> g_textReader{nullptr};

// Guards every index into kNames: negative numbers and 14 or more fail.
bool validCategory(int32_t Category)
{
    return Category >= 0 && Category < static_cast<int32_t>(kNames.size());
}

std::string localizedName(int32_t Category, bool Plural)
{
    if (!validCategory(Category))
        return {};
    const CategoryNames &n = kNames[Category];
    // Example: the playlist row has -1 in both fields, so its plural is always "Playlists",
    // whatever reader is installed.
    const int32_t textNo = Plural ? n.TextPlural : n.TextSingular;
    const std::string_view fallback = Plural ? n.LocalPlural : n.LocalSingular;
    // Loaded once, so the null test and the call use the same pointer even if the reader is
    // replaced meanwhile.
    const TCategoryTextReader reader = g_textReader.load();
    if (textNo < 0 || reader == nullptr)
        return std::string(fallback);
    return reader(textNo);
}

} // namespace

int32_t CategoryOfExtension(std::string_view Ext)
{
    // Only ASCII a..z change; other bytes, a leading dot included, stay, so ".jpg" finds no row.
    std::string key(Ext);
    for (char &c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // The first row not below the key matches only if its Ext equals the key. Example: "jpeg"
    // becomes "JPEG" and lands on that row, giving 2; "JPEGX" lands on "JPF", which differs, so
    // kCategoryOther.
    auto it = std::lower_bound(kCategories.begin(), kCategories.end(), key,
                               [](const ExtCat &e, const std::string &k) { return e.Ext < k; });
    if (it != kCategories.end() && it->Ext == key)
        return it->Category;
    // Unknown and empty extensions end here; no row gives kCategoryFolder.
    return kCategoryOther;
}

std::string CategoryDisplayName(int32_t Category, bool Plural)
{
    if (!validCategory(Category))
        return {};
    // English only; the website row gives "Website" here but "Web Page" from the fallback.
    return std::string(Plural ? kNames[Category].Plural : kNames[Category].Singular);
}

std::string CategoryId(int32_t Category)
{
    if (!validCategory(Category))
        return {};
    return std::string(kNames[Category].Id);
}

int32_t CategoryOfId(std::string_view Id)
{
    // Linear scan over the 14 ids with exact byte comparison, so "Image" or " image" gives -1.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i].Id == Id)
            return static_cast<int32_t>(i);
    return -1;
}

TIntArray ParseCategoryIdList(std::string_view Text, char Separator)
{
    TIntArray result;
    if (Text.empty())
        return result;
    TStrArray parts;
    ExplodeByChar(parts, Separator, Text);
    // Blanks are bytes 0 to 32, the control characters and the space. Example with ',': "image,
    // video ,foo" trims to image, video and foo; foo is no id, so the result is 2, 4.
    TCharSet blanks;
    for (int c = 0; c < 33; ++c)
        blanks.set(c);
    for (const std::string &part : parts) {
        const int32_t category = CategoryOfId(TrimCharSet(part, blanks));
        if (category >= 0)
            result.push_back(category);
    }
    return result;
}

void SetCategoryTextReader(TCategoryTextReader Reader)
{
    // Storing nullptr brings the English fallback texts back.
    g_textReader.store(Reader);
}

std::string LocalizedCategoryName(int32_t Category)
{
    return localizedName(Category, false);
}

std::string LocalizedCategoryNamePlural(int32_t Category)
{
    return localizedName(Category, true);
}

} // namespace zarnic
