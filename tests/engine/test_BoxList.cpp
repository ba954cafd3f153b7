// A box's list line that would wrap past the screen is cut, counted in characters, not bytes.
#include "engine/BoxList.h"

#include <gtest/gtest.h>

#include <string>

using zarnic::QRLHotKeyActions::TBoxList;

namespace {

std::string times(size_t n, const std::string &one)
{
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += one;
    return text;
}

struct LongLineRow
{
    const char *tag;
    std::string line;
    std::string shown;
};

void PrintTo(const LongLineRow &row, std::ostream *out)
{
    *out << row.tag;
}

class BoxListLongLine : public ::testing::TestWithParam<LongLineRow>
{
};

TEST_P(BoxListLongLine, IsShownUpTo360Characters)
{
    TBoxList list("<N> more", "<N> more names");
    list.Add(GetParam().line);
    EXPECT_EQ(list.Text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    BoxList, BoxListLongLine,
    ::testing::Values(LongLineRow{"of360", times(360, "x"), times(360, "x")},
                      LongLineRow{"of361", times(361, "x"), times(360, "x") + "..."},
                      LongLineRow{"of361TwoByteLetters", times(361, "\xC3\xA9"),
                                  times(360, "\xC3\xA9") + "..."},
                      LongLineRow{"of200TwoByteLetters", times(200, "\xC3\xA9"),
                                  times(200, "\xC3\xA9")}),
    [](const auto &info) { return std::string(info.param.tag); });

} // namespace
