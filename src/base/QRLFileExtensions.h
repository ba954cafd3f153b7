#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

// File type codes: 0 text, 1 image, 2 audio, 3 video, 4 document, 5 spreadsheet, 6 web page,
// 7 font, 8 any other extension.
inline constexpr int32_t kFileTypeOther = 8;

struct TFileExtensionFileTypeRec
{
    int32_t FileType = kFileTypeOther;
    TStrArray Extensions; // as given, in the order met
};
using TFileExtensionFileTypeRecArr = std::vector<TFileExtensionFileTypeRec>;

// Extensions are given without their dot; ASCII case is ignored, nothing is trimmed.
int32_t FileTypeOfExtension(std::string_view Ext);
// Groups stand in the order of their first extension; duplicates stay.
TFileExtensionFileTypeRecArr GroupExtensionsByFileType(const TStrArray &Extensions);
// "Name (*.a;*.b)|*.a;*.b", or "Name (*.*)|*.*" without extensions.
std::string FileTypeFilterText(std::string_view Name, const TStrArray &Extensions);
std::string FileDialogFilterEntry(std::string_view Name, std::string_view Ext);

} // namespace zarnic
