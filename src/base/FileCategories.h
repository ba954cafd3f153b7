#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic {

// Category numbers 0..13.
enum : int32_t {
    kCategoryFolder,
    kCategoryText,
    kCategoryImage,
    kCategoryAudio,
    kCategoryVideo,
    kCategoryDocument,
    kCategorySpreadsheet,
    kCategoryWebsite,
    kCategoryFont,
    kCategoryExecutable,
    kCategoryArchive,
    kCategoryPlaylist,
    kCategorySourceCode,
    kCategoryOther
};

// 1..13 (never the folder category); ASCII case is ignored, nothing is trimmed.
int32_t CategoryOfExtension(std::string_view Ext);
// English names; empty outside 0..13.
std::string CategoryDisplayName(int32_t Category, bool Plural);
// The lower-case id used in settings; empty outside 0..13.
std::string CategoryId(int32_t Category);
// Case-sensitive and untrimmed; -1 for a text that is no id.
int32_t CategoryOfId(std::string_view Id);
// Parts are trimmed; parts that are no id are dropped, order and duplicates stay.
TIntArray ParseCategoryIdList(std::string_view Text, char Separator);

// The library sits below the language layer, so the names in the current language come
// through a reader of the global text table (entry number in, current text out) that the
// program installs once at start-up; without one the English texts are used.
using TCategoryTextReader = std::string (*)(int32_t TextNo);
void SetCategoryTextReader(TCategoryTextReader Reader);
// Empty outside 0..13.
std::string LocalizedCategoryName(int32_t Category);
std::string LocalizedCategoryNamePlural(int32_t Category);

} // namespace zarnic
