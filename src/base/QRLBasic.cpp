/*
 * Small conversions between booleans, size-type enumerations and text, and helpers that build,
 * fill and append to the shared array types. The append helpers report where the new data landed,
 * either as an index or as a length. The offset helpers change values in place with 32-bit
 * wraparound.
 */
#include "base/QRLBasic.h"

#include <algorithm>
#include <array>

namespace zarnic {

namespace {

// The order must match TSizeType, because SizeTypeToStr indexes this table with the enumeration
// value and StrToSizeType casts a found index back to it.
constexpr std::array<std::string_view, 6> kSizeTypeNames = {"BestUnit", "Byte", "KB",
                                                            "MB",       "GB",   "TB"};

} // namespace

int32_t BoolToInt(bool Value)
{
    return Value ? 1 : 0;
}

std::string BoolToStr01(bool Value)
{
    return Value ? "1" : "0";
}

std::string SizeTypeToStr(TSizeType Value)
{
    const auto index = static_cast<size_t>(Value);
    // A value outside the enumeration yields the name at index 0, "BestUnit", rather than reading
    // past the table.
    if (index >= kSizeTypeNames.size())
        return std::string(kSizeTypeNames[0]);
    return std::string(kSizeTypeNames[index]);
}

TSizeType StrToSizeType(std::string_view Text, TSizeType Default)
{
    // The comparison is exact and case-sensitive, so "kb" or " KB" returns Default.
    for (size_t i = 0; i < kSizeTypeNames.size(); ++i) {
        if (Text == kSizeTypeNames[i])
            return static_cast<TSizeType>(i);
    }
    return Default;
}

TStrArray StrArrayOf(const std::string &S1, const std::string &S2, const std::string &S3,
                     const std::string &S4, const std::string &S5, const std::string &S6,
                     const std::string &S7, const std::string &S8, const std::string &S9,
                     const std::string &S10, const std::string &S11, const std::string &S12,
                     const std::string &S13, const std::string &S14, const std::string &S15,
                     const std::string &S16, const std::string &S17, const std::string &S18,
                     const std::string &S19, const std::string &S20, const std::string &S21,
                     const std::string &S22, const std::string &S23, const std::string &S24,
                     const std::string &S25, const std::string &S26, const std::string &S27,
                     const std::string &S28, const std::string &S29, const std::string &S30)
{
    // Pointers let one loop walk all thirty parameters without copying them.
    const std::array<const std::string *, 30> args = {
        &S1,  &S2,  &S3,  &S4,  &S5,  &S6,  &S7,  &S8,  &S9,  &S10, &S11, &S12, &S13, &S14, &S15,
        &S16, &S17, &S18, &S19, &S20, &S21, &S22, &S23, &S24, &S25, &S26, &S27, &S28, &S29, &S30};
    TStrArray result;
    for (const std::string *s : args) {
        // An argument equal to kNulText is skipped wherever it stands, so StrArrayOf("a",
        // kNulText, "b") gives {"a", "b"}, while an empty text "" is kept as an element.
        if (*s != kNulText)
            result.push_back(*s);
    }
    return result;
}

void IntArrayOfOne(int32_t Value, TIntArray &IntArr)
{
    IntArr.assign(1, Value);
}

void FillIntArray(int32_t Count, int32_t Value, TIntArray &IntArr)
{
    // A negative Count is clamped to 0 and gives an empty array; assign replaces any previous
    // contents.
    IntArr.assign(static_cast<size_t>(std::max(Count, 0)), Value);
}

void FillIntArray2D(int32_t Rows, int32_t Cols, int32_t Value, TIntArray2D &IntArr2D)
{
    IntArr2D.assign(static_cast<size_t>(std::max(Rows, 0)),
                    TIntArray(static_cast<size_t>(std::max(Cols, 0)), Value));
}

void FillBooleanArray(int32_t Count, bool Value, TBooleanArray &BoolArr)
{
    // Elements are stored as the bytes 1 and 0, because TBooleanArray holds uint8_t.
    BoolArr.assign(static_cast<size_t>(std::max(Count, 0)), Value ? 1 : 0);
}

int32_t AppendStr(TStrArray &Arr, const std::string &S)
{
    Arr.push_back(S);
    // Returns the index of the appended element, which is the new size minus 1.
    return static_cast<int32_t>(Arr.size()) - 1;
}

int32_t AppendInt(TIntArray &IntArr, int32_t Value)
{
    IntArr.push_back(Value);
    return static_cast<int32_t>(IntArr.size()) - 1;
}

int32_t AppendRowWithCell(TStrArray2D &Arr2D, const std::string &S)
{
    Arr2D.push_back(TStrArray{S});
    return static_cast<int32_t>(Arr2D.size()) - 1;
}

int32_t AppendStrRepeated(TStrArray &Arr, const std::string &S, int32_t Count)
{
    if (Count > 0)
        Arr.insert(Arr.end(), static_cast<size_t>(Count), S);
    // Unlike AppendStr, this returns the new length rather than an index, and a Count of 0 or
    // below appends nothing.
    return static_cast<int32_t>(Arr.size());
}

bool AppendRow2D(TStrArray2D &Arr2D, const TStrArray &Row)
{
    Arr2D.push_back(Row);
    return true;
}

bool AddToPositiveValues(TIntArray &IntArr, int32_t Delta)
{
    for (int32_t &v : IntArr) {
        // Only values above 0 change. The sum is formed in uint32_t so that it wraps: 2147483647
        // with Delta 1 becomes -2147483648.
        if (v > 0)
            v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(Delta));
    }
    return true;
}

bool AddToNegativeValues(TIntArray &IntArr, int32_t Delta)
{
    for (int32_t &v : IntArr) {
        // This mirrors AddToPositiveValues for values below 0; zero is never changed by either
        // function.
        if (v < 0)
            v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(Delta));
    }
    return true;
}

TCharSet CharSetOf(std::string_view Chars)
{
    TCharSet set;
    // The cast to unsigned char maps bytes 128 to 255 onto bits 128 to 255 instead of a negative
    // index.
    for (char c : Chars)
        set.set(static_cast<unsigned char>(c));
    return set;
}

} // namespace zarnic
