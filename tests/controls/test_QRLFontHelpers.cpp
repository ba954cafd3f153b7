/*
 * Tests how the monospace font is chosen from a list of installed families and how a point size is
 * found for a wanted text height. The list cases show a fixed candidate order, whole-name
 * case-sensitive matching and a default when nothing matches; later tests read the real font
 * database and measure real fonts.
 */
#include "controls/QRLFontHelpers.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <ostream>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

struct FontListCase
{
    const char *Tag;
    TStrArray Installed;
    std::string Expected; // kNulText: the default comes back
};

void PrintTo(const FontListCase &c, std::ostream *os)
{
    *os << c.Tag;
}

// The candidate order, not the installed list's order, decides: classic names come before DejaVu,
// and DejaVu before Noto.
const FontListCase kFontListCases[] = {
    {"NoneInstalled", {"Arial", "Times New Roman"}, kNulText},
    {"EmptyList", {}, kNulText},
    {"CandidateOrderWins", {"Courier New", "Arial", "Consolas"}, "Consolas"},
    {"FirstNameOfTheList", {"Menlo", "Arial"}, "Menlo"},
    {"OtherCaseDoesNotCount", {"consolas", "Courier"}, "Courier"},
    {"NoPartialOrPaddedMatch", {"Consolas Bold", " Consolas", "Courier 10"}, kNulText},
    {"LongerPitchName", {"Courier 10 Pitch BT Roman"}, "Courier 10 Pitch BT Roman"},
    {"ClassicBeforeLinuxFonts", {"DejaVu Sans Mono", "FreeMono"}, "FreeMono"},
    {"DejaVuBeforeNoto", {"Noto Sans Mono", "DejaVu Sans Mono"}, "DejaVu Sans Mono"},
    {"NotoLast", {"Noto Sans Mono"}, "Noto Sans Mono"},
};

class MonospaceChoice : public ::testing::TestWithParam<FontListCase>
{
};

TEST_P(MonospaceChoice, PicksTheFirstCandidateInstalled)
{
    const FontListCase &c = GetParam();
    EXPECT_EQ(FirstInstalledMonospaceFontOf(c.Installed), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonospaceChoice, ::testing::ValuesIn(kFontListCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(MonospaceChoice, CallersDefaultComesBackUnchanged)
{
    // The second argument comes back when no candidate is installed, even an empty string.
    EXPECT_EQ(FirstInstalledMonospaceFontOf({"Arial"}, "Fixed"), "Fixed");
    EXPECT_EQ(FirstInstalledMonospaceFontOf({"Arial"}, ""), "");
}

TEST(MonospaceChoice, ReadsTheInstalledFonts)
{
    const std::string font = FirstInstalledMonospaceFont();
    if (font == kNulText)
        GTEST_SKIP() << "no monospace candidate installed";
    EXPECT_TRUE(QFontDatabase::families().contains(QString::fromStdString(font))) << font;
}

// Height of the bounding box of "Wg", a capital and a descender, at the given point size.
int textHeight(const std::string &family, int size)
{
    QFont font(QString::fromStdString(family));
    font.setPointSize(size);
    return QFontMetrics(font).boundingRect(QStringLiteral("Wg")).height();
}

TEST(FontSizeForTextHeight, SmallHeightsGiveOne)
{
    // Any wanted height of 1 or less gives the least size, 1.
    for (const int32_t height : {-5, 0, 1})
        EXPECT_EQ(FontSizeForTextHeight("DejaVu Sans Mono", height), 1) << height;
}

class SmallestSize : public ::testing::TestWithParam<const char *>
{
};

TEST_P(SmallestSize, ReachesTheHeightAndNoSmallerSizeDoes)
{
    const std::string family = GetParam();
    for (const int32_t height : {12, 17, 30, 64}) {
        // The size is the smallest that reaches the height: it reaches it and, above size 1, one
        // point less falls short.
        const int32_t size = FontSizeForTextHeight(family, height);
        EXPECT_GE(textHeight(family, size), height) << height;
        if (size > 1) {
            EXPECT_LT(textHeight(family, size - 1), height) << height;
        }
    }
}

// An unknown name is measured in the font the platform puts in its place.
INSTANTIATE_TEST_SUITE_P(Fonts, SmallestSize,
                         ::testing::Values("DejaVu Sans Mono", "No Such Font Zarnic"));

TEST(FontSizeForTextHeight, StopsAtAnUnreachableHeight)
{
    // For an unreachable height the search ends with a bounded size between 100 and 1000.
    const int32_t size = FontSizeForTextHeight("DejaVu Sans Mono", 1000000);
    EXPECT_GE(size, 100);
    EXPECT_LE(size, 1000);
}

} // namespace
