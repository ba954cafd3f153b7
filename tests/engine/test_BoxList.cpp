#include "engine/BoxList.h"

#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic::QRLHotKeyActions {
namespace {

using zarnic::testing::PrintTo;

// A box cuts a line after 360 characters.
const std::string kStart(359, 'a');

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
                      LineCutCase{"mark_after_the_cut", kStart + "e\xCC\x81" + "tail",
                                  kStart + "..."},
                      LineCutCase{"emoji_sequence_at_the_cut",
                                  kStart + "👨‍👩‍👧" + "tail", kStart + "..."}),
    [](const auto &info) { return std::string(info.param.tag); });

} // namespace
} // namespace zarnic::QRLHotKeyActions
