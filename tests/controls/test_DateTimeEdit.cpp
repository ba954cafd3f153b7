/*
 * Tests the helpers that build a display format and edit mask from short-date and long-time
 * patterns and that convert between Qt locale formats and field letters. It also tests
 * TDateTimeEdit's stamp setter and getter and when its two callbacks fire. The layout and
 * Qt-format cases are parameter rows, and each row's tag names its test. Stamps are 14 digits in
 * the order year, month, day, hour, minute, second.
 */
#include "controls/DateTimeEdit.h"

#include "base/QRLBasic.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

struct LayoutCase
{
    const char *tag;
    std::string shortDate;
    std::string longTime;
    std::string display;
    std::string mask;
};

class DateTimeEditLayouts : public ::testing::TestWithParam<LayoutCase>
{
};

struct QtFormatCase
{
    const char *tag;
    QString qtFormat;
    std::string fields;
};

class DateTimeEditQtFormats : public ::testing::TestWithParam<QtFormatCase>
{
};

} // namespace

TEST_P(DateTimeEditLayouts, WidensFieldsAndBuildsMask)
{
    // From the rows: "d/m/yy" with "h:n:s" widens every field to two digits and the year to four,
    // giving "dd/mm/yyyy hh:nn:ss". Its mask "!99/99/9999 99:99:99;1;_" has a 9 for each digit and
    // keeps the separators. An empty date leaves a leading blank, " hh:nn", and a mask for the
    // time only.
    const TDateTimeEditLayout layout =
        DateTimeEditLayout(GetParam().shortDate, GetParam().longTime);
    EXPECT_EQ(layout.DisplayFormat, GetParam().display);
    EXPECT_EQ(layout.EditMask, GetParam().mask);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DateTimeEditLayouts,
    ::testing::Values(LayoutCase{"DayFirst", "dd.mm.yyyy", "hh:nn:ss", "dd.mm.yyyy hh:nn:ss",
                                 "!99.99.9999 99:99:99;1;_"},
                      LayoutCase{"ShortFields", "d/m/yy", "h:n:s", "dd/mm/yyyy hh:nn:ss",
                                 "!99/99/9999 99:99:99;1;_"},
                      LayoutCase{"UpperCase", "M/D/Y", "H:NN:SS", "mm/dd/yyyy hh:nn:ss",
                                 "!99/99/9999 99:99:99;1;_"},
                      LayoutCase{"YearFirst", "yyyy-mm-dd", "hh:nn:ss", "yyyy-mm-dd hh:nn:ss",
                                 "!9999-99-99 99:99:99;1;_"},
                      LayoutCase{"LeadingBlank", "", "hh:nn", " hh:nn", "!99:99;1;_"}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST_P(DateTimeEditQtFormats, TurnsLocaleFormatIntoFieldLetters)
{
    // From the rows: M, MMM and MMMM all become month letters "m"/"mm". Qt minutes "mm" become
    // "nn" and "HH" becomes "hh". Weekday, AM/PM, time zone and fractions are dropped. Quoted
    // words vanish but leave their spaces behind, so "d 'de' MMMM" gives "d  mm", while a quoted
    // "/" is kept.
    EXPECT_EQ(DateTimeFieldFormatFromQt(GetParam().qtFormat), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DateTimeEditQtFormats,
    ::testing::Values(QtFormatCase{"German", "dd.MM.yy", "dd.mm.yy"},
                      QtFormatCase{"GermanTime", "HH:mm:ss t", "hh:nn:ss"},
                      QtFormatCase{"AmericanDate", "M/d/yy", "m/d/yy"},
                      QtFormatCase{"AmericanTime", "h:mm:ss AP t", "h:nn:ss"},
                      QtFormatCase{"MonthName", "d MMM yyyy", "d mm yyyy"},
                      QtFormatCase{"WeekdayDropped", "dddd, d. MMMM yyyy", "d. mm yyyy"},
                      QtFormatCase{"Fraction", "HH:mm:ss.zzz", "hh:nn:ss"},
                      QtFormatCase{"QuotedWords", "d 'de' MMMM 'de' yyyy", "d  mm  yyyy"},
                      QtFormatCase{"QuotedSign", "yyyy'/'MM'/'dd", "yyyy/mm/dd"}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST(DateTimeEdit, QtFormatOfDisplayFormat)
{
    // This is the reverse mapping: month "mm" becomes "MM", hour "hh" becomes "HH", and minute
    // "nn" becomes "mm".
    EXPECT_EQ(QtFormatFromDisplayFormat("dd.mm.yyyy hh:nn:ss"), "dd.MM.yyyy HH:mm:ss");
    EXPECT_EQ(QtFormatFromDisplayFormat("yyyy-mm-dd hh:nn"), "yyyy-MM-dd HH:mm");
}

TEST(DateTimeEdit, StampsRoundTripAndBadStampsKeepTheValue)
{
    TDateTimeEdit edit;
    int changes = 0;
    edit.OnChange = [&](QObject *) { ++changes; };
    edit.OnDateTimeChange = [&](QObject *, double) { ++changes; };
    edit.SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20261212184842");
    EXPECT_EQ(edit.DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20261212184842");
    EXPECT_EQ(edit.DateTime(), StampToDateTime("20261212184842", 0));
    EXPECT_EQ(edit.dateTime().toString("yyyyMMddHHmmss"), "20261212184842");
    // These stamps are rejected in turn: month 13, sixteen digits, a letter, and 30 February. Each
    // one leaves the earlier value in place.
    for (const char *bad : {"20261312000000", "2026121218484200", "2026x212184842", "20260230"})
        edit.SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(bad);
    EXPECT_EQ(edit.DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20261212184842");
    // A short stamp is right-padded with zeros, so "202601" becomes day 00 and is rejected, while
    // "2026010215" becomes "20260102150000" and is taken.
    edit.SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("202601");
    EXPECT_EQ(edit.DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20261212184842")
        << "padded, day 00 is no date";
    edit.SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("2026010215");
    EXPECT_EQ(edit.DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20260102150000");
    // Both callbacks increment the same counter, so zero shows that setting a value from code
    // triggers neither of them.
    EXPECT_EQ(changes, 0) << "setting fires nothing";
}

TEST(DateTimeEdit, TypingChangesValueAndEditingDoneReportsOnce)
{
    TDateTimeEdit edit;
    edit.setDisplayFormat("dd.MM.yyyy HH:mm:ss");
    edit.SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20260102030405");
    std::vector<double> reported;
    int changes = 0;
    edit.OnChange = [&](QObject *) { ++changes; };
    edit.OnDateTimeChange = [&](QObject *ASender, double AValue) {
        EXPECT_EQ(ASender, &edit);
        reported.push_back(AValue);
    };
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    // With the year section current, one Up key turns 2026 into 2027 and leaves the other fields
    // unchanged.
    edit.setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20270102030405");
    EXPECT_GT(changes, 0);
    // OnChange fires while the user is typing, and OnDateTimeChange waits for the end of editing.
    EXPECT_TRUE(reported.empty()) << "only the end of editing reports";
    QTest::keyClick(&edit, Qt::Key_Return);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(DateTimeToStamp(reported[0]), "20270102030405");
    // A Return with no change since the last report adds nothing.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(reported.size(), 1u) << "no second report without a change";
}
