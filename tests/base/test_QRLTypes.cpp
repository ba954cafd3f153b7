/*
 * Checks that the font style and sorting order enums convert to text and to integers and back, and
 * what each conversion returns for input it does not recognize.
 */
#include "base/QRLTypes.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

TEST(QRLTypes, FontStyleTextsAndFallbacks)
{
    const TFontStyleType all[] = {fstRegular, fstBold, fstItalic, fstBoldItalic};
    for (TFontStyleType t : all) {
        EXPECT_EQ(StrToFontStyleType(FontStyleTypeToStr(t)), t);
        EXPECT_EQ(IntToFontStyleType(static_cast<int32_t>(t)), t);
    }
    EXPECT_EQ(FontStyleTypeToStr(fstBoldItalic), "bold-italic");
    // Text matching is case sensitive, so "Bold" is unknown and falls back to fstRegular.
    EXPECT_EQ(StrToFontStyleType("Bold"), fstRegular);
    // Integers outside the four styles come back as the value -1, not as any of the styles.
    EXPECT_EQ(static_cast<int32_t>(IntToFontStyleType(4)), -1);
    EXPECT_EQ(static_cast<int32_t>(IntToFontStyleType(-1)), -1);
}

TEST(QRLTypes, SortingOrderTextsAndFallbacks)
{
    const TSortingOrderType all[] = {soKeep, soAscending, soDescending};
    for (TSortingOrderType t : all)
        EXPECT_EQ(StrToSortingOrderType(SortingOrderTypeToStr(t), soKeep), t);
    EXPECT_EQ(SortingOrderTypeToStr(soDescending), "desc");
    // An unknown text returns the default passed in. Case differences and a trailing space both
    // make a text unknown.
    EXPECT_EQ(StrToSortingOrderType("Asc", soDescending), soDescending);
    EXPECT_EQ(StrToSortingOrderType("asc ", soKeep), soKeep);
    EXPECT_EQ(IntToSortingOrderType(0), soKeep);
    EXPECT_EQ(IntToSortingOrderType(2), soDescending);
    EXPECT_EQ(IntToSortingOrderType(1), soAscending);
    // Only 0 and 2 map to soKeep and soDescending. Every other integer shown, including -1 and 3,
    // maps to soAscending.
    EXPECT_EQ(IntToSortingOrderType(-1), soAscending);
    EXPECT_EQ(IntToSortingOrderType(3), soAscending);
}

} // namespace
} // namespace zarnic
