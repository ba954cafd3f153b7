#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

// ---- Shared arrays, enumerations and simple conversions ----

using TStrArray = std::vector<std::string>;
using TStrArray2D = std::vector<TStrArray>;
using TIntArray = std::vector<int32_t>;
using TIntArray2D = std::vector<TIntArray>;
using TBooleanArray = std::vector<uint8_t>; // one byte per element, as stored
using TBooleanArray2D = std::vector<TBooleanArray>;
using TInt64Array = std::vector<int64_t>;

struct TIntStr
{
    int32_t Int = 0;
    std::string Str;
};
using TIntStrArray = std::vector<TIntStr>;

struct TIntInt
{
    int32_t Int1 = 0;
    int32_t Int2 = 0;
};
using TIntIntArray = std::vector<TIntInt>;

struct TStrStr
{
    std::string Str1;
    std::string Str2;
};
using TStrStrArray = std::vector<TStrStr>;

struct TIntIDParent
{
    int32_t ID = 0;
    int32_t ParentID = -1;
};
using TIntIDParentArray = std::vector<TIntIDParent>;

struct TOldNewStr
{
    std::string OldStr;
    std::string NewStr;
};
using TOldNewStrArray = std::vector<TOldNewStr>;

// The library's value for a text that was not given: the one-character text of byte 0.
inline const std::string kNulText(1, '\0');

// ---- Splitting texts into arrays ----

// ---- Quoted splitting and joining of table text ----

// ---- Array search, uniqueness and sorting ----

// ---- Text transformations and replacement ----

// ---- Numbers, sizes and ratios ----

// ---- Paths, file names and the program folder ----

// ---- Date placeholders, time stamps and durations ----

} // namespace zarnic
