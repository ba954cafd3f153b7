/*
 * Checks NextLineAtAnyBreak, which returns the line at a position and moves the position past its
 * break, for CRLF, LF and lone CR. Also checks OnOneLine, which shows control characters as '?'
 * and cuts a text to a number of characters ending in "...".
 */
#include "base/TextLines.h"

#include "../common/RowPrinter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

TEST(TextLines, NextLineAtAnyBreakEndsLinesAtEveryKind)
{
    const std::string_view text = "a\r\nb\nc\rd\r\r\ne\n";
    std::vector<std::string> lines;
    // The loop ends once from passes text.size(). The final newline therefore yields an empty last
    // line.
    for (size_t from = 0; from <= text.size();)
        lines.emplace_back(NextLineAtAnyBreak(text, from));
    // "\r\r\n" gives "d" and then an empty line: the lone CR ends "d" and the CRLF ends the empty
    // line.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e", ""}));

    size_t from = 0;
    EXPECT_EQ(NextLineAtAnyBreak("", from), "");
    // On empty text the position still moves to 1, past the end, so a caller's loop ends.
    EXPECT_EQ(from, 1u);
}

struct OneLineRow
{
    const char *tag;
    std::string text;
    size_t mostChars;
    std::string shown;
};

class OnOneLineRows : public ::testing::TestWithParam<OneLineRow>
{
};

TEST_P(OnOneLineRows, KeepsTheTextToOneLineOfItsLength)
{
    EXPECT_EQ(OnOneLine(GetParam().text, GetParam().mostChars), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OnOneLineRows,
    ::testing::Values(OneLineRow{"short", ":0.0", 10, ":0.0"},
                      OneLineRow{"exactlyTheLength", "0123456789", 10, "0123456789"},
                      OneLineRow{"longCut", std::string(100000, '7'), 10, "7777777..."},
                      OneLineRow{"breaksShown", "a\nb\r\tc\x7f", 10, "a?b??c?"},
                      // Counted in characters and never cut inside one: Hangul takes 3 bytes.
                      OneLineRow{"cutBetweenCharacters", "\uD55C\uAE00\uD55C\uAE00\uD55C", 4,
                                 "\uD55C..."},
                      OneLineRow{"multiByteFits", "\uD55C\uAE00\uD55C", 3,
                                 "\uD55C\uAE00\uD55C"}),
    [](const auto &info) { return std::string(info.param.tag); });

} // namespace
} // namespace zarnic
