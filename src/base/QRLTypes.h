/*
 * Declares enumerations for vertical and horizontal orientation, font style and sorting order,
 * along with the conversions of font styles and sorting orders to and from strings and integers.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic {

enum TOrientationVertical : int32_t { ovTop, ovMiddle, ovBottom };

enum TOrientationHorizontal : int32_t { ohLeft, ohCenter, ohRight };

enum TFontStyleType : int32_t { fstRegular, fstBold, fstItalic, fstBoldItalic };

enum TSortingOrderType : int32_t { soKeep, soAscending, soDescending };

std::string FontStyleTypeToStr(TFontStyleType Value);
TFontStyleType StrToFontStyleType(std::string_view Text);
// An integer outside 0..3 gives the value -1, which names no style.
TFontStyleType IntToFontStyleType(int32_t Value);
TSortingOrderType IntToSortingOrderType(int32_t Value);
// Text other than "keep", "desc" or "asc" gives Default.
TSortingOrderType StrToSortingOrderType(std::string_view Text, TSortingOrderType Default);
std::string SortingOrderTypeToStr(TSortingOrderType Value);

} // namespace zarnic
