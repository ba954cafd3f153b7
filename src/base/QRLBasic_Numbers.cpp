/*
 * Reads decimal numbers from text and writes numbers, byte sizes, ratios and spreadsheet cell
 * names as text. Both readers go through readDecimal, which trims, maps either decimal mark to the
 * regional one and then accepts only a plain decimal shape. Every formatted number goes through
 * formatNumber, so rounding, the decimal separator and thousands grouping follow the regional
 * settings as read at each call.
 */
#include "base/QRLBasic.h"

#include "base/RegionalSettings.h"
#include "base/SmallHelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zarnic {

namespace {

constexpr int64_t kKB = 1024;
constexpr int64_t kMB = kKB * 1024;
constexpr int64_t kGB = kMB * 1024;
constexpr int64_t kTB = kGB * 1024;

// Holds every byte value from 0 to 32, which is the control characters and the space, built once
// on first use.
const TCharSet &blanks()
{
    static const TCharSet set = [] {
        TCharSet s;
        for (int c = 0; c <= 32; ++c)
            s.set(static_cast<size_t>(c));
        return s;
    }();
    return set;
}

// A sign, digits with at most one decimal separator (at least one digit), and an optional
// exponent; nothing else, so no "inf", "nan" or hexadecimal floats.
bool isPlainDecimal(std::string_view s, std::string_view sep)
{
    // Digits may stand on either side of the separator, so "1." and ".5" pass, while ".", "1e" and
    // "1.2.3" fail.
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && IsAsciiDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (!sep.empty() && s.substr(i, sep.size()) == sep) {
        i += sep.size();
        while (i < s.size() && IsAsciiDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsAsciiDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == s.size();
}

// The platform's float reading with the regional decimal separator.
bool textToFloat(std::string_view text, long double &value)
{
    const std::string &sep = RegionalSettings().DecimalSeparator;
    if (!isPlainDecimal(text, sep))
        return false;
    // std::from_chars always expects "." and rejects a leading "+", so the text is brought into
    // that form first.
    std::string plain = sep == "." ? std::string(text) : ReplaceAll(text, sep, ".");
    if (!plain.empty() && plain[0] == '+')
        plain.erase(0, 1);
    const char *end = plain.data() + plain.size();
    const auto [ptr, ec] = std::from_chars(plain.data(), end, value);
    // Out-of-range values make from_chars report an error, so only a finite value that used every
    // character is accepted.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// Steps shared by both readers: trim, then make either separator the regional one.
bool readDecimal(std::string_view Text, long double &value)
{
    std::string s = TrimCharSet(Text, blanks());
    // Either mark is taken as the decimal one. With a regional "," both "1.5" and "1,5" read as
    // 1.5, but a grouped "1.234,5" becomes "1,234,5" and is rejected.
    if (RegionalSettings().DecimalSeparator == ",")
        s = ReplaceAll(s, ".", ",");
    else
        s = ReplaceAll(s, ",", ".");
    return textToFloat(s, value);
}

std::string groupThousands(const std::string &digits)
{
    const std::string &sep = RegionalSettings().ThousandSeparator;
    if (sep.empty() || digits.size() <= 3)
        return digits;
    std::string out;
    // lead is the number of digits before the first group, so "1234567" with "," gives
    // "1,234,567".
    const size_t lead = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0)
            out += sep;
        out += digits[i];
    }
    return out;
}

// The one rounding rule of every number text: to the last decimal written, halves away from
// zero (2.5 gives 3, 0.125 with two decimals 0.13).
std::string formatNumber(long double Value, int32_t Decimals, bool ThousandSeparators)
{
    Decimals = std::clamp(Decimals, 0, 30);
    // Rounds once on the scaled absolute value, so the written digits are exact: 3.14159 with two
    // decimals becomes 314.
    const long double scaled = std::round(std::fabs(Value) * std::pow(10.0L, Decimals));
    char buf[128];
    const int len = std::snprintf(buf, sizeof buf, "%.0Lf", scaled);
    if (len <= 0 || len >= static_cast<int>(sizeof buf) || !std::isfinite(scaled))
        return {};
    std::string digits(buf, static_cast<size_t>(len));
    // Pads with zeros so at least one integer digit remains. 0.05 with two decimals gives "5",
    // then "005", written as 0.05.
    if (digits.size() <= static_cast<size_t>(Decimals))
        digits.insert(0, static_cast<size_t>(Decimals) + 1 - digits.size(), '0');
    const size_t intLen = digits.size() - static_cast<size_t>(Decimals);
    std::string intPart = digits.substr(0, intLen);
    // The sign is dropped when everything rounds to zero, so -0.001 with two decimals gives 0.00.
    std::string out = (Value < 0 && scaled != 0) ? "-" : "";
    out += ThousandSeparators ? groupThousands(intPart) : intPart;
    if (Decimals > 0) {
        out += RegionalSettings().DecimalSeparator;
        out += digits.substr(intLen);
    }
    return out;
}

} // namespace

long double StrToFloatDefEx(std::string_view Text, bool AllowFraction, long double Default)
{
    long double value = 0;
    if (readDecimal(Text, value))
        return value;
    int32_t a = 0;
    int32_t b = 0;
    // Falls back to a fraction, so "3/4" gives 0.75. A zero denominator returns Default.
    if (AllowFraction && SplitIntPair(Text, "/", a, b) && b != 0)
        return static_cast<long double>(a) / static_cast<long double>(b);
    return Default;
}

bool TryStrToFloatEx(std::string_view Text, long double &Value)
{
    long double value = 0;
    if (readDecimal(Text, value)) {
        Value = value;
        return true;
    }
    Value = 0;
    return false;
}

std::string CellName(int32_t Col, int32_t Row)
{
    return ColumnLetters(Col) + std::to_string(Row);
}

std::string ColumnLetters(int32_t Col)
{
    // Bijective base 26: A..Z, AA..ZZ, AAA..XFD (column 16384) and on.
    std::string out;
    // 28 becomes n 27, giving 'B', then n 1 becomes 0, giving 'A', so the result is "AB". Col 0 or
    // less gives empty text.
    int64_t n = Col;
    while (n > 0) {
        --n;
        out.insert(out.begin(), static_cast<char>('A' + n % 26));
        n /= 26;
    }
    return out;
}

bool ContainsBinaryChars(std::string_view Text)
{
    for (char ch : Text) {
        const auto c = static_cast<unsigned char>(ch);
        // Only bytes below 32 count, minus the listed exceptions. Bytes from 32 up, UTF-8 lead and
        // follow bytes included, never count.
        if (c < 32 && c != 9 && c != 10 && c != 11 && c != 12 && c != 13 && c != 21 && c != 26)
            return true;
    }
    return false;
}

std::string FormatByteSizeAuto(int64_t Size)
{
    // The unit follows the count of decimal digits, not powers of 1024. 1000 has four digits, so
    // it prints as 1000 / 1024, which is 0.977 KB with the regional separator.
    const size_t n = std::to_string(Size).size();
    const auto size = static_cast<long double>(Size);
    if (n < 4)
        return formatNumber(size, 0, true) + " Byte";
    if (n <= 6)
        return formatNumber(size / kKB, 3, true) + " KB";
    if (n <= 9)
        return formatNumber(size / kMB, 3, true) + " MB";
    if (n <= 12)
        return formatNumber(size / kGB, 3, true) + " GB";
    return formatNumber(size / kTB, 3, true) + " TB";
}

std::string FormatByteSize(int64_t Size, TSizeType SizeType, int32_t Decimals, bool IncludeUnit,
                           bool ThousandSeparators)
{
    TSizeType unit = SizeType;
    if (unit == sizeTypeBestUnit) {
        if (Size < kKB)
            unit = sizeTypeByte;
        else if (Size < kMB)
            unit = sizeTypeKB;
        else if (Size < kGB)
            unit = sizeTypeMB;
        else if (Size < kTB)
            unit = sizeTypeGB;
        else
            unit = sizeTypeTB;
    }
    int64_t divisor = 1;
    const char *unitText = " Byte";
    switch (unit) {
    case sizeTypeKB:
        divisor = kKB;
        unitText = " KB";
        break;
    case sizeTypeMB:
        divisor = kMB;
        unitText = " MB";
        break;
    case sizeTypeGB:
        divisor = kGB;
        unitText = " GB";
        break;
    case sizeTypeTB:
        divisor = kTB;
        unitText = " TB";
        break;
    default:
        break;
    }
    std::string out;
    // Without decimals or grouping, the integer division truncates, so 1536 in KB gives "1". Plain
    // bytes always print with no decimals.
    if (Decimals > 0 || ThousandSeparators) {
        if (divisor == 1)
            out = formatNumber(static_cast<long double>(Size), 0, ThousandSeparators);
        else
            out = formatNumber(static_cast<long double>(Size) / divisor, Decimals,
                               ThousandSeparators);
    } else {
        out = std::to_string(Size / divisor);
    }
    if (IncludeUnit)
        out += unitText;
    return out;
}

int32_t GreatestCommonDivisor(int32_t A, int32_t B)
{
    // 64-bit steps: the remainder of INT32_MIN by -1 would trap in 32 bits.
    int64_t dividend = std::max(A, B);
    int64_t divisor = std::min(A, B);
    // A zero argument returns the other one, so (0, 5) gives 5 and (0, 0) gives 0.
    if (divisor == 0)
        return static_cast<int32_t>(dividend);
    int64_t rest = dividend % divisor;
    while (rest != 0) {
        dividend = divisor;
        divisor = rest;
        rest = dividend % divisor;
    }
    return static_cast<int32_t>(divisor);
}

std::string FormatFixedDecimals(long double Value, int32_t Decimals)
{
    return formatNumber(Value, Decimals, false);
}

std::string FormatRatio(int32_t A, int32_t B, int32_t Mode, bool LargerFirst,
                        std::string_view Separator)
{
    if (A == 0 || B == 0)
        return {};
    const std::string sep(Separator);
    if (A == B)
        return Mode == 1 ? formatNumber(1, 2, false) : "1" + sep + "1";
    if (Mode == 1) {
        long double x = A;
        long double y = B;
        if (LargerFirst && B > A)
            std::swap(x, y);
        return formatNumber(x / y, 2, false);
    }
    // Reduces to lowest terms: 1920 and 1080 share 120, giving 16 and 9, written "16:9" with ":".
    int64_t g = GreatestCommonDivisor(A, B);
    if (g == 0)
        g = 1;
    const int64_t a = A / g;
    const int64_t b = B / g;
    const bool bFirst = LargerFirst && b >= a;
    const int64_t first = bFirst ? b : a;
    const int64_t second = bFirst ? a : b;
    // Outside mode 2, terms that both stay at 20 or above fall back to the decimal quotient. 1366
    // and 768 reduce to 683 and 384, giving 1.78.
    if (Mode != 2 && a >= 20 && b >= 20)
        return formatNumber(static_cast<long double>(first) / second, 2, false);
    return std::to_string(first) + sep + std::to_string(second);
}

} // namespace zarnic
