/*
 * Tests the date and duration helpers: expanding %…% date placeholders for a given moment, writing
 * and reading 14-digit time stamps, parsing ISO texts and texts laid out by a letter pattern,
 * validating ISO dates, and converting durations between text and seconds. A date is a double
 * counting days since 30 December 1899, with the time of day as the fraction, and most
 * expectations are built from one fixed sample moment. Tests that depend on the process-wide
 * RegionalSettings use a fixture that saves those settings before each test and restores them
 * after it. This way a test that changes the time separator cannot affect the tests that follow.
 */
#include "base/QRLBasic.h"
#include "base/RegionalSettings.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// 7 March 2024, 09:05:04 as days since 30 December 1899.
constexpr double kMarch7 = 45358.0;
// Adds 9 h 5 min 4 s as a fraction of a day: 32704 / 86400.
const double kSample = kMarch7 + (9 * 3600 + 5 * 60 + 4) / 86400.0;
// Default passed to the readers and expected back whenever they reject a text.
constexpr double kDefault = -12345.0;

// Keeps the process-wide regional settings as they were before each test.
class RegionalFixture : public ::testing::Test
{
protected:
    // Saves first, then sets ":" so that the colon placeholder forms expand the same way whatever
    // the machine's settings are.
    void SetUp() override
    {
        m_saved = RegionalSettings();
        RegionalSettings().TimeSeparator = ":";
    }
    // Copying the saved settings back undoes any change made in the test body.
    void TearDown() override { RegionalSettings() = m_saved; }

private:
    TRegionalSettings m_saved;
};

// ---- ExpandDatePlaceholders ----

struct PlaceholderRow
{
    const char *Tag;
    const char *Text;
    // When set, expansion runs in file-name mode, where the colon time forms are left unexpanded.
    bool ForFileName;
    const char *Expected;
};

class PlaceholderTable : public RegionalFixture,
                         public ::testing::WithParamInterface<PlaceholderRow>
{
};

// The returning variant and the in-place variant have to produce the same text.
TEST_P(PlaceholderTable, ExpandsOnFixedDate)
{
    const PlaceholderRow &row = GetParam();
    EXPECT_EQ(ExpandDatePlaceholders(row.Text, row.ForFileName, kSample), row.Expected);
    std::string inPlace = row.Text;
    ExpandDatePlaceholdersIn(inPlace, row.ForFileName, kSample);
    EXPECT_EQ(inPlace, row.Expected);
}

// Names match regardless of case, and JJ/JJJJ and T/TT are alternative year and day names. Doubled
// letters pad to two digits; single letters do not. DATE and TIME always use dashes. Month names
// are replaced before day names, so in "%DD%MM%" the name %MM% takes the shared percent mark and
// "%DD" is left unmatched; the same happens to D in "%M%D%". Unknown names, five Ys and text
// without percent marks are left unchanged.
const PlaceholderRow kPlaceholderRows[] = {
    {"JJ", "%JJ%", false, "24"},
    {"YY", "%YY%", false, "24"},
    {"JJJJ", "%JJJJ%", false, "2024"},
    {"YYYY", "%YYYY%", false, "2024"},
    {"MM", "%MM%", false, "03"},
    {"M", "%M%", false, "3"},
    {"TT", "%TT%", false, "07"},
    {"T", "%T%", false, "7"},
    {"DD", "%DD%", false, "07"},
    {"D", "%D%", false, "7"},
    {"HH", "%HH%", false, "09"},
    {"H", "%H%", false, "9"},
    {"II", "%II%", false, "05"},
    {"I", "%I%", false, "5"},
    {"SS", "%SS%", false, "04"},
    {"S", "%S%", false, "4"},
    {"DATE", "%DATE%", false, "2024-03-07"},
    {"TIME", "%TIME%", false, "09-05-04"},
    {"DDdotMMdotYYYY", "%DD.MM.YYYY%", false, "07.03.2024"},
    {"YYYYdashMMdashDD", "%YYYY-MM-DD%", false, "2024-03-07"},
    {"HHdashMMdashSS", "%HH-MM-SS%", false, "09-05-04"},
    {"HHdashMM", "%HH-MM%", false, "09-05"},
    {"HHcolonMMcolonSS", "%HH:MM:SS%", false, "09:05:04"},
    {"HHcolonMM", "%HH:MM%", false, "09:05"},
    {"FileNameKeepsColonForms", "%HH:MM:SS% %HH:MM%", true, "%HH:MM:SS% %HH:MM%"},
    {"FileNameStillDashForms", "%HH:MM% %HH-MM%", true, "%HH:MM% 09-05"},
    {"BothFormsOutsideFileNames", "%HH:MM% %HH-MM%", false, "09:05 09-05"},
    {"LowerCase", "backup_%yyyy%-%mm%-%dd%", false, "backup_2024-03-07"},
    {"MixedCase", "%Date%", false, "2024-03-07"},
    {"GermanMixed", "%jjjj%%tT%", false, "202407"},
    {"NoPercent", "YYYY MM DD", false, "YYYY MM DD"},
    {"FiveYs", "%YYYYY%", false, "%YYYYY%"},
    {"SharedPercentMonthFirst", "%DD%MM%", false, "%DD03"},
    {"EveryOccurrence", "%M%/%m%/%M%", false, "3/3/3"},
    {"TextAroundKept", "Ab %d% cD", false, "Ab 7 cD"},
    {"Unknown", "%X% 100%", false, "%X% 100%"},
    {"Empty", "", false, ""},
    {"NonAsciiAround", "ıı_%d%_é", false, "ıı_7_é"},
    // A name counts when it stands in the text in ASCII letters; its replacement then also
    // takes the forms whose upper case is the name.
    {"LongSWithAsciiForm", "%ſ% %S%", false, "4 4"},
    {"LongSAlone", "%ſ%", false, "%ſ%"},
    {"EarlierNameTakesSharedMark", "%M%D%", false, "3D%"},
};

INSTANTIATE_TEST_SUITE_P(Dates, PlaceholderTable, ::testing::ValuesIn(kPlaceholderRows),
                         [](const auto &info) { return std::string(info.param.Tag); });

// The colon forms follow the regional time separator, but TIME keeps its dashes.
TEST_F(RegionalFixture, PlaceholdersUseRegionalTimeSeparator)
{
    RegionalSettings().TimeSeparator = ".";
    EXPECT_EQ(ExpandDatePlaceholders("%HH:MM:SS%|%HH:MM%|%TIME%", false, kSample),
              "09.05.04|09.05|09-05-04");
}

TEST_F(RegionalFixture, PlaceholdersOnOtherDates)
{
    // Year 1 and the last second of a leap day, with single-digit fields unpadded.
    const double leapDayEnd = 45351.0 + 86399 / 86400.0; // 29 February 2024 23:59:59
    EXPECT_EQ(ExpandDatePlaceholders("%DATE% %H%:%I%:%S% %D%.%M%.%YY%", false, leapDayEnd),
              "2024-02-29 23:59:59 29.2.24");
    // Day -693593 is 1 January of year 1, and its two-digit year is written "01".
    EXPECT_EQ(ExpandDatePlaceholders("%YYYY%-%MM%-%DD% %YY%", false, -693593.0), "0001-01-01 01");
    // Before the epoch the time still counts forward from midnight.
    EXPECT_EQ(ExpandDatePlaceholders("%DATE% %TIME%", false, -1.25), "1899-12-29 06-00-00");
    EXPECT_EQ(ExpandDatePlaceholders("%DATE% %TIME%", false, 0), "1899-12-30 00-00-00");
}

// ---- Time stamps ----

TEST(DateStamps, WriteAndReadBack)
{
    // Stamps are written as yyyymmddhhnnss, and day 0 is the epoch at midnight.
    EXPECT_EQ(DateTimeToStamp(kSample), "20240307090504");
    EXPECT_EQ(DateTimeToStamp(0), "18991230000000");
    EXPECT_DOUBLE_EQ(StampToDateTime("20240307090504", kDefault), kSample);
    // Less than half a millisecond before midnight rounds to midnight.
    EXPECT_EQ(DateTimeToStamp(kMarch7 + 86399.9996 / 86400.0), "20240308000000");
    // Each stamp has to survive being read and written back unchanged, including year 1, the last
    // second of 9999, a time before the epoch and a leap day.
    for (const char *stamp : {"00010101000000", "99991231235959", "18991229180000",
                              "18000101120030", "20240229120000"}) {
        SCOPED_TRACE(stamp);
        EXPECT_EQ(DateTimeToStamp(StampToDateTime(stamp, kDefault)), stamp);
    }
}

struct StampRow
{
    const char *Tag;
    const char *Stamp;
    double Expected;
};

class StampTable : public ::testing::TestWithParam<StampRow>
{
};

TEST_P(StampTable, Reads)
{
    EXPECT_DOUBLE_EQ(StampToDateTime(GetParam().Stamp, kDefault), GetParam().Expected);
}

// Eight or thirteen digits are accepted, with the missing fields read as zero. Fifteen digits,
// separators, blanks, impossible dates, hour 24, minute 60, second 60 and year zero all return the
// default. 29 February 2024 lies seven days before 7 March.
const StampRow kStampRows[] = {
    {"Full", "20240307090504", kSample},
    {"ThirteenDigits", "2024030709050", kMarch7 + (9 * 3600 + 5 * 60) / 86400.0},
    {"DateOnly", "20240307", kMarch7},
    {"FifteenDigits", "202403070905040", kDefault},
    {"IsoText", "2024-03-07", kDefault},
    {"Empty", "", kDefault},
    {"ThirtiethFebruary", "20240230000000", kDefault},
    {"LeapDay", "20240229", kMarch7 - 7},
    {"NoLeapDay", "20230229", kDefault},
    {"Hour24", "20240307240000", kDefault},
    {"Minute60", "20240307006000", kDefault},
    {"Second60", "20240307000060", kDefault},
    {"YearZero", "00000101", kDefault},
    {"SpaceInside", "2024 307090504", kDefault},
};

INSTANTIATE_TEST_SUITE_P(Dates, StampTable, ::testing::ValuesIn(kStampRows),
                         [](const auto &info) { return std::string(info.param.Tag); });

// The digits are only regrouped, not validated. A shorter text is padded with zeros, while more
// than 14 characters or a non-digit gives an empty result.
TEST(DateStamps, DisplayTextTakesDigitsUnchecked)
{
    EXPECT_EQ(StampToDisplayText("20240307090504"), "2024-03-07 09:05:04");
    EXPECT_EQ(StampToDisplayText("20240230000000"), "2024-02-30 00:00:00");
    EXPECT_EQ(StampToDisplayText("20241399999999"), "2024-13-99 99:99:99");
    EXPECT_EQ(StampToDisplayText("20240307"), "2024-03-07 00:00:00");
    EXPECT_EQ(StampToDisplayText(""), "0000-00-00 00:00:00");
    EXPECT_EQ(StampToDisplayText("202403070905041"), "");
    EXPECT_EQ(StampToDisplayText("2024-03-07"), "");
}

// ---- ISO dates and dates by pattern ----

TEST(DateParsing, IsoDateTime)
{
    const double time = (9 * 3600 + 5 * 60 + 4) / 86400.0;
    EXPECT_DOUBLE_EQ(ParseIsoDateTime(" 2024-03-07 "), kMarch7);
    EXPECT_DOUBLE_EQ(ParseIsoDateTime("2024-03-07 09:05:04"), kMarch7 + time);
    EXPECT_DOUBLE_EQ(ParseIsoDateTime("2024-03-07T09:05:04"), kMarch7 + time);
    EXPECT_DOUBLE_EQ(ParseIsoDateTime("2024-03-07T09:05:04Z"), kMarch7);
    EXPECT_DOUBLE_EQ(ParseIsoDateTime("2024-03-07 09:05"), kMarch7);
    EXPECT_DOUBLE_EQ(ParseIsoDateTime("0000-00-00 12:00:00"), 0.5);
    EXPECT_DOUBLE_EQ(ParseIsoDateTime("2024-03-07 24:00:00"), kMarch7);
    EXPECT_DOUBLE_EQ(ParseIsoDateTime("2024/03/07"), kMarch7); // separators are not looked at
    EXPECT_DOUBLE_EQ(ParseIsoDateTime("2024-02-30"), 0);
    EXPECT_DOUBLE_EQ(ParseIsoDateTime("2024-3-7"), 0);
    EXPECT_DOUBLE_EQ(ParseIsoDateTime("abcd-03-07 12:00:00"), 0);
    EXPECT_DOUBLE_EQ(ParseIsoDateTime(""), 0);
}

// Only the lower-case letters d, m, y, h, n and s are fields, and each takes the next digit group
// of the text. So "m" is always the month: "hh:mm" on "09:05" sets the hour and month but no day
// or year, and fails. A text with more digit groups than the format has fields fails, as do a day
// the month lacks and an overlong year. Leading zeros in the year are accepted.
TEST(DateParsing, ByFormat)
{
    const double time = (9 * 3600 + 5 * 60 + 4) / 86400.0;
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("07.03.2024 09:05:04", "dd.mm.yyyy hh:nn:ss", kDefault),
                     kMarch7 + time);
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("07.03.2024 09:05:04", "dd.mm.yyyy", kDefault),
                     kDefault);
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("09:05", "hh:mm", kDefault), kDefault);
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("2024/3/7", "yyyy/m/d", kDefault), kMarch7);
    // "n" is the minute wherever it stands.
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("5 2024 3 7", "n yyyy m d", kDefault),
                     kMarch7 + 300 / 86400.0);
    // yyyy-yy collects one letter only, so one digit group.
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("x2024x", "yyyy-yy", kDefault), kDefault);
    // A letter that comes back takes the later group; upper-case letters are ignored.
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("1 3 2024 7", "d m y d", kDefault), kMarch7);
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("07.03.2024", "DD.mm.yyyy", kDefault), kDefault);
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("", "yyyy", kDefault), kDefault);
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("2024", "", kDefault), kDefault);
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("31.02.2024", "dd.mm.yyyy", kDefault), kDefault);
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("07.03.99999999999999999999", "dd.mm.yyyy", kDefault),
                     kDefault);
    EXPECT_DOUBLE_EQ(ParseDateTimeByFormat("07.03.002024", "dd.mm.yyyy", kDefault), kMarch7);
}

struct IsoDateRow
{
    const char *Tag;
    const char *Text;
    const char *Separator;
    bool Expected;
};

class IsoDateTable : public ::testing::TestWithParam<IsoDateRow>
{
};

TEST_P(IsoDateTable, Validates)
{
    EXPECT_EQ(IsValidIsoDate(GetParam().Text, GetParam().Separator), GetParam().Expected);
}

// The text must be exactly ten characters: yyyy, separator, mm, separator, dd, where the separator
// is one matching character. Gregorian leap rules apply (1900 has no 29 February, 2000 does). A
// sign, month 13 and year zero are rejected.
const IsoDateRow kIsoDateRows[] = {
    {"Dash", "2024-03-07", "-", true},
    {"WrongSeparator", "2024-03-07", "/", false},
    {"Slash", "2024/03/07", "/", true},
    {"LeapDay", "2024-02-29", "-", true},
    {"NoLeapDay", "2023-02-29", "-", false},
    {"Century", "1900-02-29", "-", false},
    {"FourHundred", "2000-02-29", "-", true},
    {"NineChars", "2024-3-07", "-", false},
    {"LongSeparator", "2024-03-07", "--", false},
    {"EmptySeparator", "2024-03-07", "", false},
    {"SignInYear", "+024-03-07", "-", false},
    {"Month13", "2024-13-01", "-", false},
    {"YearZero", "0000-01-01", "-", false},
};

INSTANTIATE_TEST_SUITE_P(Dates, IsoDateTable, ::testing::ValuesIn(kIsoDateRows),
                         [](const auto &info) { return std::string(info.param.Tag); });

// ---- Durations ----

TEST(Durations, TextToSeconds)
{
    EXPECT_EQ(DurationTextToSeconds("1:02:03", ":"), 3723);
    EXPECT_EQ(DurationTextToSeconds("02:03", ":"), 123);
    EXPECT_EQ(DurationTextToSeconds("45", ":"), 45);
    EXPECT_EQ(DurationTextToSeconds("1:2:3:4", ":"), 0);
    EXPECT_EQ(DurationTextToSeconds("x:30", ":"), 30);
    EXPECT_EQ(DurationTextToSeconds("2:x:30", ":"), 7230);
    EXPECT_EQ(DurationTextToSeconds("", ":"), 0);
    EXPECT_EQ(DurationTextToSeconds(" \t1:00\r\n", ":"), 60);
    EXPECT_EQ(DurationTextToSeconds("1::", ":"), 3600);
    EXPECT_EQ(DurationTextToSeconds("1 h 2", " h "), 62);
    EXPECT_EQ(DurationTextToSeconds("1.30", "."), 90);
    EXPECT_EQ(DurationTextToSeconds("-1:30", ":"), -30);
    EXPECT_EQ(DurationTextToSeconds("$10", ":"), 16);
    // Far too many hours stop at the largest result instead of wrapping.
    EXPECT_EQ(DurationTextToSeconds("2000000000:00:00", ":"), std::numeric_limits<int32_t>::max());
}

// One FormatDuration case. Named formats are matched exactly. Their leading field takes the whole
// remainder (62 minutes in 3725.5 s). v is milliseconds, and anything smaller is cut off (1.9999 s
// gives 999). "H:mm:ss" drops zero hours and keeps padded minutes ("01:05"); "H:Mm:ss" drops them
// and leaves the minutes unpadded ("1:05").
struct DurationRow
{
    const char *Tag;
    const char *Format;
    double Seconds;
    const char *Expected;
};

class DurationTable : public ::testing::TestWithParam<DurationRow>
{
};

// A field written in mixed case, such as "Mm", is printed unpadded and is kept even at zero
// ("0:05").
TEST_P(DurationTable, Formats)
{
    EXPECT_EQ(FormatDuration(GetParam().Format, GetParam().Seconds), GetParam().Expected);
}

// In general patterns the largest field present absorbs the larger units (26:03 when there is no
// day field), and v holds whatever the smallest field leaves (5.5 s becomes "5500" when there is
// no s field). Pattern milliseconds round half to even: 1.0625 s is 1062.5 ms and becomes 1062,
// while 2.1875 s becomes 2188. An upper-case field at the start is written unpadded; when it is
// zero it is dropped together with the text up to the next field. After text it keeps its width.
// Quoted text and non-field letters are copied, and a lone trailing quote disappears.
const DurationRow kDurationRows[] = {
    // Named formats on 1 h 2 min 5.5 s.
    {"v", "v", 3725.5, "3725500"},
    {"s", "s", 3725.5, "3725"},
    {"mm_ss_vvv", "mm:ss:vvv", 3725.5, "62:05:500"},
    {"mm_ss", "mm:ss", 3725.5, "62:05"},
    {"m_ss_vvv", "m:ss:vvv", 3725.5, "62:05:500"},
    {"m_ss", "m:ss", 3725.5, "62:05"},
    {"m", "m", 3725.5, "62"},
    {"hh_mm_ss", "hh:mm:ss", 3725.5, "01:02:05"},
    {"h_mm_ss", "h:mm:ss", 3725.5, "1:02:05"},
    {"h_mm", "h:mm", 3725.5, "1:02"},
    {"Hmmss", "H:mm:ss", 3725.5, "1:02:05"},
    {"HMmss", "H:Mm:ss", 3725.5, "1:02:05"},
    // Short durations.
    {"Hmmss_65", "H:mm:ss", 65, "01:05"},
    {"HMmss_65", "H:Mm:ss", 65, "1:05"},
    {"mm_ss_5", "mm:ss", 5, "00:05"},
    {"m_ss_vvv_small", "m:ss:vvv", 0.25, "0:00:250"},
    {"mm_ss_vvv_truncates", "mm:ss:vvv", 1.9999, "00:01:999"},
    {"v_truncates", "v", 0.0019, "1"},
    {"hh_mm_ss_long", "hh:mm:ss", 360000, "100:00:00"},
    {"HMmss_hours", "H:Mm:ss", 36000, "10:00:00"},
    // Named formats are exact and case-sensitive; "S" is a pattern.
    {"UpperS", "S", 3725.5, "3725"},
    {"UpperSZero", "S", 0.4, ""},
    // General patterns.
    {"PatternLeadHours", "HH:mm:ss", 18429, "5:07:09"},
    {"PatternDropsZeroHours", "HH:mm:ss", 429, "07:09"},
    {"PatternDays", "d'd hh:mm", 93780, "1d 02:03"},
    {"PatternQuoted", "m'm s's", 125, "2m 5s"},
    {"PatternHoursPast23", "hh:mm", 93780, "26:03"},
    {"PatternMinutesPastHour", "mm.ss", 3725, "62.05"},
    {"PatternNoSeconds", "m:vvvv", 125.5, "2:5500"},
    {"PatternMillisHalfEvenDown", "s.vvv", 1.0625, "1.062"},
    {"PatternMillisHalfEvenUp", "s.vvv", 2.1875, "2.188"},
    {"PatternMillisRounds", "s.vvv", 2.0126, "2.013"},
    {"PatternMixedCaseWidth", "Mm:ss", 65, "1:05"},
    {"PatternMixedCaseZero", "Mm:ss", 5, "0:05"},
    {"PatternUpperAfterText", "x MM", 5 * 60, "x 05"},
    {"PatternZeroDaysDropsText", "D'd H'h m'm", 3720, "1h 2m"},
    {"NoFieldLetters", "a'bc'x", 99, "abcx"},
    {"QuotedFieldLetter", "'h'i", 99, "hi"},
    {"TrailingQuote", "ss'", 7, "07"},
    {"Empty", "", 3725.5, ""},
};

INSTANTIATE_TEST_SUITE_P(Dates, DurationTable, ::testing::ValuesIn(kDurationRows),
                         [](const auto &info) { return std::string(info.param.Tag); });

// NaN becomes 0 seconds and +infinity becomes the largest int64. The other extreme inputs still
// have to produce some text.
TEST(Durations, OddSecondsStayBounded)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatDuration("s", nan), "0");
    EXPECT_EQ(FormatDuration("s", inf), "9223372036854775807");
    EXPECT_FALSE(FormatDuration("d hh:mm:ss.vvv", -inf).empty());
    EXPECT_FALSE(FormatDuration("hh:mm:ss", 1e300).empty());
}

// Hours are not limited to 24. The Short variant leaves out the hours below 3600 s and writes all
// three parts from 3600 s on.
TEST(Durations, SecondsHMS)
{
    EXPECT_EQ(FormatSecondsHMS(3723, ":"), "01:02:03");
    EXPECT_EQ(FormatSecondsHMS(0, ":"), "00:00:00");
    EXPECT_EQ(FormatSecondsHMS(360000, ":"), "100:00:00");
    EXPECT_EQ(FormatSecondsHMS(59, " - "), "00 - 00 - 59");
    EXPECT_EQ(FormatSecondsHMSShort(59, ":"), "00:59");
    EXPECT_EQ(FormatSecondsHMSShort(3599, ":"), "59:59");
    EXPECT_EQ(FormatSecondsHMSShort(3600, ":"), "01:00:00");
    EXPECT_EQ(FormatSecondsHMSShort(3661, "."), "01.01.01");
}

} // namespace
} // namespace zarnic
