#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic {

class ByteSource;

// The link target or star rating of one file. No exception leaves the reader: a damaged or
// unreadable file gives Link empty and Rating 0.
class TAttributeInfo final
{
public:
    explicit TAttributeInfo(const std::string &AFileName = {});

    void Clear();
    // False when the path exists neither as a file, a folder nor a symbolic link.
    bool ReadFile(const std::string &AFileName);

    std::string FileName;
    std::string Link;
    int32_t Rating = 0;
    int32_t Tag = 0;

private:
    void ReadRating();
    void ReadInternetShortcut();
    void ReadShortcut();
};

// Star rating 0 to 5 from the file's own metadata: the XMP rating of JPEG, TIFF, MP4, MOV,
// M4A, M4B and AVI files, the ID3v2 popularimeter of MP3 files and the shared user rating of
// WMA and WMV files. 0 when the file has none.
int32_t GetShellRating(const std::string &FileName);
// The same read on data already open; Ext is the upper-case extension without its dot.
int32_t ReadRatingFromSource(ByteSource &Source, std::string_view Ext);
// Maps the 1..99 scale of stored ratings to stars; 0 and below stay as they are.
int32_t RatingPercentToStars(int32_t Value);
// The target a ".lnk" shell link stores (a Windows path as written in the link); empty when it
// stores none or the link is damaged. Nothing is resolved or opened.
std::string GetShortcutTarget(const std::string &FileName);
std::string ReadShortcutTarget(ByteSource &Source);
// The value of "URL" in section "InternetShortcut"; empty when there is none.
std::string GetInternetShortcutUrl(const std::string &FileName);
// The absolute path with every symbolic link and "." or ".." resolved; empty when it cannot be.
std::string GetLongPath(const std::string &Path);
// Opens a file or folder with the program the desktop associates with it. The library cannot
// reach the desktop itself: whoever owns the shell service installs the real call; without one
// the result is false.
using TOpenDocumentFunction = bool (*)(const std::string &Path);
void SetOpenWithAssociatedProgram(TOpenDocumentFunction Function);
bool OpenWithAssociatedProgram(const std::string &Path);

} // namespace zarnic
