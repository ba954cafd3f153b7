/*
 * Checks that ShownText returns a text of up to kMaxShownBytes bytes unchanged. A longer text is
 * cut at a character boundary within that room and ends with an ellipsis. A combining mark just
 * past the room takes its letter with it.
 */
#include "../common/RowPrinter.h"
#include "base/ShownText.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

const std::string kEllipsis = "\xE2\x80\xA6";
const std::string kCombining = "\xCC\x81"; // U+0301

struct ShownCase
{
    const char *tag;
    std::string text;
    std::string shown;
};

class ShownTextTest : public ::testing::TestWithParam<ShownCase>
{};

TEST_P(ShownTextTest, CutsBetweenCharacters)
{
    // The expected result is spelled out in each case below.
    EXPECT_EQ(ShownText(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    ShownText, ShownTextTest,
    ::testing::Values(ShownCase{"short", "abc", "abc"},
                      ShownCase{"exactly_the_room", std::string(kMaxShownBytes, 'a'),
                                std::string(kMaxShownBytes, 'a')},
                      ShownCase{"ascii", std::string(kMaxShownBytes + 1, 'a'),
                                std::string(kMaxShownBytes, 'a') + kEllipsis},
                      // 8192 is no multiple of 3: the last whole syllable ends at 8190.
                      ShownCase{"korean",
                                [] {
                                    std::string s;
                                    // Builds a text of three-byte syllables just longer than
                                    // kMaxShownBytes.
                                    while (s.size() <= kMaxShownBytes)
                                        s += "한";
                                    return s;
                                }(),
                                [] {
                                    std::string s;
                                    // Keeps only the whole syllables that fit in the room, then
                                    // appends the ellipsis.
                                    while (s.size() + 3 <= kMaxShownBytes)
                                        s += "한";
                                    return s + kEllipsis;
                                }()},
                      // The mark that follows the room stays with its letter: both go.
                      ShownCase{"mark_after_the_room",
                                std::string(kMaxShownBytes, 'a') + kCombining + "tail",
                                std::string(kMaxShownBytes - 1, 'a') + kEllipsis}),
    [](const auto &info) { return std::string(info.param.tag); });

} // namespace
} // namespace zarnic
