// A box's list line that would wrap past the screen is cut after 360 characters, counted in
// characters, not bytes, and never inside one.
#include "engine/BoxList.h"

#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace zarnic::QRLHotKeyActions {
namespace {

using zarnic::testing::PrintTo;

const std::string kStart(359, 'a');

std::string times(size_t n, const std::string &one)
{
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += one;
    return text;
}

struct LineCutCase
{
    const char *tag;
    std::string line;
    std::string shown;
};

class BoxListLineCut : public ::testing::TestWithParam<LineCutCase>
{};

TEST_P(BoxListLineCut, EndsBetweenCharacters)
{
    TBoxList box("<N> more", "<N> more names");
    box.Add(GetParam().line);
    EXPECT_EQ(box.Text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BoxListLineCut,
    ::testing::Values(LineCutCase{"fits", kStart + "b", kStart + "b"},
                      LineCutCase{"of361", times(361, "x"), times(360, "x") + "..."},
                      LineCutCase{"of361TwoByteLetters", times(361, "\xC3\xA9"),
                                  times(360, "\xC3\xA9") + "..."},
                      LineCutCase{"of200TwoByteLetters", times(200, "\xC3\xA9"),
                                  times(200, "\xC3\xA9")},
                      LineCutCase{"mark_after_the_cut", kStart + "e\xCC\x81" + "tail",
                                  kStart + "..."},
                      LineCutCase{"emoji_sequence_at_the_cut",
                                  kStart + "👨‍👩‍👧" + "tail", kStart + "..."}),
    [](const auto &info) { return std::string(info.param.tag); });

// A cut line takes the room of what it shows: after a first entry, as many names fit under it
// as under a line of 360.
TEST(BoxListLongLine, TakesTheRoomOfWhatItShows)
{
    const auto namesShown = [](const std::string &head) {
        TBoxList box("<N> more", "<N> more names");
        box.Add("first");
        box.Add(head, times(40, "\r\nname"));
        const std::string text = box.Text();
        size_t shown = 0;
        for (size_t at = text.find("\r\nname"); at != std::string::npos;
             at = text.find("\r\nname", at + 1))
            ++shown;
        return shown;
    };
    EXPECT_GT(namesShown(times(2000, "x")), 0u);
    EXPECT_EQ(namesShown(times(2000, "x")), namesShown(times(360, "x")));
}

} // namespace
} // namespace zarnic::QRLHotKeyActions
