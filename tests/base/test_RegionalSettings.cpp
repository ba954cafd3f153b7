/*
 * Checks that under a German locale the regional settings use a comma as the decimal separator and
 * a point between thousands, and that FormatByteSize uses them. Parsing with StrToFloatDefEx and
 * the C library's printf still read and write a point.
 */
#include "../common/GermanLocale.h"

#include "base/QRLBasic.h"
#include "base/RegionalSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zarnic {
namespace {

TEST(RegionalSettings, LoadedFromAGermanLocale)
{
    // The test is skipped on systems where no German locale is installed.
    SKIP_WITHOUT_GERMAN_LOCALE();
    zarnic::testing::GermanLocale german;
    EXPECT_EQ(RegionalSettings().DecimalSeparator, ",");
    EXPECT_EQ(RegionalSettings().ThousandSeparator, ".");
    EXPECT_EQ(RegionalSettings().TimeSeparator, ":");
    // 1536 bytes divided by 1024 gives 1.5 KB, shown with one decimal and the German comma.
    EXPECT_EQ(FormatByteSize(1536, sizeTypeKB, 1, true, false), "1,5 KB");
    EXPECT_EQ(FormatByteSize(1234567, sizeTypeByte, 0, false, true), "1.234.567");
    EXPECT_EQ(StrToFloatDefEx("1.5", false, 0), 1.5L);
    // The C library keeps reading and writing numbers with a point.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1.5");
}

} // namespace
} // namespace zarnic
