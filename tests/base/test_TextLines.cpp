#include "base/TextLines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zarnic {
namespace {

TEST(TextLines, NextLineAtAnyBreakEndsLinesAtEveryKind)
{
    const std::string_view text = "a\r\nb\nc\rd\r\r\ne\n";
    std::vector<std::string> lines;
    for (size_t from = 0; from <= text.size();)
        lines.emplace_back(NextLineAtAnyBreak(text, from));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e", ""}));

    size_t from = 0;
    EXPECT_EQ(NextLineAtAnyBreak("", from), "");
    EXPECT_EQ(from, 1u);
}

} // namespace
} // namespace zarnic
