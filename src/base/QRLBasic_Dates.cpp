/*
 * Converts between calendar dates and day serials counted from 30 December 1899, where the time of
 * day is the fraction, and turns such values into text and back. Every reader and writer goes
 * through the same few pieces: composeDateTime builds a serial from DateFields, decodeDateTime
 * splits a serial back into fields, and formatDateTime writes fields through a letter pattern. On
 * top of these sit the readers for 14-digit yyyymmddhhnnss stamps, the ISO and format-driven
 * parsers, and the expansion of names such as %YYYY% inside text. The duration formatters work on
 * plain second counts rather than serials.
 */
#include "base/QRLBasic.h"

#include "base/RegionalSettings.h"
#include "base/SmallHelpers.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

namespace zarnic {

namespace {

constexpr int64_t kMSecsPerDay = 86400000;
constexpr int64_t kSecsPerDay = 86400;
// Days from 30 December 1899 to 1 January 1970.
constexpr int64_t kUnixEpochSerial = 25569;

// Broken-down date and time, with Month and Day 1-based and the time parts starting at 0. Values
// are checked only in composeIfValid, so a holder may carry values that are out of range.
struct DateFields
{
    int64_t Year = 0;
    int64_t Month = 0;
    int64_t Day = 0;
    int64_t Hour = 0;
    int64_t Minute = 0;
    int64_t Second = 0;
};

bool isLeapYear(int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Expects m in 1..12, because kDays is indexed with m - 1. isValidDate tests the month first and
// reaches this call only through its && chain.
int64_t daysInMonth(int64_t y, int64_t m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && isLeapYear(y)) ? 29 : kDays[m - 1];
}

bool isValidDate(int64_t y, int64_t m, int64_t d)
{
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

bool isValidTime(int64_t h, int64_t n, int64_t s)
{
    return h >= 0 && h <= 23 && n >= 0 && n <= 59 && s >= 0 && s <= 59;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Counts the year from March, so 29 February falls at the end of a year. January and February
    // belong to the previous year here.
    y -= m <= 2;
    // Floors the division for negative years, so each era is a full 400-year cycle of 146097 days.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, DateFields &f)
{
    // Inverse of daysFromCivil on the same March-based year. Day 0 comes back as 1970, month 1,
    // day 1.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    f.Day = doy - (153 * mp + 2) / 5 + 1;
    f.Month = mp < 10 ? mp + 3 : mp - 9;
    f.Year = era * 400 + yoe + (f.Month <= 2);
}

double dateSerial(int64_t y, int64_t m, int64_t d)
{
    // 1970-01-01 gives 0 + 25569 = 25569, and 1899-12-30 gives 0.
    return static_cast<double>(daysFromCivil(y, m, d) + kUnixEpochSerial);
}

double timeFraction(int64_t h, int64_t n, int64_t s)
{
    // 13:45:00 gives 49500 / 86400, about 0.5729.
    return static_cast<double>(h * 3600 + n * 60 + s) / kSecsPerDay;
}

// Before the epoch the day number is negative while the time still counts forward, so the
// time moves the value away from zero; this keeps composing and decoding inverse.
double composeDateTime(const DateFields &f)
{
    const double date = dateSerial(f.Year, f.Month, f.Day);
    const double time = timeFraction(f.Hour, f.Minute, f.Second);
    // 31 December 1899 12:00 gives 1.5. 29 December 1899 06:00 gives day -1 moved 0.25 further
    // down, so -1.25.
    return date < 0 ? date - time : date + time;
}

// Leaves result untouched when any field is invalid, so callers preset it with their default.
bool composeIfValid(const DateFields &f, double &result)
{
    if (!isValidDate(f.Year, f.Month, f.Day) || !isValidTime(f.Hour, f.Minute, f.Second))
        return false;
    result = composeDateTime(f);
    return true;
}

// Rounds to the nearest millisecond; the integer part is the day, the absolute fraction the time.
DateFields decodeDateTime(double value)
{
    // Far beyond any calendar year; keeps the millisecond count inside 64 bits.
    constexpr double kMaxDays = 1e11;
    // NaN and infinities decode as serial 0, which is 1899-12-30 00:00:00.
    if (!std::isfinite(value))
        value = 0;
    // 1e11 days are 8.64e18 ms, just under the int64 maximum of about 9.22e18, so llround cannot
    // overflow.
    if (value > kMaxDays)
        value = kMaxDays;
    if (value < -kMaxDays)
        value = -kMaxDays;
    const int64_t ms = std::llround(value * static_cast<double>(kMSecsPerDay));
    // Division truncates toward zero, which matches composeDateTime. For -1.25, ms is -108000000,
    // giving day -1 and a remainder of -21600000, which the sign flip turns into 06:00.
    const int64_t day = ms / kMSecsPerDay;
    int64_t timeMs = ms % kMSecsPerDay;
    if (timeMs < 0)
        timeMs = -timeMs;
    DateFields f;
    // Serial days are shifted back to days since 1970-01-01 before the calendar conversion.
    civilFromDays(day - kUnixEpochSerial, f);
    const int64_t secs = timeMs / 1000;
    // timeMs is below one day, so Hour stays within 0..23. The leftover milliseconds are dropped.
    f.Hour = secs / 3600;
    f.Minute = secs / 60 % 60;
    f.Second = secs % 60;
    return f;
}

// Left-pads with '0' up to width characters and keeps longer text whole, so padded(2024, 2) is
// "2024" and padded(5, 3) is "005".
std::string padded(int64_t value, int64_t width)
{
    std::string s = std::to_string(value);
    const int64_t count = UTF8CharCount(s);
    if (count < width)
        s.insert(0, static_cast<size_t>(width - count), '0');
    return s;
}

// Formats with the date patterns of this unit: yyyy yy mm m dd d hh h nn n ss s, ":" as the
// regional time separator, every other character copied.
std::string formatDateTime(std::string_view pattern, const DateFields &f)
{
    std::string out;
    size_t i = 0;
    // Each pass takes a run of one repeated character and consumes part or all of it.
    while (i < pattern.size()) {
        const char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        int64_t value = 0;
        switch (c) {
        case 'y':
            // Four or more y write the four-digit year and consume four, so "yyyyyy" writes the
            // year and then a two-digit year. Shorter runs write Year % 100 padded to two, so 2005
            // gives "05".
            if (run >= 4) {
                out += padded(f.Year, 4);
                run = 4;
            } else {
                out += padded(f.Year % 100, 2);
                run = 2;
            }
            i += run;
            continue;
        case 'm':
            value = f.Month;
            break;
        case 'd':
            value = f.Day;
            break;
        case 'h':
            value = f.Hour;
            break;
        case 'n':
            value = f.Minute;
            break;
        case 's':
            value = f.Second;
            break;
        // A colon is not a field. Each one becomes the regional time separator.
        case ':':
            out += RegionalSettings().TimeSeparator;
            ++i;
            continue;
        default:
            out += c;
            ++i;
            continue;
        }
        // A run of two or more writes a two-digit value and consumes two characters. A single
        // letter writes the number unpadded, so "d" gives "7" and "dd" gives "07".
        run = run >= 2 ? 2 : 1;
        out += padded(value, static_cast<int64_t>(run));
        i += run;
    }
    return out;
}

// Whole integers in the library's one syntax.
bool readWholeInt(std::string_view s, int64_t &value)
{
    // Reads with the library's 32-bit reader and widens the result. Anything that reader rejects
    // fails here too.
    int32_t v = 0;
    if (!TryStrToIntEx(s, v))
        return false;
    value = v;
    return true;
}

bool allDigits(std::string_view s)
{
    for (char c : s)
        if (!IsAsciiDigit(c))
            return false;
    return true;
}

int64_t digitsValue(std::string_view s)
{
    int64_t v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

// Steps shared by the stamp readers: at most 14 characters, padded with "0", digits only.
bool normalizedStamp(std::string_view stamp, std::string &out)
{
    // Short stamps fill with zeros. "20240101" becomes "20240101000000", while "2024" becomes
    // "20240000000000", whose month 00 later fails validation.
    if (stamp.size() > 14)
        return false;
    out.assign(stamp);
    out.resize(14, '0');
    return allDigits(out);
}

DateFields stampFields(const std::string &s)
{
    DateFields f;
    // Uses the fixed layout yyyymmddhhnnss, so s must already be the 14 digits checked by
    // normalizedStamp.
    f.Year = digitsValue(std::string_view(s).substr(0, 4));
    f.Month = digitsValue(std::string_view(s).substr(4, 2));
    f.Day = digitsValue(std::string_view(s).substr(6, 2));
    f.Hour = digitsValue(std::string_view(s).substr(8, 2));
    f.Minute = digitsValue(std::string_view(s).substr(10, 2));
    f.Second = digitsValue(std::string_view(s).substr(12, 2));
    return f;
}

// Pairs a placeholder name, written in upper case, with the formatDateTime pattern that replaces
// it.
struct Placeholder
{
    const char *Name;
    const char *Pattern;
};

// Handled in this order; the last two hold the time separator and are left out of file names.
const Placeholder kPlaceholders[] = {
    {"%JJ%", "yy"},
    {"%YY%", "yy"},
    {"%JJJJ%", "yyyy"},
    {"%YYYY%", "yyyy"},
    {"%MM%", "mm"},
    {"%M%", "m"},
    {"%TT%", "dd"},
    {"%T%", "d"},
    {"%DD%", "dd"},
    {"%D%", "d"},
    {"%HH%", "hh"},
    {"%H%", "h"},
    {"%II%", "nn"},
    {"%I%", "n"},
    {"%SS%", "ss"},
    {"%S%", "s"},
    {"%DATE%", "yyyy-mm-dd"},
    {"%TIME%", "hh-nn-ss"},
    {"%DD.MM.YYYY%", "dd.mm.yyyy"},
    {"%YYYY-MM-DD%", "yyyy-mm-dd"},
    {"%HH-MM-SS%", "hh-nn-ss"},
    {"%HH-MM%", "hh-nn"},
    {"%HH:MM:SS%", "hh:nn:ss"},
    {"%HH:MM%", "hh:nn"},
};
// 24 entries minus the two colon patterns leave 22 for file names. This count holds only while
// those two stay at the end of the table.
constexpr size_t kFileNamePlaceholders = std::size(kPlaceholders) - 2;
constexpr size_t kLongestPlaceholder = 12; // "%DD.MM.YYYY%"

// Truncates toward zero; NaN gives 0 and values beyond 64 bits stop at the limit.
int64_t truncToInt64(double v)
{
    if (std::isnan(v))
        return 0;
    // 9223372036854775807.0 rounds to 2^63 as a double, so >= catches every value that no longer
    // fits, infinity included.
    if (v >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Rounds exact halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. Infinities
// go to the truncation limits.
int64_t roundHalfEven(double v)
{
    if (!std::isfinite(v))
        return truncToInt64(v);
    const double lower = std::floor(v);
    const double diff = v - lower;
    double r = lower;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0))
        r = lower + 1;
    return truncToInt64(r);
}

// Handles the fixed format names before the general pattern reader and reports a match through
// known; t is the whole seconds and f the fraction. Minutes in the m forms are total minutes and
// hours are not wrapped, so 3725.5 s gives "62:05:500" for "mm:ss:vvv" and "01:02:05" for
// "hh:mm:ss".
std::string namedDuration(std::string_view format, double seconds, int64_t t, double f, bool &known)
{
    known = true;
    const int64_t ms = truncToInt64(f * 1000);
    const int64_t h = t / 3600;
    const int64_t hm = t % 3600 / 60;
    const int64_t sec = t % 60;
    if (format == "v")
        return std::to_string(truncToInt64(seconds * 1000));
    if (format == "s")
        return std::to_string(t);
    if (format == "mm:ss:vvv")
        return padded(t / 60, 2) + ":" + padded(sec, 2) + ":" + padded(ms, 3);
    if (format == "mm:ss")
        return padded(t / 60, 2) + ":" + padded(sec, 2);
    if (format == "m:ss:vvv")
        return std::to_string(t / 60) + ":" + padded(sec, 2) + ":" + padded(ms, 3);
    if (format == "m:ss")
        return std::to_string(t / 60) + ":" + padded(sec, 2);
    if (format == "m")
        return std::to_string(t / 60);
    if (format == "hh:mm:ss")
        return padded(h, 2) + ":" + padded(hm, 2) + ":" + padded(sec, 2);
    if (format == "h:mm:ss")
        return std::to_string(h) + ":" + padded(hm, 2) + ":" + padded(sec, 2);
    if (format == "h:mm")
        return std::to_string(h) + ":" + padded(hm, 2);
    // Drops the hour when it is 0: 125 s gives "02:05" and 3725 s gives "1:02:05".
    if (format == "H:mm:ss")
        return (h > 0 ? std::to_string(h) + ":" : "") + padded(hm, 2) + ":" + padded(sec, 2);
    // Without hours the minutes are written unpadded, so 125 s gives "2:05".
    if (format == "H:Mm:ss")
        return (h > 0 ? std::to_string(h) + ":" + padded(hm, 2) : std::to_string(hm)) + ":" +
               padded(sec, 2);
    known = false;
    return {};
}

// Field class of a pattern character: 'd', 'h', 'm', 's', 'v', or 0 for literal text.
char fieldClass(char c)
{
    switch (c) {
    case 'D':
    case 'd':
        return 'd';
    case 'H':
    case 'h':
        return 'h';
    case 'M':
    case 'm':
        return 'm';
    case 'S':
    case 's':
        return 's';
    case 'V':
    case 'v':
        return 'v';
    default:
        return 0;
    }
}

struct PatternToken
{
    char Class = 0; // 0: literal
    std::string Text;
};

// Splits a duration pattern into runs of one field class, with literal text merged in between. A
// quote makes the next character literal, and a trailing quote is dropped. "h:mm'h'" gives h "h",
// literal ":", m "mm" and literal "h".
std::vector<PatternToken> patternTokens(std::string_view format)
{
    std::vector<PatternToken> tokens;
    auto appendTo = [&tokens](char cls, char c) {
        if (tokens.empty() || tokens.back().Class != cls)
            tokens.push_back({cls, {}});
        tokens.back().Text += c;
    };
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '\'') {
            if (++i < format.size())
                appendTo(0, format[i]);
            continue;
        }
        appendTo(fieldClass(format[i]), format[i]);
    }
    return tokens;
}

struct DurationParts
{
    int64_t Days = 0;
    int64_t Hours = 0;
    int64_t Minutes = 0;
    int64_t Seconds = 0;
    int64_t MSecs = 0;
};

// Spreads t over only the units the pattern mentions, largest first. Whatever is left, plus the
// fraction, becomes milliseconds. For "h:mm" and 3725.5 s this gives Hours 1, Minutes 2 and MSecs
// 5500, and with no d field the days stay inside the hours.
DurationParts splitDuration(std::string_view format, int64_t t, double f)
{
    bool hasD = false, hasH = false, hasM = false, hasS = false;
    // Skips quoted characters the same way patternTokens does, so a quoted letter never claims a
    // unit.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '\'') {
            ++i;
            continue;
        }
        const char cls = fieldClass(format[i]);
        hasD |= cls == 'd';
        hasH |= cls == 'h';
        hasM |= cls == 'm';
        hasS |= cls == 's';
    }
    DurationParts p;
    int64_t rest = t;
    if (hasD) {
        p.Days = rest / kSecsPerDay;
        rest %= kSecsPerDay;
    }
    if (hasH) {
        p.Hours = rest / 3600;
        rest %= 3600;
    }
    if (hasM) {
        p.Minutes = rest / 60;
        rest %= 60;
    }
    if (hasS) {
        p.Seconds = rest;
        rest = 0;
    }
    p.MSecs = roundHalfEven((static_cast<double>(rest) + f) * 1000);
    return p;
}

int64_t partValue(const DurationParts &p, char cls)
{
    switch (cls) {
    case 'd':
        return p.Days;
    case 'h':
        return p.Hours;
    case 'm':
        return p.Minutes;
    case 's':
        return p.Seconds;
    default:
        return p.MSecs;
    }
}

std::string patternDuration(std::string_view format, int64_t t, double f)
{
    const DurationParts parts = splitDuration(format, t, f);
    std::string out;
    bool skip = false;
    for (const PatternToken &token : patternTokens(format)) {
        if (token.Class == 0) {
            if (!skip)
                out += token.Text;
            // A skip suppresses only the single literal token right after the omitted field.
            skip = false;
            continue;
        }
        int64_t width = static_cast<int64_t>(token.Text.size());
        // Only for a field written before any output: width counts its lowercase letters, so an
        // uppercase letter there means no padding. With width 0, a zero value writes nothing and
        // also drops the literal after it, so "H:mm" gives "02" for 125 s and "1:02" for 3725 s.
        if (out.empty()) {
            width = 0;
            for (char c : token.Text)
                width += c >= 'a' && c <= 'z';
        }
        // Any class other than d, h, m and s, such as v, reads MSecs.
        const int64_t value = partValue(parts, token.Class);
        if (width > 0)
            out += padded(value, width);
        else if (value > 0)
            out += std::to_string(value);
        else
            skip = true;
    }
    return out;
}

// Which names the text holds in any ASCII case, looked for in the text as it came in: the
// text between two neighbouring "%" is the only place a name can stand.
std::vector<bool> namesInText(std::string_view text, size_t count)
{
    // A "%" that closes one segment also opens the next, so "%YYYY%-%MM%" is checked as "%YYYY%",
    // "%-%" and "%MM%". Segments longer than the longest name cannot match, so they skip the
    // comparison.
    std::vector<bool> found(count, false);
    size_t open = text.find('%');
    while (open != std::string_view::npos) {
        const size_t close = text.find('%', open + 1);
        if (close == std::string_view::npos)
            break;
        const std::string_view segment = text.substr(open, close - open + 1);
        if (segment.size() <= kLongestPlaceholder) {
            const std::string upper = AsciiUpperCase(segment);
            for (size_t i = 0; i < count; ++i)
                found[i] = found[i] || upper == kPlaceholders[i].Name;
        }
        open = close;
    }
    return found;
}

bool replaceDatePlaceholders(std::string_view text, bool forFileName, double dateTime,
                             std::string &result)
{
    // Text without any "%" returns false at once, leaving result empty.
    if (text.find('%') == std::string_view::npos)
        return false;
    // For file names only the first 22 names count, so %HH:MM% is not taken as a name there.
    const size_t count = forFileName ? kFileNamePlaceholders : std::size(kPlaceholders);
    const std::vector<bool> present = namesInText(text, count);
    const DateFields fields = decodeDateTime(dateTime);
    // Builds one step per name found, in table order. Each step formats on demand from fields,
    // which is captured by reference and stays alive for the whole ReplacePlaceholdersInTurn call.
    std::vector<TPlaceholderStep> steps;
    for (size_t i = 0; i < count; ++i)
        if (present[i])
            steps.push_back({kPlaceholders[i].Name, [&fields, i] {
                                 return formatDateTime(kPlaceholders[i].Pattern, fields);
                             }});
    return ReplacePlaceholdersInTurn(text, steps, result);
}

} // namespace

std::string ExpandDatePlaceholders(std::string_view Text, bool ForFileName, double DateTime)
{
    std::string result;
    // Returns Text unchanged whenever the replacement reports false.
    if (!replaceDatePlaceholders(Text, ForFileName, DateTime, result))
        result = Text;
    return result;
}

void ExpandDatePlaceholdersIn(std::string &Text, bool ForFileName, double DateTime)
{
    std::string result;
    if (replaceDatePlaceholders(Text, ForFileName, DateTime, result))
        Text = std::move(result);
}

std::string DateTimeToStamp(double DateTime)
{
    // Serial 0 gives "18991230000000".
    return formatDateTime("yyyymmddhhnnss", decodeDateTime(DateTime));
}

double StampToDateTime(std::string_view Stamp, double Default)
{
    std::string s;
    if (!normalizedStamp(Stamp, s))
        return Default;
    double result = Default;
    // Keeps Default when the digits do not form a valid date and time, such as month 13 or 30
    // February.
    composeIfValid(stampFields(s), result);
    return result;
}

std::string StampToDisplayText(std::string_view Stamp)
{
    std::string s;
    if (!normalizedStamp(Stamp, s))
        return {};
    // Checks only the shape, not the calendar, so "20241399" gives "2024-13-99 00:00:00".
    return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(8, 2) +
           ":" + s.substr(10, 2) + ":" + s.substr(12, 2);
}

double ParseIsoDateTime(std::string_view Text)
{
    const std::string_view s = TrimmedView(Text);
    if (s.size() < 10)
        return 0;
    int64_t y = 0, m = 0, d = 0;
    // Reads the date at fixed positions 0-3, 5-6 and 8-9, and any unreadable field returns 0.
    if (!readWholeInt(s.substr(0, 4), y) || !readWholeInt(s.substr(5, 2), m) ||
        !readWholeInt(s.substr(8, 2), d))
        return 0;
    double result = isValidDate(y, m, d) ? dateSerial(y, m, d) : 0;
    int64_t h = 0, n = 0, sec = 0;
    // Reads a time only when the trimmed text is exactly 19 characters, as in "2024-01-31
    // 13:45:00". The characters at the separator positions are not checked, and an invalid time
    // leaves the date value alone.
    if (s.size() == 19 && readWholeInt(s.substr(11, 2), h) && readWholeInt(s.substr(14, 2), n) &&
        readWholeInt(s.substr(17, 2), sec) && isValidTime(h, n, sec)) {
        const double time = timeFraction(h, n, sec);
        result = result < 0 ? result - time : result + time;
    }
    return result;
}

double ParseDateTimeByFormat(std::string_view Text, std::string_view Format, double Default)
{
    if (Text.empty() || Format.empty())
        return Default;
    // Collapses each run of one field letter to a single letter, so "dd.mm.yyyy hh:nn" gives
    // "dmyhn". Other characters, upper case included, only separate fields.
    std::string letters;
    for (char c : Format) {
        const bool field = c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 'n' || c == 's';
        if (field && (letters.empty() || letters.back() != c))
            letters += c;
    }
    std::vector<std::string_view> groups;
    // Each maximal run of digits in Text is one group. "31.01.2024 13:45" yields 31, 01, 2024, 13
    // and 45, matched to the letters by position.
    for (size_t i = 0; i < Text.size();) {
        if (!IsAsciiDigit(Text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < Text.size() && IsAsciiDigit(Text[j]))
            ++j;
        groups.push_back(Text.substr(i, j - i));
        i = j;
    }
    if (groups.size() != letters.size())
        return Default;
    // Fields the format leaves out stay 0. That is fine for the time, but a missing y, m or d
    // fails validation and returns Default.
    DateFields f;
    for (size_t i = 0; i < letters.size(); ++i) {
        // No field takes more than four digits; a longer group can only be invalid.
        std::string_view g = groups[i];
        while (g.size() > 1 && g.front() == '0')
            g.remove_prefix(1);
        // More than nine significant digits become 1e9, which no field accepts. Long groups
        // therefore fail without overflowing digitsValue.
        const int64_t v = g.size() > 9 ? 1000000000 : digitsValue(g);
        switch (letters[i]) {
        case 'y':
            f.Year = v;
            break;
        case 'm':
            f.Month = v;
            break;
        case 'd':
            f.Day = v;
            break;
        case 'h':
            f.Hour = v;
            break;
        case 'n':
            f.Minute = v;
            break;
        default:
            f.Second = v;
            break;
        }
    }
    double result = Default;
    composeIfValid(f, result);
    return result;
}

bool IsValidIsoDate(std::string_view Text, std::string_view Separator)
{
    if (Text.size() != 10 || Separator.size() != 1)
        return false;
    // "2024-02-29" with "-" is valid, while "2023-02-29" fails in isValidDate.
    if (Text[4] != Separator[0] || Text[7] != Separator[0])
        return false;
    const std::string_view y = Text.substr(0, 4), m = Text.substr(5, 2), d = Text.substr(8, 2);
    if (!allDigits(y) || !allDigits(m) || !allDigits(d))
        return false;
    return isValidDate(digitsValue(y), digitsValue(m), digitsValue(d));
}

int32_t DurationTextToSeconds(std::string_view Text, std::string_view Separator)
{
    TStrArray parts;
    // Parts count from the right as seconds, minutes and hours, so "1:02:05" gives 5 + 2 * 60 +
    // 3600 = 3725. More than three parts give 0, and a part that does not read as an integer adds
    // nothing.
    Explode(parts, std::string(Separator), std::string(TrimmedView(Text)));
    if (parts.size() > 3)
        return 0;
    static const int64_t kFactors[3] = {1, 60, 3600};
    int64_t total = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        int64_t v = 0;
        if (readWholeInt(parts[parts.size() - 1 - k], v))
            total += v * kFactors[k];
    }
    // Hours near the 32-bit limit overflow the result; stop at the limit instead of wrapping.
    if (total > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (total < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(total);
}

std::string FormatDuration(std::string_view Format, double Seconds)
{
    if (Format.empty())
        return {};
    // NaN gives t = 0 and infinities give the int64 limits, each with fraction 0.
    const int64_t t = truncToInt64(Seconds);
    const double f = std::isfinite(Seconds) ? Seconds - static_cast<double>(t) : 0;
    bool known = false;
    std::string named = namedDuration(Format, Seconds, t, f, known);
    if (known)
        return named;
    return patternDuration(Format, t, f);
}

std::string FormatSecondsHMS(int64_t Seconds, std::string_view Separator)
{
    // Hours are not wrapped at 24, so 90000 s gives "25:00:00" with ":".
    const int64_t r = Seconds % 3600;
    std::string out = padded(Seconds / 3600, 2);
    out += Separator;
    out += padded(r / 60, 2);
    out += Separator;
    out += padded(r % 60, 2);
    return out;
}

std::string FormatSecondsHMSShort(int64_t Seconds, std::string_view Separator)
{
    // Below one hour only minutes and seconds are written, so 125 s gives "02:05".
    if (Seconds / 3600 > 0)
        return FormatSecondsHMS(Seconds, Separator);
    const int64_t r = Seconds % 3600;
    std::string out = padded(r / 60, 2);
    out += Separator;
    out += padded(r % 60, 2);
    return out;
}

} // namespace zarnic
